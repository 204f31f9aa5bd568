#include "PraediaTestFixture.h"

#include <praedia/DDatiContenuto.h>
#include <praedia/DDatiDataView.h>
#include <praedia/DDatiGrid.h>
#include <praedia/DDatiPrint.h>
#include <praedia/DDatiUsedView.h>
#include <praedia/DPraedia.h>

#include <archivi/DDockingPaneFrameManager.h>
#include <archivi/Scriba.h>

#include <folion/DAvedeer.h>
#include <folion/FolionOutput.h>

#include <kernix/DDateControl.h>
#include <kernix/DNumberControl.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/Kernix.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

class ViewsTest : public PraediaBackendTest
{
protected:
    void SetUp() override
    {
        PraediaBackendTest::SetUp();
        if (IsSkipped())
            return;
        ModifyStructSetState(1);
        m_id = AddRow(0, 1, QStringLiteral("Stima"));
        m_archive = OpenArchive(m_id);
        ASSERT_TRUE(m_archive);
        m_praedia = DPraediaGetInstance(m_archive.get());
        ASSERT_TRUE(m_praedia);
        m_tree = m_praedia->GetTable();
    }
    void TearDown() override
    {
        m_archive.reset();
        PraediaBackendTest::TearDown();
    }
    long Item(const QString& name, int kind, const std::function<void()>& write, long parent = 0)
    {
        const long id = AddItem(*m_tree, parent, name, kind);
        m_tree->Move(id);
        m_tree->Edit();
        write();
        m_tree->Update();
        return id;
    }
    void Show(DDatiDataView& pane, long id)
    {
        m_tree->Move(id);
        pane.LoadValue(m_tree);
    }
    // Picks a kind in the bar; the watcher answers the confirmation.
    void PickKind(DDatiDataView& pane, int kind, int answer = DID::OK)
    {
        m_messages->answers << answer;
        QComboBox* list = pane.GetKindBar()->GetKindList();
        list->setCurrentIndex(list->findData(kind));
    }

    long m_id = 0;
    std::unique_ptr<DArchivi> m_archive;
    DPraedia* m_praedia = nullptr;
    DDatiTable* m_tree = nullptr;
};

TEST_P(ViewsTest, ContentPaneShowsAndSavesEveryKind)
{
    DDockingPaneCreateContext context;
    context.pManager = m_archive.get();
    DDatiDataView pane(nullptr, context);
    ASSERT_EQ(pane.GetPraedia(), m_praedia);
    pane.resize(600, 400);
    pane.show();

    DDatiTable::ColumnList_t columns;
    columns.columns << DDatiTable::Column_t {QStringLiteral("Prezzo"), 2, QString(), 100};
    const QDateTime day = DDateTimeMake(QDate(2024, 3, 31));
    const long ids[] = {
        Item(QStringLiteral("Oggetto"), 0,
            [&] {
                m_tree->WriteValue(DDatiTable::DataEditRtf {
                    QStringLiteral("Lavori"), DByteBuffer("{\\rtf1 Lavori}")});
            }),
        Item(QStringLiteral("Nome"), 1, [&] { m_tree->WriteValue(QStringLiteral("Scuola")); }),
        Item(QStringLiteral("Importo"), 2,
            [&] {
                m_tree->WriteValue(DDatiTable::DataEditNum {1250.5, QStringLiteral("0.00")});
            }),
        Item(QStringLiteral("Consegna"), 3,
            [&] {
                m_tree->WriteValue(DDatiTable::DataEditDate {day, QStringLiteral("gg/MM/aaaa")});
            }),
        Item(QStringLiteral("Tabella"), 4,
            [&] {
                DDatiTable::DataEditTable value;
                value.rows.SetData("blocco", 6);
                DDatiTable::WriteColumns(value.columns, columns);
                m_tree->WriteValue(value);
            }),
        Item(QStringLiteral("Collaudo"), 5,
            [&] { m_tree->WriteValue(DDatiTable::DataEditCheck {1}); }),
    };

    for (int kind = 0; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        Show(pane, ids[kind]);
        EXPECT_EQ(pane.GetKindBar()->GetKind(), kind);
        EXPECT_TRUE(pane.GetKindBar()->GetKindList()->isEnabled());
        for (int k = 0; k <= 5; ++k)
            EXPECT_EQ(pane.EditorOf(k)->isVisible(), k == kind) << k;
        switch (kind) {
        case 0: {
            QString text;
            pane.GetRtf()->GetDataText(text);
            EXPECT_EQ(text.trimmed(), QStringLiteral("Lavori"));
            pane.GetRtf()->setPlainText(QStringLiteral("Nuovi lavori"));
            break;
        }
        case 1:
            EXPECT_EQ(pane.GetText()->toPlainText(), QStringLiteral("Scuola"));
            EXPECT_FALSE(m_praedia->IsModify());
            pane.GetText()->setPlainText(QStringLiteral("Ospedale"));
            break;
        case 2:
            EXPECT_EQ(pane.GetNum()->m_Data.dValue, 1250.5);
            pane.GetNum()->GetEdit()->SetNumber(99, QStringLiteral("0.00"));
            break;
        case 3:
            EXPECT_EQ(pane.GetDate()->m_Data.date, day);
            EXPECT_EQ(pane.GetDate()->GetEdit()->text(), QStringLiteral("31/03/2024"));
            break;
        case 4:
            ASSERT_EQ(pane.GetGrid()->GetColumns().size(), 1);
            pane.GetGrid()->AddColumn(QStringLiteral("Nota"), 1, QString());
            break;
        case 5:
            EXPECT_TRUE(pane.GetCheck()->GetCheck()->isChecked());
            pane.GetCheck()->GetCheck()->click();
            break;
        }
        EXPECT_TRUE(pane.Save());
    }

    // Read back from the tree.
    m_tree->Move(ids[0]);
    DDatiTable::DataEditRtf rtf;
    ASSERT_TRUE(m_tree->ReadValue(rtf));
    EXPECT_EQ(rtf.strText.trimmed(), QStringLiteral("Nuovi lavori"));
    m_tree->Move(ids[1]);
    QString text;
    m_tree->ReadValue(text);
    EXPECT_EQ(text, QStringLiteral("Ospedale"));
    m_tree->Move(ids[2]);
    DDatiTable::DataEditNum number;
    m_tree->ReadValue(number);
    EXPECT_EQ(number.dValue, 99);
    m_tree->Move(ids[4]);
    DDatiTable::DataEditTable table;
    ASSERT_TRUE(m_tree->ReadValue(table));
    EXPECT_EQ(table.rows.data(), QByteArray("blocco"));
    EXPECT_EQ(DDatiTable::ReadColumns(table.columns).columns.size(), 2);
    m_tree->Move(ids[5]);
    DDatiTable::DataEditCheck check;
    m_tree->ReadValue(check);
    EXPECT_EQ(check.nCheck, 0);

    // No item: the bar and the editors hide.
    pane.LoadValue(nullptr);
    EXPECT_FALSE(pane.GetKindBar()->isVisible());
    for (int k = 0; k <= 5; ++k)
        EXPECT_FALSE(pane.EditorOf(k)->isVisible());
}

