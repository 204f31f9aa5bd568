#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPPreview.h>
#include <folion/DPPreviewProperty.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>
#include <folion/FolionMouseTrack.h>

#include <kernix/DResourceLanguage.h>
#include <kernix/DUnit.h>

#include <QPointer>

// ---- base -----------------------------------------------------------------------

FolionMouseTrack::FolionMouseTrack(DPPreview* preview)
    : m_pPreview(preview)
{
}

FolionMouseTrack::~FolionMouseTrack() = default;

void FolionMouseTrack::OnLButtonDown(unsigned, QPoint)
{
    Cancel();
}

void FolionMouseTrack::OnRButtonDown(unsigned, QPoint)
{
    Cancel();
}

int FolionMouseTrack::OnTimer(unsigned)
{
    return 0;
}

void FolionMouseTrack::OnMouseMove(unsigned, QPoint)
{
}
void FolionMouseTrack::OnLButtonUp(unsigned, QPoint)
{
}
void FolionMouseTrack::OnRButtonUp(unsigned, QPoint)
{
}
void FolionMouseTrack::OnLButtonDblClk(unsigned, QPoint)
{
}
void FolionMouseTrack::OnRButtonDblClk(unsigned, QPoint)
{
}

void FolionMouseTrack::Cancel()
{
    End();
}

void FolionMouseTrack::End()
{
    if (m_pPreview && m_pPreview->GetTracker() == this)
        m_pPreview->SetTracker(nullptr);
    delete this;
}

void FolionMouseTrack::Capture()
{
    QWidget* viewport = m_pPreview->viewport();
    viewport->setFocus();
    // A grab needs a window on the screen; hidden panes take the implicit grab.
    if (viewport->isVisible())
        viewport->grabMouse();
}

void FolionMouseTrack::Release()
{
    QWidget* viewport = m_pPreview->viewport();
    if (QWidget::mouseGrabber() == viewport)
        viewport->releaseMouse();
}

// ---- resizing -------------------------------------------------------------------

DPMTResize::DPMTResize(DPPreview* preview, Qt::Orientation orientation, int slot)
    : FolionMouseTrack(preview)
    , m_orientation(orientation)
    , m_nSlot(slot)
    , m_rectClient(preview->viewport()->rect())
{
}

void DPMTResize::Begin(QPoint point)
{
    Capture();
    Track(point);
}

int DPMTResize::ToView(int pagePosition) const
{
    QPoint point(pagePosition, pagePosition);
    m_pPreview->PageToScreen(point, m_nSlot, 1);
    return m_orientation == Qt::Vertical ? point.x() : point.y();
}

int DPMTResize::ToPage(int position) const
{
    QPoint point(position, position);
    m_pPreview->ScreenToPage(point, m_nSlot);
    return m_orientation == Qt::Vertical ? point.x() : point.y();
}

int DPMTResize::Clamp(int position) const
{
    if (position == noLine)
        return position;
    // When the minimum passes the maximum, the minimum wins.
    return std::max(std::min(position, m_nMax), m_nMin);
}

void DPMTResize::Track(QPoint point)
{
    const int raw = m_orientation == Qt::Vertical ? point.x() : point.y();
    const int position = Clamp(raw);
    if (position == m_nLine)
        return;
    m_nLine = position;
    m_pPreview->SetTrackLine(m_orientation, position);
    if (position != noLine)
        m_pPreview->SetMessageString(m_strPrefix + DUnit::PrintTwips(ValueAt(position), 2));
}

void DPMTResize::OnMouseMove(unsigned, QPoint point)
{
    Track(point);
}

void DPMTResize::OnLButtonUp(unsigned, QPoint point)
{
    Release();
    Track(QPoint(noLine, noLine));
    const int position = Clamp(m_orientation == Qt::Vertical ? point.x() : point.y());
    const long value = std::max(0L, ValueAt(position));
    QPointer<DPPreview> preview = m_pPreview;
    if (!Commit(value)) {
        End();
        return;
    }
    End();
    if (preview)
        preview->RestartPaginate(1);
}

void DPMTResize::Cancel()
{
    Release();
    Track(QPoint(noLine, noLine));
    End();
}

void DPMTResize::End()
{
    m_pPreview->SetMessageString(QString());
    FolionMouseTrack::End();
}

// ---- column ---------------------------------------------------------------------

DPMTResizeColumn::DPMTResizeColumn(DPPreview* preview, QPoint point, DPColumn* column, int slot)
    : DPMTResize(preview, Qt::Vertical, slot)
    , m_pColumn(column)
{
    DPRow* row = column->GetRow();
    DPSection* section = column->GetSection();
    const int index = row ? row->ColumnIndex(column) : -1;
    m_nLeft = index >= 0 ? row->GetColumnLeft(index) : 0;
    m_nMin = ToView(m_nLeft);
    m_nMax
        = section ? ToView(section->GetDrawRect().left() + section->GetDrawRect().width()) : m_nMin;
    m_strPrefix = FolionLoadString(15085) + column->GetName() + QStringLiteral("': ");
    Begin(point);
}

long DPMTResizeColumn::ValueAt(int position) const
{
    DPSection* section = m_pColumn->GetSection();
    const int pixels = ToPage(position) - m_nLeft;
    return section ? section->PixelToMetric(std::max(0, pixels)) : 0;
}

