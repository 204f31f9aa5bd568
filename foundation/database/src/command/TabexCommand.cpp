#include <tabex/TabexCommand.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordsetBase.h>

#include "dialect/TabexDialect.h"
#include "library/TabexValueAs.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

long normalisedType(long type)
{
    switch (type) {
    case TabexCommand::adChar:
    case TabexCommand::adWChar:
    case TabexCommand::adVarChar:
    case TabexCommand::adVarWChar:
    case TabexCommand::adBSTR:
        return TabexCommand::adVarWChar;
    case TabexCommand::adLongVarChar:
        return TabexCommand::adLongVarWChar;
    case TabexCommand::adDBDate:
    case TabexCommand::adDBTime:
    case TabexCommand::adDBTimeStamp:
        return TabexCommand::adDate;
    default:
        return type;
    }
}

// The number of "?" placeholders outside quoted text.
int countPlaceholders(const QString& sql)
{
    int count = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            ++count;
        }
    }
    return count;
}

} // namespace

TabexCommand::TabexCommand() = default;

TabexCommand::~TabexCommand()
{
    Close();
}

void TabexCommand::Open(TabexDatabase* database, const QString& text, unsigned options)
{
    if (!database || !database->IsOpen())
        TabexThrowException(10);
    if (IsExec())
        Close();
    m_pDatabase = database;
    switch (options & 0xF0) {
    case optionProvider:
        m_eType = adCmdUnknown;
        break;
    case optionTable:
        m_eType = adCmdTable;
        break;
    case optionProcedure:
        m_eType = adCmdStoredProc;
        // Only a back end with procedures takes the command.
        database->Dialect().CallProcedure(text, 0);
        break;
    case optionText:
        m_eType = adCmdText;
        break;
    default:
        m_eType = adCmdUnspecified;
        break;
    }
    m_strText = text;
    m_bOpened = 1;
}

void TabexCommand::CheckOpened() const
{
    if (!m_bOpened || !m_pDatabase)
        TabexThrowException(16);
}

void TabexCommand::LoadParameters()
{
    CheckOpened();
    m_parameters.clear();
    if (m_eType == adCmdStoredProc) {
        for (const TabexParameterInfo& info :
            m_pDatabase->Dialect().ProcedureParameters(*m_pDatabase, m_strText))
            m_parameters << Parameter {info, QVariant()};
        return;
    }
    const int count = m_eType == adCmdTable ? 0 : countPlaceholders(m_strText);
    for (int i = 0; i < count; ++i) {
        TabexParameterInfo info;
        info.name = QStringLiteral("Param%1").arg(i + 1);
        info.direction = adParamInput;
        m_parameters << Parameter {info, QVariant()};
    }
}

void TabexCommand::Execute()
{
    CheckOpened();
    QVariantList inputs;
    for (const Parameter& p : m_parameters)
        if (p.info.direction == adParamInput || p.info.direction == adParamInputOutput)
            inputs << p.value;
    QString sql;
    switch (m_eType) {
    case adCmdTable:
        sql = QStringLiteral("SELECT * FROM ") + m_pDatabase->Quote(m_strText);
        break;
    case adCmdStoredProc:
        sql = m_pDatabase->Dialect().CallProcedure(m_strText, int(inputs.size()));
        break;
    default:
        sql = m_strText;
        break;
    }
    m_pResult = std::make_unique<QSqlQuery>(m_pDatabase->Connection());
    m_pDatabase->RunQuery(*m_pResult, sql, inputs);
    if (m_eType == adCmdStoredProc && m_pResult->isSelect() && m_pResult->next()) {
        const QSqlRecord record = m_pResult->record();
        for (Parameter& p : m_parameters) {
            if (p.info.direction == adParamReturnValue) {
                p.value = m_pResult->value(0);
            } else if (p.info.direction != adParamInput) {
                const int field = record.indexOf(p.info.name);
                if (field >= 0)
                    p.value = m_pResult->value(field);
            }
        }
        m_pResult->seek(-1);
    }
    m_nFlags |= 1;
}

void TabexCommand::Execute(TabexDatabase* database, const QString& text, unsigned options)
{
    Open(database, text, options);
    Execute();
}

void TabexCommand::Execute(TabexRecordsetBase* recordset)
{
    if (!recordset) {
        Execute();
        return;
    }
    recordset->Close();
    Execute();
    recordset->Open(this, 0);
}

void TabexCommand::Close()
{
    m_pResult.reset();
    m_parameters.clear();
    m_bOpened = 0;
    m_nFlags = 0;
}

QSqlQuery& TabexCommand::GetResult()
{
    if (!m_pResult)
        TabexThrowException(16);
    return *m_pResult;
}

void TabexCommand::AddParameter(const QString& name, ParameterType_e type,
    ParameterDirection_e direction, long size, const QVariant& value)
{
    CheckOpened();
    Parameter p;
    p.info.name = name;
    p.info.type = type;
    p.info.direction = direction;
    p.info.size = size;
    p.value = value;
    m_parameters << p;
}

