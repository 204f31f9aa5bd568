#include <scriba/ScribaCore.h>

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaRtf.h>

#include <scriba/ScribaDialogs.h>

#include "document/ScribaItems.h"
#include "document/ScribaTextDocument.h"
#include "library/ScribaStrings.h"
#include "widgets/ScribaSpellHighlighter.h"

#include <kernix/DByteBuffer.h>
#include <kernix/DTextUtil.h>

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

ScribaCore::ScribaCore(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    // Long numbered lists load in time in proportion to their length.
    setDocument(new ScribaTextDocument(this));
    document()->setDefaultFont(ScribaFontDefault::Get());
    SetZoom(GetDefaultZoom());
    EnableSpellCheck(ScribaSpellSettings::Load().asYouType);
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

int ScribaCore::FindTextA(const QString& text, int matchCase, int wholeWords)
{
    return FindTextA(text, (matchCase ? 1 : 0) | (wholeWords ? 2 : 0));
}

int ScribaCore::ReplaceAllText(
    const QString& find, const QString& replace, int matchCase, int wholeWords)
{
    if (find.isEmpty() || isReadOnly())
        return 0;
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWords)
        flags |= QTextDocument::FindWholeWords;
    QString text = replace;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int count = 0;
    QTextCursor edit(document());
    edit.beginEditBlock();
    QTextCursor found = document()->find(find, 0, flags);
    while (!found.isNull()) {
        found.insertText(text);
        ++count;
        found = document()->find(find, found.position(), flags);
    }
    edit.endEditBlock();
    return count;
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

void ScribaCore::SetParagraphBackgroundColor(const QColor& color)
{
    const QTextCursor selection = textCursor();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (QTextBlock b = document()->findBlock(selection.selectionStart());
         b.isValid() && b.position() <= selection.selectionEnd(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (color.isValid())
            f.setBackground(color);
        else
            f.clearBackground();
        QTextCursor(b).setBlockFormat(f);
    }
    cursor.endEditBlock();
}

void ScribaCore::SetCellBackgroundColor(const QColor& color)
{
    const QTextCursor cursor = textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return;
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&row, &rows, &column, &columns);
    } else {
        const QTextTableCell cell = table->cellAt(cursor);
        row = cell.row();
        column = cell.column();
    }
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (int r = row; r < row + rows; ++r)
        for (int c = column; c < column + columns; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            if (color.isValid())
                f.setBackground(color);
            else
                f.clearBackground();
            cell.setFormat(f);
        }
    edit.endEditBlock();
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

void ScribaCore::SetZoom(int percent)
{
    m_nZoom = std::clamp(percent, 10, 500);
    if (m_nZoom == 100) {
        document()->documentLayout()->setPaintDevice(nullptr);
        m_pZoomDevice.reset();
    } else {
        if (!m_pZoomDevice)
            m_pZoomDevice = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        const QImage screen(1, 1, QImage::Format_RGB32);
        const int dpi = logicalDpiX() > 0 ? logicalDpiX() : screen.logicalDpiX();
        const int perMetre = qRound(dpi * m_nZoom / 100.0 / 0.0254);
        m_pZoomDevice->setDotsPerMeterX(perMetre);
        m_pZoomDevice->setDotsPerMeterY(perMetre);
        document()->documentLayout()->setPaintDevice(m_pZoomDevice.get());
    }
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

int ScribaCore::GetDefaultZoom()
{
    QSettings settings;
    bool ok = false;
    const int value = settings.value(QStringLiteral("Scriba/DefaultZoom"), 100).toInt(&ok);
    return ok ? std::clamp(value, 10, 500) : 100;
}

void ScribaCore::SetDefaultZoom(int percent)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Scriba/DefaultZoom"), std::clamp(percent, 10, 500));
}

void ScribaCore::MenuAttrib(QMenu* menu)
{
    if (!menu)
        return;
    const bool writable = !isReadOnly();
    const QTextCharFormat format = currentCharFormat();
    QMenu* attributes = menu->addMenu(ScribaLoadString(ScribaString::Format));
    attributes->setObjectName(QStringLiteral("ScribaMenuAttrib"));
    attributes->setEnabled(writable);

    auto check = [&](unsigned text, const char* name, bool on, auto apply) {
        QAction* action = attributes->addAction(ScribaLoadString(text));
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setChecked(on);
        connect(action, &QAction::triggered, this, apply);
        return action;
    };
    check(ScribaString::Bold, "ScribaMenuBold", format.fontWeight() > QFont::Normal,
        [this](bool on) { SetBold(on); });
    check(ScribaString::Italic, "ScribaMenuItalic", format.fontItalic(),
        [this](bool on) { SetItalic(on); });
    check(ScribaString::Underline, "ScribaMenuUnderline", format.fontUnderline(),
        [this](bool on) { SetUnderline(on); });
    attributes->addSeparator();

    const Qt::Alignment current = alignment() & Qt::AlignHorizontal_Mask;
    auto* group = new QActionGroup(attributes);
    const struct
    {
        unsigned text;
        const char* name;
        Qt::Alignment alignment;
        int justify;
    } alignments[] = {
        {ScribaString::AlignLeft, "ScribaMenuLeft", Qt::AlignLeft, 0},
        {ScribaString::AlignCenter, "ScribaMenuCenter", Qt::AlignHCenter, 2},
        {ScribaString::AlignRight, "ScribaMenuRight", Qt::AlignRight, 1},
        {ScribaString::AlignJustify, "ScribaMenuJustify", Qt::AlignJustify, 3},
    };
    for (const auto& a : alignments) {
        const int justify = a.justify;
        QAction* action = check(a.text, a.name,
            current == a.alignment || (a.justify == 0 && current == Qt::AlignLeading),
            [this, justify] { SetJustify(justify); });
        group->addAction(action);
    }
    attributes->addSeparator();
    const QTextList* list = textCursor().currentList();
    const int style = list ? list->format().style() : 0;
    check(ScribaString::ListBullet, "ScribaMenuBullets", style == QTextListFormat::ListDisc,
        [this](bool on) { SetList(on ? QTextListFormat::ListDisc : 0); });
    check(ScribaString::ListNumber, "ScribaMenuNumbers", style == QTextListFormat::ListDecimal,
        [this](bool on) { SetList(on ? QTextListFormat::ListDecimal : 0); });
    attributes->addSeparator();

    QAction* font = attributes->addAction(ScribaLoadString(ScribaString::FontMore));
    font->setObjectName(QStringLiteral("ScribaMenuFont"));
    connect(font, &QAction::triggered, this, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, currentCharFormat().font(), this);
        if (!ok)
            return;
        QTextCharFormat f;
        f.setFont(chosen, QTextCharFormat::FontPropertiesSpecifiedOnly);
        mergeFormat(f);
    });
    QAction* paragraph = attributes->addAction(ScribaLoadString(ScribaString::ParagraphMore));
    paragraph->setObjectName(QStringLiteral("ScribaMenuParagraph"));
    connect(paragraph, &QAction::triggered, this, [this] {
        ScribaParagraphInfo info;
        if (info.Ask(this))
            info.Set(this);
    });
}

