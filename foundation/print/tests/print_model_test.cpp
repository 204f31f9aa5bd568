#include "FolionTestReport.h"

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DState.h>
#include <kernix/DXMLDocument.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

TEST(Model, VersionTextIsBuiltOnce)
{
    const char* first = FolionVersion();
    EXPECT_EQ(first, FolionVersion());
    EXPECT_TRUE(QString::fromLatin1(first).startsWith(QLatin1String("Folion del ")));
}

TEST(Model, FlagByteAndContainers)
{
    TestReport report;
    report.Define();
    EXPECT_EQ(report.IsProperty(DPObject::propertyChanged), 0);
    report.m_amount.SetProperty(DPObject::propertyCustom | DPObject::propertyChanged);
    EXPECT_EQ(report.m_row.IsProperty(DPObject::propertyChanged), 1);
    EXPECT_EQ(report.IsProperty(DPObject::propertyChanged), 1);
    report.m_amount.ResetProperty(DPObject::propertyChanged);
    EXPECT_EQ(report.IsProperty(DPObject::propertyChanged), 0);
    report.m_row.SetSelected(1);
    EXPECT_EQ(report.m_row.IsProperty(DPObject::propertySelected), 1);
    report.m_row.SetSelected(0);
    EXPECT_EQ(report.m_row.IsProperty(DPObject::propertySelected), 0);
    report.m_row.SetUsed();
    EXPECT_EQ(report.m_quantity.IsProperty(DPObject::propertyUsed), 1);
    EXPECT_EQ(report.m_title1.IsProperty(DPObject::propertyUsed), 1);
}

TEST(Model, SectionsAndRemoveAll)
{
    Folion print(3, QStringLiteral("Computo"));
    DPSection a, b;
    DPRow row;
    DPColumnText column;
    print.SectionAdd(a, 5, QStringLiteral("A"));
    print.SectionAdd(b, 5, QStringLiteral("B"));
    a.RowAdd(row, 1);
    row.ColumnAdd(column, 1, DPSize());
    EXPECT_EQ(print.SectionFind(5), &a);
    EXPECT_EQ(row.GetPrint(), &print);
    print.RemoveAll();
    EXPECT_EQ(print.SectionCount(), 0);
    EXPECT_EQ(a.RowCount(), 0);
    EXPECT_EQ(row.ColumnCount(), 0);
}

TEST(Model, RowRefusesColumnBeyondItsTable)
{
    DPRow row(1, QStringLiteral("r"));
    std::vector<std::unique_ptr<DPColumnText>> columns;
    for (int i = 0; i < DPRow::maxColumns; ++i) {
        columns.push_back(std::make_unique<DPColumnText>());
        row.ColumnAdd(*columns.back(), i + 1, DPSize());
    }
    DPColumnText extra;
    try {
        row.ColumnAdd(extra, 99, QStringLiteral("Extra"), DPSize());
        FAIL() << "the 41st column was accepted";
    } catch (const DGenericException& e) {
        EXPECT_EQ(e.GetErrorMessage(),
            QStringLiteral("Una riga può contenere al massimo 40 colonne: la colonna \"Extra\" non "
                           "è stata aggiunta"));
    }
    EXPECT_EQ(row.ColumnCount(), DPRow::maxColumns);
    EXPECT_EQ(extra.GetRow(), nullptr);
}

