#pragma once

// Two small window helpers of the module views:
// - one process-wide tooltip window, driven by free functions: a plain bordered
//   box in the tooltip colours that the caller places and fills (the grid and the
//   print preview show with it where the user is while a scroll bar is dragged);
// - DTreeButton: a small push button at the right end of the current line of a
//   tree, showing "..." (choose) or a drop-down arrow (menu), carrying a number
//   for the caller.

#include <kernix/kernix_export.h>

#include <QPushButton>
#include <QString>

class QTreeView;
class QModelIndex;

// Shows the tooltip sized for the text, to the left of the point (the text
// itself shows after DTooltipSet).
KERNIX_EXPORT void DTooltipBegin(int x, int y, const QString& text);
// Shows the tooltip with that screen rectangle.
KERNIX_EXPORT void DTooltipBegin(int x, int y, int cx, int cy);
// Sets the text; the window grows (never shrinks) to hold it, kept on the screen.
KERNIX_EXPORT void DTooltipSet(const QString& text);
KERNIX_EXPORT void DTooltipEnd();
KERNIX_EXPORT bool DTooltipIsVisible();
KERNIX_EXPORT void DTooltipUnitialize();
// The tooltip window (null before the first DTooltipBegin).
KERNIX_EXPORT QWidget* DTooltipWindow();
// The size the tooltip needs for a text.
KERNIX_EXPORT QSize DTooltipMeasure(const QString& text);

class KERNIX_EXPORT DTreeButton : public QPushButton
{
    Q_OBJECT

public:
    enum ButtonStyle { ButtonNone = 0, ButtonChoose = 1, ButtonMenu = 2 };

    DTreeButton();
    ~DTreeButton() override;

    bool Create(QTreeView* tree, unsigned id);
    void SetButtonNone() { SetButtonStyle(ButtonNone); }
    void SetButtonChoose() { SetButtonStyle(ButtonChoose); }
    void SetButtonMenu() { SetButtonStyle(ButtonMenu); }
    void SetButtonNone(long data) { SetButtonStyle(ButtonNone, data); }
    void SetButtonChoose(long data) { SetButtonStyle(ButtonChoose, data); }
    void SetButtonMenu(long data) { SetButtonStyle(ButtonMenu, data); }
    ButtonStyle GetButtonStyle() const { return m_nStyle; }
    void SetButtonData(long data) { m_nData = data; }
    long GetButtonData() const { return m_nData; }
    unsigned GetId() const { return m_nId; }

    // Places the button on the current line of the tree.
    void Reposition();
    void Reposition(const QModelIndex& item);
    // Shows the first submenu of the menu resource at the button's top-right
    // corner; the chosen command is posted to the owner (the tree when null).
    void ShowMenu(unsigned menuId, QWidget* owner);

protected:
    void SetButtonStyle(ButtonStyle style);
    void SetButtonStyle(ButtonStyle style, long data);

private:
    QTreeView* m_pTree = nullptr;
    ButtonStyle m_nStyle = ButtonNone;
    long m_nData = 0;
    unsigned m_nId = 0;
};
