#include <archivi/Scriba.h>

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviPrintCommands.h>
#include <archivi/DArchiviRegisteredNames.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>
#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DTextUtil.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaDialogs.h>
#include <scriba/ScribaDocument.h>

#include <QBuffer>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

const char* const Scriba::s_lpszPropertyPrint = "Scriba::PropertyPrint";
const char* const Scriba::s_lpszPropertyBreve = "Scriba::PropertyBreve";
const char* const Scriba::s_lpszPropertyPraedia = "Scriba::PropertyPraedia";
const char* const Scriba::s_lpszPropertyCmdMsgParent = "Scriba::PropertyCmdMsgParent";
const char* const Scriba::s_lpszPropertyLanguage = "Scriba::PropertyLanguage";
const char* const Scriba::s_lpszPropertyKey = "Scriba::PropertyKey";
const char* const Scriba::s_lpszPropertyLegge = "Scriba::PropertyLegge";
const char* const Scriba::s_lpszPropertyMarcatore = "Scriba::PropertyMarcatore";

namespace {

struct Property
{
    const char* const* name;
    unsigned bit;
};

const Property properties[] = {{&Scriba::s_lpszPropertyPrint, Scriba::featurePrint},
    {&Scriba::s_lpszPropertyBreve, Scriba::featureBreve},
    {&Scriba::s_lpszPropertyPraedia, Scriba::featurePraedia},
    {&Scriba::s_lpszPropertyCmdMsgParent, Scriba::featureCmdMsgParent},
    {&Scriba::s_lpszPropertyLanguage, Scriba::featureLanguage},
    {&Scriba::s_lpszPropertyKey, Scriba::featureKey},
    {&Scriba::s_lpszPropertyLegge, Scriba::featureLegge},
    {&Scriba::s_lpszPropertyMarcatore, Scriba::featureMarcatore}};

const Property* findProperty(const char* name)
{
    if (!name)
        return nullptr;
    for (const Property& p : properties)
        if (qstrcmp(*p.name, name) == 0)
            return &p;
    return nullptr;
}

struct KeyAt
{
    int position;
    QString form;
};

// The keys of the text with their places, as the print process finds them: the
// innermost pair of braces on one line.
std::vector<KeyAt> keysOf(const QTextDocument& document)
{
    std::vector<KeyAt> keys;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        qsizetype start = 0;
        while (start < text.size()) {
            const qsizetype open = text.indexOf(u'{', start);
            if (open < 0)
                break;
            const qsizetype close = text.indexOf(u'}', open + 1);
            if (close < 0)
                break;
            const qsizetype inner = std::max(open, text.lastIndexOf(u'{', close - 1));
            keys.push_back({b.position() + int(inner),
                KeyTextTransform(text.mid(inner + 1, close - inner - 1))});
            start = close + 1;
        }
    }
    return keys;
}

void message(unsigned id)
{
    DResourceLanguage::MessageBoxA(ArchiviLoadString(id), DMB::OK);
}

} // namespace

QString Scriba::s_nClipboardFormat()
{
    return DArchiviClipboardFormats::s_nDatiDocumenti();
}

Scriba::Scriba(QWidget* parent)
    : ScribaView(parent)
{
    setObjectName(QStringLiteral("Scriba"));
    setAcceptDrops(true);
}

Scriba::~Scriba() = default;

int Scriba::SetEditorProperty(const char* name, long value)
{
    const Property* p = findProperty(name);
    if (!p)
        return 0;
    if (value)
        m_nFlags |= p->bit;
    else
        m_nFlags &= ~p->bit;
    if (p->bit == featurePrint || p->bit == featurePraedia)
        m_pArchivio = reinterpret_cast<DArchivi*>(value);
    else if (p->bit == featureKey)
        m_strKeyName = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
    return 1;
}

int Scriba::GetEditorProperty(const char* name, long& value)
{
    const Property* p = findProperty(name);
    if (!p)
        return 0;
    value = (m_nFlags & p->bit) ? 1 : 0;
    return 1;
}

void Scriba::RenderViewText(QString& text, unsigned maximum, int flag)
{
    DByteBuffer rtf;
    GetDataRTF(rtf);
    ScribaDocument document;
    document.Load(rtf);
    RtfAnalizeText(document, QStringList {QStringLiteral("Standard")}, 1, 1, 1);
    text.clear();
    document.WriteText(text);
    DLimitString(text, maximum, flag);
}

// ---- menu and commands ----

