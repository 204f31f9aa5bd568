#pragma once

// Mouse operations of the print preview: a drag that resizes a column, a margin of
// a section or an element of a head or foot line, and the sweep that toggles the
// elements met into the selection. The preview creates one on a left press, keeps
// it as its tracker and hands it every mouse event and the cancel keys; the
// operation ends itself (End), which clears the preview's pointer and deletes it.
//
// A resize drag shows a line over the pages and a marker in the ruler, and the
// value the drop would give (in the user's unit) in the frame's status bar; on
// release the value goes into the layout in twips, the object is marked
// customised and changed and the preview paginates again. Escape, Ctrl+Break, a
// right press or a second left press cancel without changing anything.

#include <folion/folion_export.h>

#include <QPoint>
#include <QRect>
#include <QString>

class DPColumn;
class DPHeadFoot;
class DPHeadFootList;
class DPObject;
class DPPreview;
class DPSection;

class FOLION_EXPORT FolionMouseTrack
{
public:
    explicit FolionMouseTrack(DPPreview* preview);
    FolionMouseTrack(const FolionMouseTrack&) = delete;
    FolionMouseTrack& operator=(const FolionMouseTrack&) = delete;
    virtual ~FolionMouseTrack();

    virtual void OnLButtonDown(unsigned flags, QPoint point);
    virtual void OnRButtonDown(unsigned flags, QPoint point);
    virtual int OnTimer(unsigned id);
    virtual void OnMouseMove(unsigned flags, QPoint point);
    virtual void OnLButtonUp(unsigned flags, QPoint point);
    virtual void OnRButtonUp(unsigned flags, QPoint point);
    virtual void OnLButtonDblClk(unsigned flags, QPoint point);
    virtual void OnRButtonDblClk(unsigned flags, QPoint point);
    virtual void Cancel();
    // Clears the preview's tracker and deletes the operation.
    virtual void End();

    DPPreview* GetPreview() const { return m_pPreview; }

protected:
    void Capture();
    void Release();

    DPPreview* m_pPreview;
};

// The common part of the four resize drags: the line between a minimum and a
// maximum (view coordinates), the status text, the commit on release.
class FOLION_EXPORT DPMTResize : public FolionMouseTrack
{
public:
    static constexpr int noLine = 2147483647;

    void OnMouseMove(unsigned flags, QPoint point) override;
    void OnLButtonUp(unsigned flags, QPoint point) override;
    void Cancel() override;
    void End() override;
    virtual void Track(QPoint point);

    int GetMinimum() const { return m_nMin; }
    int GetMaximum() const { return m_nMax; }
    int GetLine() const { return m_nLine; }
    // The value in twips for a line position (view coordinates).
    virtual long ValueAt(int position) const = 0;

protected:
    DPMTResize(DPPreview* preview, Qt::Orientation orientation, int slot);
    // Starts the drag at the press point, once the limits are set.
    void Begin(QPoint point);
    int Clamp(int position) const;
    // Writes the value; false when the user gave it up.
    virtual bool Commit(long value) = 0;
    // Converts a view position of the slot's page to a page position and back.
    int ToPage(int position) const;
    int ToView(int pagePosition) const;

    Qt::Orientation m_orientation;
    int m_nSlot;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nLine = noLine;
    QRect m_rectClient;
    QString m_strPrefix;
};

class FOLION_EXPORT DPMTResizeColumn : public DPMTResize
{
public:
    DPMTResizeColumn(DPPreview* preview, QPoint point, DPColumn* column, int slot);
    long ValueAt(int position) const override;

protected:
    bool Commit(long value) override;

private:
    DPColumn* m_pColumn;
    int m_nLeft = 0; // page pixels
};

class FOLION_EXPORT DPMTResizeHeadFoot : public DPMTResize
{
public:
    // start: the element's left edge in page pixels.
    DPMTResizeHeadFoot(DPPreview* preview, QPoint point, DPSection* section, DPHeadFootList* list,
        DPHeadFoot* element, int start, int slot);
    long ValueAt(int position) const override;

protected:
    bool Commit(long value) override;

private:
    DPSection* m_pSection;
    DPHeadFootList* m_pList;
    DPHeadFoot* m_pElement;
    int m_nStart;
};

class FOLION_EXPORT DPMTResizeVMargin : public DPMTResize
{
public:
    DPMTResizeVMargin(DPPreview* preview, QPoint point, int left, DPSection* section, int slot);
    long ValueAt(int position) const override;

protected:
    bool Commit(long value) override;

private:
    DPSection* m_pSection;
    int m_bLeft;
};

class FOLION_EXPORT DPMTResizeHMargin : public DPMTResize
{
public:
    DPMTResizeHMargin(DPPreview* preview, QPoint point, int top, DPSection* section, int slot);
    long ValueAt(int position) const override;

protected:
    bool Commit(long value) override;

private:
    DPSection* m_pSection;
    int m_bTop;
};

// Sweeping with the left button held toggles each head item, foot item or body
// column met into or out of the selection.
class FOLION_EXPORT DPMTSelectObject : public FolionMouseTrack
{
public:
    DPMTSelectObject(DPPreview* preview, DPObject* object);
    void OnMouseMove(unsigned flags, QPoint point) override;
    void OnLButtonUp(unsigned flags, QPoint point) override;
    void Cancel() override;

private:
    DPObject* m_pLast;
};
