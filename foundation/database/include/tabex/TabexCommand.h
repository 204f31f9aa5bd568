#pragma once

// A stored procedure or a statement with "?" placeholders, run on an open
// database with typed parameters: the way values go into SQL safely. The usual
// sequence: Open with the text and the kind, LoadParameters (or AddParameter),
// set the values by position or by name, Execute; then read output parameters,
// the return value, or the rows of the result.
//
// Stored procedures exist on PostgreSQL only (PL/pgSQL functions); on a SQLite
// file opening a procedure fails with "Non supportato".

#include <tabex/tabex_export.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QSqlQuery;
class TabexDatabase;
class TabexRecordsetBase;

// A parameter's description; the same layout as a field's.
struct TABEX_EXPORT TabexParameterInfo
{
    QString name;
    long type = 0;
    long direction = 0;
    long size = 0;
};

class TABEX_EXPORT TabexCommand
{
public:
    // Command kinds, the bits 0xF0 of the options.
    enum : unsigned {
        optionProvider = 0x00,
        optionTable = 0x10,
        optionProcedure = 0x20,
        optionText = 0x40,
    };
    // Command types as the kinds map them: text 1, table 2, procedure 4, unknown
    // 8, unspecified -1.
    enum CommandType_e {
        adCmdUnspecified = -1,
        adCmdText = 1,
        adCmdTable = 2,
        adCmdStoredProc = 4,
        adCmdUnknown = 8,
    };
    // Data-type codes, the same numbers as the column types.
    enum ParameterType_e {
        adEmpty = 0,
        adSmallInt = 2,
        adInteger = 3,
        adDouble = 5,
        adDate = 7,
        adBSTR = 8,
        adBoolean = 11,
        adUnsignedTinyInt = 17,
        adGUID = 72,
        adChar = 129,
        adWChar = 130,
        adDBDate = 133,
        adDBTime = 134,
        adDBTimeStamp = 135,
        adVarChar = 200,
        adLongVarChar = 201,
        adVarWChar = 202,
        adLongVarWChar = 203,
        adLongVarBinary = 205,
    };
    enum ParameterDirection_e {
        adParamInput = 1,
        adParamOutput = 2,
        adParamInputOutput = 3,
        adParamReturnValue = 4,
    };
    // Parts of GetParameterInfo.
    enum : unsigned {
        infoName = 1,
        infoType = 2,
        infoDirection = 4,
        infoSize = 8,
    };

    TabexCommand();
    virtual ~TabexCommand();

    TabexCommand(const TabexCommand&) = delete;
    TabexCommand& operator=(const TabexCommand&) = delete;

    int IsExec() const { return (m_nFlags & 1) != 0; }
    int IsOpened() const { return m_bOpened; }
    CommandType_e GetCommandType() const { return m_eType; }
    TabexDatabase* GetDatabase() const { return m_pDatabase; }

    // Throws code 10 for a missing or closed database. An executed command starts
    // again with no parameters; an opened one keeps those added.
    void Open(TabexDatabase* database, const QString& text, unsigned options);
    // The procedure's parameters from the server, or one input parameter per "?"
    // of a statement ("Param1", "Param2" ...).
    void LoadParameters();
    // Runs the command; its rows, when it has any, are then in GetResult().
    void Execute();
    void Execute(TabexDatabase* database, const QString& text, unsigned options);
    // Runs the command into a recordset, which takes its rows.
    void Execute(TabexRecordsetBase* recordset);
    void Close();
    // The rows of the last execution (positioned before the first).
    QSqlQuery& GetResult();

    void AddParameter(const QString& name, ParameterType_e type, ParameterDirection_e direction,
        long size, const QVariant& value);
    void AddParameter(const QString& name, const QString& text, long size,
        ParameterDirection_e direction = adParamInput);
    void AddParameter(
        const QString& name, double value, ParameterDirection_e direction = adParamInput);
    void AddParameter(
        const QString& name, long value, ParameterDirection_e direction = adParamInput);
    void AddParameter(
        const QString& name, int value, ParameterDirection_e direction = adParamInput);
    void AddParameter(
        const QString& name, short value, ParameterDirection_e direction = adParamInput);
    void AddParameter(
        const QString& name, unsigned char value, ParameterDirection_e direction = adParamInput);
    void AddParameter(
        const QString& name, bool value, ParameterDirection_e direction = adParamInput);
    void AddParameter(
        const QString& name, const QDateTime& value, ParameterDirection_e direction = adParamInput);
    void AddParameter(const QString& name, const QByteArray& value,
        ParameterDirection_e direction = adParamInput);
    void AddReturnValueParameter();
    long GetReturnValueParameter();

    // -1 for an empty name; a name not present throws.
    long GetParameterIndex(const QString& name) const;
    long CountParameter() const;
    void GetParameterInfo(const QString& name, TabexParameterInfo& info, unsigned what) const;
    void GetParameterInfo(long index, TabexParameterInfo& info, unsigned what) const;

    void SetParameterValue(const QString& name, const QVariant& value);
    void SetParameterValue(long index, const QVariant& value);
    void SetParameterValueNull(const QString& name);
    void SetParameterValueNull(long index);

    QVariant GetParameterValue(const QString& name) const;
    QVariant GetParameterValue(long index) const;
    int GetParameterValueNull(const QString& name) const;
    int GetParameterValueNull(long index) const;
    // Typed reads: null gives 0 or empty; a value of another kind throws.
    void GetParameterValue(const QString& name, long& value) const;
    void GetParameterValue(const QString& name, QString& value) const;
    void GetParameterValue(const QString& name, double& value) const;

private:
    struct Parameter
    {
        TabexParameterInfo info;
        QVariant value;
    };

    void CheckOpened() const;
    const Parameter& At(long index) const;
    Parameter& At(long index);

    unsigned m_nFlags = 0;
    TabexDatabase* m_pDatabase = nullptr;
    int m_bOpened = 0;
    QString m_strText;
    CommandType_e m_eType = adCmdUnknown;
    QList<Parameter> m_parameters;
    std::unique_ptr<QSqlQuery> m_pResult;
};
