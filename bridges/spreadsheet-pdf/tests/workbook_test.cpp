// Workbooks through the bridge's exports: the life cycle with its edge cases, what a
// written workbook holds for an independent reader and for our own, and templates
// opened, filled and saved under another name.

#include "QuarNetTestSupport.h"

#include <quarnet/QuarNet.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <vector>

using namespace QuarNetTest;

namespace {

QByteArray Path(const QTemporaryDir& dir, const char* name)
{
    return QFile::encodeName(dir.filePath(QString::fromLatin1(name)));
}

QByteArray Display(int sheet, int row, int col)
{
    QByteArray text = "?";
    EXPECT_EQ(XLSGetDisplayText(sheet, row, col, &text, false), 1);
    return text;
}

QByteArray ReadFile(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Case
{
    const char* name;
    std::function<int()> call;
    int expected;
};

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.name;
}

// The state of a process that has made no workbook yet can only be seen in a fresh
// process: the test runs itself again alone, with a mark in its environment.
TEST(QuarNetFreshProcess, WithoutWorkbookWritersDoNothing)
{
    if (!qEnvironmentVariableIsSet("QUARNET_FRESH_CHILD")) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUARNET_FRESH_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=QuarNetFreshProcess.WithoutWorkbookWritersDoNothing")});
        ASSERT_TRUE(child.waitForFinished(30000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.constData();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
        return;
    }
    QTemporaryDir dir;
    const QVariant number(3.5);
    const int styles[4] = {1, 1, 1, 1};
    const int zero[4] = {0, 0, 0, 0};
    RunCases({
        {"worksheet count", [] { return XLSWorksheetCount(); }, 0},
        {"new sheets", [] { return XLSCreateNewWorkbook(1); }, 0},
        {"text", [] { return XLSSetText(0, 1, 1, "a", -1, -1, -1, -1, -1, -1, false); }, 0},
        {"text in range", [] { return XLSSetText2(0, "A1:B2", "a", -1, -1, -1, -1, -1, -1, true); },
            0},
        {"head", [] { return XLSSetTextAsHead(0, 1, 1, "a", 10, false); }, 0},
        {"double", [] { return XLSSetDouble(0, 1, 1, 2.5, "0.00", -1, -1, -1, -1, -1, -1, false); },
            0},
        {"value", [&] { return XLSSetValue2(0, 1, 1, &number, -1, -1, -1, -1, -1, -1, false); }, 0},
        {"formula", [] { return XLSSetFormula(0, 1, 1, "=1+1", false); }, 0},
        {"borders", [&] { return XLSSetBorders(0, 1, 1, styles, zero, zero, zero, false); }, 0},
        {"rows", [] { return XLSAppendRowsAfter(0, 1, 1, true, false); }, 0},
        {"add style",
            [] {
                return XLSAddStyleDef(
                    "Arial", 10, 10, 1, 1, 1, 0, 0, 0, 0, 0, 255, 255, 255, 1, 0, 0, 0);
            },
            0},
        {"clear styles", [] { return XLSClearStylesDef(); }, 0},
        {"save", [&] { return XLSSave(Path(dir, "nulla.xlsx").constData()); }, 0},
        {"style", [] { return XLSSetStyle(0, 1, 1, 1, 1, 1, 1, 0xFF, false); }, 1},
        {"style in range", [] { return XLSSetStyle2(0, "A1", 1, 1, 1, 1, 0xFF); }, 1},
    });
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nulla.xlsx"))));

    QByteArray text = "invariato";
    EXPECT_EQ(XLSGetDisplayText(0, 1, 1, &text, false), 0);
    EXPECT_EQ(text, "invariato");

    double value = 7.5;
    QByteArray format = "x";
    QByteArray formula = "y";
    EXPECT_EQ(XLSGetValueDouble(0, 1, 1, &value, &format, &formula, false), 0);
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(format.isEmpty());
    EXPECT_TRUE(formula.isEmpty());

    value = 7.5;
    format = "x";
    formula = "y";
    EXPECT_EQ(XLSGetValueDouble2(0, "A1", &value, &format, &formula), 0);
    EXPECT_EQ(value, 7.5);
    EXPECT_EQ(format, "x");
    EXPECT_EQ(formula, "y");
}

TEST(QuarNetWorkbook, FailedOpenLeavesTheNewUnopenedWorkbookCurrent)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(dir, name);
    };
    const QByteArray garbage = write("rotto.xlsx", "PK\x03\x04 non un archivio");
    const QByteArray text = write("testo.xlsx", "Codice;Descrizione\n");
    const QByteArray oldXls = write(
        "rotto.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0'));
    for (const QByteArray& path : {Path(dir, "manca.xlsx"), garbage, text, oldXls}) {
        SCOPED_TRACE(path.constData());
        XLSCreateNew();
        ASSERT_EQ(XLSCreateNewWorkbook(3), 1);
        ASSERT_EQ(XLSWorksheetCount(), 3);
        EXPECT_EQ(XLSOpen(path.constData()), 0);
        EXPECT_EQ(XLSWorksheetCount(), 0);
        EXPECT_EQ(XLSSetText(0, 1, 1, "a", -1, -1, -1, -1, -1, -1, false), 0);
        EXPECT_EQ(XLSOpenReadOnly(path.constData()), 0);
        EXPECT_EQ(XLSWorksheetCount(), 0);
    }
}

TEST(QuarNetWorkbook, StyleIndexesDoNotSurviveANewWorkbook)
{
    XLSCreateNew();
    XLSCreateNewWorkbook(1);
    const int index
        = XLSAddStyleDef("Arial", 10, 12, 2, 1, 1, 0, 0, 0, 0, 0, 255, 255, 0, 1, 0, 0, 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(XLSAddStyleDef("Arial", 9, -1, -1, -1, 0, 1, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0), 2);
    EXPECT_EQ(XLSUseStyle(0, 1, 1, index, false), 1);
    EXPECT_EQ(XLSUseStyle2(0, "B2:C3", 2), 1);
    EXPECT_EQ(XLSUseStyle(0, 1, 1, 3, false), 0);

    XLSCreateNew();
    XLSCreateNewWorkbook(1);
    EXPECT_EQ(XLSUseStyle(0, 1, 1, index, false), 0);
    EXPECT_EQ(XLSAddStyleDef("Arial", 10, 12, 2, 1, 1, 0, 0, 0, 0, 0, 255, 255, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(XLSClearStylesDef(), 1);
    EXPECT_EQ(XLSUseStyle(0, 1, 1, 1, false), 0);
}

struct ReadCase
{
    const char* name;
    std::function<int()> write;
    QByteArray display;
    QByteArray value;
    QByteArray value2;
    QByteArray formula;
    double number;
    int numberResult;
};

TEST(QuarNetWorkbook, CellsReadBackAsShownAndAsValues)
{
    const QVariant date(QDate(2014, 3, 7));
    const QVariant yes(true);
    const QVariant count(42);
    const std::vector<ReadCase> cases = {
        {"amount",
            [] { return XLSSetDouble(0, 1, 1, 5600, "#,##0.00", -1, -1, -1, -1, -1, -1, false); },
            "5.600,00", "5600", "5600", "5600", 5600, 1},
        {"decimals",
            [] { return XLSSetDouble(0, 1, 1, 1234.5, "", -1, -1, -1, -1, -1, -1, false); },
            "1234,5", "1234,5", "1234,5", "1234,5", 1234.5, 1},
        {"percent", [] { return XLSSetDouble(0, 1, 1, 0.25, "0%", -1, -1, -1, -1, -1, -1, false); },
            "25%", "0,25", "0,25", "0,25", 0.25, 1},
        {"date", [&] { return XLSSetValue2(0, 1, 1, &date, -1, -1, -1, -1, -1, -1, false); },
            "07/03/2014", "07/03/2014", "41705", "41705", 41705, 1},
        {"integer", [&] { return XLSSetValue2(0, 1, 1, &count, -1, -1, -1, -1, -1, -1, false); },
            "42", "42", "42", "42", 42, 1},
        {"boolean", [&] { return XLSSetValue2(0, 1, 1, &yes, -1, -1, -1, -1, -1, -1, false); },
            "VERO", "VERO", "VERO", "VERO", 1, 1},
        {"text in code page 1252",
            [] { return XLSSetText(0, 1, 1, "Citt\xe0 \x80", -1, -1, -1, -1, -1, -1, false); },
            "Citt\xe0 \x80", "Citt\xe0 \x80", "Citt\xe0 \x80", "Citt\xe0 \x80", 0, 0},
        {"formula", [] { return XLSSetFormula(0, 1, 1, "=SUM(A1:A3)", false); }, "", "", "",
            "=SUM(A1:A3)", 0, 0},
        {"empty cell", [] { return 1; }, "", "", "", "", 0, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        XLSCreateNew();
        XLSCreateNewWorkbook(1);
        ASSERT_EQ(c.write(), 1);
        EXPECT_EQ(Display(0, 1, 1), c.display);
        QByteArray text = "?";
        EXPECT_EQ(XLSGetValueText(0, 1, 1, &text, false), 1);
        EXPECT_EQ(text, c.value);
        EXPECT_EQ(XLSGetValue2Text(0, 0, 0, &text, true), 1);
        EXPECT_EQ(text, c.value2);
        EXPECT_EQ(XLSGetFormula(0, 1, 1, &text, false), 1);
        EXPECT_EQ(text, c.formula);
        double value = -1;
        QByteArray format;
        QByteArray formula;
        EXPECT_EQ(XLSGetValueDouble2(0, "A1", &value, &format, &formula), c.numberResult);
        EXPECT_EQ(value, c.number);
    }
}

TEST(QuarNetWorkbook, WrittenWorkbookIsReadByAnIndependentReaderAndByOurs)
{
    QTemporaryDir dir;
    const QByteArray path = Path(dir, "computo.xlsx");
    ASSERT_EQ(XLSCreateNew(), 1);
    ASSERT_EQ(XLSCreateNewWorkbook(2), 1);
    ASSERT_EQ(XLSSetWorksheetName(0, "Computo"), 1);
    ASSERT_EQ(XLSSetTextAsHead(0, 1, 1, "Codice", 12, false), 1);
    ASSERT_EQ(XLSSetTextAsHead2(0, "B1:C1", "Descrizione", 30, true), 1);
    ASSERT_EQ(XLSSetTextAsHead(0, 0, 3, "Importo", 14, true), 1);
    ASSERT_EQ(XLSSetText(0, 2, 1, "01.A", -1, 1, 0, 0, 0, -1, false), 1);
    ASSERT_EQ(XLSSetText2(
                  0, "B2:C2", "Scavo in citt\xe0, \x80 al m\xb3", -1, 1, 2, -1, 1, 0x00FFFF, true),
        1);
    ASSERT_EQ(XLSSetDouble(0, 2, 4, 5600, "#,##0.00", -1, 3, -1, 1, -1, 0xCCFFCC, false), 1);
    ASSERT_EQ(XLSSetDouble2(0, "D3", 1234.5, "#,##0.00", -1, -1, -1, -1, -1, -1, false), 1);
    ASSERT_EQ(XLSSetFormula2(0, "D4", "=SUM(D2:D3)", false), 1);
    const int styles[4] = {1, 2, 1, 5};
    const int red[4] = {255, 0, 0, 0};
    const int none[4] = {0, 0, 0, 0};
    ASSERT_EQ(XLSSetBorders2(0, "A2:D4", styles, red, none, none), 1);
    ASSERT_EQ(XLSCreateNewAutofilter(0, "A1:D3"), 1);
    ASSERT_EQ(XLSSetText(1, 0, 0, "Note", -1, -1, -1, -1, -1, -1, true), 1);
    ASSERT_EQ(XLSCreateNewChart(0, "C1:D3", "Grafico", "Importi", "Voci", "Euro", false, true,
                  QuarNetCodes::chartColumn),
        1);
    ASSERT_EQ(XLSSave(path.constData()), 1);

    QList<QStringList> rows;
    QString error;
    ASSERT_TRUE(ConvertToCsv(QFile::decodeName(path), rows, error)) << error.toStdString();
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.at(0), QStringList({"Codice", "Descrizione", "", "Importo"}));
    EXPECT_EQ(rows.at(1),
        QStringList({"01.A", QString::fromUtf8("Scavo in città, € al m³"), "", "5600"}));
    EXPECT_EQ(rows.at(2).value(3), QStringLiteral("1234.5"));
    EXPECT_EQ(rows.at(3).value(3), QStringLiteral("6834.5"));

    ASSERT_EQ(XLSOpenReadOnly(path.constData()), 1);
    EXPECT_EQ(XLSWorksheetCount(), 2);
    QByteArray name;
    EXPECT_EQ(XLSGetWorksheetName(0, &name), 1);
    EXPECT_EQ(name, "Computo");
    EXPECT_EQ(XLSGetWorksheetName(1, &name), 1);
    EXPECT_EQ(name, "Foglio2");
    EXPECT_EQ(Display(0, 2, 2), "Scavo in citt\xe0, \x80 al m\xb3");
    EXPECT_EQ(Display(0, 2, 4), "5.600,00");
    EXPECT_EQ(Display(0, 3, 4), "1.234,50");
    QByteArray formula;
    EXPECT_EQ(XLSGetFormula(0, 4, 4, &formula, false), 1);
    EXPECT_EQ(formula, "=SUM(D2:D3)");
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    EXPECT_EQ(XLSGetUsedRangeRC(0, &r1, &c1, &r2, &c2), 1);
    EXPECT_EQ(QList<int>({r1, c1, r2, c2}), QList<int>({1, 1, 4, 4}));
    EXPECT_EQ(XLSGetUsedRangeNumRows(0), 4);
    EXPECT_EQ(XLSGetUsedRangeNumCols(0), 4);
    // Opened read-only, it is not written again.
    EXPECT_EQ(XLSSave(Path(dir, "copia.xlsx").constData()), 0);
}

TEST(QuarNetWorkbook, TemplateIsFilledAndSavedUnderAnotherNameWithItsOtherCellsIntact)
{
    QTemporaryDir dir;
    const QByteArray model = Path(dir, "modello.xlsx");
    ASSERT_TRUE(QFile::copy(Data(QStringLiteral("modello.xlsx")), QFile::decodeName(model)));
    const QByteArray before = ReadFile(model);
    const QByteArray filled = Path(dir, "computo.xlsx");

    ASSERT_EQ(XLSOpen(model.constData()), 1);
    ASSERT_EQ(XLSWorksheetCount(), 2);
    EXPECT_EQ(Display(0, 1, 1), "Computo metrico estimativo");
    EXPECT_EQ(Display(0, 4, 4), "1.234,56");
    // Two rows for two more items after the first, formatted as the first.
    ASSERT_EQ(XLSAppendRowsAfter(0, 4, 2, true, false), 1);
    ASSERT_EQ(XLSSetText(0, 5, 1, "02.B", -1, -1, -1, -1, -1, -1, false), 1);
    ASSERT_EQ(XLSSetText(0, 5, 2, "Calcestruzzo per fondazioni", -1, -1, -1, -1, -1, -1, false), 1);
    ASSERT_EQ(XLSSetDouble(0, 5, 4, 4365.44, "", -1, -1, -1, -1, -1, -1, false), 1);
    ASSERT_EQ(XLSSetText(0, 6, 1, "03.C", -1, -1, -1, 1, -1, 0xCCFFCC, false), 1);
    ASSERT_EQ(XLSSetDouble(0, 6, 4, 100, "", -1, -1, -1, 1, -1, -1, false), 1);
    ASSERT_EQ(XLSSetWorksheetName(0, "Computo lavori"), 1);
    ASSERT_EQ(XLSSave(filled.constData()), 1);
    EXPECT_EQ(ReadFile(model), before);

    QList<QStringList> rows;
    QString error;
    ASSERT_TRUE(ConvertToCsv(QFile::decodeName(filled), rows, error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.at(0).value(0), QStringLiteral("Computo metrico estimativo"));
    EXPECT_EQ(rows.at(2),
        QStringList({"Codice", "Descrizione", QString::fromUtf8("Quantità"), "Importo"}));
    EXPECT_EQ(rows.at(3), QStringList({"01.A", "Scavo di sbancamento", "12.5", "1234.56"}));
    EXPECT_EQ(rows.at(4), QStringList({"02.B", "Calcestruzzo per fondazioni", "", "4365.44"}));
    EXPECT_EQ(rows.at(5), QStringList({"03.C", "", "", "100"}));
    EXPECT_EQ(rows.at(7).value(0), QStringLiteral("Totale"));
    EXPECT_EQ(rows.at(7).value(3), QStringLiteral("5700"));

    ASSERT_EQ(XLSOpen(filled.constData()), 1);
    QByteArray text;
    EXPECT_EQ(XLSGetWorksheetName(0, &text), 1);
    EXPECT_EQ(text, "Computo lavori");
    EXPECT_EQ(XLSGetWorksheetName(1, &text), 1);
    EXPECT_EQ(text, "Note");
    EXPECT_EQ(Display(1, 1, 1), "Prezzi da listino regionale 2024");
    EXPECT_EQ(Display(0, 8, 4), "") << "no stale total: it is computed when the workbook is opened";
    EXPECT_EQ(XLSGetFormula(0, 8, 4, &text, false), 1);
    EXPECT_EQ(text, "=SUM(D4:D7)");
    EXPECT_EQ(Display(0, 5, 4), "4.365,44")
        << "the new row took the number format of the row before";
}

TEST(QuarNetWorkbook, InsertedRowsMoveTheReferencesOfThisSheet)
{
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"=SUM(B2:B3)", "=SUM(B2:B5)"},
        {"=B1+B2+B3", "=B1+B2+B5"},
        {"=$B$3*2", "=$B$5*2"},
        {"=Foglio1!B3+'Foglio1'!B3", "=Foglio1!B5+'Foglio1'!B5"},
        {"=Foglio2!B3", "=Foglio2!B3"},
        {"=\"B3\"&LOG10(B3)", "=\"B3\"&LOG10(B5)"},
    };
    for (const auto& [formula, moved] : cases) {
        SCOPED_TRACE(formula.constData());
        XLSCreateNew();
        XLSCreateNewWorkbook(2);
        ASSERT_EQ(XLSSetFormula(0, 4, 2, formula.constData(), false), 1);
        ASSERT_EQ(XLSAppendRowsAfter(0, 2, 2, false, false), 1);
        QByteArray text;
        EXPECT_EQ(XLSGetFormula(0, 6, 2, &text, false), 1);
        EXPECT_EQ(text, moved);
    }
}

TEST(QuarNetWorkbook, WorkbookThatCannotBeWrittenGivesZero)
{
    QTemporaryDir dir;
    const std::vector<std::pair<const char*, QByteArray>> targets = {
        {"folder that does not exist", Path(dir, "manca/computo.xlsx")},
        {"a folder", QFile::encodeName(dir.path())},
        {"no name", QByteArray()},
    };
    for (const bool fromTemplate : {false, true}) {
        for (const auto& [name, path] : targets) {
            SCOPED_TRACE(std::string(name) + (fromTemplate ? " (template)" : " (new)"));
            if (fromTemplate) {
                ASSERT_EQ(
                    XLSOpen(QFile::encodeName(Data(QStringLiteral("modello.xlsx"))).constData()),
                    1);
            } else {
                XLSCreateNew();
                XLSCreateNewWorkbook(1);
            }
            XLSSetText(0, 1, 1, "a", -1, -1, -1, -1, -1, -1, false);
            EXPECT_EQ(XLSSave(path.isEmpty() ? nullptr : path.constData()), 0);
            EXPECT_EQ(XLSSaveAs(path.isEmpty() ? nullptr : path.constData(), 0), 0);
        }
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("manca"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());

    XLSCreateNew();
    EXPECT_EQ(XLSSave(Path(dir, "vuoto.xlsx").constData()), 0) << "a workbook without sheets";
    XLSCreateNewWorkbook(1);
    EXPECT_EQ(XLSSaveAs(Path(dir, "altro.xls").constData(), 56), 0)
        << "a version that is not written";
    EXPECT_EQ(XLSSaveAs(Path(dir, "giusto.xlsx").constData(), 0), 1);
}

TEST(QuarNetWorkbook, SaveAndSaveAsVersionZeroWriteTheSame)
{
    QTemporaryDir dir;
    XLSCreateNew();
    XLSCreateNewWorkbook(1);
    XLSSetDouble(0, 1, 1, 3.25, "0.00", -1, -1, -1, -1, -1, -1, false);
    XLSSetText(0, 2, 1, "voce", -1, -1, -1, -1, -1, -1, false);
    ASSERT_EQ(XLSSave(Path(dir, "a.xlsx").constData()), 1);
    ASSERT_EQ(XLSSaveAs(Path(dir, "b.xlsx").constData(), QuarNetCodes::versionXlsx), 1);
    QList<QByteArray> seen;
    for (const char* name : {"a.xlsx", "b.xlsx"}) {
        ASSERT_EQ(XLSOpen(Path(dir, name).constData()), 1);
        seen.append(Display(0, 1, 1) + '|' + Display(0, 2, 1));
    }
    EXPECT_EQ(seen.at(0), "3,25|voce");
    EXPECT_EQ(seen.at(0), seen.at(1));
}

TEST(QuarNetWorkbook, BordersReadExactlyFourEntriesOfEachArray)
{
    // Arrays of exactly four: the sanitizer build stops at any read beyond them.
    std::vector<int> styles = {1, 2, 3, 4};
    std::vector<int> r = {255, 0, 0, 10};
    std::vector<int> g = {0, 255, 0, 20};
    std::vector<int> b = {0, 0, 255, 300};
    XLSCreateNew();
    XLSCreateNewWorkbook(1);
    EXPECT_EQ(XLSSetBorders(0, 1, 1, styles.data(), r.data(), g.data(), b.data(), false), 1);
    EXPECT_EQ(XLSSetBorders2(0, "B2:C4", styles.data(), r.data(), g.data(), b.data()), 1);
    EXPECT_EQ(XLSSetBorders(0, 1, 1, nullptr, r.data(), g.data(), b.data(), false), 0);
    QTemporaryDir dir;
    EXPECT_EQ(XLSSave(Path(dir, "bordi.xlsx").constData()), 1);
}

TEST(QuarNetWorkbook, OldWorkbookIsReadAndSavedAsXlsx)
{
    QTemporaryDir dir;
    ASSERT_EQ(XLSOpen(QFile::encodeName(Data(QStringLiteral("modello.xls"))).constData()), 1);
    ASSERT_EQ(XLSWorksheetCount(), 2);
    QByteArray name;
    XLSGetWorksheetName(0, &name);
    EXPECT_EQ(name, "Computo");
    EXPECT_EQ(Display(0, 1, 1), "Computo metrico estimativo");
    EXPECT_EQ(Display(0, 3, 3), "Quantit\xe0");
    QByteArray value;
    EXPECT_EQ(XLSGetValueText(0, 4, 4, &value, false), 1);
    EXPECT_EQ(value, "1234,56");
    EXPECT_EQ(XLSCreateNewChart(0, "C3:D4", "", "", "", "", false, false, 0), 1);
    EXPECT_EQ(XLSSave(Path(dir, "convertito.xlsx").constData()), 1);
    ASSERT_EQ(XLSOpen(Path(dir, "convertito.xlsx").constData()), 1);
    EXPECT_EQ(Display(1, 1, 1), "Prezzi da listino regionale 2024");
}

TEST(QuarNetWorkbook, PackagesThatLeaveTheirBoundsAreRefused)
{
    // Written by the bridge itself, then changed in one place each.
    QTemporaryDir dir;
    XLSCreateNew();
    XLSCreateNewWorkbook(1);
    XLSSetText(0, 1, 1, "a", -1, -1, -1, -1, -1, -1, false);
    ASSERT_EQ(XLSSave(Path(dir, "buono.xlsx").constData()), 1);
    const QByteArray good = ReadFile(Path(dir, "buono.xlsx"));
    ASSERT_TRUE(good.contains("xl/worksheets/sheet1.xml"));

    struct Damage
    {
        const char* name;
        QByteArray from;
        QByteArray to;
    };
    const std::vector<Damage> damages = {
        {"entry name that climbs out", "xl/worksheets/sheet1.xml", "../worksheets/sheet1.xml"},
        {"absolute entry name", "xl/worksheets/sheet1.xml", "/l/worksheets/sheet1.xml"},
        {"missing worksheet part", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet9.xml"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        QByteArray bytes = good;
        bytes.replace(d.from, d.to);
        QFile file(dir.filePath(QStringLiteral("danno.xlsx")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_EQ(XLSOpen(Path(dir, "danno.xlsx").constData()), 0);
        EXPECT_EQ(XLSWorksheetCount(), 0);
    }
}

} // namespace

namespace {

TEST(QuarNetWorkbook, ReaderUnderstandsEveryKindOfCell)
{
    QTemporaryDir dir;
    ASSERT_EQ(XLSOpen(QFile::encodeName(Data(QStringLiteral("tipi.xlsx"))).constData()), 1);
    const std::vector<std::tuple<int, int, QByteArray>> cells = {
        {1, 1, "Voce"},
        {1, 2, "Ricco "},
        {1, 3, "Diretto"},
        {2, 1, "-1.234,568"},
        {2, 2, "08/03/2018"},
        {2, 3, "VERO"},
        {3, 1, "#DIV/0!"},
        {3, 2, "-2469,1356"},
        {3, 3, "ab"},
        {5, 1, "1E+300"},
    };
    for (const auto& [row, col, text] : cells)
        EXPECT_EQ(Display(0, row, col), text) << row << ',' << col;
    QByteArray formula;
    EXPECT_EQ(XLSGetFormula(0, 3, 3, &formula, false), 1);
    EXPECT_EQ(formula, "=\"a\"&\"b\"");

    // Rows inserted above the formulas move them; the calculation chain goes.
    ASSERT_EQ(XLSAppendRowsAfter(0, 1, 1, false, false), 1);
    ASSERT_EQ(XLSSave(Path(dir, "tipi.xlsx").constData()), 1);
    ASSERT_EQ(XLSOpen(Path(dir, "tipi.xlsx").constData()), 1);
    EXPECT_EQ(XLSGetFormula(0, 4, 2, &formula, false), 1);
    EXPECT_EQ(formula, "=A3*2");
    EXPECT_EQ(XLSGetFormula(0, 4, 3, &formula, false), 1);
    EXPECT_EQ(formula, "=\"a\"&\"b\"");
    EXPECT_EQ(Display(0, 1, 1), "Voce");
    EXPECT_EQ(Display(0, 3, 1), "-1.234,568");
    // Entry names are stored as they are: the chain's name is gone.
    const QByteArray saved = ReadFile(Path(dir, "tipi.xlsx"));
    EXPECT_TRUE(saved.contains("xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(saved.contains("calcChain"));
}

} // namespace
