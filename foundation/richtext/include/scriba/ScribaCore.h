#pragma once

// The editing core of every rich-text editor: a text edit that takes and gives
// rich text in the stored form, plain text, selection and search, and the named
// properties through which the programs that use an editor tune it.

#include <scriba/scriba_export.h>

#include <QTextEdit>

#include <memory>

class DByteBuffer;
class QImage;
class QSyntaxHighlighter;
class QMenu;

class SCRIBA_EXPORT ScribaCore : public QTextEdit
{
    Q_OBJECT

public:
    explicit ScribaCore(QWidget* parent = nullptr);
    ~ScribaCore() override;

    // Rich text in the stored form, compressed or not; 0 when it could not be
    // read (the editor is then empty). Loading clears the modified mark.
    int SetData(const DByteBuffer& buffer);
    // The content as plain RTF.
    void GetDataRTF(DByteBuffer& buffer) const;
    // Plain text cut to the limit (0xFFFFFFFF: none), to the first line when
    // whole is 0.
    void GetDataText(QString& text, unsigned limit = 0xFFFFFFFF, int whole = 1) const;

    int IsEmpty() const;
    int IsReadOnly() const { return isReadOnly() ? 1 : 0; }
    void SetReadOnly(int readOnly);
    int GetModify() const;
    void SetModify(int modified);
    void Empty();
    // Kept for the callers that switch a ruler; the editor has none.
    void ShowRuler(int) { }

    // Inserted at the caret, replacing the selection.
    void InsertData(const QString& text, int length = -1);
    void InsertData(const DByteBuffer& richText);
    int SetCursorBegin();
    // 0 stops repainting while the content is rebuilt, 1 resumes it.
    void EnableRefresh(int enable);

    // Options: 1 match case, 2 whole words, 4 backwards. Selects the text found
    // after the caret; 0 when there is none.
    int FindTextA(const QString& text, int options = 0);
    void GetSelection(int& start, int& end) const;
    void SetSelection(int start, int end);
    // The same with the two options apart: match case, whole words.
    int FindTextA(const QString& text, int matchCase, int wholeWords);
    // Replaces the selection (or inserts at the caret).
    void ReplaceTextA(const QString& text);
    // Replaces every occurrence in the whole text (match case, whole words) in
    // one undo step, each in the format of the text it replaces; returns how
    // many were replaced.
    int ReplaceAllText(
        const QString& find, const QString& replace, int matchCase = 0, int wholeWords = 0);
    bool IsTableSelected() const;

    // Formatting of the selection, or of what is typed next.
    void SetFontName(const QString& family);
    void SetFontSize(qreal points);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetFontForeColor(const QColor& color);
    void SetFontHilightColor(const QColor& color);
    // The background of the selected paragraphs, and of the table cells in the
    // selection (or the caret's cell); an invalid colour takes it away.
    void SetParagraphBackgroundColor(const QColor& color);
    void SetCellBackgroundColor(const QColor& color);
    // 0 left, 1 right, 2 centre, 3 justified.
    void SetJustify(int justify);
    // A QTextListFormat::Style, or 0 to end the list.
    void SetList(int style);

    // Zoom in percent (10 to 500): the text is laid out and drawn at that scale
    // (its sizes are in points, which the layout's resolution turns into
    // pixels); pictures, indents and column widths keep their size on screen.
    // The stored text is unchanged. New editors start at
    // the default zoom, a user setting ("DefaultZoom" of section "Scriba", 100
    // when never set).
    void SetZoom(int percent);
    int GetZoom() const { return m_nZoom; }
    static int GetDefaultZoom();
    static void SetDefaultZoom(int percent);

    // The check as you type (ScribaSpell.h): new editors follow the user's
    // option, read-only views never check. The context menu then offers the
    // dictionary's words for an underlined word.
    void EnableSpellCheck(int enable);
    int IsSpellCheck() const { return m_pSpell ? 1 : 0; }

    // Adds the format commands to a menu (the context menu, or a view's own):
    // bold, italic and underline checked as at the caret, the alignment, the
    // lists, the font and paragraph dialogs; disabled while read-only. Views
    // override it to mark or add their own items.
    virtual void MenuAttrib(QMenu* menu);

    // Named properties: derived editors answer their own names and return 1;
    // the base keeps every value it is given and answers with it.
    virtual int SetEditorProperty(const char* name, long value);
    virtual int GetEditorProperty(const char* name, long& value);

    // The clipboard and drag formats of rich text: the selection goes out as RTF
    // (with its plain text), and RTF coming in keeps its formatting.
    static QStringList RtfMimeTypes();

Q_SIGNALS:
    void modifyChanged(bool modified);
    void readOnlyChanged(bool readOnly);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void mergeFormat(const QTextCharFormat& format);

    QHash<QByteArray, long> m_properties;
    int m_nZoom = 100;
    QSyntaxHighlighter* m_pSpell = nullptr; // a child of the document
    // The layout's device: its resolution scales every length in points.
    std::unique_ptr<QImage> m_pZoomDevice;
};

// The editor's standard context menu (undo, cut, copy, paste, select all), with
// the given menu's actions in front when there is one. The caller owns it.
SCRIBA_EXPORT QMenu* ScribaGetContextMenu(ScribaCore* editor, QMenu* extra = nullptr);
