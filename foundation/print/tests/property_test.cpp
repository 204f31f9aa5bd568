#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPObject.h>
#include <folion/DPObjectProperty.h>
#include <folion/DPPLayoutPages.h>
#include <folion/DPPSheetPages.h>
#include <folion/DPPage.h>
#include <folion/DPPropertyExchange.h>
#include <folion/DPSection.h>
#include <folion/DPSize.h>
#include <folion/Folion.h>

#include <kernix/DNumber.h>
#include <kernix/DUnit.h>
#include <kernix/DUnitControls.h>
#include <scriba/ScribaDocument.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTextDocument>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

namespace {

// An object with one item of each kind the columns use.
class TestObject : public DPObject
{
public:
    QString GetType() const override { return QStringLiteral("Colonna"); }
    QString GetName() const override { return m_name; }
    QString GetDataType() const override { return m_dataType; }
    void PropertyExchange(DPPropertyExchange& exchange) override
    {
        DPObject::PropertyExchange(exchange);
        DPPropertyItem* appearance = exchange.EX_CategoryAppearance();
        exchange.EX_Bool(appearance, QStringLiteral("Visibile"), m_visible);
        exchange.EX_Twips(appearance, QStringLiteral("Margine"), m_margin, -1, 0, 620);
        exchange.EX_HorizontalAlign(appearance, QStringLiteral("Orizzontale"), m_style, true);
        exchange.EX_VerticalAlign(appearance, QStringLiteral("Verticale"), m_style);
        if (m_extra)
            exchange.EX_DoubleAssest(appearance, QStringLiteral("Adatta"), m_fit);
        exchange.EX_FontRTFAttrib(exchange.EX_CategoryFont(), m_rtf);
    }

    QString m_name = QStringLiteral("Importo");
    QString m_dataType;
    int m_visible = 1;
    int m_margin = 57;
    unsigned m_style = 4 | 16;
    int m_fit = 0;
    int m_rtf = 0;
    bool m_extra = true;
};

} // namespace

