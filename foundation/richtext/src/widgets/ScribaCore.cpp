#include <scriba/ScribaCore.h>

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaRtf.h>

#include "document/ScribaItems.h"
#include "document/ScribaTextDocument.h"

#include <kernix/DByteBuffer.h>
#include <kernix/DTextUtil.h>

#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

ScribaCore::ScribaCore(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    // Long numbered lists load in time in proportion to their length.
    setDocument(new ScribaTextDocument(this));
    connect(document(), &QTextDocument::modificationChanged, this, &ScribaCore::modifyChanged);
}

ScribaCore::~ScribaCore() = default;

int ScribaCore::SetData(const DByteBuffer& buffer)
{
    ScribaDocument loaded;
    const int ok = loaded.Load(buffer);
    // The editor's own document stays, so connections to it hold.
    ScribaReadRtf(*document(), loaded.GetRtf());
    document()->setModified(false);
    SetCursorBegin();
    return ok;
}

void ScribaCore::GetDataRTF(DByteBuffer& buffer) const
{
    const QByteArray rtf = ScribaWriteRtf(*document());
    buffer.SetData(rtf.constData(), unsigned(rtf.size()));
}

void ScribaCore::GetDataText(QString& text, unsigned limit, int whole) const
{
    text = ScribaPlainText(*document());
    DLimitString(text, limit, whole);
}

int ScribaCore::IsEmpty() const
{
    return document()->isEmpty() ? 1 : 0;
}

void ScribaCore::SetReadOnly(int readOnly)
{
    if (isReadOnly() == (readOnly != 0))
        return;
    setReadOnly(readOnly != 0);
    Q_EMIT readOnlyChanged(readOnly != 0);
}

int ScribaCore::GetModify() const
{
    return document()->isModified() ? 1 : 0;
}

void ScribaCore::SetModify(int modified)
{
    document()->setModified(modified != 0);
}

void ScribaCore::Empty()
{
    clear();
}

void ScribaCore::InsertData(const QString& text, int length)
{
    QString t = length < 0 ? text : text.left(length);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    textCursor().insertText(t);
}

void ScribaCore::InsertData(const DByteBuffer& richText)
{
    ScribaDocument other;
    if (!other.Load(richText))
        return;
    textCursor().insertFragment(QTextDocumentFragment(&other.GetTextDocument()));
}

int ScribaCore::SetCursorBegin()
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
    return 1;
}

void ScribaCore::EnableRefresh(int enable)
{
    setUpdatesEnabled(enable != 0);
    if (enable)
        viewport()->update();
}

int ScribaCore::FindTextA(const QString& text, int options)
{
    QTextDocument::FindFlags flags;
    if (options & 1)
        flags |= QTextDocument::FindCaseSensitively;
    if (options & 2)
        flags |= QTextDocument::FindWholeWords;
    if (options & 4)
        flags |= QTextDocument::FindBackward;
    return find(text, flags) ? 1 : 0;
}

void ScribaCore::GetSelection(int& start, int& end) const
{
    const QTextCursor cursor = textCursor();
    start = cursor.selectionStart();
    end = cursor.selectionEnd();
}

void ScribaCore::SetSelection(int start, int end)
{
    const int last = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(start, 0, last));
    cursor.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void ScribaCore::ReplaceTextA(const QString& text)
{
    textCursor().insertText(text);
}

bool ScribaCore::IsTableSelected() const
{
    const QTextCursor cursor = textCursor();
    if (cursor.currentTable())
        return true;
    // A selection that reaches into a table takes it whole.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    std::vector<QTextFrame*> frames {document()->rootFrame()};
    while (!frames.empty()) {
        QTextFrame* frame = frames.back();
        frames.pop_back();
        for (QTextFrame* child : frame->childFrames()) {
            if (qobject_cast<QTextTable*>(child) && child->firstPosition() <= end
                && child->lastPosition() >= start)
                return true;
            frames.push_back(child);
        }
    }
    return false;
}

void ScribaCore::mergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = textCursor();
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

void ScribaCore::SetFontName(const QString& family)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList {family});
    mergeFormat(f);
}

void ScribaCore::SetFontSize(qreal points)
{
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeFormat(f);
}

void ScribaCore::SetBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

void ScribaCore::SetItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
}

void ScribaCore::SetUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
}

void ScribaCore::SetFontForeColor(const QColor& color)
{
    QTextCharFormat f;
    f.setForeground(color);
    mergeFormat(f);
}

void ScribaCore::SetFontHilightColor(const QColor& color)
{
    QTextCharFormat f;
    f.setBackground(color);
    mergeFormat(f);
}

void ScribaCore::SetJustify(int justify)
{
    static const Qt::Alignment kinds[]
        = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    setAlignment(kinds[std::clamp(justify, 0, 3)]);
}

void ScribaCore::SetList(int style)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (style == 0) {
        if (QTextList* list = cursor.currentList()) {
            for (QTextBlock b = document()->findBlock(cursor.selectionStart());
                 b.isValid() && b.position() <= cursor.selectionEnd(); b = b.next())
                list->remove(b);
            QTextBlockFormat f = cursor.blockFormat();
            f.setIndent(0);
            cursor.setBlockFormat(f);
        }
    } else {
        QTextListFormat f;
        f.setStyle(QTextListFormat::Style(style));
        f.setIndent(1);
        cursor.createList(f);
    }
    cursor.endEditBlock();
}

int ScribaCore::SetEditorProperty(const char* name, long value)
{
    if (!name)
        return 0;
    m_properties.insert(QByteArray(name), value);
    return 1;
}

int ScribaCore::GetEditorProperty(const char* name, long& value)
{
    if (!name)
        return 0;
    const auto it = m_properties.constFind(QByteArray(name));
    if (it == m_properties.cend())
        return 0;
    value = *it;
    return 1;
}

QStringList ScribaCore::RtfMimeTypes()
{
    // The name other programs register the format under, and the MIME names.
    return {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
        QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\"")};
}

bool ScribaCore::canInsertFromMimeData(const QMimeData* source) const
{
    for (const QString& type : RtfMimeTypes())
        if (source->hasFormat(type))
            return true;
    return QTextEdit::canInsertFromMimeData(source);
}

void ScribaCore::insertFromMimeData(const QMimeData* source)
{
    for (const QString& type : RtfMimeTypes()) {
        if (!source->hasFormat(type))
            continue;
        QByteArray rtf = source->data(type);
        // The clipboard form ends with a zero byte.
        while (rtf.endsWith('\0'))
            rtf.chop(1);
        ScribaTextDocument pasted;
        if (ScribaReadRtf(pasted, rtf)) {
            textCursor().insertFragment(QTextDocumentFragment(&pasted));
            ensureCursorVisible();
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

QMimeData* ScribaCore::createMimeDataFromSelection() const
{
    const QTextDocumentFragment selection = textCursor().selection();
    if (selection.isEmpty())
        return QTextEdit::createMimeDataFromSelection();
    // The base's data lists a fixed set of formats and would hide one added to it.
    auto* data = new QMimeData;
    data->setText(selection.toPlainText());
    data->setHtml(selection.toHtml());
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(selection);
    data->setData(RtfMimeTypes().front(), ScribaWriteRtf(copy));
    return data;
}

QMenu* ScribaGetContextMenu(ScribaCore* editor, QMenu* extra)
{
    QMenu* menu = editor->createStandardContextMenu();
    if (extra && !extra->actions().isEmpty()) {
        QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
        menu->insertActions(first, extra->actions());
        menu->insertSeparator(first);
    }
    return menu;
}
