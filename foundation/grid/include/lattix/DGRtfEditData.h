#pragma once

// Rich-text cells. A rich-text cell holds RTF bytes (compressed or not) and
// their plain text, and is shown and edited in one of two ways:
//
// - frame editing: the cell shows the plain text; its editor DGCtrlRtfEdit is a
//   small window drawing that text, which opens the rich-text library's modal
//   frame editor on F2, a double click, a typed character or the cell button;
// - in-place editing: the cell draws the formatted text from a laid-out copy of
//   the value that the caller keeps (a ScribaDocument and the width it was laid
//   out for), and its editor DGCtrlRtfEditInPlace is a rich-text editor placed
//   over the cell with a small formatting tool bar above or below it.
//
// DGRtfEditData and DGRtfEditInPlaceData answer the cell requests of the two
// ways. Whoever derives plain text from RTF uses the style's text limit and
// multi-line flag; a handler given no style uses no limit and keeps every line.

#include <lattix/LattixData.h>
#include <lattix/LattixEdit.h>
#include <lattix/lattix_export.h>

#include <scriba/ScribaView.h>

#include <kernix/DByteBuffer.h>

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <QWidget>

class DDataSource;
class QFont;
class ScribaDocument;
class ScribaRuntime;

// How a rich-text cell looks and what its plain text keeps; a null style
// stands for all the defaults.
struct LATTIX_EXPORT DGRtfStyle
{
    // Null: the grid font.
    const QFont* font = nullptr;
    // 0xFFFFFFFF: the cell's colours from the request.
    QRgb back = 0xFFFFFFFF;
    QRgb text = 0xFFFFFFFF;
    // Characters the plain text keeps; 0xFFFFFFFF: no limit.
    unsigned limit = 0xFFFFFFFF;
    // 0: the plain text keeps only its first line.
    int multiLine = 1;
    // Handed to the frame editor.
    ScribaRuntime* runtime = nullptr;
};

// Frame-editing cell handler.
LATTIX_EXPORT void DGRtfEditData(
    LattixData& data, DByteBuffer& value, QString& text, const DGRtfStyle* style = nullptr);
LATTIX_EXPORT void DGRtfEditData(LattixData& data, DByteBuffer& value, QString& text,
    unsigned limit, int multiLine, ScribaRuntime* runtime);
// In-place cell handler. `document` and `wrapWidth` are the cell's laid-out
// copy and its width (0: lay out again); `value` and `text` may be null, the
// handler then works on temporaries made from the document.
LATTIX_EXPORT void DGRtfEditInPlaceData(LattixData& data, ScribaDocument& document, int& wrapWidth,
    DByteBuffer* value, QString* text, const DGRtfStyle* style = nullptr);

// Rich text carried by a paste or drop, in order of preference: RTF, plain
// text, a picture. Fills value and text (cut to the limits), compresses the
// value; false when the data holds none of them.
LATTIX_EXPORT bool DGRtfReadMime(
    const QMimeData* mime, DByteBuffer& value, QString& text, unsigned limit, int multiLine);
// The RTF of a value with its plain text, for the clipboard or a drag.
LATTIX_EXPORT QMimeData* DGRtfCreateMime(const DByteBuffer& value, const QString& text);
// Puts the RTF of a value and its plain text into a drag's data source.
LATTIX_EXPORT void DGRtfCacheData(
    DDataSource& source, const DByteBuffer& value, const QString& text);

class LATTIX_EXPORT DGCtrlRtfEdit : public QWidget, public LattixEdit
{
    Q_OBJECT
public:
    class LATTIX_EXPORT LattixEditCreateDGCtrlRtfEdit : public LattixEditCreate
    {
    public:
        LattixEditCreateDGCtrlRtfEdit()
            : LattixEditCreate(numberRtf)
        {
        }
        LattixEdit* Create(LattixCore* grid) override;
    };
    static LattixEditCreateDGCtrlRtfEdit s_create;

    // Commands of the editor's keys: Ctrl+C, Ctrl+V, Ctrl+X and F2.
    enum : unsigned {
        cmdOpenFrame = 4125,
        cmdEditCopy = 57634,
        cmdEditCut = 57635,
        cmdEditPaste = 57637,
    };

