// Formula cells bound to a recordset: typed formulas are evaluated and stored
// with their value; a formula or a value that is refused changes neither the
// row nor the database. On SQLite and on PostgreSQL.

#include "TabexTestDatabase.h"

#include <lattix/LattixDataParserColumn.h>
#include <lattix/LattixDbColumn.h>
#include <lattix/LattixDbList.h>
#include <lattix/LattixDbParserColumn.h>
#include <lattix/LattixDbRtfColumn.h>

#include <scriba/ScribaDocument.h>

#include <tabex/TabexSchema.h>

#include <kernix/DException.h>
#include <kernix/DParserExpression.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using F = TabexFieldDef;

const F kFormule[] = {
    {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"InsOrder", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"Formula", F::typeText, 100, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Valore", F::typeDouble, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Piccolo", F::typeByte, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"FormulaPiccolo", F::typeText, 100, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Prezzo", F::typeDouble, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"FormatoPrezzo", F::typeText, 12, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Nota", F::typeLongBinary, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"NotaTesto", F::typeMemo, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};
const TabexIndexDef kFormuleIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

struct Riga
{
};

class FormulaColumn : public LattixDbParserColumn
{
public:
    DParserExpression parser;
    DParserExpression* GetParser(void*) override { return &parser; }
};

class FormuleGrid : public LattixDbList<Riga>
{
public:
    FormulaColumn* value = new FormulaColumn;
    FormulaColumn* small = new FormulaColumn;
    LattixDbRtfColumn* note
        = new LattixDbRtfColumn(QStringLiteral("Nota"), QStringLiteral("NotaTesto"));
    LattixDbDoubleFormatColumn* price
        = new LattixDbDoubleFormatColumn(QStringLiteral("Prezzo"), QStringLiteral("FormatoPrezzo"));
    FormuleGrid()
    {
        value->SetDbColumn(QStringLiteral("Formula"), QStringLiteral("Valore"));
        small->SetDbColumn(QStringLiteral("FormulaPiccolo"), QStringLiteral("Piccolo"));
        ColAddBound(1, value, QStringLiteral("Valore"), 200);
        ColAddBound(2, small, QStringLiteral("Piccolo"), 200);
        ColAddBound(3, price, QStringLiteral("Prezzo"), 200);
        ColAddBound(4, note, QStringLiteral("Nota"), 200);
    }
};

class FormulaColumnTest : public TabexBackendTest
{
protected:
    void SetUp() override
    {
        TabexBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_db.CheckSchema(QStringLiteral("Formule"), kFormule, kFormuleIndexes);
        m_db.Execute(QStringLiteral(
            "INSERT INTO [Formule] ([Id], [IdArchivio], [InsOrder], "
            "[Formula], [Valore], [Piccolo], [FormulaPiccolo], [Prezzo], [FormatoPrezzo]) VALUES "
            "(1, 1, 1, '1', 1, 1, '1', 2.5, '0.000')"));
        m_db.SyncIdentity(QStringLiteral("Formule"), QStringLiteral("Id"));
        rs.SetDatabase(&m_db);
        rs.SetOpenTable(QStringLiteral("Formule"));
        rs.SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
        rs.Open(1);
        grid = std::make_unique<FormuleGrid>();
        grid->resize(500, 200);
        grid->show();
        QApplication::setActiveWindow(grid.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->LoadRecordset(&rs, 0x40F);
    }
    void TearDown() override
    {
        grid.reset();
        rs.Close();
        TabexBackendTest::TearDown();
    }
    // Types into the cell and presses Enter; the error shown, empty when the
    // cell took the text (the editor is then closed by leaving the row).
    QString Type(int col, const QString& text)
    {
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->CellGetPosition(1, col, 0, 0).center());
        auto* editor = dynamic_cast<QPlainTextEdit*>(grid->GetCurrentEdit());
        if (!editor)
            return QStringLiteral("<nessun editor>");
        editor->selectAll();
        QTest::keyClicks(editor, text);
        const QString before = grid->GetLastEditError();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const bool left = grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
        if (!left) {
            grid->UndoEdit();
            grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
            return grid->GetLastEditError().isEmpty() ? before : grid->GetLastEditError();
        }
        return QString();
    }
    QVariantList Stored()
    {
        QVariantList values;
        m_db.Lookup(values,
            {QStringLiteral("Formula"), QStringLiteral("Valore"), QStringLiteral("Piccolo"),
                QStringLiteral("FormulaPiccolo")},
            QStringLiteral("Formule"), QStringLiteral("[Id]=1"));
        return values;
    }

    TabexListRecordset<Riga> rs;
    std::unique_ptr<FormuleGrid> grid;
};

} // namespace

TEST_P(FormulaColumnTest, TypedFormulasAreStoredWithTheirValue)
{
    EXPECT_EQ(Type(0, QStringLiteral("2+3*4")), QString());
    const QVariantList stored = Stored();
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0].toString(), "2+3*4");
    EXPECT_DOUBLE_EQ(stored[1].toDouble(), 14.0);
}

TEST_P(FormulaColumnTest, RefusedFormulasAndValuesReachNeitherRowNorDatabase)
{
    struct Case
    {
        int col;
        const char* typed;
        const char* message; // a part of the message shown
    };
    const Case cases[] = {
        {0, "2+", ""}, // not a formula
        {1, "300", "compreso tra 0 e 255"}, // beyond a byte
        {1, "-1", "compreso tra 0 e 255"},
        {1, "100*3", "compreso tra 0 e 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString shown = Type(c.col, QString::fromUtf8(c.typed));
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.message))) << shown.toStdString();
        const QVariantList stored = Stored();
        ASSERT_EQ(stored.size(), 4);
        EXPECT_EQ(stored[0].toString(), "1");
        EXPECT_EQ(stored[2].toInt(), 1);
        EXPECT_EQ(stored[3].toString(), "1");
    }
    // A byte that fits is taken.
    EXPECT_EQ(Type(1, QStringLiteral("200+55")), QString());
    EXPECT_EQ(Stored()[2].toInt(), 255);
}