void TabexCommand::AddParameter(
    const QString& name, const QString& text, long size, ParameterDirection_e direction)
{
    AddParameter(name, size > 0 ? adVarWChar : adLongVarWChar, direction, qMax(size, 0L),
        text.isNull() ? QVariant(QString()) : QVariant(text));
}

void TabexCommand::AddParameter(const QString& name, double value, ParameterDirection_e direction)
{
    AddParameter(name, adDouble, direction, 0, value);
}

void TabexCommand::AddParameter(const QString& name, long value, ParameterDirection_e direction)
{
    AddParameter(name, adInteger, direction, 0, qlonglong(value));
}

void TabexCommand::AddParameter(const QString& name, int value, ParameterDirection_e direction)
{
    AddParameter(name, adInteger, direction, 0, value);
}

void TabexCommand::AddParameter(const QString& name, short value, ParameterDirection_e direction)
{
    AddParameter(name, adSmallInt, direction, 0, int(value));
}

void TabexCommand::AddParameter(
    const QString& name, unsigned char value, ParameterDirection_e direction)
{
    AddParameter(name, adUnsignedTinyInt, direction, 0, int(value));
}

void TabexCommand::AddParameter(const QString& name, bool value, ParameterDirection_e direction)
{
    AddParameter(name, adBoolean, direction, 0, value);
}

void TabexCommand::AddParameter(
    const QString& name, const QDateTime& value, ParameterDirection_e direction)
{
    AddParameter(name, adDate, direction, 0, value);
}

void TabexCommand::AddParameter(
    const QString& name, const QByteArray& value, ParameterDirection_e direction)
{
    AddParameter(name, adLongVarBinary, direction, 0, value);
}

void TabexCommand::AddReturnValueParameter()
{
    AddParameter(QStringLiteral("@RETURN_VALUE"), adInteger, adParamReturnValue, 0, QVariant());
}

long TabexCommand::GetReturnValueParameter()
{
    long value = 0;
    GetParameterValue(QStringLiteral("@RETURN_VALUE"), value);
    return value;
}

long TabexCommand::GetParameterIndex(const QString& name) const
{
    if (name.isEmpty())
        return -1;
    CheckOpened();
    for (qsizetype i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].info.name == name)
            return long(i);
    TabexThrowException(19);
}

long TabexCommand::CountParameter() const
{
    return m_bOpened ? long(m_parameters.size()) : 0;
}

const TabexCommand::Parameter& TabexCommand::At(long index) const
{
    CheckOpened();
    if (index < 0 || index >= m_parameters.size())
        TabexThrowException(19);
    return m_parameters[index];
}

TabexCommand::Parameter& TabexCommand::At(long index)
{
    CheckOpened();
    if (index < 0 || index >= m_parameters.size())
        TabexThrowException(19);
    return m_parameters[index];
}

void TabexCommand::GetParameterInfo(
    const QString& name, TabexParameterInfo& info, unsigned what) const
{
    GetParameterInfo(GetParameterIndex(name), info, what);
}

void TabexCommand::GetParameterInfo(long index, TabexParameterInfo& info, unsigned what) const
{
    const Parameter& p = At(index);
    if (what & infoName)
        info.name = p.info.name;
    if (what & infoType)
        info.type = normalisedType(p.info.type);
    if (what & infoDirection)
        info.direction = p.info.direction;
    if (what & infoSize)
        info.size = p.info.size;
}

void TabexCommand::SetParameterValue(const QString& name, const QVariant& value)
{
    At(GetParameterIndex(name)).value = value;
}

void TabexCommand::SetParameterValue(long index, const QVariant& value)
{
    At(index).value = value;
}

void TabexCommand::SetParameterValueNull(const QString& name)
{
    At(GetParameterIndex(name)).value = QVariant();
}

void TabexCommand::SetParameterValueNull(long index)
{
    At(index).value = QVariant();
}

QVariant TabexCommand::GetParameterValue(const QString& name) const
{
    return At(GetParameterIndex(name)).value;
}

QVariant TabexCommand::GetParameterValue(long index) const
{
    return At(index).value;
}

int TabexCommand::GetParameterValueNull(const QString& name) const
{
    return GetParameterValue(name).isNull();
}

int TabexCommand::GetParameterValueNull(long index) const
{
    return GetParameterValue(index).isNull();
}

void TabexCommand::GetParameterValue(const QString& name, long& value) const
{
    const QVariant v = GetParameterValue(name);
    value = 0;
    if (v.isNull())
        return;
    bool ok = false;
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
        value = long(v.toLongLong(&ok));
    if (!ok)
        TabexThrowException(3, name);
}

void TabexCommand::GetParameterValue(const QString& name, QString& value) const
{
    tabex_value::As(GetParameterValue(name), value, name);
}

void TabexCommand::GetParameterValue(const QString& name, double& value) const
{
    tabex_value::As(GetParameterValue(name), value, name);
}
