#pragma once

// The editing core of every rich-text editor: a text edit that takes and gives
// rich text in the stored form, plain text, selection and search, and the named
// properties through which the programs that use an editor tune it.

#include <scriba/scriba_export.h>

#include <QTextEdit>

class DByteBuffer;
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
    // Replaces the selection (or inserts at the caret).
    void ReplaceTextA(const QString& text);
    bool IsTableSelected() const;

    // Formatting of the selection, or of what is typed next.
    void SetFontName(const QString& family);
    void SetFontSize(qreal points);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetFontForeColor(const QColor& color);
    void SetFontHilightColor(const QColor& color);
    // 0 left, 1 right, 2 centre, 3 justified.
    void SetJustify(int justify);
    // A QTextListFormat::Style, or 0 to end the list.
    void SetList(int style);

    // Named properties: derived editors answer their own names and return 1;
    // the base keeps every value it is given and answers with it.
    virtual int SetEditorProperty(const char* name, long value);
    virtual int GetEditorProperty(const char* name, long& value);

Q_SIGNALS:
    void modifyChanged(bool modified);
    void readOnlyChanged(bool readOnly);

private:
    void mergeFormat(const QTextCharFormat& format);

    QHash<QByteArray, long> m_properties;
};

// The editor's standard context menu (undo, cut, copy, paste, select all), with
// the given menu's actions in front when there is one. The caller owns it.
SCRIBA_EXPORT QMenu* ScribaGetContextMenu(ScribaCore* editor, QMenu* extra = nullptr);
