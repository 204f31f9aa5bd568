#pragma once

// The rulers of the print preview: along the top (DPHRulerBar) and the left
// (DPVRulerBar) of the pane. For each page shown they paint the paper, the zones
// outside the printable area, the section's margins and a scale in the user's
// unit, aligned with the page at the current zoom and scroll position; the resize
// drags of the preview move a marker along them. They take no mouse input.

#include <folion/folion_export.h>

#include <kernix/DUnit.h>

#include <QWidget>

class DPPreview;

class FOLION_EXPORT DPRulerBar : public QWidget
{
    Q_OBJECT

public:
    // Thickness across the bar, borders included.
    static constexpr int thickness = 25;

    DPRulerBar(DPPreview* preview, Qt::Orientation orientation, QWidget* parent);

    // After each paint of the preview: a scroll moves the contents, a change of
    // page, zoom or pages shown repaints them.
    void FollowPreview();
    // The marker of a drag at a coordinate of the preview's viewport; the largest
    // int removes it.
    void DrawMarker(int position);
    int GetMarker() const { return m_nMarker; }
    // The unit when last painted; the idle check repaints when the user's changed.
    const DUnit& GetUnit() const { return m_unit; }
    void CheckUnit();
    // Twips to pixels of a slot and back.
    int TwipsToPixels(int twips, int slot) const;
    int PixelsToTwips(int pixels, int slot) const;
    // The positions (along the bar, page pixels from the paper's edge) of the
    // numbers drawn on a slot, with their labels; for tests and the paint.
    struct Tick_t
    {
        int position;
        int length; // 2 small, 5 medium, 0 a number
        QString label;
    };
    QList<Tick_t> Ticks(int slot) const;
    int GetPaintCount() const { return m_nPaints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DPPreview* m_pPreview;
    Qt::Orientation m_orientation;
    DUnit m_unit;
    QPoint m_scroll;
    int m_nZoomState = -1;
    int m_nPages = 0;
    int m_nPage = 0;
    int m_nMarker = 2147483647;
    int m_nPaints = 0;
};

class FOLION_EXPORT DPHRulerBar : public DPRulerBar
{
    Q_OBJECT
public:
    DPHRulerBar(DPPreview* preview, QWidget* parent)
        : DPRulerBar(preview, Qt::Horizontal, parent)
    {
    }
};

class FOLION_EXPORT DPVRulerBar : public DPRulerBar
{
    Q_OBJECT
public:
    DPVRulerBar(DPPreview* preview, QWidget* parent)
        : DPRulerBar(preview, Qt::Vertical, parent)
    {
    }
};