TEST_P(FormulaColumnTest, AFormulaLongerThanItsFieldIsRefused)
{
    void* record = grid->RecordGet(1);
    ASSERT_NE(record, nullptr);
    QString fits = QStringLiteral("1");
    while (fits.size() < 99)
        fits += QStringLiteral("+1");
    const QString longer = fits + QStringLiteral("+1");
    ASSERT_EQ(longer.size(), 101);
    try {
        grid->value->SetFormula(record, longer, nullptr);
        ADD_FAILURE() << "a formula beyond the field was taken";
    } catch (const DException& e) {
        EXPECT_EQ(
            e.GetErrorMessage(), QStringLiteral("Formula troppo lunga: al massimo 100 caratteri."));
    }
    EXPECT_EQ(grid->value->GetFormula(record, 0), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(grid->value->GetValue(record), 1.0);
    grid->value->SetFormula(record, fits, nullptr);
    EXPECT_DOUBLE_EQ(grid->value->GetValue(record), 50.0);
}

TEST_P(FormulaColumnTest, NumbersKeepTheFormatOfTheirRow)
{
    void* record = grid->RecordGet(1);
    ASSERT_NE(record, nullptr);
    EXPECT_DOUBLE_EQ(grid->price->GetValue(record), 2.5);
    EXPECT_EQ(grid->price->GetFormat(record), "0.000");
    // An emptied format is stored as null, a value with its row's format.
    grid->price->SetFormat(record, QString());
    grid->price->SetValue(record, 4.25);
    grid->MoveFocus(1, 2, 1, 1, 0);
    grid->RowSetModify(1, 1);
    ASSERT_TRUE(grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0));
    QVariantList stored;
    m_db.Lookup(stored, {QStringLiteral("Prezzo"), QStringLiteral("FormatoPrezzo")},
        QStringLiteral("Formule"), QStringLiteral("[Id]=1"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_DOUBLE_EQ(stored[0].toDouble(), 4.25);
    EXPECT_TRUE(stored[1].isNull());
}

TABEX_BACKENDS(FormulaColumnTest);

namespace {

// A module grid whose formula column is bound by field names and evaluated by
// the parser the grid gives for it.
class ModuleFormuleGrid : public LattixDbList<Riga>
{
public:
    LattixDataParserColumn* value = new LattixDataParserColumn;
    DParserExpression parser;
    int asked = 0;
    ModuleFormuleGrid()
    {
        value->SetDbColumn(QStringLiteral("Formula"), QStringLiteral("Valore"));
        ColAddBound(1, value, QStringLiteral("Valore"), 200);
    }
    DParserExpression* OnColParserGet(LattixDataParserColumn* column, void*) override
    {
        ++asked;
        return column == value ? &parser : nullptr;
    }
};

} // namespace

TEST_P(FormulaColumnTest, AModuleFormulaColumnBindsItsFieldsAndAsksTheGridForItsParser)
{
    grid.reset();
    ModuleFormuleGrid module;
    module.resize(400, 150);
    module.show();
    QApplication::setActiveWindow(&module);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&module));
    ASSERT_EQ(module.LoadRecordset(&rs, 0x40F), 1);
    void* record = module.RecordGet(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(module.value->GetFormula(record, 0), QStringLiteral("1"));
    QTest::mouseClick(
        module.viewport(), Qt::LeftButton, {}, module.CellGetPosition(1, 0, 0, 0).center());
    auto* editor = dynamic_cast<QPlainTextEdit*>(module.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("6*7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(module.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0))
        << module.GetLastEditError().toStdString();
    EXPECT_GT(module.asked, 0);
    const QVariantList stored = Stored();
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0].toString(), "6*7");
    EXPECT_DOUBLE_EQ(stored[1].toDouble(), 42.0);
}

TEST_P(FormulaColumnTest, FieldsThatAFormulaColumnCannotBindAreReported)
{
    const struct
    {
        const char* formula;
        const char* value;
        const char* format;
        const char* message;
    } cases[] = {
        {"Manca", "", "", "Colonna 'Manca' non definita nella query"},
        {"Valore", "", "", "Colonna 'Valore' di tipo diverso da quella definita"},
        {"Formula", "FormatoPrezzo", "",
            "Colonna 'FormatoPrezzo' di tipo diverso da quella definita"},
        {"Formula", "Valore", "Prezzo", "Colonna 'Prezzo' di tipo diverso da quella definita"},
        {"Formula", "Valore", "Assente", "Colonna 'Assente' non definita nella query"},
    };
    grid.reset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        class BadGrid : public LattixDbList<Riga>
        {
        public:
            FormulaColumn* formula = new FormulaColumn;
        };
        BadGrid bad;
        bad.formula->SetDbColumn(
            QString::fromUtf8(c.formula), QString::fromUtf8(c.value), QString::fromUtf8(c.format));
        bad.ColAddBound(1, bad.formula, QStringLiteral("Formula"), 100);
        ASSERT_EQ(bad.LoadRecordset(&rs, 0x40F), 1);
        EXPECT_EQ(bad.GetLastEditError(), "DATABASE - " + QString::fromUtf8(c.message));
        bad.LoadRecordset(nullptr, 0x40F);
    }
}