int Scriba::ContextLoadOptionMenu(QMenu& menu)
{
    int appended = 0;
    auto add = [this, &menu, &appended](unsigned id, const QString& text) {
        QAction* action = menu.addAction(text);
        action->setData(id);
        action->setEnabled(IsCommandEnabled(id));
        connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id); });
        appended = 1;
    };
    if (m_nFlags & featureLanguage)
        add(cmdLanguage, ArchiviLoadString(15722));
    if (m_nFlags & featurePrint)
        add(cmdPrintKey, ArchiviLoadString(15723));
    if (m_nFlags & featureBreve) {
        add(cmdBreve, ArchiviLoadString(15724));
        add(cmdRiassunto, ArchiviLoadString(15725));
    }
    if (m_nFlags & featureLegge)
        add(cmdLegge, ArchiviLoadString(15726));
    if (m_nFlags & featureMarcatore)
        add(cmdTag, ArchiviLoadString(15727));
    if ((m_nFlags & featureKey) && !m_strKeyName.isEmpty())
        add(cmdKey, ArchiviLoadString(15728).arg(m_strKeyName));
    return appended;
}

QMenu* Scriba::CreateContextMenu()
{
    // The insertions live in a menu of their own that the editor's menu takes
    // in front of its items; it goes with the menu shown.
    auto* options = new QMenu(ArchiviLoadString(15729), this);
    options->addSeparator();
    const int appended = ContextLoadOptionMenu(*options);
    QMenu* menu = ScribaGetContextMenu(this, appended ? options : nullptr);
    connect(menu, &QObject::destroyed, options, &QObject::deleteLater);
    MenuAttrib(menu);
    return menu;
}

void Scriba::ContextMenu(const QPoint& point)
{
    QMenu* menu = CreateContextMenu();
    menu->exec(point);
    delete menu;
}

void Scriba::contextMenuEvent(QContextMenuEvent* event)
{
    ContextMenu(event->globalPos());
}

bool Scriba::IsCommandEnabled(unsigned id) const
{
    if (IsReadOnly())
        return false;
    if (id == cmdPrintKey)
        return m_pArchivio && (m_nFlags & featurePrint);
    return true;
}

bool Scriba::OnCmdMsg(unsigned id)
{
    switch (id) {
    case cmdPrintKey:
    case cmdBreve:
    case cmdRiassunto:
    case cmdLanguage:
    case cmdLegge:
    case cmdTag:
    case cmdKey:
        break;
    default: {
        QWidget* parent = parentWidget();
        if (!(m_nFlags & featureCmdMsgParent) || !parent)
            return false;
        DMenuCommandEvent command(id);
        return QCoreApplication::sendEvent(parent, &command);
    }
    }
    // Every command writes: none runs on a read-only view, whatever its button
    // showed.
    if (!IsCommandEnabled(id))
        return true;
    switch (id) {
    case cmdPrintKey:
        InsertPrintKey();
        break;
    case cmdBreve:
        InsertBreve(false);
        break;
    case cmdRiassunto:
        InsertBreve(true);
        break;
    case cmdLanguage:
        InsertLanguage(SelectLanguage(this));
        break;
    case cmdLegge:
        InsertPair(QStringLiteral("{legge}"), QStringLiteral("{fine legge}"));
        break;
    case cmdTag:
        InsertPair(QStringLiteral("{tag}"), QStringLiteral("{fine tag}"));
        break;
    case cmdKey:
        if (!m_strKeyName.isEmpty())
            InsertPair(u'{' + m_strKeyName + u'}',
                QStringLiteral("{%1 %2}").arg(QStringLiteral("fine"), m_strKeyName));
        break;
    default:
        break;
    }
    return true;
}

bool Scriba::event(QEvent* event)
{
    if (event->type() == DMenuCommandEvent::EventType()) {
        const bool handled = OnCmdMsg(static_cast<DMenuCommandEvent*>(event)->GetId());
        event->setAccepted(handled);
        return handled;
    }
    return ScribaView::event(event);
}

// ---- insertions ----