TEST(Model, XmlPrintModelAppliesOnlyToItsDocument)
{
    struct Case
    {
        long documentId;
        const char* xml;
        const char* name;
        const char* head;
    };
    const Case cases[] = {
        {1, "<Print id=\"1\" name=\"Nuovo\"><HeadFoot id=\"20000\" text=\"Testa\"/></Print>",
            "Nuovo", "Testa"},
        {1, "<Print id=\"2\" name=\"Altro\"/>", "Elenco di prova", "Elenco di prova"},
        {0, "<Print name=\"Senza id\"/>", "Senza id", "Elenco di prova"},
        {1, "<Print name=\"Senza id\"/>", "Elenco di prova", "Elenco di prova"},
        {1,
            "<Print id=\"1\"><HeadFoot text=\"ignorato\"/><HeadFoot id=\"0\" "
            "text=\"zero\"/></Print>",
            "Elenco di prova", "Elenco di prova"},
        {1, "<Stampa id=\"1\" name=\"x\"/>", "Elenco di prova", "Elenco di prova"},
        {1, "<Print id=\"1\" name=\"rotto\"", "Elenco di prova", "Elenco di prova"},
    };
    for (const Case& c : cases) {
        TestReport report;
        report.SetId(c.documentId, QStringLiteral("Elenco di prova"));
        report.Define();
        report.LoadFromXMLText(QString::fromUtf8(c.xml));
        EXPECT_EQ(report.GetName().toStdString(), c.name) << c.xml;
        EXPECT_EQ(report.m_pageHead.GetText().toStdString(), c.head) << c.xml;
    }
}

TEST(Model, XmlModelReachesSectionsRowsAndColumns)
{
    TestReport report;
    report.Define();
    report.LoadFromXMLText(QStringLiteral(
        "<Print id=\"1\"><Section id=\"10\"><Margin>500;600;700;800</Margin>"
        "<Landscape>true</Landscape><Row id=\"100\"><Align>2</Align>"
        "<Column id=\"2\" name=\"Qta\"><Width>2000</Width>"
        "<Font><face>DejaVu Sans</face><size>12</size><style>bold, italic</style></Font>"
        "</Column><Head id=\"1\" text=\"Voce\"/></Row></Section></Print>"));
    EXPECT_EQ(report.m_section.GetMargin(), QRect(QPoint(500, 600), QPoint(700, 800)));
    EXPECT_EQ(report.m_section.GetOrientation(), 2);
    EXPECT_EQ(report.m_row.GetAlign(), 2);
    EXPECT_EQ(report.m_quantity.GetName(), QStringLiteral("Qta"));
    EXPECT_EQ(report.m_quantity.GetSize(), DPSize(2000));
    EXPECT_EQ(report.m_quantity.GetFont().GetSize(), 120);
    EXPECT_EQ(report.m_quantity.GetFont().GetStyle(), DPFont::styleBold | DPFont::styleItalic);
    EXPECT_EQ(report.m_title1.GetText(), QStringLiteral("Voce"));
    // Written and read back, the model gives the same layout.
    const QString text = report.SaveToXMLText();
    TestReport copy;
    copy.Define();
    copy.LoadFromXMLText(text);
    EXPECT_EQ(copy.m_section.GetMargin(), report.m_section.GetMargin());
    EXPECT_EQ(copy.m_quantity.GetFont(), report.m_quantity.GetFont());
    EXPECT_EQ(copy.m_row.GetAlign(), 2);
}

TEST(Model, OutputXmlFile)
{
    TestReport report;
    report.SetId(1, QStringLiteral("Elenco prezzi unitari"));
    report.Define();
    EXPECT_EQ(report.GetXMLFileName(), QStringLiteral("PrintElencoprezziunitari.xml"));
    QTemporaryDir dir;
    const QString path = dir.filePath(report.GetXMLFileName());
    report.SaveToXMLFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Print id=\"1\" "
                                 "name=\"Elenco prezzi unitari\">"))
        << bytes.left(120).toStdString();
    TestReport copy;
    copy.Define();
    copy.LoadFromXMLText(QString::fromUtf8(bytes));
    EXPECT_EQ(copy.GetName(), QStringLiteral("Elenco prezzi unitari"));
}