TEST(Property, BaseObjectShowsItsTypeAndName)
{
    DPObject plain;
    EXPECT_EQ(plain.Property(nullptr), 0);
    EXPECT_EQ(plain.FTCount(), 0);
    DPPropertyGrid grid;
    {
        DPPropertyExchange exchange(nullptr, &grid, 0, 1);
        plain.PropertyExchange(exchange);
    }
    ASSERT_EQ(grid.topLevelItemCount(), 1);
    EXPECT_EQ(grid.topLevelItem(0)->text(0), QString());
    ASSERT_EQ(grid.topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(grid.topLevelItem(0)->child(0)->text(0), QStringLiteral("Nome"));

    TestObject typed;
    typed.m_dataType = QStringLiteral("Numero");
    DPPropertyGrid typedGrid;
    {
        DPPropertyExchange exchange(nullptr, &typedGrid, 0, 1);
        typed.PropertyExchange(exchange);
    }
    DPPropertyItem* name = typedGrid.FindItem(QStringLiteral("Colonna"), QStringLiteral("Nome"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->IsReadOnly());
    EXPECT_EQ(name->text(1), QStringLiteral("Importo"));
    DPPropertyItem* type = typedGrid.FindItem(QStringLiteral("Colonna"), QStringLiteral("Tipo"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->text(1), QStringLiteral("Numero"));
}

TEST(Property, SavingWritesOnlyWhatTheUserChanged)
{
    TestObject object;
    DPPropertyGrid grid;
    {
        DPPropertyExchange exchange(nullptr, &grid, 0, 1);
        object.PropertyExchange(exchange);
    }
    const QString look = QStringLiteral("Aspetto");
    EXPECT_EQ(
        grid.FindItem(look, QStringLiteral("Orizzontale"))->text(1), QStringLiteral("A destra"));
    EXPECT_EQ(
        grid.FindItem(look, QStringLiteral("Verticale"))->text(1), QStringLiteral("In basso"));
    // In the user's unit: 57 twips are a tenth of a centimetre of 568.
    EXPECT_EQ(grid.FindItem(look, QStringLiteral("Margine"))->text(1), DUnit::PrintTwips(57, 2));
    if (DUnit::GetTPU() == 568)
        EXPECT_EQ(grid.FindItem(look, QStringLiteral("Margine"))->text(1),
            QStringLiteral("0") + DNumberDefaultDecimal() + QStringLiteral("1 cm"));
    EXPECT_FALSE(grid.IsChanged());

    // The values change under the grid; items the user left alone do not write back.
    object.m_margin = 100;
    grid.FindItem(look, QStringLiteral("Orizzontale"))->EditValue(0); // "Automatico"
    grid.FindItem(look, QStringLiteral("Verticale"))->EditValue(1); // centre
    grid.FindItem(look, QStringLiteral("Visibile"))->EditValue(0);
    grid.FindItem(
            QStringLiteral("Carattere"), QStringLiteral("Forza lo stile anche per i dati RTF"))
        ->EditValue(1);
    grid.FindItem(look, QStringLiteral("Adatta"))->EditValue(2);
    EXPECT_TRUE(grid.IsChanged());
    {
        DPPropertyExchange exchange(nullptr, &grid, 1, 1);
        EXPECT_TRUE(exchange.IsGridSave());
        object.PropertyExchange(exchange);
    }
    EXPECT_EQ(object.m_margin, 100);
    EXPECT_EQ(object.m_style, 32u);
    EXPECT_EQ(object.m_visible, 0);
    EXPECT_EQ(object.m_rtf, 4);
    EXPECT_EQ(object.m_fit, 2);
    // The exchange never marks the object; the dialog does.
    EXPECT_EQ(object.GetPropertyByte(), 0);
}

TEST(Property, SeveralObjectsKeepTheItemsAllOfThemHave)
{
    TestObject first;
    TestObject second;
    second.m_extra = false;
    DPPropertyGrid grid;
    {
        DPPropertyExchange exchange(nullptr, &grid, 0, 2);
        first.PropertyExchange(exchange);
        second.PropertyExchange(exchange);
    }
    EXPECT_NE(grid.FindItem(QStringLiteral("Aspetto"), QStringLiteral("Margine")), nullptr);
    EXPECT_EQ(grid.FindItem(QStringLiteral("Aspetto"), QStringLiteral("Adatta")), nullptr);

    // A category whose items all drop goes too.
    DPObject plain;
    DPPropertyGrid mixed;
    {
        DPPropertyExchange exchange(nullptr, &mixed, 0, 2);
        first.PropertyExchange(exchange);
        plain.PropertyExchange(exchange);
    }
    EXPECT_EQ(mixed.FindCategory(QStringLiteral("Aspetto")), nullptr);
    EXPECT_EQ(mixed.FindCategory(QStringLiteral("Colonna")), nullptr);
}

TEST(Property, DialogMarksTheObjectOnlyAfterAChange)
{
    for (const bool edit : {false, true}) {
        TestObject object;
        DPObjectProperty dialog;
        dialog.SetObject(&object);
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Proprietà Colonna Importo"));
            EXPECT_EQ(dialog.IsModified(), 0);
            if (edit)
                dialog.GetGrid()
                    ->FindItem(QStringLiteral("Aspetto"), QStringLiteral("Margine"))
                    ->EditValue(120);
            dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.IsModified(), edit ? 1 : 0);
        EXPECT_EQ(object.m_margin, edit ? 120 : 57);
        EXPECT_EQ(object.GetPropertyByte(), edit ? 3 : 0);
    }

    TestObject object;
    DPObjectProperty dialog;
    dialog.SetObject(&object);
    QTimer::singleShot(0, &dialog, [&] {
        dialog.GetGrid()
            ->FindItem(QStringLiteral("Aspetto"), QStringLiteral("Margine"))
            ->EditValue(1);
        dialog.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(object.m_margin, 57);
    EXPECT_EQ(object.GetPropertyByte(), 0);
}

TEST(Property, SelectedBitAlone)
{
    DPObject object;
    object.SetProperty(DPObject::propertyCustom | DPObject::propertyUsed);
    object.SetSelected(5);
    EXPECT_EQ(object.GetPropertyByte(), 1 | 4 | 8);
    object.SetSelected(0);
    EXPECT_EQ(object.GetPropertyByte(), 1 | 4);
}

TEST(Property, SectionRowAndColumnInTheGrid)
{
    DPSection section(3, QStringLiteral("Corpo"));
    DPRow row(4, QStringLiteral("Voce"));
    DPColumnText column(5, QStringLiteral("Descrizione"));
    section.SetMargin(QRect(QPoint(1000, 1000), QPoint(1000, 1000)));
    const QString look = QStringLiteral("Aspetto");
    auto edit = [&](DPObject& object, const std::function<void(DPPropertyGrid&)>& change) {
        DPPropertyGrid grid;
        {
            DPPropertyExchange exchange(nullptr, &grid, 0, 1);
            object.PropertyExchange(exchange);
        }
        change(grid);
        DPPropertyExchange exchange(nullptr, &grid, 1, 1);
        object.PropertyExchange(exchange);
    };
    edit(section, [&](DPPropertyGrid& grid) {
        EXPECT_EQ(grid.FindItem(QStringLiteral("Sezione"), QStringLiteral("Nome"))->text(1),
            QStringLiteral("Corpo"));
        grid.FindItem(look, QStringLiteral("Margine sinistro"))->EditValue(2000);
        grid.FindItem(look, QStringLiteral("Orientamento"))->EditValue(1);
        grid.FindItem(look, QStringLiteral("Inizia su una nuova pagina"))->EditValue(1);
    });
    EXPECT_EQ(section.GetMargin(), QRect(QPoint(2000, 1000), QPoint(1000, 1000)));
    EXPECT_EQ(section.GetOrientation(), 2);
    EXPECT_TRUE(section.BeginOnNewPage());

    edit(row, [&](DPPropertyGrid& grid) {
        grid.FindItem(look, QStringLiteral("Allineamento"))->EditValue(2);
        grid.FindItem(look, QStringLiteral("Interlinea"))->EditValue(300);
    });
    EXPECT_EQ(row.GetAlign(), 2);
    EXPECT_EQ(row.GetLineSpacing(), 300);

    edit(column, [&](DPPropertyGrid& grid) {
        grid.FindItem(look, QStringLiteral("Allineamento orizzontale"))->EditValue(1);
        DPPropertyItem* lines = grid.FindItem(look, QStringLiteral("Bordi e sfondo"));
        ASSERT_NE(lines, nullptr);
        grid.FindItem(lines, QStringLiteral("Margine destro"))->EditValue(5000); // above 620
    });
    EXPECT_EQ(column.GetAlign() & DPPage::alignMask, DPPage::alignCenter);
    EXPECT_EQ(column.GetMargin().right(), 620);
}

// Fonts, sizes, rich texts and page-break texts: filled from the values, written
// back only when edited, a font form that cannot be a font refused.
TEST(Property, FontSizeRichTextAndCarryItems)
{
    DPFont font(100, QStringLiteral("DejaVu Sans"), DPFont::styleBold);
    font.SetColor(0x0000FF);
    DPFont rtfFont(DPFont::sizeHead);
    int mask = 0;
    DPSize automatic(-1);
    DPSize fixed(1134);
    DPSize reference(1, 2, 3, 4);
    ScribaDocument document;
    document.Load(QStringLiteral("Prima riga"), -1);
    DPCarry carry;
    carry.SetTexts(QStringLiteral("Riporto"), QStringLiteral("A riportare"));
    const auto exchange = [&](DPPropertyGrid& grid, int save) {
        DPPropertyExchange ex(nullptr, &grid, save);
        DPPropertyItem* category = ex.EX_CategoryFont();
        ex.EX_Font(category, QStringLiteral("Carattere"), font);
        ex.EX_RtfFont(category, QStringLiteral("Carattere RTF"), rtfFont, mask);
        DPPropertyItem* look = ex.EX_CategoryAppearance();
        ex.EX_Dimension(look, QStringLiteral("Automatica"), automatic);
        ex.EX_Dimension(look, QStringLiteral("Fissa"), fixed);
        ex.EX_Dimension(look, QStringLiteral("Colonne"), reference);
        ex.EX_Rtf(ex.EX_CategoryMisc(), QStringLiteral("Testo"), document);
        ex.EX_Carry(carry);
    };
    DPPropertyGrid grid;
    exchange(grid, 0);
    EXPECT_EQ(grid.FindItem(QStringLiteral("Carattere"), QStringLiteral("Carattere"))->GetValue(),
        QStringLiteral("DejaVu Sans, 10, Grassetto"));
    EXPECT_EQ(
        grid.FindItem(QStringLiteral("Carattere"), QStringLiteral("Carattere RTF"))->GetValue(),
        QStringLiteral("Stile intestazione"));
    EXPECT_EQ(
        grid.FindItem(QStringLiteral("Aspetto"), QStringLiteral("Automatica"))->GetValue(), 0);
    EXPECT_EQ(grid.FindItem(QStringLiteral("Aspetto"), QStringLiteral("Fissa"))->GetValue(), 1134);
    EXPECT_TRUE(grid.FindItem(QStringLiteral("Aspetto"), QStringLiteral("Colonne"))->IsReadOnly());
    EXPECT_EQ(grid.FindItem(QStringLiteral("Generale"), QStringLiteral("Testo"))->GetValue(),
        QStringLiteral("Prima riga"));
    EXPECT_EQ(
        grid.FindItem(QStringLiteral("Riporto"), QStringLiteral("Testo fine pagina"))->GetValue(),
        QStringLiteral("A riportare"));

    // Nothing edited: nothing written.
    exchange(grid, 1);
    EXPECT_EQ(font.GetText(), QStringLiteral("DejaVu Sans, 10, Grassetto"));
    EXPECT_EQ(automatic, DPSize(-1));

    grid.FindItem(QStringLiteral("Carattere"), QStringLiteral("Carattere"))
        ->EditValue(QStringLiteral("DejaVu Serif, 12, Corsivo"));
    grid.FindItem(
            QStringLiteral("Carattere"), QStringLiteral("Forza lo stile anche per i dati RTF"))
        ->EditValue(1);
    grid.FindItem(QStringLiteral("Aspetto"), QStringLiteral("Automatica"))->EditValue(567);
    grid.FindItem(QStringLiteral("Aspetto"), QStringLiteral("Fissa"))->EditValue(0);
    grid.FindItem(QStringLiteral("Generale"), QStringLiteral("Testo"))
        ->EditValue(QStringLiteral("{\\rtf1 non letto}"));
    grid.FindItem(QStringLiteral("Riporto"), QStringLiteral("Visualizza riporto"))->EditValue(1);
    grid.FindItem(QStringLiteral("Riporto"), QStringLiteral("Testo inizio pagina"))
        ->EditValue(QStringLiteral("Da riporto"));
    exchange(grid, 1);
    EXPECT_EQ(font.GetText(), QStringLiteral("DejaVu Serif, 12, Corsivo"));
    EXPECT_EQ(font.GetColor(), 0x0000FFu);
    EXPECT_EQ(mask, 4);
    EXPECT_EQ(automatic, DPSize(567));
    EXPECT_EQ(fixed, DPSize(-1));
    EXPECT_EQ(reference, DPSize(1, 2, 3, 4));
    // Typed text is plain text, never read as RTF.
    EXPECT_EQ(document.GetTextDocument().toPlainText(), QStringLiteral("{\\rtf1 non letto}"));
    EXPECT_EQ(carry.GetUse(), 1);
    EXPECT_EQ(carry.GetHeadText(), QStringLiteral("Da riporto"));
    EXPECT_EQ(carry.GetFootText(), QStringLiteral("A riportare"));

    // Forms that cannot be a font leave it as it was.
    for (const QString& bad : {QStringLiteral("DejaVu Sans"), QStringLiteral(", 10"),
             QStringLiteral("DejaVu Sans, 0"), QStringLiteral("DejaVu Sans, 5000")}) {
        grid.FindItem(QStringLiteral("Carattere"), QStringLiteral("Carattere"))->EditValue(bad);
        exchange(grid, 1);
        EXPECT_EQ(font.GetText(), QStringLiteral("DejaVu Serif, 12, Corsivo")) << bad.toStdString();
    }
}

TEST(Property, SectionLinesMarginsAndBackground)
{
    DPSection section;
    section.SetMargin(QRect(QPoint(567, 567), QPoint(567, 567)));
    section.SetTopBorder(DPBorder(20, DPBorder::solid));
    const auto exchange = [&](DPPropertyGrid& grid, int save) {
        DPPropertyExchange ex(nullptr, &grid, save);
        ex.EX_SectionBorderAndBackground(
            ex.EX_CategoryAppearance(), QStringLiteral("Bordi e sfondo"), section);
    };
    DPPropertyGrid grid;
    exchange(grid, 0);
    DPPropertyItem* group
        = grid.FindItem(QStringLiteral("Aspetto"), QStringLiteral("Bordi e sfondo"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(grid.FindItem(group, QStringLiteral("Linea superiore"))->GetValue(), 1);
    EXPECT_EQ(grid.FindItem(group, QStringLiteral("Linea superiore - Spessore"))->GetValue(), 20);
    EXPECT_EQ(
        grid.FindItem(group, QStringLiteral("Sfondo"))->GetValue(), QStringLiteral("Automatico"));

    exchange(grid, 1);
    EXPECT_EQ(section.IsProperty(3), 0);

    grid.FindItem(group, QStringLiteral("Linea sinistra"))->EditValue(6);
    grid.FindItem(group, QStringLiteral("Linea sinistra - Spessore"))->EditValue(30);
    grid.FindItem(group, QStringLiteral("Margine destro"))->EditValue(1134);
    grid.FindItem(group, QStringLiteral("Sfondo"))->EditValue(QStringLiteral("#FF8000"));
    exchange(grid, 1);
    EXPECT_EQ(section.GetLeftBorder(), DPBorder(30, DPBorder::doubleLine));
    EXPECT_EQ(section.GetTopBorder(), DPBorder(20, DPBorder::solid));
    EXPECT_EQ(section.GetMargin().right(), 1134);
    EXPECT_EQ(section.GetMargin().left(), 567);
    EXPECT_EQ(section.GetBackColor(), 0x0080FFu);
    EXPECT_TRUE(section.IsProperty(1));
    EXPECT_TRUE(section.IsProperty(2));

    // A background that is no colour leaves it; "Automatico" clears it.
    grid.FindItem(group, QStringLiteral("Sfondo"))->EditValue(QStringLiteral("arancio"));
    exchange(grid, 1);
    EXPECT_EQ(section.GetBackColor(), 0x0080FFu);
    grid.FindItem(group, QStringLiteral("Sfondo"))->EditValue(QStringLiteral("automatico"));
    exchange(grid, 1);
    EXPECT_TRUE(section.IsBackColorAutomatic());
}

TEST(Property, FixedTextsInTheLanguagesAsked)
{
    DPHeadFootText element(1, QStringLiteral("Testata"));
    element.SetText(QStringLiteral("Elenco"));
    const QStringList en {QStringLiteral("EN")};
    const auto exchange = [&](DPPropertyGrid& grid, int save) {
        DPPropertyExchange ex(nullptr, &grid, save);
        ex.EX_FixedText(ex.EX_CategoryMisc(), element, &en);
    };
    DPPropertyGrid grid;
    exchange(grid, 0);
    // No English text yet: the standard one is shown.
    DPPropertyItem* item = grid.FindItem(QStringLiteral("Generale"), QStringLiteral("Testo"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetKind(), DPPropertyItem::kindMultiLine);
    EXPECT_EQ(item->GetValue(), QStringLiteral("Elenco"));
    exchange(grid, 1);
    EXPECT_FALSE(element.IsProperty(1));

    item->EditValue(QStringLiteral("List"));
    exchange(grid, 1);
    QString text;
    EXPECT_EQ(element.FTGet(0, text, &en), 1);
    EXPECT_EQ(text, QStringLiteral("List"));
    element.FTGet(0, text, nullptr);
    EXPECT_EQ(text, QStringLiteral("Elenco"));
    EXPECT_TRUE(element.IsProperty(2));
}

// The printer shows its two style fonts, each with its rich-text forcing bits, and
// nothing else; an edit reaches the font and the mask of that style only.
TEST(PrinterProperty, StyleFontsAndTheirForcingBits)
{
    DAvedeer printer;
    printer.SetDefaultFont(DPFont(100, QStringLiteral("DejaVu Sans")));
    printer.SetHeadFont(DPFont(90, QStringLiteral("DejaVu Serif"), DPFont::styleBold));
    printer.SetDefaultFontRTFAttrib(2);
    printer.SetDefaultHeadFontRTFAttrib(0);
    DPPropertyGrid grid;
    {
        DPPropertyExchange exchange(&printer, &grid, 0, 1);
        printer.PropertyExchange(exchange);
    }
    ASSERT_EQ(grid.topLevelItemCount(), 2);
    EXPECT_EQ(grid.topLevelItem(0)->text(0), QStringLiteral("Stile standard"));
    EXPECT_EQ(grid.topLevelItem(1)->text(0), QStringLiteral("Stile intestazione"));
    const QString standard = QStringLiteral("Stile standard");
    const QString head = QStringLiteral("Stile intestazione");
    EXPECT_EQ(grid.FindItem(standard, QStringLiteral("Carattere"))->GetValue(),
        QStringLiteral("DejaVu Sans, 10"));
    EXPECT_EQ(grid.FindItem(standard, QStringLiteral("Forza la dimensione anche per i dati RTF"))
                  ->GetValue(),
        1);
    EXPECT_EQ(grid.FindItem(head, QStringLiteral("Carattere"))->GetValue(),
        QStringLiteral("DejaVu Serif, 9, Grassetto"));

    grid.FindItem(head, QStringLiteral("Carattere"))->EditValue(QStringLiteral("DejaVu Sans, 12"));
    grid.FindItem(head, QStringLiteral("Forza il colore anche per i dati RTF"))->EditValue(1);
    grid.FindItem(standard, QStringLiteral("Forza la dimensione anche per i dati RTF"))
        ->EditValue(0);
    {
        DPPropertyExchange exchange(&printer, &grid, 1, 1);
        printer.PropertyExchange(exchange);
    }
    EXPECT_EQ(printer.GetDefaultHeadFont().GetText(), QStringLiteral("DejaVu Sans, 12"));
    EXPECT_EQ(printer.GetDefaultHeadFontRTFAttrib(), 8u);
    EXPECT_EQ(printer.GetDefaultFont().GetText(), QStringLiteral("DejaVu Sans, 10"));
    EXPECT_EQ(printer.GetDefaultFontRTFAttrib(), 0u);
}

// Sections, rows and columns open their property sheet: OK takes the edit back and
// marks the object customised and changed (answer 1); "Annulla" leaves all as it
// was (answer 0).
TEST(PropertySheet, SectionRowAndColumnSheets)
{
    const int unit = DUnit::GetUnits();
    DUnit::SetUnits(dunitPoint);
    DAvedeer printer;
    Folion print(1, QStringLiteral("Elenco"));
    printer.PrintAdd(&print);
    DPSection section;
    print.SectionAdd(section, 10, QStringLiteral("Corpo"));
    DPRow row(100, QStringLiteral("Voce"));
    section.RowAdd(&row);
    DPColumnText column;
    row.ColumnAdd(column, 1, QStringLiteral("Descrizione"), DPSize(-1));
    // Runs the sheet the object opens, doing the edit on its page of that type.
    const auto answer = [](DPObject& object, bool ok,
                            const std::function<void(DPPropertySheet*)>& edit, QString& title) {
        QTimer::singleShot(0, [&, ok] {
            auto* sheet = qobject_cast<DPPropertySheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            title = sheet->windowTitle();
            edit(sheet);
            sheet->findChild<QPushButton*>(ok ? QStringLiteral("ok") : QStringLiteral("cancel"))
                ->click();
        });
        return object.Property(nullptr);
    };
    const auto spacing = [](DPPropertySheet* sheet) {
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (auto* page = qobject_cast<DPPInterlinea*>(sheet->GetPage(i))) {
                ASSERT_TRUE(sheet->SetActivePage(i));
                DUnitSetTwips(page->GetEdit(), 500);
            }
    };
    QString title;

    EXPECT_EQ(answer(row, false, spacing, title), 0);
    EXPECT_EQ(title, QStringLiteral("Proprietà riga: Voce"));
    EXPECT_EQ(row.GetLineSpacing(), 80);
    EXPECT_EQ(row.GetPropertyByte() & 3, 0);
    EXPECT_EQ(answer(row, true, spacing, title), 1);
    EXPECT_EQ(row.GetLineSpacing(), 500);
    EXPECT_EQ(row.GetPropertyByte() & 3, 3);

    const auto landscape = [](DPPropertySheet* sheet) {
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (auto* page = qobject_cast<DPPSize*>(sheet->GetPage(i))) {
                ASSERT_TRUE(sheet->SetActivePage(i));
                EXPECT_TRUE(page->IsOrientationAllowed());
                page->findChild<QRadioButton*>(QStringLiteral("landscape"))->click();
            }
    };
    EXPECT_EQ(answer(section, true, landscape, title), 1);
    EXPECT_EQ(title, QStringLiteral("Proprietà sessione: Corpo"));
    EXPECT_EQ(section.GetOrientation(), 2);
    EXPECT_EQ(section.GetPropertyByte() & 3, 3);

    // The column's sheet: the size page opens on "Autodimensione"; a cancel
    // leaves the column alone.
    const auto size = [](DPPropertySheet* sheet) {
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (auto* page = qobject_cast<DPPColSize*>(sheet->GetPage(i))) {
                ASSERT_TRUE(sheet->SetActivePage(i));
                EXPECT_EQ(page->GetTypeList()->currentText(), QStringLiteral("Autodimensione"));
                page->GetTypeList()->setCurrentIndex(2);
            }
    };
    // The row's sheet marked its columns; the column starts clean.
    EXPECT_EQ(column.GetPropertyByte() & 3, 3);
    column.ResetProperty(3);
    EXPECT_EQ(answer(column, false, size, title), 0);
    EXPECT_EQ(title, QStringLiteral("Proprietà colonna: Descrizione"));
    EXPECT_EQ(column.GetPropertyByte() & 3, 0);
    EXPECT_TRUE(column.GetSize().IsAutomatic());
    EXPECT_EQ(answer(column, true, size, title), 1);
    EXPECT_EQ(column.GetSize(), DPSize(0));
    EXPECT_EQ(column.GetPropertyByte() & 3, 3);
    DUnit::SetUnits(unit);
}