    DGCtrlRtfEdit();
    ~DGCtrlRtfEdit() override;

    static DGCtrlRtfEdit* GetGridEdit(LattixCore* grid);

    void EditShow(QRect cell) override;
    void EditHide() override;
    QWidget* EditWindow() override;
    void EditCreate(LattixCore* grid, unsigned kind) override;
    int EditButtonGet() override;
    void EditButtonEvent() override;
    QRgb EditGetBackColor() override;
    int EditWithKey() override;

    // Loads the editor for a begin-edit request and names it in the request.
    // The value stays the caller's and is changed in place.
    void SetData(
        LattixData& data, DByteBuffer& value, const QString& text, const DGRtfStyle* style);
    const QString& GetText() const { return m_strText; }
    int IsReadOnly() const { return m_bReadOnly ? 1 : 0; }

    // Opens the frame editor; with a character, the editor starts by typing it.
    // 1 when the user confirmed a change.
    int ViewEdit(unsigned character = 0);
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // A command of the editor's key table; 0 when it has none such.
    int OnCommand(unsigned id);

    // Paints a cell that is not being edited: its plain text, word-wrapped.
    static void EditPaint(LattixData& data, const QString* text, const DGRtfStyle* style);
    static void EditPaint(QPainter& dc, const QString* text, const QRect& rect, const QFont& font,
        QRgb back, QRgb fore);
    // Shows the tooltip when the text has a line break or is wider than the cell.
    static void EditTooltip(LattixData& data, const QString* text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_strText;
    unsigned m_nLimit = 0xFFFFFFFF;
    int m_nMultiLine = 1;
    DByteBuffer* m_pValue = nullptr;
    ScribaRuntime* m_pRuntime = nullptr;
    QRgb m_back = 0xFFFFFF;
    QRgb m_fore = 0;
    bool m_bReadOnly = false;
    QPoint m_dragStart {-1, -1};
};

class LATTIX_EXPORT DGCtrlRtfEditInPlace : public ScribaWnd, public LattixEdit
{
    Q_OBJECT
public:
    class LATTIX_EXPORT LattixEditCreateDGCtrlRtfEditInPlace : public LattixEditCreate
    {
    public:
        LattixEditCreateDGCtrlRtfEditInPlace()
            : LattixEditCreate(numberRtfInPlace)
        {
        }
        LattixEdit* Create(LattixCore* grid) override;
    };
    static LattixEditCreateDGCtrlRtfEditInPlace s_create;

    // The tool bar's commands: font name, size, bold, italic, underline,
    // highlight and text colour.
    enum : unsigned {
        idFontName = 49200,
        idFontSize = 49201,
        idBold = 49202,
        idItalic = 49203,
        idUnderline = 49204,
        idHilight = 49246,
        idTextColor = 49247,
        // Ctrl+Enter: handed to the grid as a command for its owner to answer.
        cmdCtrlEnter = 763,
    };

    DGCtrlRtfEditInPlace();
    ~DGCtrlRtfEditInPlace() override;

    static DGCtrlRtfEditInPlace* GetGridEdit(LattixCore* grid);

    void EditShow(QRect cell) override;
    void EditHide() override;
    QWidget* EditWindow() override;
    void EditCreate(LattixCore* grid, unsigned kind) override;
    int EditButtonGet() override;
    void EditButtonEvent() override;
    QRgb EditGetBackColor() override;
    int EditWithKey() override;

    // Loads the value (marks nothing modified).
    void LoadValue(const DByteBuffer& value);
    void SetStyle(LattixData& data, const DGRtfStyle* style);
    QToolBar* GetToolBar() const { return m_pToolBar; }
    // The frame editor over a copy of the editor's text; 1 when confirmed.
    int ViewEdit(unsigned character = 0);

    static void EditPaint(LattixData& data, ScribaDocument& document, int& wrapWidth,
        const DByteBuffer* value, const DGRtfStyle* style);
    // Shows the tooltip when the laid-out text has a second line with text.
    static void EditTooltip(LattixData& data, ScribaDocument& document);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildToolBar(QWidget* parent);

    ScribaRuntime* m_pRuntime = nullptr;
    QRgb m_back = 0xFFFFFF;
    QPointer<QToolBar> m_pToolBar;
    bool m_bLoading = false;
};
