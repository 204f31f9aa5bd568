#include "SampleSchema.h"
#include "TabexTestDatabase.h"

#include <tabex/TabexCommand.h>

#include <QSqlQuery>

namespace {

class CommandTest : public TabexBackendTest
{
protected:
    void SetUp() override
    {
        TabexBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(sample::CheckV2(m_db), 1);
        for (int i = 1; i <= 3; ++i)
            m_db.Execute(QStringLiteral("INSERT INTO [Voci] ([IdArchivio], [Codice], [Attiva], "
                                        "[Quantita]) VALUES (?, ?, ?, 1)"),
                {i == 3 ? 2 : 1, QStringLiteral("V%1").arg(i), true});
    }
};

TEST_P(CommandTest, StatementWithPlaceholders)
{
    TabexCommand command;
    EXPECT_EQ(command.CountParameter(), 0);
    command.Open(&m_db,
        QStringLiteral("SELECT [Id], [IdArchivio] FROM [Voci] WHERE [Codice]=? OR [Codice]=?"),
        TabexCommand::optionText);
    command.LoadParameters();
    ASSERT_EQ(command.CountParameter(), 2);
    command.SetParameterValue(0L, QStringLiteral("V3"));
    command.SetParameterValue(QStringLiteral("Param2"), QStringLiteral("x' OR '1'='1"));
    command.Execute();
    EXPECT_TRUE(command.IsExec());
    QSqlQuery& rows = command.GetResult();
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(1).toInt(), 2);
    EXPECT_FALSE(rows.next());
    command.Close();
    EXPECT_FALSE(command.IsExec());
}

TEST_P(CommandTest, ParametersAddedStayUntilExecuted)
{
    TabexCommand command;
    command.Open(&m_db, QStringLiteral("UPDATE [Voci] SET [Descrizione]=? WHERE [IdArchivio]=?"),
        TabexCommand::optionText | 0x03);
    command.AddParameter(QStringLiteral("Testo"), QStringLiteral("50% e l'altro"), 0);
    command.Open(&m_db, QStringLiteral("UPDATE [Voci] SET [Descrizione]=? WHERE [IdArchivio]=?"),
        TabexCommand::optionText);
    command.AddParameter(QStringLiteral("Archivio"), 1L);
    EXPECT_EQ(command.CountParameter(), 2);
    TabexParameterInfo info;
    info.name = QStringLiteral("prima");
    command.GetParameterInfo(0L, info, TabexCommand::infoType | TabexCommand::infoSize);
    EXPECT_EQ(info.type, TabexCommand::adLongVarWChar);
    EXPECT_EQ(info.size, 0);
    EXPECT_EQ(info.name, QStringLiteral("prima"));
    command.Execute();
    EXPECT_EQ(Count(QStringLiteral("Voci"), QStringLiteral("[Descrizione]=?"),
                  {QStringLiteral("50% e l'altro")}),
        2);
    command.Open(&m_db, QStringLiteral("DELETE FROM [Voci]"), TabexCommand::optionText);
    EXPECT_EQ(command.CountParameter(), 0);
}

TEST_P(CommandTest, ParameterLookupAndKinds)
{
    TabexCommand command;
    EXPECT_THROW(command.AddParameter(QStringLiteral("a"), 1L), TabexException);
    command.Open(&m_db, QStringLiteral("Voci"), TabexCommand::optionTable);
    EXPECT_EQ(command.GetCommandType(), TabexCommand::adCmdTable);
    command.AddParameter(QStringLiteral("NOME"), QStringLiteral("x"), 50);
    EXPECT_EQ(command.GetParameterIndex(QString()), -1);
    EXPECT_EQ(command.GetParameterIndex(QStringLiteral("NOME")), 0);
    EXPECT_THROW(command.GetParameterIndex(QStringLiteral("nome")), TabexException);
    TabexParameterInfo info;
    command.GetParameterInfo(QStringLiteral("NOME"), info, 0xF);
    EXPECT_EQ(info.type, TabexCommand::adVarWChar);
    EXPECT_EQ(info.size, 50);
    const struct
    {
        unsigned options;
        TabexCommand::CommandType_e type;
    } kinds[] = {
        {0x00, TabexCommand::adCmdUnknown},
        {0x40, TabexCommand::adCmdText},
        {0x30, TabexCommand::adCmdUnspecified},
    };
    for (const auto& k : kinds) {
        TabexCommand c;
        c.Open(&m_db, QStringLiteral("SELECT 1"), k.options);
        EXPECT_EQ(c.GetCommandType(), k.type) << k.options;
    }
    TabexCommand table;
    table.Open(&m_db, QStringLiteral("Voci"), TabexCommand::optionTable);
    table.Execute();
    int rows = 0;
    while (table.GetResult().next())
        ++rows;
    EXPECT_EQ(rows, 3);
}

TEST_P(CommandTest, OpenOnAClosedDatabaseFails)
{
    m_db.Close();
    TabexCommand command;
    try {
        command.Open(&m_db, QStringLiteral("SELECT 1"), TabexCommand::optionText);
        FAIL();
    } catch (const TabexException& e) {
        EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("DATABASE - Il database non è aperto"));
    }
    EXPECT_THROW(command.Execute(), TabexException);
}

TEST_P(CommandTest, StoredProcedureWithItsParameters)
{
    TabexCommand command;
    if (!IsPostgres()) {
        // The file back end has no procedures.
        EXPECT_THROW(
            command.Open(&m_db, QStringLiteral("VociConta"), TabexCommand::optionProcedure),
            TabexException);
        return;
    }
    command.Open(&m_db, QStringLiteral("VociConta"), TabexCommand::optionProcedure | 0x03);
    EXPECT_EQ(command.GetCommandType(), TabexCommand::adCmdStoredProc);
    command.LoadParameters();
    ASSERT_EQ(command.CountParameter(), 2);
    TabexParameterInfo info;
    command.GetParameterInfo(0L, info, 0xF);
    EXPECT_EQ(info.name, QStringLiteral("@RETURN_VALUE"));
    EXPECT_EQ(info.direction, TabexCommand::adParamReturnValue);
    command.GetParameterInfo(1L, info, 0xF);
    EXPECT_EQ(info.name, QStringLiteral("archivio"));
    EXPECT_EQ(info.type, TabexCommand::adInteger);
    command.SetParameterValue(QStringLiteral("archivio"), 1);
    command.Execute();
    EXPECT_EQ(command.GetReturnValueParameter(), 2);
    TabexCommand missing;
    missing.Open(&m_db, QStringLiteral("Manca"), TabexCommand::optionProcedure);
    EXPECT_THROW(missing.LoadParameters(), TabexException);
}

TABEX_BACKENDS(CommandTest);

} // namespace