TEST(Model, FontElements)
{
    struct Case
    {
        const char* xml;
        short size;
        const char* face;
        unsigned char style;
    };
    // The font starts as "Arial, 9".
    const Case cases[] = {
        {"<Font><defstyle>1</defstyle><face>X</face><size>20</size></Font>", -1, "", 0},
        {"<Font><defstyle>2</defstyle></Font>", -2, "", 0},
        {"<Font><face>Verdana</face><size>11</size><style>Underline, nonsense</style></Font>", 110,
            "Verdana", DPFont::styleUnderline},
        // Without a size the font keeps the size it had.
        {"<Font><face>Verdana</face></Font>", 90, "Verdana", 0},
        {"<Font><face>Verdana</face><size>0</size></Font>", -2, "", 0},
        {"<Font><size>14</size></Font>", 90, "Arial", DPFont::styleBold},
        {"<Font><face>ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789</face><size>8</size></Font>", 80,
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 0},
    };
    for (const Case& c : cases) {
        DPFont font(90, QStringLiteral("Arial"), DPFont::styleBold);
        const DXMLDocumentPtr document = DXMLOpenText(QString::fromUtf8(c.xml));
        font.XMLLoad(document, "Font");
        EXPECT_EQ(font.GetSize(), c.size) << c.xml;
        EXPECT_EQ(font.GetName().toStdString(), c.face) << c.xml;
        EXPECT_EQ(font.GetStyle(), c.style) << c.xml;
    }
}

TEST(Model, FontTexts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Arial, 10, Grassetto, Corsivo", "Arial, 10, Grassetto, Corsivo"},
        {"Arial", "Arial, 10"},
        {"  Verdana ,  12 , sottolineato, altro", "Verdana, 12, Sottolineato"},
        {"Stile standard", "Stile standard"},
        {"stile intestazione", "Stile intestazione"},
        {"", "Times New Roman, 10"},
    };
    for (const auto& [in, out] : cases) {
        DPFont font;
        font.SetText(QString::fromUtf8(in));
        EXPECT_EQ(font.GetText().toStdString(), out) << in;
    }
}

TEST(Model, BorderElementsAndSizes)
{
    DPBorder border;
    EXPECT_EQ(border.XMLLoad(
                  DXMLOpenText(QStringLiteral("<B><Style>6</Style><Size>40</Size></B>")), "/B"),
        1);
    EXPECT_EQ(border.GetStyle(), DPBorder::doubleLine);
    EXPECT_EQ(border.GetSize(), 40);
    // 40 twips double at 600 ppi: lines of 40/5 and space 3*40/5 twips.
    EXPECT_EQ(border.GetLineSize(0, 600), 3);
    EXPECT_EQ(border.GetSpaceSize(600), 10);
    EXPECT_EQ(border.XMLLoad(DXMLOpenText(QStringLiteral("<B><Style>11</Style></B>")), "/B"), 0);
    EXPECT_TRUE(border.IsNull());
    EXPECT_EQ(border.XMLLoad(DXMLOpenText(QStringLiteral("<B><Style>0</Style></B>")), "/B"), 1);
    EXPECT_EQ(DPBorder(5, DPBorder::solid).GetLineSize(0, 72), 1);
}

TEST(Model, SizeStreamBytes)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        DArchive ar(&buffer, DArchive::store);
        DPSize(300).Serialize(ar);
        DPSize(1, 2, 3, 4).Serialize(ar);
    }
    EXPECT_EQ(bytes.toHex(),
        QByteArray("012c010000"
                   "0001000000020000000300000004000000"));
}

