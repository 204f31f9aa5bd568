// The format texts are kept in a fixed array indexed by type, and each number
// format's three sections are parsed once when the text is set, so that writing
// and rounding a value costs one array access on top of the foundation's own
// formatting.

#include <archivi/DArchiviFormat.h>

#include "ArchiviInternal.h"
#include <archivi/DArchiviFormatiSelectDlg.h>

#include <archivi/Archivi.h>

#include <kernix/DArchive.h>
#include <kernix/DDate.h>
#include <kernix/DDateControl.h>
#include <kernix/DException.h>
#include <kernix/DExist.h>
#include <kernix/DNumber.h>
#include <kernix/DNumberControl.h>
#include <kernix/DParserToken.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>

#include <QSqlQuery>

#include <stdexcept>

namespace {

void checkType(int type)
{
    if (type < 0 || type >= DArchiviFormat::formatTypes)
        throw std::out_of_range("DArchiviFormat: format type outside 0..33");
}

// Free decimals, the system's decimal separator, no grouping.
QString freeNumber(int decimals)
{
    return DNumberNumber(decimals, DNumberSeparator::SystemNumber(), DNumberSeparator(), 2);
}

QString percent4()
{
    DNumberCreateInfo info;
    DNumberDefaultCreateInfo(dnumberNumber, info);
    info.m_nDecimals = 4;
    return DNumberCreate(info);
}

DArchiviFormat::Section_t defaultSection()
{
    DArchiviFormat::Section_t section;
    section.nDecimals = DNumberDefaultDigits();
    section.nRound = 5;
    section.strThousand = DNumberDefaultThousand();
    section.strDecimal = DNumberDefaultDecimal();
    return section;
}

DArchiviFormat::Section_t sectionOf(const DNumberInfo& info)
{
    DArchiviFormat::Section_t section;
    section.nDecimals = info.m_nDecimals;
    section.nRound = info.m_nRound;
    section.strThousand = info.m_strThousand;
    section.strDecimal = info.m_strDecimal;
    return section;
}

void refreshControls()
{
    DNumberControl::RefreshAllEditControls();
    DDateControl::RefreshAllEditControls();
    DOleDateTimeControl::RefreshAllEditControls();
}

} // namespace

DArchiviFormat::DArchiviFormat()
{
    ClearAllFormats();
}

DArchiviFormat::~DArchiviFormat() = default;

QString DArchiviFormat::GetDefault(int type)
{
    const QString star = QStringLiteral("* ");
    const QString pc = QStringLiteral("%");
    switch (type) {
    case 0:
    case 6:
    case 12:
    case 13:
    case 19:
    case 32:
        return DNumberNumber();
    case 1:
    case 2:
    case 21:
        return DNumberCurrency();
    case 3:
    case 4:
    case 7:
    case 23:
    case 33:
        return DNumberNumber() + pc;
    case 5:
    case 8:
    case 15:
    case 25:
    case 28:
        return star + freeNumber(DNUMBER_VARIABLE);
    case 9:
    case 10:
    case 11:
        return star + freeNumber(DNUMBER_VARIABLE) + pc;
    case 14:
        return DDateShort();
    case 16:
    case 17:
    case 18:
    case 24:
        return star + freeNumber(0);
    case 20:
        return freeNumber(DNUMBER_VARIABLE);
    case 22:
        return QStringLiteral("* 0");
    case 26:
        return QStringLiteral("hh.mm");
    case 27:
        return percent4() + QStringLiteral(" %");
    case 29:
        return QStringLiteral("0,00");
    case 30:
        return QStringLiteral("gg/MM/aaaa HH:mm");
    case 31:
        return percent4();
    default:
        return QString();
    }
}

void DArchiviFormat::ClearAllFormats()
{
    for (int type = 0; type < formatTypes; ++type)
        Set(type, GetDefault(type));
}

void DArchiviFormat::Init()
{
    ClearAllFormats();
    SetModified(1);
}

QString DArchiviFormat::GetFormatName(int type)
{
    if (type < 0 || type >= formatTypes)
        return QString();
    // The names were numbered in the order of an older list: 4 and 5 swap.
    static const unsigned first[] = {15082, 15083, 15084, 15085, 15087, 15086};
    if (type < 6)
        return ArchiviLoadString(first[type]);
    if (type == 31)
        return ArchiviLoadString(8009);
    if (type == 32)
        return ArchiviLoadString(9017);
    if (type == 33)
        return ArchiviLoadString(9018);
    return ArchiviLoadString(unsigned(15082 + type));
}

bool DArchiviFormat::IsFormatNumber(int type)
{
    return type != 14 && type != 26;
}

QString DArchiviFormat::Get(int type) const
{
    checkType(type);
    return m_formats[size_t(type)];
}

const QString& DArchiviFormat::GetRef(int type) const
{
    checkType(type);
    return m_formats[size_t(type)];
}

const DArchiviFormat::NumberInfo_t& DArchiviFormat::GetNumberInfo(int type) const
{
    checkType(type);
    return m_info[size_t(type)];
}

