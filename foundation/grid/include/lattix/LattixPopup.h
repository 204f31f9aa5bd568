#pragma once

// The drop-down list and tree that open under a text cell being edited. While
// one is open the foundation's edit watch runs on it: any attempt to take the
// focus elsewhere (a click outside, Tab, a shortcut) closes it first. The
// column fills them and decides what a choice does through the grid's edit
// events: 3 and 4 (filled, before showing), 5 (a tree item chosen) and 6 (a
// list line chosen; 0 lets the list put the line's text into the editor).

#include <lattix/lattix_export.h>

#include <QCalendarWidget>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

class DGCtrlEdit;

enum : unsigned {
    LattixEditEventListFill = 3,
    LattixEditEventTreeFill = 4,
    LattixEditEventTreeChoose = 5,
    LattixEditEventListChoose = 6,
};

// Where a popup of that size goes for an editor: under it unless it would reach
// the screen's bottom (then above), shifted left to stay on the screen but never
// past its left edge.
LATTIX_EXPORT QRect LattixPopupPlace(const QRect& editor, const QSize& size, const QRect& screen);

// What the drop-downs share: the editor they serve, the edit watch running
// while they are open, and closing once.
class LATTIX_EXPORT LattixPopupEditWatch
{
protected:
    // Starts the watch on the popup just shown.
    void WatchBegin(QWidget* popup);
    // The first call ends the watch and answers true (the popup then closes);
    // later ones answer false.
    bool WatchClose();
    // The popup hidden: the watch ends, the editor lets it go and takes the
    // editing focus back.
    void WatchHidden();

    DGCtrlEdit* m_pEdit = nullptr;
    bool m_bClosing = false;
    bool m_bWatch = false;
};

class LATTIX_EXPORT LattixPopupListBox : public QListWidget, protected LattixPopupEditWatch
{
    Q_OBJECT
public:
    LattixPopupListBox();
    ~LattixPopupListBox() override;

    // Opens under the editor, filled by the column; false when it cannot.
    bool Create(DGCtrlEdit* editor);
    void SetEditText(const QString& text);
    void Apply(int index);
    void Close();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
};

class LATTIX_EXPORT LattixPopupTreeBox : public QTreeWidget, protected LattixPopupEditWatch
{
    Q_OBJECT
public:
    LattixPopupTreeBox();
    ~LattixPopupTreeBox() override;

    bool Create(DGCtrlEdit* editor);
    // Items whose leading tabs give their level; the label stops at the first
    // line break. The item data is the index in the list. Returns false (and
    // loads nothing more) at an item more than one level below the last one.
    bool Load(const QStringList& items, int selected);
    void SetEditText(const QString& text);
    void AutosaveSizeState(const QString& key, const QString& value);
    virtual bool LoadSizeState(QSize& size);
    virtual void SaveSizeState(const QSize& size);
    void Apply(QTreeWidgetItem* item);
    void Close();

    int m_nVisibleRows = 15;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString m_strSizeKey;
    QString m_strSizeValue;
};

// Where the month calendar of a date editor goes: under the editor unless it
// would reach the screen's bottom (then above); at the editor's left unless its
// right edge would reach the screen's right, then ending at the editor's right
// edge plus the width of a scroll-bar thumb.
LATTIX_EXPORT QRect LattixMonthCalPlace(
    const QRect& editor, const QSize& size, const QRect& screen, int thumb);

// The month calendar that drops down under a date cell being edited. Choosing a
// day puts it into the editor in the editor's date format; a click outside or
// the focus leaving closes it with the editor's text as it was. It owns itself
// once shown and ends with its window, giving the editing focus back.
class LATTIX_EXPORT LattixMonthCal : public QCalendarWidget, protected LattixPopupEditWatch
{
    Q_OBJECT
public:
    LattixMonthCal();
    ~LattixMonthCal() override;

    // Opens the calendar for the editor on the day its text holds; 0 when it
    // cannot (the editing focus is then back and the caller deletes the popup).
    int Popup(DGCtrlEdit* editor);
    // A day chosen: into the editor, and the calendar closes.
    void Select(const QDate& date);
    void Close();

protected:
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
};