void ScribaCore::EnableSpellCheck(int enable)
{
    if (enable && !m_pSpell && !ScribaSpellSettings::Load().dictionary.isEmpty()) {
        m_pSpell = new ScribaSpellHighlighter(document());
    } else if (!enable && m_pSpell) {
        delete m_pSpell;
        m_pSpell = nullptr;
    }
}

void ScribaCore::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(ScribaGetContextMenu(this));

    // The dictionary's words for an underlined word under the mouse, in front.
    if (m_pSpell && !isReadOnly()) {
        QTextCursor at = cursorForPosition(event->pos());
        const QTextBlock block = at.block();
        const int offset = at.position() - block.position();
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() != QTextCharFormat::SpellCheckUnderline
                || offset < range.start || offset > range.start + range.length)
                continue;
            QTextCursor word(document());
            word.setPosition(block.position() + range.start);
            word.setPosition(
                block.position() + range.start + range.length, QTextCursor::KeepAnchor);
            QAction* first = menu->actions().value(0);
            for (const QString& suggestion : ScribaSpellSuggest(word.selectedText())) {
                auto* action = new QAction(suggestion, menu.get());
                action->setObjectName(QStringLiteral("ScribaSpellSuggestion"));
                connect(action, &QAction::triggered, this,
                    [word, suggestion]() mutable { word.insertText(suggestion); });
                menu->insertAction(first, action);
            }
            if (first)
                menu->insertSeparator(first);
            break;
        }
    }
    MenuAttrib(menu.get());
    menu->exec(event->globalPos());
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