void DArchiviFormat::Set(int type, const QString& format)
{
    checkType(type);
    m_formats[size_t(type)] = format;
    NumberInfo_t& info = m_info[size_t(type)];
    DNumberInfo parsed;
    if (!IsFormatNumber(type) || !DNumberGetInfo(format, parsed)) {
        for (Section_t& section : info.sections)
            section = defaultSection();
        return;
    }
    info.sections[0] = sectionOf(parsed);
    const auto more = [&] { return parsed.m_nSectionEnd + 1 < format.size(); };
    if (more() && DNumberGetInfo(format, parsed)) {
        info.sections[1] = sectionOf(parsed);
        if (more() && DNumberGetInfo(format, parsed))
            info.sections[2] = sectionOf(parsed);
        else
            info.sections[2] = info.sections[0];
    } else {
        info.sections[1] = info.sections[0];
        info.sections[2] = info.sections[0];
    }
}

void DArchiviFormat::SetFormat(int type, const QString& format)
{
    if (Get(type) == format)
        return;
    Set(type, format);
    SetModified(1);
}

void DArchiviFormat::SetModified(int modified)
{
    m_bModified = modified ? 1 : 0;
    if (modified)
        refreshControls();
}

QString DArchiviFormat::Format(double value, int type) const
{
    QString text;
    DNumber(value, GetRef(type), text);
    return text;
}

QString DArchiviFormat::Format(const DTime& value, int type) const
{
    QString text;
    DDate(value, GetRef(type), text);
    return text;
}

QString DArchiviFormat::Format(const CDate& value, int type) const
{
    QString text;
    DDate(value, GetRef(type), text);
    return text;
}

double DArchiviFormat::Round(double value, int type) const
{
    const NumberInfo_t& info = GetNumberInfo(type);
    const Section_t& section = value >= DNUMBER_ZERO_TOLERANCE ? info.sections[0]
        : value <= -DNUMBER_ZERO_TOLERANCE                     ? info.sections[1]
                                                               : info.sections[2];
    return DNumberRound(value, section.nDecimals, section.nRound);
}

QString DArchiviFormat::ParserConvert(const QString& expression, int type) const
{
    const Section_t& section = GetNumberInfo(type).sections[0];
    return ::DParserConvert(expression, section.strDecimal, section.strThousand);
}

QString DArchiviFormat::ParserPrint(const QString& expression, int type) const
{
    const Section_t& section = GetNumberInfo(type).sections[0];
    return ::DParserPrint(expression, section.strDecimal, section.strThousand);
}

void DArchiviFormat::Load(TabexDatabase* database, long id, DExist& types)
{
    ClearAllFormats();
    m_bModified = 0;
    if (!database || !id)
        return;
    try {
        QSqlQuery q = database->Query(
            QStringLiteral("SELECT [Tipo],[Formato] FROM [ArchiviFormati] WHERE ([IdArchivio]=?)"),
            {qlonglong(id)});
        while (q.next()) {
            const int type = q.value(0).toInt();
            if (type >= 0 && type < formatTypes && types.Get(type))
                Set(type, q.value(1).toString());
        }
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
}

void DArchiviFormat::Save(TabexDatabase* database, long id, DExist& types)
{
    if (!database || !id || !m_bModified)
        return;
    try {
        TabexTransaction transaction(database, 0, 1);
        for (int type = 0; type < formatTypes; ++type) {
            const QVariantList key {qlonglong(id), type};
            if (!types.Get(type)) {
                database->Delete(QStringLiteral("ArchiviFormati"),
                    QStringLiteral("[IdArchivio]=? AND [Tipo]=?"), key);
                continue;
            }
            database->Delete(QStringLiteral("ArchiviFormati"),
                QStringLiteral("[IdArchivio]=? AND [Tipo]=?"), key);
            database->Execute(QStringLiteral("INSERT INTO [ArchiviFormati] ([IdArchivio], [Tipo], "
                                             "[Formato]) VALUES (?, ?, ?)"),
                {qlonglong(id), type, m_formats[size_t(type)]});
        }
        transaction.CommitTrans();
        m_bModified = 0;
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
}

int DArchiviFormat::Export(DArchive& archive, DProgress*, DExist& types)
{
    try {
        archive << qint32(exportVersion);
        for (int type = 0; type < formatTypes; ++type)
            if (types.Get(type))
                archive << qint32(type) << m_formats[size_t(type)];
        archive << qint32(-1);
        return 1;
    } catch (const DException&) {
        return 0;
    }
}

int DArchiviFormat::Import(DArchive& archive, DProgress*, DExist& types)
{
    try {
        qint32 version = 0;
        archive >> version;
        if (version < exportVersion)
            return 0;
        for (;;) {
            qint32 type = 0;
            archive >> type;
            if (type == -1)
                break;
            QString format;
            archive >> format;
            if (type >= 0 && type < formatTypes && types.Get(type))
                Set(type, format);
        }
        SetModified(1);
        return 1;
    } catch (const DException&) {
        return 0;
    }
}

void DArchiviFormat::Copy(
    TabexDatabase* from, long fromId, TabexDatabase* to, long toId, DExist& types)
{
    DArchiviFormat formats;
    formats.Load(from, fromId, types);
    formats.m_bModified = 1;
    formats.Save(to, toId, types);
}

int DArchiviFormat::Show(DExist& types, QWidget* parent)
{
    DUseResource use(ArchiviResourceLanguage().GetResourceHandle());
    DArchiviFormatiSelectDlg dialog(types, parent);
    for (int type = 0; type < formatTypes; ++type)
        dialog.m_aFormat[size_t(type)] = m_formats[size_t(type)];
    dialog.Load();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    for (int type = 0; type < formatTypes; ++type)
        if (dialog.m_aFormat[size_t(type)] != m_formats[size_t(type)]) {
            Set(type, dialog.m_aFormat[size_t(type)]);
            SetModified(1);
        }
    return 1;
}