void Scriba::InsertPair(const QString& open, const QString& close)
{
    QTextCursor cursor = textCursor();
    const bool selection = cursor.hasSelection();
    const int s = cursor.selectionStart();
    const int e = cursor.selectionEnd();
    cursor.beginEditBlock();
    cursor.setPosition(e);
    cursor.insertText(close);
    cursor.setPosition(s);
    cursor.insertText(open);
    cursor.endEditBlock();
    if (selection) {
        cursor.setPosition(s);
        cursor.setPosition(e + int(open.size() + close.size()), QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(s);
    }
    setTextCursor(cursor);
    SetModify(1);
}

void Scriba::InsertBreve(bool summary)
{
    QTextCursor cursor = textCursor();
    const int s = cursor.selectionStart();
    const int e = cursor.selectionEnd();
    const std::vector<KeyAt> keys = keysOf(*document());
    bool breve = false;
    bool riassunto = false;
    for (const KeyAt& key : keys) {
        if (key.position >= s)
            break;
        if (key.form == QLatin1String("breve"))
            breve = true;
        else if (key.form == QLatin1String("finebreve"))
            breve = false;
        else if (key.form == QLatin1String("riassunto"))
            riassunto = true;
        else if (key.form == QLatin1String("fineriassunto"))
            riassunto = false;
    }
    if (breve || riassunto) {
        message(15069);
        setTextCursor(cursor);
        return;
    }
    for (const KeyAt& key : keys) {
        if (key.position < s || key.position >= e)
            continue;
        if (key.form == QLatin1String("breve") || key.form == QLatin1String("finebreve")
            || key.form == QLatin1String("riassunto")
            || key.form == QLatin1String("fineriassunto")) {
            message(summary ? 15071 : 15070);
            setTextCursor(cursor);
            return;
        }
    }
    if (summary)
        InsertPair(QStringLiteral("{riassunto}"), QStringLiteral("{fine riassunto}"));
    else
        InsertPair(QStringLiteral("{breve}"), QStringLiteral("{fine breve}"));
}

void Scriba::InsertLanguage(const QString& language)
{
    if (language.isEmpty())
        return;
    InsertPair(QStringLiteral("{lingua: ") + language + u'}', QStringLiteral("{fine lingua}"));
}

void Scriba::InsertPrintKey()
{
    if (!m_pArchivio || !(m_nFlags & featurePrint) || IsReadOnly())
        return;
    QString key;
    int kind = 0;
    if (!ArchiviPrintCommand(*m_pArchivio, key, kind, false, this))
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(key);
    const int end = cursor.position();
    cursor.setPosition(end - int(key.size()));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    if (kind == DArchiviPrintCommand_t::kindPrint || kind == DArchiviPrintCommand_t::kindOption
        || kind == DArchiviPrintCommand_t::kindInstruction
        || kind == DArchiviPrintCommand_t::kindOpen) {
        QTextCharFormat format;
        format.setForeground(
            kind <= DArchiviPrintCommand_t::kindOption ? QColor(0, 128, 0) : QColor(0, 0, 128));
        cursor.mergeCharFormat(format);
    }
    setTextCursor(cursor);
    SetModify(1);
}

// ---- dropped general-data keys ----

bool Scriba::AcceptsDrop(const QMimeData* data) const
{
    return data && !IsReadOnly() && m_pArchivio && (m_nFlags & featurePraedia)
        && data->hasFormat(s_nClipboardFormat());
}

bool Scriba::ReadDropData(const QMimeData* data, QString& text)
{
    text.clear();
    QByteArray bytes = data ? data->data(s_nClipboardFormat()) : QByteArray();
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    try {
        DArchive ar(&file, DArchive::load);
        TabexDatabase identity;
        try {
            ar >> identity;
        } catch (const TabexException&) {
            // Not a database identity: nothing of it is taken.
            identity.SetName(QString());
        }
        qint32 id = 0;
        qint32 count = 0;
        ar >> id >> count;
        // Every text takes at least its length byte.
        if (count < 0 || count > file.bytesAvailable())
            throw DArchiveException(DArchiveException::badData);
        QStringList keys;
        for (qint32 i = 0; i < count; ++i) {
            QString key;
            ar >> key;
            keys << key;
        }
        TabexDatabase* database = m_pArchivio ? m_pArchivio->GetDatabase() : nullptr;
        if (!database || identity.GetName().isEmpty() || !identity.IsSame(*database)
            || id != m_pArchivio->GetId()) {
            message(15068);
            return false;
        }
        text = keys.join(QString());
        return true;
    } catch (const DException& e) {
        DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK);
        return false;
    }
}

void Scriba::dragEnterEvent(QDragEnterEvent* event)
{
    if (AcceptsDrop(event->mimeData())) {
        event->setDropAction(DragOver(event->position().toPoint()));
        event->accept();
        return;
    }
    ScribaView::dragEnterEvent(event);
}

void Scriba::dragMoveEvent(QDragMoveEvent* event)
{
    if (AcceptsDrop(event->mimeData())) {
        event->setDropAction(DragOver(event->position().toPoint()));
        event->accept();
        return;
    }
    ScribaView::dragMoveEvent(event);
}

void Scriba::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasFormat(s_nClipboardFormat())) {
        ScribaView::dropEvent(event);
        return;
    }
    QString text;
    if (!AcceptsDrop(data) || !ReadDropData(data, text)) {
        event->ignore();
        return;
    }
    QTextCursor cursor = cursorForPosition(event->position().toPoint());
    cursor.insertText(text);
    setTextCursor(cursor);
    SetModify(1);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
