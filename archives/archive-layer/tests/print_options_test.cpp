// The saved options of a print process, the sheet that shows a report's option
// pages, the list of saved option sets, the euro page and the standard keys.

#include "ArchiviTestFixture.h"
#include "PrintTestSupport.h"

#include <archivi/DArchiviStatic.h>
#include <archivi/FolionOption.h>
#include <archivi/FolionOptionDialogs.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DNumberControl.h>

#include <scriba/ScribaDocument.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

TEST(PrintOptions, AnEntryIsFoundByNameAndTakesTheNewLetters)
{
    FolionOption options;
    FolionOptionPrint* elenco = options.AddAvede(QStringLiteral("Elenco"), QStringLiteral("aodcp"));
    options.AddAvede(QStringLiteral("Elenco.Capitoli"), QStringLiteral("ab"));
    FolionOptionPrint* again = options.AddAvede(QStringLiteral("elenco"), QStringLiteral("cd"));
    EXPECT_EQ(again, elenco);
    EXPECT_EQ(again->GetAllView(), QStringLiteral("cd"));
    EXPECT_EQ(again->GetName(), QStringLiteral("Elenco"));
    EXPECT_EQ(options.GetSize(), 2);
}

TEST(PrintOptions, AViewHidesTheOtherLetters)
{
    FolionOptionPrint entry(QStringLiteral("Elenco"), QStringLiteral("abcd"));
    EXPECT_EQ(entry.GetView(), QStringLiteral("abcd"));
    entry.SetView(QStringLiteral("ac"));
    EXPECT_EQ(entry.GetHiddenView(), QStringLiteral("bd"));
    EXPECT_EQ(entry.IsView(u'b'), 0);
    EXPECT_EQ(entry.IsView(u'a'), 1);
    EXPECT_EQ(entry.GetView(), QStringLiteral("ac"));
    EXPECT_EQ(entry.IsViewEmpty(), 0);
    entry.SetView(QString());
    EXPECT_EQ(entry.IsViewEmpty(), 1);
    FolionOptionPrint copy(QStringLiteral("x"), QString());
    copy = entry;
    EXPECT_EQ(copy.GetName(), QStringLiteral("Elenco"));
    EXPECT_EQ(copy.GetHiddenView(), QStringLiteral("abcd"));
}

TEST(PrintOptions, SavedOptionsReadBack)
{
    FolionOption empty;
    DByteBuffer buffer("not empty");
    empty.Save(buffer);
    EXPECT_TRUE(buffer.IsEmpty()) << "an empty list saves an empty buffer";
    FolionOption loaded;
    loaded.AddAvede(QStringLiteral("x"), QString());
    loaded.Load(buffer);
    EXPECT_EQ(loaded.IsEmpty(), 1);

    // Entries with their hidden letters and values; long values are compressed.
    FolionOption options;
    FolionOptionPrint* a = options.AddAvede(QStringLiteral("Computo"), QStringLiteral("abc"));
    a->SetView(QStringLiteral("b"));
    {
        QDataStream out(a->DataToStore());
        out << qint32(7) << QString(300, u'x');
    }
    options.AddAvede(QStringLiteral("Computo.Riepilogo"), QStringLiteral("z"));
    options.Save(buffer);
    EXPECT_TRUE(buffer.IsCompressed());
    loaded.Load(buffer);
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_EQ(loaded.GetPrint(0)->GetName(), QStringLiteral("Computo"));
    EXPECT_EQ(loaded.GetPrint(0)->GetHiddenView(), QStringLiteral("ac"));
    EXPECT_TRUE(loaded.GetPrint(0)->GetAllView().isEmpty()) << "the letters are never saved";
    EXPECT_EQ(loaded.GetPrint(1)->DataIsEmpty(), 1);
    qint32 seven = 0;
    QString text;
    QDataStream in(loaded.GetPrint(0)->DataToLoad());
    in >> seven >> text;
    EXPECT_EQ(seven, 7);
    EXPECT_EQ(text.size(), 300);

    // A buffer of version 99 loads no entries; a damaged one keeps what it read.
    QByteArray bytes;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        ar << qint32(99) << qint32(1) << QStringLiteral("Computo") << QString();
        ar.Flush();
    }
    DByteBuffer old;
    old.SetData(bytes.constData(), unsigned(bytes.size()));
    loaded.Load(old);
    EXPECT_EQ(loaded.IsEmpty(), 1);
    bytes.clear();
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        ar << qint32(100) << qint32(5) << QStringLiteral("Uno") << QString() << qint32(0)
           << QStringLiteral("Due");
        ar.Flush();
    }
    DByteBuffer cut;
    cut.SetData(bytes.constData(), unsigned(bytes.size()));
    loaded.Load(cut);
    ASSERT_EQ(loaded.GetSize(), 1);
    EXPECT_EQ(loaded.GetPrint(0)->GetName(), QStringLiteral("Uno"));
}

TEST(PrintOptions, ASheetWithoutTheViewPageLeavesOutTheHiddenPages)
{
    FolionOptionPrint entry(QStringLiteral("Computo"), QStringLiteral("abcd"));
    entry.SetView(QStringLiteral("bd"));
    FolionOptionSheet sheet(0, &entry);
    for (const char* title : {"A", "B", "C", "D"})
        sheet.AddPage(new QLabel(QString::fromLatin1(title)), QString::fromLatin1(title));
    QTimer::singleShot(0, &sheet, [&sheet] {
        QTabWidget* tabs = sheet.GetTabs();
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("B"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("D"));
        sheet.reject();
    });
    EXPECT_EQ(sheet.DoModal(), QDialog::Rejected);

    // With every letter hidden the module skips the sheet.
    entry.SetView(QString());
    EXPECT_EQ(entry.IsViewEmpty(), 1);
}