TEST(Model, WidthReferenceCycles)
{
    Folion print(1, QString());
    DPSection section;
    DPRow row, other;
    DPColumnText a, b, c, d;
    print.SectionAdd(section, 1);
    section.RowAdd(row, 1);
    section.RowAdd(other, 2);
    row.ColumnAdd(a, 1, DPSize(0, 0, 2, 2));
    row.ColumnAdd(b, 2, DPSize(0, 0, 1, 1));
    row.ColumnAdd(c, 3, DPSize(1000));
    other.ColumnAdd(d, 1, DPSize(-1));
    struct Case
    {
        DPSize size;
        DPRow* row;
        DPColumn* column;
        int answer;
    };
    const Case cases[] = {
        {DPSize(500), nullptr, nullptr, 0},
        {DPSize(0, 0, 3, 3), nullptr, nullptr, 1}, // no row to resolve against
        {DPSize(0, 0, 3, 3), &row, nullptr, 0},
        {DPSize(0, 0, 1, 1), &row, &a, 1}, // a -> b -> a
        {DPSize(0, 0, 2, 2), &row, &a, 1},
        {DPSize(0, 0, 3, 9), &row, nullptr, 1}, // missing column
        {DPSize(1, 2, 1, 1), &row, nullptr, 0}, // automatic width ends the walk
        {DPSize(0, 2, 1, 1), nullptr, nullptr, 1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(print.CheckWidthLoop(k.size, k.row, k.column), k.answer)
            << k.size.GetRow() << " " << k.size.GetFirstColumn();
    // Setting a width that closes a cycle is refused with its message.
    DPColumnText e;
    row.ColumnAdd(e, 5, DPSize(700));
    row.ColumnSetSize(e, DPSize(0, 0, 3, 3));
    EXPECT_EQ(e.GetSize(), DPSize(0, 0, 3, 3));
    try {
        row.ColumnSetSize(c, DPSize(0, 0, 5, 5));
        FAIL() << "a cycle was accepted";
    } catch (const DGenericException& error) {
        EXPECT_EQ(
            error.GetErrorMessage(), QStringLiteral("Le colonne specificate creano un ciclo"));
    }
    EXPECT_EQ(c.GetSize(), DPSize(1000));
    EXPECT_THROW(row.ColumnSetSize(c, DPSize(0, 0, 77, 77)), DGenericException);
    row.ColumnSetSize(e, DPSize(700));
    // The row arranges cyclic references as automatic widths, without recursing.
    section.LoadAvedeer(144, QSize(1000, 1000));
    section.SetMargin(QRect(QPoint(0, 0), QPoint(0, 0)));
    row.ArrangeColumn();
    EXPECT_EQ(row.GetColumnPixelWidth(2), 100);
    EXPECT_EQ(row.GetColumnPixelWidth(0) + row.GetColumnPixelWidth(1), 1000 - 100 - 70);
}

TEST(Model, ColumnWidthsOnAnArea)
{
    struct Case
    {
        const char* name;
        std::vector<DPSize> sizes;
        int align;
        std::vector<int> widths;
        std::vector<int> lefts;
    };
    // At 144 ppi one pixel is 10 twips; the area is 1000 pixels wide.
    const Case cases[] = {
        {"fisse", {DPSize(2000), DPSize(3000)}, 0, {200, 300}, {0, 200}},
        {"automatiche", {DPSize(-1), DPSize(2000), DPSize(-1), DPSize(-1)}, 0, {268, 200, 266, 266},
            {0, 268, 468, 734}},
        {"a destra", {DPSize(2000), DPSize(3000)}, 2, {200, 300}, {500, 700}},
        {"al centro", {DPSize(2000), DPSize(3000)}, 1, {200, 300}, {250, 450}},
        {"troppo larghe", {DPSize(-1), DPSize(6000), DPSize(6000)}, 0, {0, 600, 600}, {0, 0, 600}},
        {"riferimento", {DPSize(0, 0, 2, 3), DPSize(1500), DPSize(2500), DPSize(-1)}, 0,
            {400, 150, 250, 200}, {0, 400, 550, 800}},
        {"riferimento ad automatica", {DPSize(0, 0, 2, 2), DPSize(-1), DPSize(2000)}, 0,
            {400, 400, 200}, {0, 400, 800}},
    };
    for (const Case& c : cases) {
        Folion print(1, QString());
        DPSection section;
        DPRow row;
        std::vector<std::unique_ptr<DPColumnText>> columns;
        print.SectionAdd(section, 1);
        section.RowAdd(row, 1);
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            columns.push_back(std::make_unique<DPColumnText>());
            columns.back()->SetMargin(QRect(QPoint(10, 0), QPoint(10, 0)));
            row.ColumnAdd(*columns.back(), long(i + 1), c.sizes[i]);
        }
        row.SetAlign(c.align);
        section.SetMargin(QRect(QPoint(0, 0), QPoint(0, 0)));
        section.LoadAvedeer(144, QSize(1000, 1400));
        row.ArrangeColumn();
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(row.GetColumnPixelWidth(int(i)), c.widths[i]) << c.name << " " << i;
            EXPECT_EQ(row.GetColumnLeft(int(i)), c.lefts[i]) << c.name << " " << i;
        }
    }
}

