#pragma once

// The cell editors. A grid never edits a cell itself: the cell's data handler
// takes the grid's editor of the kind it wants (LattixCore::GetEdit), loads the
// value into it and names it in the begin-edit request; the grid places it over
// the cell. Each kind of editor registers itself once per process with a static
// LattixEditCreate, numbered 100 + its place in the list; a grid creates its
// editor of a kind on first use and keeps it.
//
// DGCtrlEdit is the text editor: a single- or multi-line edit box over the cell.

#include <lattix/lattix_export.h>

#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QRgb>
#include <QString>

class LattixCore;
class LattixData;
class QMenu;
class QWidget;

class LATTIX_EXPORT LattixEdit
{
public:
    class LATTIX_EXPORT LattixEditCreate
    {
    public:
        // A module's editor kind: numbered after every kind registered so far,
        // never below the numbers the library keeps for its own.
        LattixEditCreate();
        virtual ~LattixEditCreate();
        LattixEditCreate(const LattixEditCreate&) = delete;
        LattixEditCreate& operator=(const LattixEditCreate&) = delete;

        virtual LattixEdit* Create(LattixCore* grid);
        virtual bool Init();
        unsigned GetNumber() const { return m_nNumber; }

        // The library's own kinds carry fixed numbers, whatever order their
        // static objects are built in: module code and saved data refer to them.
        enum : unsigned {
            numberButton = 100,
            numberColor = 101,
            numberCombo = 102,
            numberText = 103,
            numberHyperLink = 104,
            numberRtf = 105,
            numberRtfInPlace = 106,
            numberFirstFree = 107,
        };

    protected:
        explicit LattixEditCreate(unsigned number);

    private:
        void Register();

        unsigned m_nNumber;
    };

    LattixEdit() = default;
    LattixEdit(const LattixEdit&) = default;
    LattixEdit& operator=(const LattixEdit&) = default;
    virtual ~LattixEdit();

    virtual void EditShow(QRect cell);
    virtual void EditHide();
    virtual QWidget* EditWindow();
    virtual void EditCreate(LattixCore* grid, unsigned kind);
    virtual int EditButtonGet();
    virtual void EditButtonEvent();
    virtual QRgb EditGetBackColor();
    virtual int EditWithKey();

    LattixCore* GetGrid() const { return m_pGrid; }

    // The process-wide list of editor kinds, in registration order.
    static int CreateCount();
    static LattixEditCreate* CreateAt(int index);

protected:
    LattixCore* m_pGrid = nullptr;
};

// Style of a text cell, for DGCtrlEdit::SetText and EditPaint.
struct LATTIX_EXPORT DGEditStyle
{
    enum : unsigned {
        flagMultiLine = 0x01,
        flagRight = 0x02,
        flagCenter = 0x04,
        flagPassword = 0x08,
        flagOpenEdit = 0x10,
        flagReadOnlyView = 0x20,
    };
    unsigned flags = 0;
    // 0xFFFFFFFF: the request's colours.
    QRgb back = 0xFFFFFFFF;
    QRgb text = 0xFFFFFFFF;
    int maxLength = 0;
};

class LATTIX_EXPORT DGCtrlEdit : public QPlainTextEdit, public LattixEdit
{
    Q_OBJECT
public:
    class LATTIX_EXPORT LattixEditCreateDGCtrlEdit : public LattixEditCreate
    {
    public:
        LattixEditCreateDGCtrlEdit()
            : LattixEditCreate(numberText)
        {
        }
        LattixEdit* Create(LattixCore* grid) override;
    };
    static LattixEditCreateDGCtrlEdit s_create;

    DGCtrlEdit();
    ~DGCtrlEdit() override;

    void EditShow(QRect cell) override;
    void EditHide() override;
    QWidget* EditWindow() override;
    void EditCreate(LattixCore* grid, unsigned kind) override;
    int EditButtonGet() override;
    void EditButtonEvent() override;
    QRgb EditGetBackColor() override;
    int EditWithKey() override;

    // Loads the editor for a begin-edit request and names it in the request.
    void SetText(LattixData& data, const QString& text, const DGEditStyle* style = nullptr);
    QString GetText() const;
    // The cell edit dialog over the editor's text (F2, or the open-edit button);
    // 0 when it may not open (a password cell).
    int OpenEdit();
    // What the text is: kind 0 plain text, 1 a number, 2 a date, under the format
    // (whose length the cell keeps to formatLimit).
    void SetFormat(int kind, const QString& format, int formatLimit, bool textOnly);
    int GetKind() const { return m_nKind; }
    // The cell's button drops down a list (kind 3) or a tree (kind 4) that the
    // column fills through the grid's edit events.
    void SetListBox() { m_nKind = kindListBox; }
    void SetTreeBox() { m_nKind = kindTreeBox; }
    enum : int { kindDate = 2, kindListBox = 3, kindTreeBox = 4 };
    const QString& GetFormat() const { return m_strFormat; }
    // The decimal separator that the decimal key of the numeric keypad types
    // (empty: the key types what it always does).
    void SetDecimal(const QString& decimal) { m_strDecimal = decimal; }
    const QString& GetDecimal() const { return m_strDecimal; }
    // The editor's menu (the library's menu 4011): the edit commands, and the
    // calendar for a date. Built for a context-menu request; the caller shows it.
    void LoadContextMenu(QMenu& menu);
    // Runs one command of that menu; 0 when it is not enabled.
    int EditCommand(unsigned id);
    // The calendar of a date cell: the chosen day goes into the editor.
    void ChooseDate(const QDate& date);
    int IsMultiLine() const { return (m_style.flags & DGEditStyle::flagMultiLine) != 0; }
    // Drags the selected text through the grid (copy, and move when allowed):
    // a whole number or date goes with its value and format as well. A move
    // takes the text out of the editor. The action done, 0 for none.
    int DoDragDrop(Qt::DropActions effects);
    // The drop-down open under the editor; hiding the editor closes it.
    void SetDropDown(QWidget* popup) { m_pDropDown = popup; }
    QWidget* GetDropDown() const { return m_pDropDown; }

    // Paints a cell that is not being edited; marks it drawn.
    static void EditPaint(
        LattixData& data, const QString* text, const DGEditStyle* style = nullptr);

    // The text editor for the grid, created on first use.
    static DGCtrlEdit* Get(LattixCore* grid);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Pasted and dropped text: a single-line editor takes its first line only
    // and no more than the cell's length allows.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool KeyBelongsToEdit(const QKeyEvent* event) const;

    DGEditStyle m_style;
    QRgb m_back = 0xFFFFFFFF;
    bool m_bReadOnly = false;
    bool m_bLoading = false;
    int m_nKind = 0;
    QString m_strFormat;
    int m_nFormatLimit = 0;
    bool m_bTextOnly = false;
    QString m_strDecimal;
    // 1 (left) or 2 (right) while a button pressed inside the selection waits
    // to see whether the pointer moves far enough to drag it.
    int m_nDragState = 0;
    QPoint m_dragStart;
    QPointer<QWidget> m_pDropDown;
};
