#pragma once

// The window of a ribbon (DRibbonBar): the top row with the system button, the
// quick-access controls, the tabs (contextual ones under their coloured
// heading) and the right-aligned controls, and under it the groups of the
// selected tab. A main window puts it above its client (setMenuWidget).
//
// The widget follows the ribbon: changes are shown together once the events
// under way are done (or at once by RecalcLayout), never while the ribbon's
// redraw is locked. While it is shown it runs the ribbon's update pass every
// few tenths of a second, as the idle updates of a frame would. Pop-ups are
// rebuilt each time they open: their controls lay themselves out first
// (OnCalcDynamicSize), then are updated.

#include <kernix/kernix_export.h>

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class DRibbonBar;
class DRibbonControl;
class DRibbonTabStrip;
class QHBoxLayout;
class QMenu;
class QVBoxLayout;

class KERNIX_EXPORT DRibbonBarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DRibbonBarWidget(DRibbonBar* bar, QWidget* parent = nullptr);
    ~DRibbonBarWidget() override;

    DRibbonBar* GetRibbonBar() const { return m_pBar; }

    // Rebuilds what changed now, unless the ribbon's redraw is locked.
    void RecalcLayout();
    // The widget that shows the control, when it is in sight.
    QWidget* GetControlWidget(const DRibbonControl* control) const;
    // The rectangle of a visible tab, in this widget's coordinates.
    QRect GetTabRect(int index) const;
    // The menu that a pop-up control opens (built when it opens).
    static QMenu* CreatePopupMenu(DRibbonControl* control, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ScheduleLayout();
    void BuildTopRow();
    void BuildPage();
    void FillRow(QHBoxLayout* row, const class DRibbonControls* controls);

    QPointer<DRibbonBar> m_pBar;
    QHBoxLayout* m_pTopRow;
    QHBoxLayout* m_pLeftRow;
    QHBoxLayout* m_pRightRow;
    DRibbonTabStrip* m_pTabs;
    QWidget* m_pPage = nullptr;
    QVBoxLayout* m_pLayout;
    QHash<const DRibbonControl*, QPointer<QWidget>> m_widgets;
    QTimer m_updateTimer;
    bool m_bLayoutScheduled = false;
    bool m_bBuilding = false;
};
