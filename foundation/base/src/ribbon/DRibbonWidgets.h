#pragma once

// The parts of the ribbon window: the painted tab strip, the window of a group
// with its controls in columns, the widget of one control, and the menu of a
// pop-up. Colours and sizes of the ribbon's look are kept here, in one place.

#include <QColor>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class DRibbonBar;
class DRibbonControl;
class DRibbonGroup;
class DRibbonTab;

namespace DRibbonLook {
constexpr int SmallHeight = 22;
constexpr int Rows = 3;
constexpr int LargeHeight = SmallHeight * Rows + 2;
constexpr int TabHeight = 24;
constexpr int ContextBand = 18;
inline QColor Background()
{
    return QColor(0xE9, 0xEC, 0xF0);
}
inline QColor Page()
{
    return QColor(0xFA, 0xFB, 0xFC);
}
inline QColor Border()
{
    return QColor(0xC4, 0xC9, 0xD1);
}
inline QColor Text()
{
    return QColor(0x26, 0x2A, 0x30);
}
inline QColor Caption()
{
    return QColor(0x5E, 0x66, 0x70);
}
inline QColor System()
{
    return QColor(0x2B, 0x57, 0x9A);
}
QColor ContextColor(int color);
} // namespace DRibbonLook

// The caption without its mnemonic marks ("&Apri" shows "Apri", "&&" one "&").
QString DRibbonStripMnemonic(const QString& caption);

// The row of tabs, painted: a contextual tab under a band of its colour with
// the context's caption, one band over neighbouring tabs of the same context.
class DRibbonTabStrip : public QWidget
{
    Q_OBJECT

public:
    DRibbonTabStrip(DRibbonBar* bar, QWidget* parent);
    ~DRibbonTabStrip() override;

    // Places the tabs again after the ribbon changed.
    void Refresh();
    // The rectangle of the tab at that index of the ribbon; empty when hidden.
    QRect GetTabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Place
    {
        QPointer<DRibbonTab> tab;
        QRect rect;
    };
    DRibbonTab* TabAt(const QPoint& point) const;

    QPointer<DRibbonBar> m_pBar;
    QList<Place> m_places;
    int m_nBand = 0;
    int m_nWidth = 0;
};

// The widget that shows a control: a tool button (large or small), a check
// box, a radio button, a label, an edit box, or the control's own widget. It
// follows the control's changes and runs its command.
QWidget* DRibbonCreateControlWidget(DRibbonControl* control, bool large, QWidget* parent);

// Whether the control takes a large place (a whole column) in its group.
bool DRibbonIsLarge(const DRibbonControl* control, const DRibbonGroup* group);

// The window of one group: its controls in columns of up to three rows, large
// ones in a column of their own, and its caption under them. Every control
// widget made is recorded in `widgets`.
QWidget* DRibbonCreateGroupWidget(
    DRibbonGroup* group, QHash<const DRibbonControl*, QPointer<QWidget>>& widgets, QWidget* parent);

// The menu of a pop-up control, rebuilt from the control's pop-up each time it
// opens.
class DRibbonPopupMenu : public QMenu
{
    Q_OBJECT

public:
    DRibbonPopupMenu(DRibbonControl* control, QWidget* parent);
    ~DRibbonPopupMenu() override;

    void Rebuild();

private:
    QPointer<DRibbonControl> m_pControl;
    QList<QPointer<QMenu>> m_submenus;
};