TEST_P(ViewsTest, KindBarSwitchesKindsAndResetsTheOthers)
{
    DDatiDataView pane(nullptr, m_praedia);
    pane.show();
    const long id = Item(QStringLiteral("Oggetto"), 0, [&] {
        m_tree->WriteValue(DDatiTable::DataEditRtf {QString(), DByteBuffer("{\\rtf1 Testo}")});
    });
    Show(pane, id);

    // Rich text to plain text keeps the text; cancelling keeps the kind.
    PickKind(pane, 1);
    EXPECT_EQ(pane.GetKindBar()->GetKind(), 1);
    EXPECT_EQ(pane.GetText()->toPlainText().trimmed(), QStringLiteral("Testo"));
    EXPECT_TRUE(m_praedia->IsModify());
    PickKind(pane, 2, DID::CANCEL);
    EXPECT_EQ(pane.GetKindBar()->GetKind(), 1);
    EXPECT_EQ(pane.GetKindBar()->GetKindList()->currentData().toInt(), 1);

    // A number typed, then date and back: the number starts again from 0.
    PickKind(pane, 2);
    pane.GetNum()->GetEdit()->SetNumber(7);
    PickKind(pane, 3);
    PickKind(pane, 2);
    EXPECT_EQ(pane.GetNum()->m_Data.dValue, 0);
    EXPECT_EQ(m_messages->texts.size(), 5);

    // Saved as a number: the former rich text goes, the kind is stored.
    pane.GetNum()->GetEdit()->SetNumber(3);
    ASSERT_TRUE(pane.Save());
    m_tree->Move(id);
    EXPECT_EQ(int(m_tree->m_ValueType.GetValue()), 2);
    DDatiTable::DataEditNum number;
    ASSERT_TRUE(m_tree->ReadValue(number));
    EXPECT_EQ(number.dValue, 3);

    // The kind list follows the structure-editing mode.
    ModifyStructSetState(0);
    EXPECT_FALSE(pane.GetKindBar()->GetKindList()->isEnabled());
    ModifyStructSetState(1);
    EXPECT_TRUE(pane.GetKindBar()->GetKindList()->isEnabled());
}

TEST_P(ViewsTest, DamagedValueShowsReadOnlyAndIsNeverWritten)
{
    DDatiDataView pane(nullptr, m_praedia);
    const QByteArray damaged(12, '\xFF');
    for (int kind : {0, 4}) {
        SCOPED_TRACE(kind);
        const long id = Item(QStringLiteral("Rotto"), kind, [&] {
            m_tree->GetValue().SetData(damaged.constData(), unsigned(damaged.size()));
            m_tree->SetValue();
        });
        Show(pane, id);
        EXPECT_TRUE(pane.IsDamaged());
        EXPECT_FALSE(pane.GetKindBar()->GetKindList()->isEnabled());
        if (kind == 0)
            EXPECT_TRUE(pane.GetRtf()->IsReadOnly());
        else
            EXPECT_FALSE(pane.GetGrid()->RowHasAttrib(LattixCore::rowEdit));
        EXPECT_EQ(pane.Save(), 0);
        m_tree->Move(id);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(m_tree->GetValue().GetData()),
                      qsizetype(m_tree->GetValue().GetSize())),
            damaged);
    }
}