TEST(PrintOptions, TheViewPageChoosesTheShownPages)
{
    FolionOptionPrint entry(QStringLiteral("Computo"), QStringLiteral("abc"));
    FolionOptionSheet sheet(1, &entry);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Computo"));
    for (const char* title : {"Prima", "Seconda", "Terza"})
        sheet.AddPage(new QLabel(QString::fromLatin1(title)), QString::fromLatin1(title));
    QTimer::singleShot(0, &sheet, [&sheet] {
        QTabWidget* tabs = sheet.GetTabs();
        ASSERT_EQ(tabs->count(), 4) << "no page goes while the view page is there";
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("Visualizza"));
        QListWidget* list = sheet.GetViewPage()->GetList();
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Seconda"));
        EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
        list->item(1)->setCheckState(Qt::Unchecked);
        sheet.GetButtons()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(sheet.DoModal(), QDialog::Accepted);
    EXPECT_EQ(entry.GetView(), QStringLiteral("ac"));
}

TEST(PrintOptions, TheListOfSavedOptionsDeletesAndShowsEntries)
{
    ArchiviProvaComputo archive;
    FolionOption options;
    options.AddAvede(QStringLiteral("Computo"), QString());
    options.AddAvede(QStringLiteral("Computo.Riepilogo"), QString());
    int save = 0;
    QTabWidget sheet;
    ASSERT_EQ(options.ViewPage(&archive, &sheet, &save), 1);
    auto* page = qobject_cast<FolionOptionViewDlg*>(sheet.widget(0));
    ASSERT_TRUE(page);
    EXPECT_EQ(sheet.tabText(0), QStringLiteral("Opzioni di stampa"));
    EXPECT_FALSE(page->GetSave()->isChecked());
    EXPECT_FALSE(page->GetList()->isEnabled());
    EXPECT_FALSE(page->GetDelete()->isEnabled());
    EXPECT_FALSE(page->GetButtons());
    page->GetSave()->setChecked(true);
    EXPECT_TRUE(page->GetDelete()->isEnabled());
    EXPECT_EQ(page->GetList()->currentRow(), 0);

    TestControl().events.clear();
    page->GetProperties()->click();
    EXPECT_EQ(TestControl().events, QStringList {QStringLiteral("PrintOption Computo 1 2")});
    page->GetDelete()->click();
    ASSERT_EQ(options.GetSize(), 1);
    EXPECT_EQ(options.GetPrint(0)->GetName(), QStringLiteral("Computo.Riepilogo"));
    EXPECT_EQ(page->GetList()->count(), 1);
    page->OnOK();
    EXPECT_EQ(save, 1);

    // As a dialog: no check, OK and "Annulla".
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto* view = dialog->findChild<FolionOptionViewDlg*>();
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->GetSave()->isHidden());
        EXPECT_TRUE(view->GetList()->isEnabled());
        view->GetButtons()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(options.View(&archive, nullptr), 1);
}

TEST(PrintOptions, TheEuroPageStartsFromTheDefaultsAndFollowsItsCheck)
{
    int print = 1;
    QString format;
    double factor = 0;
    DByteBuffer description;
    FolionEuro::Init(print, format, factor, description);
    EXPECT_EQ(print, 0);
    EXPECT_EQ(format, QStringLiteral("(\u20ac* 0,00)"));
    EXPECT_DOUBLE_EQ(factor, 1936.27);
    EXPECT_EQ(description.ToByteArray(), QByteArray("Euro"));

    FolionEuro page;
    page.m_bPrint = print;
    page.m_strFormat = format;
    page.m_dFactor = factor;
    page.m_description = description;
    page.OnInitDialog();
    EXPECT_EQ(page.GetDescriptionEdit()->text(), QStringLiteral("Euro"));
    EXPECT_EQ(page.GetFormatEdit()->text(), format);
    EXPECT_FALSE(page.GetFactorEdit()->isEnabled());
    EXPECT_FALSE(page.GetBrowseButton()->isEnabled());
    page.GetPrintCheck()->setChecked(true);
    EXPECT_TRUE(page.GetEditButton()->isEnabled());
    EXPECT_EQ(page.m_bPrint, 1);
    page.GetFactorEdit()->SetNumber(2.5);
    page.OnOK();
    EXPECT_DOUBLE_EQ(page.m_dFactor, 2.5);
}

TEST(PrintOptions, StandardKeysAreWrittenInBraces)
{
    EXPECT_EQ(DStaticPrint::keyAdd(QStringLiteral(""), DStaticPrint::keyPrezzo(), QString()),
        QStringLiteral("{Prezzo}"));
    QString text = QStringLiteral("Totale ");
    DStaticPrint::keyAdd(text, DStaticPrint::keyImporto());
    EXPECT_EQ(text, QStringLiteral("Totale {Importo}"));
    EXPECT_EQ(DStaticPrint::keyUnitaMisura(), QStringLiteral("Unita Misura"));
    EXPECT_EQ(DStaticPrint::desUnitaMisura(), QStringLiteral("Unità di misura"));
    EXPECT_EQ(DStaticPrint::keyCategoriaCodice(), DStaticPrint::keyCodiceCategoria());
    ScribaDocument document;
    DStaticPrint::keyAdd(document, DStaticPrint::keyArticolo());
    DStaticPrint::keyAdd(document, DStaticPrint::keyQuantita());
    QString written;
    document.WriteText(written);
    EXPECT_EQ(written, QStringLiteral("{Articolo}{Quantita}"));
}
