// Document languages: the stored form byte by byte, reading damaged blobs, and
// the list and name dialogs.

#include <kernix/DByteBuffer.h>
#include <kernix/DLanguage.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

DLanguage ThreeLanguages()
{
    DLanguage list;
    list.m_bAsk = 1;
    list.m_Languages = {{QStringLiteral("Standard"), 1}, {QStringLiteral("Inglese"), 0},
        {QStringLiteral("Tedesco"), 1}};
    return list;
}

TEST(DocumentLanguage, StoredForm)
{
    DLanguage list = ThreeLanguages();
    DByteBuffer buffer;
    ASSERT_EQ(list.Save(buffer), 1);
    const QByteArray expected = QByteArray::fromHex("01000000"
                                                    "03000000")
        + QByteArray("\x08Standard") + QByteArray::fromHex("01000000") + QByteArray("\x07Inglese")
        + QByteArray::fromHex("00000000") + QByteArray("\x07Tedesco")
        + QByteArray::fromHex("01000000");
    EXPECT_EQ(buffer.ToByteArray(), expected);

    DLanguage read;
    ASSERT_EQ(read.Load(buffer), 1);
    EXPECT_EQ(read.m_bAsk, 1);
    ASSERT_EQ(read.m_Languages.size(), 3);
    QStringList printed;
    read.Load(printed);
    EXPECT_EQ(printed, QStringList({QStringLiteral("Standard"), QStringLiteral("Tedesco")}));
}

TEST(DocumentLanguage, LongListsRoundTrip)
{
    DLanguage list;
    for (int i = 0; i < 40; ++i)
        list.m_Languages.append({QStringLiteral("Lingua numero %1").arg(i), i % 2});
    DByteBuffer buffer;
    ASSERT_EQ(list.Save(buffer), 1);
    DLanguage read;
    ASSERT_EQ(read.Load(buffer), 1);
    // "Standard" was missing and is added at the end.
    ASSERT_EQ(read.m_Languages.size(), 41);
    EXPECT_EQ(read.m_Languages.last().m_strName, QStringLiteral("Standard"));
    EXPECT_EQ(read.m_Languages.last().m_bPrint, 0);
    EXPECT_EQ(read.m_Languages[7].m_strName, QStringLiteral("Lingua numero 7"));
}

TEST(DocumentLanguage, EmptyAndDamagedBlobs)
{
    DByteBuffer empty;
    DLanguage list;
    EXPECT_EQ(list.Load(empty), 1);
    ASSERT_EQ(list.m_Languages.size(), 1);
    EXPECT_EQ(list.m_Languages[0].m_strName, QStringLiteral("Standard"));

    // "standard" in lower case is the standard language.
    QByteArray lower = QByteArray::fromHex("0000000001000000") + QByteArray("\x08standard")
        + QByteArray::fromHex("01000000");
    DByteBuffer buffer;
    buffer.SetData(lower.constData(), unsigned(lower.size()));
    EXPECT_EQ(list.Load(buffer), 1);
    EXPECT_EQ(list.m_Languages.size(), 1);

    // A count far beyond what the blob holds: what is there is read, and 0.
    QByteArray damaged = QByteArray::fromHex("00000000ffffff7f") + QByteArray("\x07Inglese")
        + QByteArray::fromHex("01000000") + QByteArray("\x30short");
    buffer.SetData(damaged.constData(), unsigned(damaged.size()));
    EXPECT_EQ(list.Load(buffer), 0);
    ASSERT_EQ(list.m_Languages.size(), 2);
    EXPECT_EQ(list.m_Languages[0].m_strName, QStringLiteral("Inglese"));
    EXPECT_EQ(list.m_Languages[1].m_strName, QStringLiteral("Standard"));
}

QString* AnswerMessageBox()
{
    static QString text;
    text.clear();
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    return &text;
}

TEST(DocumentLanguage, NameDialogRefusesEmptyAndExistingNames)
{
    const QStringList existing {QStringLiteral("Standard"), QStringLiteral("Inglese")};
    DLanguageNameDlg dialog(&existing);
    dialog.GetCombo()->setEditText(QStringLiteral("   "));
    QString* message = AnswerMessageBox();
    dialog.accept();
    EXPECT_EQ(*message, QStringLiteral("La lingua non può essere vuota!"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.GetCombo()->setEditText(QStringLiteral("  inglese "));
    message = AnswerMessageBox();
    dialog.accept();
    EXPECT_EQ(*message, QStringLiteral("La lingua specificata esiste già!"));

    dialog.GetCombo()->setEditText(QStringLiteral(" Francese "));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strName, QStringLiteral("Francese"));
}

TEST(DocumentLanguage, ListPageEditsTheList)
{
    DLanguage list = ThreeLanguages();
    DLanguageSelectDlg page(&list, false);
    QListWidget* entries = page.GetList();
    ASSERT_EQ(entries->count(), 3);

    entries->setCurrentRow(0);
    EXPECT_FALSE(page.m_pUp->isEnabled());
    EXPECT_FALSE(page.m_pDelete->isEnabled()); // "Standard" stays
    entries->setCurrentRow(2);
    EXPECT_FALSE(page.m_pDown->isEnabled());
    EXPECT_TRUE(page.m_pDelete->isEnabled());

    page.OnUp();
    EXPECT_EQ(entries->item(1)->text(), QStringLiteral("Tedesco"));
    EXPECT_EQ(entries->currentRow(), 1);

    QTimer::singleShot(0, [] {
        auto* name = qobject_cast<DLanguageNameDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(name, nullptr);
        name->GetCombo()->setEditText(QStringLiteral("Francese"));
        name->accept();
    });
    page.OnAdd();
    ASSERT_EQ(entries->count(), 4);
    EXPECT_EQ(entries->currentRow(), 3);

    entries->setCurrentRow(3);
    page.OnDelete();
    EXPECT_EQ(entries->count(), 3);
    EXPECT_EQ(entries->currentRow(), 2);

    entries->item(2)->setCheckState(Qt::Checked);
    page.GetAskCheck()->setChecked(false);
    page.accept();
    QStringList printed;
    list.Load(printed);
    EXPECT_EQ(printed,
        QStringList(
            {QStringLiteral("Standard"), QStringLiteral("Tedesco"), QStringLiteral("Inglese")}));
    EXPECT_EQ(list.m_bAsk, 0);

    // As a page of a sheet it has no buttons of its own.
    QTabWidget sheet;
    list.AddPage(&sheet);
    ASSERT_EQ(sheet.count(), 1);
    EXPECT_EQ(sheet.widget(0)->findChild<QDialogButtonBox*>(), nullptr);
}

} // namespace
