// The rich-text view of archives: its features, marker pairs, key insertion,
// context menu, command routing and dropped general-data keys.

#include "ArchiviTestFixture.h"
#include "PrintTestSupport.h"

#include <archivi/DArchiviOpen.h>
#include <archivi/FolionWizard.h>
#include <archivi/Scriba.h>

#include <kernix/DArchive.h>
#include <kernix/DMenu.h>

#include <tabex/TabexDatabase.h>

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

namespace {

void Select(Scriba& view, int from, int to)
{
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
}

QStringList MenuTexts(QMenu& menu)
{
    QStringList texts;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// The stream of dropped general-data keys.
QByteArray DropData(const TabexDatabase& database, qint32 id, qint32 count, const QStringList& keys)
{
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    DArchive ar(&file, DArchive::store);
    ar << database << id << count;
    for (const QString& key : keys)
        ar << key;
    ar.Flush();
    return bytes;
}

class ParentWindow : public QWidget
{
public:
    QList<unsigned> commands;
    bool event(QEvent* event) override
    {
        if (event->type() == DMenuCommandEvent::EventType()) {
            commands << static_cast<DMenuCommandEvent*>(event)->GetId();
            return true;
        }
        return QWidget::event(event);
    }
};

} // namespace

TEST(ScribaView, FeaturesAreSetThroughTheirPropertyNames)
{
    ArchiviProvaComputo archive;
    Scriba view;
    long value = 7;
    EXPECT_EQ(view.GetEditorProperty("Scriba::Sconosciuta", value), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(view.SetEditorProperty("Scriba::Sconosciuta", 1), 0);
    EXPECT_EQ(view.GetFlags(), 0u);
    EXPECT_EQ(view.SetEditorProperty(Scriba::s_lpszPropertyPrint, long(&archive)), 1);
    EXPECT_EQ(view.GetArchive(), &archive);
    EXPECT_EQ(view.SetEditorProperty(Scriba::s_lpszPropertyBreve, 1), 1);
    ASSERT_EQ(view.GetEditorProperty(Scriba::s_lpszPropertyBreve, value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(view.GetEditorProperty(Scriba::s_lpszPropertyLegge, value), 1);
    EXPECT_EQ(value, 0);
    view.SetEditorProperty(Scriba::s_lpszPropertyBreve, 0);
    EXPECT_EQ(view.GetFlags(), unsigned(Scriba::featurePrint));

    // Only the switched-on insertions are offered; an empty key name none.
    view.SetEditorProperty(Scriba::s_lpszPropertyKey, long(""));
    QMenu menu;
    EXPECT_EQ(view.ContextLoadOptionMenu(menu), 1);
    EXPECT_EQ(MenuTexts(menu), QStringList {QStringLiteral("Inserisci comando stampa ...")});
    view.SetEditorProperty(Scriba::s_lpszPropertyKey, long("Nota"));
    view.SetEditorProperty(Scriba::s_lpszPropertyLanguage, 1);
    view.SetEditorProperty(Scriba::s_lpszPropertyBreve, 1);
    QMenu all;
    view.ContextLoadOptionMenu(all);
    EXPECT_EQ(MenuTexts(all),
        (QStringList {QStringLiteral("Crea lingua..."),
            QStringLiteral("Inserisci comando stampa ..."), QStringLiteral("Crea breve"),
            QStringLiteral("Crea riassunto"), QStringLiteral("Crea Nota")}));
    std::unique_ptr<QMenu> context(view.CreateContextMenu());
    EXPECT_TRUE(MenuTexts(*context).contains(QStringLiteral("Crea breve")));
    Scriba plain;
    QMenu none;
    EXPECT_EQ(plain.ContextLoadOptionMenu(none), 0);
}

TEST(ScribaView, MarkerPairsWrapTheSelectionUnlessItMeetsOtherMarkers)
{
    MessageWatcher messages;
    Scriba view;
    view.SetEditorProperty(Scriba::s_lpszPropertyBreve, 1);
    view.setPlainText(QStringLiteral("Scavo a sezione. Resto"));
    Select(view, 0, 16);
    ASSERT_TRUE(view.OnCmdMsg(Scriba::cmdBreve));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("{breve}Scavo a sezione.{fine breve} Resto"));
    EXPECT_EQ(view.textCursor().selectionStart(), 0);
    EXPECT_EQ(view.textCursor().selectionEnd(), 16 + 19);
    EXPECT_TRUE(view.GetModify());

    // The cursor inside the short description.
    Select(view, 10, 10);
    view.OnCmdMsg(Scriba::cmdRiassunto);
    EXPECT_EQ(messages.texts.value(0),
        QStringLiteral("Il testo selezionato è già parte della parte breve o del riassunto della "
                       "descrizione"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("{breve}Scavo a sezione.{fine breve} Resto"));

    // A selection that holds a marker.
    view.setPlainText(QStringLiteral("Premessa. {breve}Corto{fine breve} e resto"));
    Select(view, 0, 40);
    view.OnCmdMsg(Scriba::cmdRiassunto);
    EXPECT_EQ(messages.texts.value(1),
        QStringLiteral("Non è corretto creare un riassunto se il testo selezionato contiene "
                       "riferimenti a descrizioni brevi o a riassunti"));
    view.OnCmdMsg(Scriba::cmdBreve);
    EXPECT_TRUE(messages.texts.value(2).startsWith(QStringLiteral("Non è corretto creare una")));
    EXPECT_EQ(view.textCursor().selectionEnd(), 40) << "the selection is kept";
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Premessa. {breve}Corto{fine breve} e resto"));

    // Other pairs, without a selection the cursor goes back to the start.
    view.setPlainText(QStringLiteral("Art. 5"));
    Select(view, 0, 0);
    view.OnCmdMsg(Scriba::cmdLegge);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("{legge}{fine legge}Art. 5"));
    EXPECT_EQ(view.textCursor().position(), 0);
    view.SetEditorProperty(Scriba::s_lpszPropertyKey, long("Nota"));
    view.setPlainText(QStringLiteral("x"));
    Select(view, 0, 1);
    view.OnCmdMsg(Scriba::cmdKey);
    view.InsertLanguage(QStringLiteral("Inglese"));
    EXPECT_EQ(
        view.toPlainText(), QStringLiteral("{lingua: Inglese}{Nota}x{fine Nota}{fine lingua}"));

    // A read-only view changes nothing.
    view.SetReadOnly(1);
    view.OnCmdMsg(Scriba::cmdTag);
    EXPECT_EQ(
        view.toPlainText(), QStringLiteral("{lingua: Inglese}{Nota}x{fine Nota}{fine lingua}"));
    EXPECT_EQ(messages.texts.size(), 3);
}

TEST(ScribaView, APickedPrintKeyIsInsertedSelectedAndColoured)
{
    ArchiviProvaComputo archive;
    Scriba view;
    view.SetEditorProperty(Scriba::s_lpszPropertyPrint, long(&archive));
    view.setPlainText(QStringLiteral("Prima  dopo"));
    Select(view, 6, 6);
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<FolionWizard*>(QApplication::activeModalWidget());
        ASSERT_TRUE(picker);
        const auto found = picker->GetTree()->findItems(
            QStringLiteral("Computo.Stampa"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        picker->GetTree()->setCurrentItem(found.first());
        picker->GetButtons()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(view.OnCmdMsg(Scriba::cmdPrintKey));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Prima {Computo.Stampa} dopo"));
    EXPECT_EQ(view.textCursor().selectedText(), QStringLiteral("{Computo.Stampa}"));
    EXPECT_EQ(view.textCursor().charFormat().foreground().color(), QColor(0, 128, 0));
}

TEST(ScribaView, CommandsItDoesNotKnowGoToTheParentWhenAsked)
{
    ParentWindow parent;
    auto* view = new Scriba(&parent);
    EXPECT_FALSE(view->OnCmdMsg(57634));
    EXPECT_TRUE(parent.commands.isEmpty());
    view->SetEditorProperty(Scriba::s_lpszPropertyCmdMsgParent, 1);
    EXPECT_TRUE(view->OnCmdMsg(57634));
    EXPECT_EQ(parent.commands, QList<unsigned> {57634u});
}

TEST(ScribaView, TheRenderedTextIsTheStandardShortForm)
{
    Scriba view;
    view.setPlainText(QStringLiteral("{breve}Corto{fine breve} e lungo{lingua: inglese} Short{fine "
                                     "lingua}"));
    QString text;
    view.RenderViewText(text, 255, 1);
    EXPECT_EQ(text, QStringLiteral("Corto"));
}

class ScribaDropTest : public ArchiviBackendTest
{
};

// The view's drop handler, called as the drop of a drag would.
struct DropView : Scriba
{
    using Scriba::dropEvent;
};

TEST_P(ScribaDropTest, GeneralDataKeysAreTakenOnlyFromTheSameArchive)
{
    const long id = DArchiviCreateInWork(m_db, 0, 1, QString(), 1, QStringLiteral("Stima"));
    std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, id, 0));
    ASSERT_TRUE(archive);
    DropView view;
    view.SetEditorProperty(Scriba::s_lpszPropertyPraedia, long(archive.get()));
    view.setPlainText(QStringLiteral("Opera: "));
    QMimeData same;
    same.setData(Scriba::s_nClipboardFormat(),
        DropData(*m_db, qint32(id), 2,
            {QStringLiteral("{Dati Generali.Opera.Nome}"), QStringLiteral(" ({Luogo})")}));
    QString text;
    ASSERT_TRUE(view.ReadDropData(&same, text));
    EXPECT_EQ(text, QStringLiteral("{Dati Generali.Opera.Nome} ({Luogo})"));
    EXPECT_TRUE(m_messages->texts.isEmpty());

    // Another archive, another database: refused with the message.
    QMimeData other;
    other.setData(
        Scriba::s_nClipboardFormat(), DropData(*m_db, qint32(id + 1), 1, {QStringLiteral("x")}));
    EXPECT_FALSE(view.ReadDropData(&other, text));
    EXPECT_EQ(m_messages->texts.value(0),
        QStringLiteral("Impossibile eseguire l'operazione su archivi diversi"));
    TabexDatabase elsewhere;
    elsewhere.SetName(QStringLiteral("Provider=SQLite;Data Source=/tmp/altro.qvl"));
    QMimeData foreign;
    foreign.setData(
        Scriba::s_nClipboardFormat(), DropData(elsewhere, qint32(id), 1, {QStringLiteral("x")}));
    EXPECT_FALSE(view.ReadDropData(&foreign, text));
    EXPECT_EQ(m_messages->texts.size(), 2);

    // Counts and lengths beyond the data are refused before anything is read.
    QMimeData cut;
    QByteArray bytes = DropData(*m_db, qint32(id), 1000000, {QStringLiteral("x")});
    cut.setData(Scriba::s_nClipboardFormat(), bytes);
    EXPECT_FALSE(view.ReadDropData(&cut, text));
    bytes = DropData(*m_db, qint32(id), 1, {});
    bytes += char(0xFF);
    bytes += QByteArray("\xFF\xFF\xFF\xFF\x7F", 5);
    cut.setData(Scriba::s_nClipboardFormat(), bytes);
    EXPECT_FALSE(view.ReadDropData(&cut, text));
    cut.setData(Scriba::s_nClipboardFormat(),
        QByteArray("\x03"
                   "XYZ",
            4));
    EXPECT_FALSE(view.ReadDropData(&cut, text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(m_messages->texts.size(), 5);

    // A read-only view takes no drop at all.
    view.SetReadOnly(1);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &same, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Opera: "));
    view.SetReadOnly(0);
    QDropEvent accepted(QPointF(1, 1), Qt::CopyAction, &same, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("{Dati Generali.Opera.Nome}")));
}

ARCHIVI_BACKENDS(ScribaDropTest);