bool DPMTResizeColumn::Commit(long value)
{
    if (!m_pPreview->IsLiveObject(m_pColumn))
        return false;
    if (m_pColumn->GetSize().IsReference()) {
        const int answer = DResourceLanguage::MessageBoxA(
            FolionLoadString(15086), DMB::OKCANCEL | DMB::ICONQUESTION);
        if (answer != DID::OK)
            return false;
    }
    m_pColumn->SetSize(DPSize(static_cast<int>(value)));
    m_pColumn->SetProperty(3);
    return true;
}

// ---- head or foot element -------------------------------------------------------

DPMTResizeHeadFoot::DPMTResizeHeadFoot(DPPreview* preview, QPoint point, DPSection* section,
    DPHeadFootList* list, DPHeadFoot* element, int start, int slot)
    : DPMTResize(preview, Qt::Vertical, slot)
    , m_pSection(section)
    , m_pList(list)
    , m_pElement(element)
    , m_nStart(start)
{
    m_nMin = ToView(start);
    m_nMax = ToView(section->GetDrawRect().left() + section->GetDrawRect().width());
    m_strPrefix = FolionLoadString(15087) + element->GetName() + QStringLiteral("': ");
    Begin(point);
}

long DPMTResizeHeadFoot::ValueAt(int position) const
{
    return m_pSection->PixelToMetric(std::max(0, ToPage(position) - m_nStart));
}

bool DPMTResizeHeadFoot::Commit(long value)
{
    if (!m_pPreview->IsLiveObject(m_pElement))
        return false;
    m_pElement->SetSize(DPSize(static_cast<int>(value)));
    m_pElement->SetProperty(3);
    return true;
}

// ---- margins --------------------------------------------------------------------

DPMTResizeVMargin::DPMTResizeVMargin(
    DPPreview* preview, QPoint point, int left, DPSection* section, int slot)
    : DPMTResize(preview, Qt::Vertical, slot)
    , m_pSection(section)
    , m_bLeft(left)
{
    const QRect draw = section->GetDrawRect();
    if (left) {
        m_nMin = ToView(0);
        m_nMax = ToView(draw.left() + draw.width());
    } else {
        m_nMin = ToView(draw.left());
        m_nMax = ToView(section->GetPageSize().width());
    }
    m_strPrefix = FolionLoadString(left ? 15088 : 15089);
    Begin(point);
}

long DPMTResizeVMargin::ValueAt(int position) const
{
    const int x = ToPage(position);
    const int pixels = m_bLeft ? x : m_pSection->GetPageSize().width() - x;
    return m_pSection->PixelToMetric(std::max(0, pixels));
}

bool DPMTResizeVMargin::Commit(long value)
{
    if (!m_pPreview->IsLiveObject(m_pSection))
        return false;
    const QRect margin = m_pSection->GetMargin();
    // The margins are four distances held in a rectangle's corners: left and top
    // in the first, right and bottom in the second.
    QPoint topLeft = margin.topLeft();
    QPoint bottomRight = margin.bottomRight();
    if (m_bLeft)
        topLeft.setX(static_cast<int>(value));
    else
        bottomRight.setX(static_cast<int>(value));
    m_pSection->SetMargin(QRect(topLeft, bottomRight));
    m_pSection->SetProperty(3);
    return true;
}

DPMTResizeHMargin::DPMTResizeHMargin(
    DPPreview* preview, QPoint point, int top, DPSection* section, int slot)
    : DPMTResize(preview, Qt::Horizontal, slot)
    , m_pSection(section)
    , m_bTop(top)
{
    const QRect draw = section->GetDrawRect();
    if (top) {
        m_nMin = ToView(0);
        m_nMax = ToView(draw.top() + draw.height());
    } else {
        m_nMin = ToView(draw.top());
        m_nMax = ToView(section->GetPageSize().height());
    }
    m_strPrefix = FolionLoadString(top ? 15090 : 15091);
    Begin(point);
}

long DPMTResizeHMargin::ValueAt(int position) const
{
    const int y = ToPage(position);
    const int pixels = m_bTop ? y : m_pSection->GetPageSize().height() - y;
    return m_pSection->PixelToMetric(std::max(0, pixels));
}

bool DPMTResizeHMargin::Commit(long value)
{
    if (!m_pPreview->IsLiveObject(m_pSection))
        return false;
    const QRect margin = m_pSection->GetMargin();
    QPoint topLeft = margin.topLeft();
    QPoint bottomRight = margin.bottomRight();
    if (m_bTop)
        topLeft.setY(static_cast<int>(value));
    else
        bottomRight.setY(static_cast<int>(value));
    m_pSection->SetMargin(QRect(topLeft, bottomRight));
    m_pSection->SetProperty(3);
    return true;
}

// ---- sweeping selection ---------------------------------------------------------

DPMTSelectObject::DPMTSelectObject(DPPreview* preview, DPObject* object)
    : FolionMouseTrack(preview)
    , m_pLast(object)
{
    Capture();
}

void DPMTSelectObject::OnMouseMove(unsigned, QPoint point)
{
    DPPreview::HitInfo_t info;
    m_pPreview->HitTest(point, info);
    DPObject* candidate = nullptr;
    if (info.code == DPPreview::hitHeadItem || info.code == DPPreview::hitFootItem
        || info.code == DPPreview::hitColumn)
        candidate = info.item;
    if (candidate == m_pLast)
        return;
    m_pLast = candidate;
    if (candidate)
        m_pPreview->Select(candidate, true);
}

void DPMTSelectObject::OnLButtonUp(unsigned, QPoint)
{
    Release();
    End();
}

void DPMTSelectObject::Cancel()
{
    Release();
    End();
}