namespace {

// A column whose saved properties cannot be written.
class FailingColumn : public DPColumnText
{
public:
    void SerializeProperty(DArchive& ar, unsigned version) override
    {
        if (ar.IsStoring())
            throw DArchiveException(DArchiveException::generic);
        DPColumnText::SerializeProperty(ar, version);
    }
};

} // namespace

TEST(Model, SavedStateRoundTripAndFailure)
{
    DState state;
    {
        TestReport report;
        DAvedeer printer;
        printer.PrintAdd(&report);
        report.Define();
        report.m_row.SetAlign(2);
        report.m_quantity.SetFont(DPFont(140, QStringLiteral("Verdana"), DPFont::styleItalic));
        report.m_quantity.SetProperty(DPObject::propertyCustom);
        report.m_row.SetProperty(DPObject::propertyCustom);
        report.m_section.SetProperty(DPObject::propertyCustom);
        report.SetProperty(DPObject::propertyCustom);
        report.m_section.SetMargin(QRect(QPoint(100, 200), QPoint(300, 400)));
        printer.SetHeadFont(DPFont(120, QStringLiteral("Verdana"), DPFont::styleBold));
        printer.SaveState(state);
    }
    ASSERT_FALSE(state.IsEmpty());
    std::unique_ptr<unsigned char[]> saved;
    unsigned savedSize = 0;
    state.GetData(saved, savedSize);
    {
        TestReport report;
        DAvedeer printer;
        printer.PrintAdd(&report);
        report.Define();
        printer.LoadState(state);
        EXPECT_EQ(printer.GetDefaultHeadFont(),
            DPFont(120, QStringLiteral("Verdana"), DPFont::styleBold));
        EXPECT_EQ(report.m_row.GetAlign(), 2);
        EXPECT_EQ(report.m_quantity.GetFont(),
            DPFont(140, QStringLiteral("Verdana"), DPFont::styleItalic));
        EXPECT_EQ(report.m_section.GetMargin(), QRect(QPoint(100, 200), QPoint(300, 400)));
        EXPECT_EQ(report.m_quantity.IsProperty(DPObject::propertyCustom), 1);
        EXPECT_EQ(report.m_amount.IsProperty(DPObject::propertyCustom), 0);
    }
    {
        // A failure while storing leaves the state that was there.
        TestReport report;
        FailingColumn failing;
        DAvedeer printer;
        printer.PrintAdd(&report);
        report.Define();
        report.m_row.ColumnAdd(failing, 9, DPSize());
        failing.SetProperty(DPObject::propertyCustom);
        report.m_row.SetProperty(DPObject::propertyCustom);
        report.m_section.SetProperty(DPObject::propertyCustom);
        report.SetProperty(DPObject::propertyCustom);
        EXPECT_THROW(printer.SaveState(state), DArchiveException);
        std::unique_ptr<unsigned char[]> after;
        unsigned afterSize = 0;
        state.GetData(after, afterSize);
        ASSERT_EQ(afterSize, savedSize);
        EXPECT_EQ(memcmp(after.get(), saved.get(), savedSize), 0);
    }
    {
        // A record of an object that is gone is skipped by its length.
        TestReport report;
        DAvedeer printer;
        printer.PrintAdd(&report);
        report.Define();
        report.m_row.SetId(555, QString());
        printer.LoadState(state);
        EXPECT_EQ(report.m_row.GetAlign(), 0);
        EXPECT_EQ(report.m_section.GetMargin(), QRect(QPoint(100, 200), QPoint(300, 400)));
    }
}