TEST_P(ViewsTest, ReadOnlyArchiveLocksTheEditors)
{
    const long id
        = Item(QStringLiteral("Nome"), 1, [&] { m_tree->WriteValue(QStringLiteral("Scuola")); });
    m_archive->SetReadOnly(true);
    DDatiDataView pane(nullptr, m_praedia);
    DDatiNameView notes(nullptr, m_praedia);
    Show(pane, id);
    EXPECT_TRUE(pane.GetText()->isReadOnly());
    EXPECT_FALSE(pane.GetKindBar()->GetKindList()->isEnabled());
    EXPECT_FALSE(pane.GetNum()->GetEdit()->isEnabled());
    EXPECT_TRUE(notes.GetRtf()->IsReadOnly());
    EXPECT_EQ(pane.Save(), 0);
}

TEST_P(ViewsTest, TextEditorTakesDropsAndLanguageMarkers)
{
    DDatiContenutoEdit edit;
    edit.SetPraedia(m_praedia);
    edit.SetText(QStringLiteral("abc"));
    EXPECT_FALSE(m_praedia->IsModify());
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    edit.WrapLanguage(QStringLiteral("Inglese"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("a{lingua: Inglese}b{fine lingua}c"));
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("{lingua: Inglese}b{fine lingua}"));
    EXPECT_TRUE(m_praedia->IsModify());

    // An empty selection gets the two markers side by side.
    edit.SetText(QString());
    edit.WrapLanguage(QStringLiteral("Tedesco"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("{lingua: Tedesco}{fine lingua}"));

    // Dropped text replaces the whole text and marks the component modified.
    DDatiEditTxtDropTarget target;
    target.Register(&edit);
    m_praedia->SetModify(0);
    QMimeData mime;
    mime.setText(QStringLiteral("trascinato"));
    edit.show();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("trascinato"));
    EXPECT_TRUE(m_praedia->IsModify());
}

TEST_P(ViewsTest, UsageAndPrint)
{
    const long root = Item(QStringLiteral("Opera"), 1, [] {});
    const long child = Item(
        QStringLiteral("Nome"), 1, [] {}, root);
    const long table = Item(QStringLiteral("Tabella"), 4, [] {});
    AddItem(*m_tree, table, QStringLiteral("1"), DDatiTable::typeRow);
    m_tree->Move(child);
    m_tree->Edit();
    m_tree->GetDescription().SetData("{\\rtf1 Nota del nome}", 21);
    m_tree->SetDescription();
    m_tree->Update();

    m_db->Execute(QStringLiteral("INSERT INTO [PraediaUsed] ([IdArchivio], [IdPraedium], [Used]) "
                                 "VALUES (?, ?, 'Documento 1')"),
        {qlonglong(m_id), qlonglong(child)});
    DDatiUsedView used(nullptr, m_praedia);
    used.GetGrid()->Load(m_id, child);
    EXPECT_EQ(used.GetGrid()->RowLast() - used.GetGrid()->RowFirst() + 1
            - (used.GetGrid()->RowHasAttrib(LattixCore::rowAppend) ? 1 : 0),
        1);
    used.GetGrid()->Load(m_id, root);
    EXPECT_EQ(used.GetGrid()->RowLast() - used.GetGrid()->RowFirst() + 1
            - (used.GetGrid()->RowHasAttrib(LattixCore::rowAppend) ? 1 : 0),
        0);

    struct Case
    {
        long start;
        QStringList names;
    };
    for (const Case& c : {Case {0, {"Opera", "Opera.Nome", "Tabella"}},
             Case {root, {"Opera", "Opera.Nome"}}, Case {4711, {}}}) {
        DDatiPrint print(m_praedia);
        print.m_lStart = c.start;
        DAvedeer printer;
        printer.PrintAdd(&print);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded)
            << printer.GetErrorMessage().toStdString();
        DTextFolionPagesIterator text;
        printer.PrintPages(&text);
        const QString pages = text.GetText();
        for (const QString& name : c.names)
            EXPECT_TRUE(
                pages.contains(u'\n' + name + u'\t') || pages.contains(u'\n' + name + u'\n'))
                << name.toStdString() << "\n"
                << pages.toStdString();
        if (c.start != 4711)
            EXPECT_TRUE(pages.contains(QStringLiteral("Nota del nome")));
        EXPECT_FALSE(pages.contains(QStringLiteral("Tabella.1")));
        printer.EndAvedeing();
    }
}

PRAEDIA_BACKENDS(ViewsTest);
