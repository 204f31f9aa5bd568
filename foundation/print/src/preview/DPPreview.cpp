#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPPContent.h>
#include <folion/DPPreview.h>
#include <folion/DPPreviewMaps.h>
#include <folion/DPPreviewProperty.h>
#include <folion/DPRulerBar.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>
#include <folion/FolionMouseTrack.h>

#include <kernix/DDockingPaneManagerLayout.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

#include "paginate/DPHeadFootLayout.h"

namespace {

constexpr int noPosition = 2147483647;

int MulDiv(long long a, long long b, long long c)
{
    if (c == 0)
        return -1;
    const long long p = a * b;
    // Rounded half away from zero, as the platform's MulDiv.
    const long long q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
    return static_cast<int>(((p < 0) != (c < 0)) ? -q : q);
}

const char* const settingSection = "Preview";
const char* const settingRuler = "Ruler";

// The element of a part id in the document: a head or foot of the document's
// own, or of one of its sections.
DPHeadFoot* FindCommonHeadFoot(Folion* print, long id)
{
    if (!print)
        return nullptr;
    if (DPHeadFoot* element = print->HeadFootFind(id))
        return element;
    for (int i = 0; i < print->SectionCount(); ++i)
        if (DPHeadFoot* element = print->SectionGet(i)->HeadFootFind(id))
            return element;
    return nullptr;
}

DPRow* FindRow(Folion* print, DPSection*& section, long id)
{
    if (section)
        if (DPRow* row = section->RowFind(id))
            return row;
    if (!print)
        return nullptr;
    for (int i = 0; i < print->SectionCount(); ++i)
        if (DPRow* row = print->SectionGet(i)->RowFind(id)) {
            section = print->SectionGet(i);
            return row;
        }
    return nullptr;
}

bool IsVisibleColumn(const DPRow* row, int index)
{
    return row->GetColumnPixelWidth(index) > 0;
}

} // namespace

DPPaneManagerHost::~DPPaneManagerHost() = default;

// ---- opening and closing -------------------------------------------------------

DPPreview::DPPreview(DAvedeer* printer, QMainWindow* frame)
    : QAbstractScrollArea(nullptr)
    , m_pPrinter(printer)
    , m_pFrame(frame)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_screenRes = QSize(logicalDpiX(), logicalDpiY());
    m_strPageDesc = FolionLoadString(6011);
    m_bRulers = DRegistry().GetProfileIntA(
                    QString::fromLatin1(settingSection), QString::fromLatin1(settingRuler), 1)
        != 0;
    m_pHRuler = new DPHRulerBar(this, this);
    m_pVRuler = new DPVRulerBar(this, this);
    m_pProperty = new DPPreviewProperty(this);
    m_pMaps = new DPPreviewMaps(this);
    connect(m_pMaps, &DPPreviewMaps::pageRequested, this,
        [this](
            unsigned page, int element, int document) { SetCurrentPage(page, element, document); });
    connect(m_pMaps, &DPPreviewMaps::magnifierRequested, this, [this] { OnCommand(cmdMagnifier); });
    connect(m_pMaps, &DPPreviewMaps::contentRequested, this, [this](int entry) {
        if (!m_pPrinter)
            return;
        DPBookmarkData& data = m_pPrinter->GetBookmarkData();
        DPNumeraIndiceElement_t element;
        if (!data.GetIndex(entry, element))
            return;
        DPPContent dialog(this);
        dialog.SetContent(element.text, data.GetNumeraName(data.GetNumera(element.numbering)),
            static_cast<int>(data.GetIndexPage(entry)));
        dialog.exec();
    });
    CreateActions();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(
        verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &DPPreview::OnVerticalAction);
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
        if (m_nZoomState == zoomFitted) {
            QToolTip::hideText();
            SetCurrentPage(static_cast<unsigned>(verticalScrollBar()->value()), 1, 1);
        }
    });
    UpdateRulerMargins();
    if (m_pPrinter) {
        // Queued: the signal comes from the pagination thread; a pane that goes
        // takes its connection with it.
        connect(m_pPrinter, &DAvedeer::PaginateStateChange, this, &DPPreview::OnPaginateStateChange,
            Qt::QueuedConnection);
        m_pPrinter->SetPreviewPane(this);
    }
}

DPPreview::~DPPreview()
{
    m_bClosing = true;
    CancelTracker();
    if (m_pPrinter && m_pPrinter->GetPreviewPane() == this)
        m_pPrinter->SetPreviewPane(nullptr);
    DeletePanes();
    if (m_pProperty && !m_pProperty->parent())
        delete m_pProperty.data();
}

void DPPreview::CreateActions()
{
    const int ids[] = {cmdPrevPage, cmdNextPage, cmdClose, cmdZoomDialog, cmdMagnifier, cmdEditMode,
        cmdZoom100, cmdOnePage, cmdTwoPages, cmdPageWidth, cmdRuler, cmdSave, cmdLevelUp};
    for (int id : ids) {
        auto* action = new QAction(FolionLoadString(static_cast<unsigned>(id)), this);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_actions.insert(id, action);
    }
    for (int id : {int(cmdMagnifier), int(cmdEditMode), int(cmdRuler)})
        m_actions[id]->setCheckable(true);
    m_actions[cmdPrevPage]->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_actions[cmdNextPage]->setShortcut(QKeySequence(Qt::Key_PageDown));
}

QMainWindow* DPPreview::GetPaneManager() const
{
    // "BrontelGetPaneManager": the frame answers with its docking-pane host.
    if (auto* host = dynamic_cast<DPPaneManagerHost*>(m_pFrame.data()))
        return host->GetPaneManager();
    return nullptr;
}

bool DPPreview::Open(bool prepare)
{
    if (!m_pFrame)
        return false;
    if (m_pPrinter)
        m_pPrinter->SetPreview(1);
    // The module's view is kept while the pane stands in its place.
    m_pView = m_pFrame->takeCentralWidget();
    if (m_pView)
        m_pView->hide();
    m_pFrame->setCentralWidget(this);
    // The printer object itself is selected first: the property pane starts on
    // the printer's properties.
    if (m_pPrinter)
        m_pProperty->Select(m_pPrinter.data());
    CreatePanes();
    if (m_pFrame->statusBar())
        m_statusPane.Create(
            m_pFrame, m_strPageDesc.section(QLatin1Char('\n'), 1, 1).arg(9999).arg(9999), 0);
    ShowRulers(m_bRulers);
    if (prepare) {
        if (!m_pPrinter || !m_pPrinter->PreparePrinting(0, 0)) {
            Close();
            return false;
        }
    }
    if (m_pPrinter) {
        m_nPagesReady = static_cast<unsigned>(m_pPrinter->GetTotalPage());
        m_bPaginating = m_pPrinter->GetState() == DAvedeer::stateRunning;
    }
    UpdatePageScrollBar();
    show();
    setFocus();
    return true;
}

void DPPreview::Close()
{
    if (m_bClosing)
        return;
    DRegistry().WriteProfileInt(
        QString::fromLatin1(settingSection), QString::fromLatin1(settingRuler), m_bRulers ? 1 : 0);
    CancelTracker();
    m_bClosing = true;
    QPointer<DAvedeer> printer = m_pPrinter;
    if (printer && printer->GetPreviewPane() == this)
        printer->SetPreviewPane(nullptr);
    m_statusPane.Delete();
    if (printer) {
        printer->SetPreview(0);
        printer->EndAvedeing();
    }
    m_pPrinter = nullptr;
    for (PageInfo_t& info : m_pageInfo)
        info.memPage.Clear();
    if (QMainWindow* manager = GetPaneManager())
        DDockingPaneManagerLayout::Save(manager, QStringLiteral("Printer"), 0);
    DeletePanes();
    if (m_pFrame && m_pFrame->centralWidget() == this) {
        m_pFrame->takeCentralWidget();
        if (m_pView) {
            m_pFrame->setCentralWidget(m_pView);
            m_pView->show();
        }
        if (m_pFrame->statusBar())
            m_pFrame->statusBar()->clearMessage();
    }
    hide();
    Q_EMIT closed();
    deleteLater();
}

DAvedeer* DPPreview::GetPrinter() const
{
    return m_pPrinter.data();
}

void DPPreview::DetachPrinter()
{
    CancelTracker();
    m_pPrinter = nullptr;
    m_nPagesReady = 0;
    m_bPaginating = false;
    for (PageInfo_t& info : m_pageInfo) {
        info.scale = 0;
        info.memPage.Clear();
        info.selection.clear();
    }
    if (m_pProperty)
        m_pProperty->PruneSelection();
    viewport()->update();
}

bool DPPreview::IsLiveObject(const DPObject* object) const
{
    // Pointers are compared, never followed: an object that went is simply not met.
    DAvedeer* printer = m_pPrinter.data();
    if (!object || !printer)
        return false;
    if (object == printer)
        return true;
    const auto inList = [object](const DPHeadFootList& list) {
        for (DPHeadFoot* element : list.GetHeadFoot())
            if (element == object)
                return true;
        for (int line = 0; line < list.LineCount(); ++line)
            if (list.LineObject(line) == object)
                return true;
        return object == &list;
    };
    for (int p = 0; p < printer->PrintCount(); ++p) {
        Folion* print = printer->PrintGet(p);
        if (print == object)
            return true;
        for (DPHeadFoot* element : print->GetHeadFootCommon().Elements())
            if (element == object)
                return true;
        for (int s = 0; s < print->SectionCount(); ++s) {
            DPSection* section = print->SectionGet(s);
            if (section == object)
                return true;
            for (DPHeadFoot* element : section->GetHeadFootCommon().Elements())
                if (element == object)
                    return true;
            for (int r = 0; r < section->RowCount(); ++r) {
                DPRow* row = section->RowGet(r);
                if (row == object)
                    return true;
                for (int c = 0; c < row->ColumnCount(); ++c)
                    if (row->ColumnGet(c) == object)
                        return true;
                if (inList(row->GetHead()) || inList(row->GetFoot()))
                    return true;
            }
        }
    }
    return false;
}

// ---- geometry -------------------------------------------------------------------

QSize DPPreview::AvailableSize(QSize* clientOut) const
{
    QSize client = maximumViewportSize();
    if (m_nZoomState == zoomFitted || verticalScrollBar()->isVisible())
        client.rwidth() -= verticalScrollBar()->sizeHint().width();
    if (m_nZoomState == zoomZoomed && horizontalScrollBar()->isVisible())
        client.rheight() -= horizontalScrollBar()->sizeHint().height();
    if (clientOut)
        *clientOut = client;
    const int width = m_nPages == 2 ? (client.width() - 24) / 2 : client.width() - 16;
    return QSize(std::max(1, width), std::max(1, client.height() - 16));
}

QSize DPPreview::CalcScaleRatio(QSize available, QSize actual) const
{
    if (actual.height() > 0
        && MulDiv(actual.width(), available.height(), actual.height()) > available.width())
        return QSize(available.width(), actual.width());
    return QSize(available.height(), actual.height());
}

void DPPreview::PositionPage(int slot)
{
    PageInfo_t& info = m_pageInfo[slot];
    if (!m_pPrinter)
        return;
    if (!m_pPrinter->LoadPage(static_cast<int>(m_nCurrentPage) + slot, info.memPage))
        return;
    const DPMemPage& page = info.memPage;
    // A page whose section is not known (its document went) stays unpositioned.
    if (page.m_pageSize.isEmpty() || page.m_nPPIx <= 0 || page.m_nPPIy <= 0)
        return;
    info.sizeUnscaled = QSize(MulDiv(page.m_pageSize.width(), m_screenRes.width(), page.m_nPPIx),
        MulDiv(page.m_pageSize.height(), m_screenRes.height(), page.m_nPPIy));
    QSize client;
    const QSize available = AvailableSize(&client);
    m_nSecondPageOffset = (client.width() - 8) / 2;
    info.fitRatio = CalcScaleRatio(available, info.sizeUnscaled);
    int scale = 0;
    if (m_nZoom == zoomOnePage || m_nZoom == zoomTwoPages)
        scale = MulDiv(info.fitRatio.width(), 100, info.fitRatio.height());
    else if (m_nZoom == zoomPageWidth)
        scale = MulDiv(available.width() - 32, 100, info.sizeUnscaled.width());
    else
        scale = m_nZoom;
    scale = std::max(1, scale);
    const int w = MulDiv(info.sizeUnscaled.width(), scale, 100);
    const int h = MulDiv(info.sizeUnscaled.height(), scale, 100);
    info.rectScreen = QRect(8, 8, w + 3, h + 3);
    if (m_nZoomState == zoomFitted) {
        info.rectScreen.translate((available.width() - info.rectScreen.width()) / 2 - 1,
            (available.height() - info.rectScreen.height()) / 2 - 1);
        if (slot == 1)
            info.rectScreen.translate(m_nSecondPageOffset, 0);
    } else {
        UpdateZoomScrollBars(QSize(info.rectScreen.right() + 9, info.rectScreen.bottom() + 9));
    }
    // A page of our own has no unprintable edge: the offset is the frame's pixel.
    info.sizePrintableOffset = QSize(1, 1);
    info.rectContent = QRect(info.rectScreen.left() + 1, info.rectScreen.top() + 1, w, h);
    info.sizeGrab = QSize(MulDiv(MulDiv(5, page.m_nPPIx, m_screenRes.width()), 100, scale),
        MulDiv(MulDiv(5, page.m_nPPIy, m_screenRes.height()), 100, scale));
    info.scale = scale;
    UpdateSelectionRects(slot);
}

void DPPreview::UpdateZoomScrollBars(const QSize& size)
{
    const QSize view = viewport()->size();
    m_bUpdatingScroll = true;
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(std::max(1, view.width() / 10));
    verticalScrollBar()->setRange(0, std::max(0, size.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(std::max(1, view.height() / 10));
    m_bUpdatingScroll = false;
}

QPoint DPPreview::GetScrollOrigin() const
{
    if (m_nZoomState != zoomZoomed)
        return QPoint(0, 0);
    QPoint origin(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const PageInfo_t& info = m_pageInfo[0];
    if (info.IsPositioned()) {
        const QSize content(info.rectScreen.right() + 9, info.rectScreen.bottom() + 9);
        const QSize view = viewport()->size();
        if (view.width() > content.width())
            origin.setX((view.width() - content.width()) / 2);
        if (view.height() > content.height())
            origin.setY((view.height() - content.height()) / 2);
    }
    return origin;
}

bool DPPreview::ScreenToPage(QPoint& point, int slot) const
{
    const PageInfo_t& info = m_pageInfo[slot];
    if (!info.IsPositioned() || info.rectContent.isEmpty())
        return false;
    if (m_nZoomState == zoomZoomed)
        point -= GetScrollOrigin();
    point -= info.rectContent.topLeft();
    point.setX(MulDiv(point.x(), info.memPage.m_pageSize.width(), info.rectContent.width()));
    point.setY(MulDiv(point.y(), info.memPage.m_pageSize.height(), info.rectContent.height()));
    return true;
}

bool DPPreview::PageToScreen(QPoint& point, int slot, int withOrigin) const
{
    const PageInfo_t& info = m_pageInfo[slot];
    if (!info.IsPositioned() || info.memPage.m_pageSize.isEmpty())
        return false;
    point.setX(MulDiv(point.x(), info.rectContent.width(), info.memPage.m_pageSize.width()));
    point.setY(MulDiv(point.y(), info.rectContent.height(), info.memPage.m_pageSize.height()));
    point += info.rectContent.topLeft();
    if (withOrigin && m_nZoomState == zoomZoomed)
        point += GetScrollOrigin();
    return true;
}

void DPPreview::ResetPages(int reposition)
{
    if (m_bClosing)
        return;
    for (int slot = 0; slot < 2; ++slot) {
        m_pageInfo[slot].scale = 0;
        m_pageInfo[slot].memPage.Clear();
        m_pageInfo[slot].selection.clear();
    }
    if (reposition)
        for (int slot = 0; slot < static_cast<int>(m_nPages); ++slot)
            if (m_nCurrentPage + slot <= m_nPagesReady)
                PositionPage(slot);
}

// ---- drawing --------------------------------------------------------------------

void DPPreview::paintEvent(QPaintEvent* event)
{
    if (m_pProperty)
        m_pProperty->PruneSelection();
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    m_nSlotsDrawn = 0;
    if (m_nPagesReady < m_nCurrentPage || !m_pPrinter || m_pPrinter->GetPreviewPane() != this) {
        UpdateIndicator();
        return;
    }
    for (int slot = 0; slot < static_cast<int>(m_nPages) && m_nCurrentPage + slot <= m_nPagesReady;
         ++slot) {
        PageInfo_t& info = m_pageInfo[slot];
        if (!info.IsPositioned())
            PositionPage(slot);
        if (!info.IsPositioned())
            continue;
        const QPoint origin = GetScrollOrigin();
        painter.save();
        painter.translate(origin);
        const QColor frame = palette().color(QPalette::WindowText);
        painter.setPen(QPen(frame, 1));
        painter.setBrush(Qt::NoBrush);
        const QRect& r = info.rectScreen;
        painter.drawRect(r.adjusted(0, 0, -3, -3));
        painter.fillRect(QRect(r.right() - 1, r.top() + 2, 2, r.height() - 2), frame);
        painter.fillRect(QRect(r.left() + 2, r.bottom() - 1, r.width() - 2, 2), frame);
        painter.fillRect(info.rectContent, Qt::white);
        // The picture scales itself by the device's resolution over its own: that
        // scale is taken back so that page pixels map onto the content rectangle.
        const QPicture& picture = info.memPage.m_picture;
        const QPaintDevice* device = painter.device();
        painter.save();
        painter.setClipRect(info.rectContent);
        painter.translate(info.rectContent.topLeft());
        painter.scale(double(info.rectContent.width()) / info.memPage.m_pageSize.width()
                * picture.logicalDpiX() / std::max(1, device->logicalDpiX()),
            double(info.rectContent.height()) / info.memPage.m_pageSize.height()
                * picture.logicalDpiY() / std::max(1, device->logicalDpiY()));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPicture(0, 0, picture);
        painter.restore();
        if (!info.selection.isEmpty()) {
            QPen pen(QBrush(palette().color(QPalette::Highlight), Qt::BDiagPattern), 5);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            for (const QRect& rect : info.selection)
                painter.drawRect(rect);
        }
        painter.restore();
        ++m_nSlotsDrawn;
    }
    if (m_nTrackLine != noPosition) {
        painter.setPen(QPen(Qt::black, 1));
        if (m_trackOrientation == Qt::Vertical)
            painter.drawLine(m_nTrackLine, 0, m_nTrackLine, viewport()->height());
        else
            painter.drawLine(0, m_nTrackLine, viewport()->width(), m_nTrackLine);
    }
    UpdateIndicator();
    if (m_bRulers) {
        m_pHRuler->FollowPreview();
        m_pVRuler->FollowPreview();
    }
}

QString DPPreview::GetPageIndicator() const
{
    const bool two = m_nPages == 2 && !m_pageInfo[1].memPage.m_picture.isNull();
    if (two)
        return m_strPageDesc.section(QLatin1Char('\n'), 1, 1)
            .arg(m_nCurrentPage)
            .arg(m_nCurrentPage + 1);
    return m_strPageDesc.section(QLatin1Char('\n'), 0, 0).arg(m_nCurrentPage);
}

void DPPreview::UpdateIndicator()
{
    if (m_statusPane.GetPane())
        m_statusPane.SetText(GetPageIndicator());
}

void DPPreview::UpdateRulerMargins()
{
    if (m_bRulers) {
        setViewportMargins(DPRulerBar::thickness, DPRulerBar::thickness, 0, 0);
        const QRect area = viewport()->geometry();
        m_pHRuler->setGeometry(
            area.left(), area.top() - DPRulerBar::thickness, area.width(), DPRulerBar::thickness);
        m_pVRuler->setGeometry(
            area.left() - DPRulerBar::thickness, area.top(), DPRulerBar::thickness, area.height());
        m_pHRuler->show();
        m_pVRuler->show();
    } else {
        setViewportMargins(0, 0, 0, 0);
        m_pHRuler->hide();
        m_pVRuler->hide();
    }
}

void DPPreview::ShowRulers(bool show)
{
    m_bRulers = show;
    m_actions[cmdRuler]->setChecked(show);
    UpdateRulerMargins();
    ResetPages(0);
    viewport()->update();
}

void DPPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateRulerMargins();
    ResetPages(m_nZoomState == zoomZoomed ? 1 : 0);
}

// ---- navigation -----------------------------------------------------------------

void DPPreview::UpdatePageScrollBar()
{
    if (m_nZoomState != zoomFitted)
        return;
    m_bUpdatingScroll = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(1, std::max<int>(1, static_cast<int>(m_nPagesReady)));
    bar->setPageStep(1);
    bar->setSingleStep(1);
    bar->setValue(static_cast<int>(m_nCurrentPage));
    m_bUpdatingScroll = false;
}

void DPPreview::SetCurrentPage(unsigned page, int syncElementMap, int syncDocumentMap)
{
    m_nCurrentPage = page;
    if (!m_bPaginating && m_nCurrentPage > m_nPagesReady)
        m_nCurrentPage = m_nPagesReady;
    if (m_nCurrentPage == 0)
        m_nCurrentPage = 1;
    ResetPages(0);
    viewport()->update();
    m_pHRuler->update();
    m_pVRuler->update();
    UpdatePageScrollBar();
    SyncMaps(m_nCurrentPage, syncElementMap, syncDocumentMap);
}

void DPPreview::SetZoom(int zoom)
{
    if (zoom == m_nZoom)
        return;
    if (zoom == zoomOnePage || zoom == zoomTwoPages) {
        m_nZoomState = zoomFitted;
        m_nPages = zoom == zoomOnePage ? 1 : 2;
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_nZoom = zoom;
        UpdatePageScrollBar();
    } else {
        m_nZoomState = zoomZoomed;
        m_nPages = 1;
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_bUpdatingScroll = true;
        verticalScrollBar()->setRange(0, 0);
        m_bUpdatingScroll = false;
    }
    m_nZoom = zoom;
    ResetPages(0);
    viewport()->update();
    if (m_bRulers) {
        m_pHRuler->update();
        m_pVRuler->update();
    }
}

void DPPreview::OnVerticalAction(int action)
{
    if (m_nZoomState != zoomFitted || m_bUpdatingScroll)
        return;
    const int current = static_cast<int>(m_nCurrentPage);
    const int ready = static_cast<int>(m_nPagesReady);
    const int step = (ready + 8) / 10;
    int page = current;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        page = current - 1;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        page = current + 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        page = std::max(1, current - step);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        page = current + step;
        break;
    case QAbstractSlider::SliderToMinimum:
        page = 1;
        break;
    case QAbstractSlider::SliderToMaximum:
        page = ready;
        break;
    case QAbstractSlider::SliderMove: {
        const QString text = FolionLoadString(15125).arg(verticalScrollBar()->sliderPosition());
        QToolTip::showText(QCursor::pos(), text, this);
        return;
    }
    default:
        return;
    }
    if (page < 1)
        page = 1;
    SetCurrentPage(static_cast<unsigned>(page), 1, 1);
    verticalScrollBar()->setSliderPosition(static_cast<int>(m_nCurrentPage));
}

void DPPreview::scrollContentsBy(int, int)
{
    if (m_bUpdatingScroll || m_nZoomState == zoomFitted)
        return;
    viewport()->update();
    if (m_bRulers) {
        m_pHRuler->FollowPreview();
        m_pVRuler->FollowPreview();
    }
}

void DPPreview::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    if (m_nZoomState == zoomZoomed) {
        QScrollBar* bar = verticalScrollBar();
        const int before = bar->value();
        const int lines = std::max(1, std::abs(delta / 120));
        for (int i = 0; i < lines; ++i)
            bar->triggerAction(delta > 0 ? QAbstractSlider::SliderSingleStepSub
                                         : QAbstractSlider::SliderSingleStepAdd);
        if (bar->value() == before) {
            if (delta > 0 && m_nCurrentPage > 1) {
                SetCurrentPage(m_nCurrentPage - 1, 1, 1);
                PositionPage(0);
                bar->setValue(bar->maximum());
            } else if (delta < 0 && m_nCurrentPage < m_nPagesReady) {
                SetCurrentPage(m_nCurrentPage + 1, 1, 1);
                PositionPage(0);
                bar->setValue(0);
            }
        }
        event->accept();
        return;
    }
    int step = delta / 120;
    if (step == 0)
        step = delta > 0 ? 1 : -1;
    const int page = std::max(1, static_cast<int>(m_nCurrentPage) - step * 2);
    SetCurrentPage(static_cast<unsigned>(page), 1, 1);
    event->accept();
}

void DPPreview::keyPressEvent(QKeyEvent* event)
{
    const bool cancelKey = event->key() == Qt::Key_Escape
        || (event->key() == Qt::Key_Pause && (event->modifiers() & Qt::ControlModifier))
        || event->key() == Qt::Key_Cancel;
    if (cancelKey && m_pTracker) {
        m_pTracker->Cancel();
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Home:
        if (m_nCurrentPage > 1)
            SetCurrentPage(1, 1, 1);
        return;
    case Qt::Key_End:
        if (m_nCurrentPage < m_nPagesReady)
            SetCurrentPage(m_nPagesReady, 1, 1);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return; // on release
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (m_nZoomState == zoomZoomed) {
            QScrollBar* bar = (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
                ? verticalScrollBar()
                : horizontalScrollBar();
            bar->triggerAction((event->key() == Qt::Key_Up || event->key() == Qt::Key_Left)
                    ? QAbstractSlider::SliderSingleStepSub
                    : QAbstractSlider::SliderSingleStepAdd);
        }
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void DPPreview::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_pTracker) {
        m_pTracker->Cancel();
        return;
    }
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_PageDown) {
        if (m_nCurrentPage - 1 + m_nPages < m_nPagesReady)
            SetCurrentPage(m_nCurrentPage + 1, 1, 1);
        return;
    }
    if (event->key() == Qt::Key_PageUp) {
        if (m_nCurrentPage > 1)
            SetCurrentPage(m_nCurrentPage - 1, 1, 1);
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

// ---- pagination -----------------------------------------------------------------

void DPPreview::RestartPaginate(int reloadTabs)
{
    if (!m_pPrinter)
        return;
    m_nPagesReady = 0;
    m_bPaginating = true;
    ResetPages(0);
    m_pPrinter->PaginateExecute();
    if (reloadTabs && m_pProperty)
        m_pProperty->LoadTabs();
    viewport()->update();
}

void DPPreview::OnPaginateStateChange(int state, int pages)
{
    if (m_bClosing || !m_pPrinter)
        return;
    if (m_pProperty)
        m_pProperty->PruneSelection();
    m_nPagesReady = static_cast<unsigned>(std::max(0, pages));
    if (state == DAvedeer::eventPassBegins)
        m_pMaps->Reset();
    else
        FillMaps(state == DAvedeer::eventPassEnded);
    if (state == DAvedeer::eventPassBegins) {
        for (int slot = 0; slot < static_cast<int>(m_nPages); ++slot) {
            m_pageInfo[slot].scale = 0;
            m_pageInfo[slot].memPage.Clear();
        }
        viewport()->update();
        m_pHRuler->update();
        m_pVRuler->update();
        m_bPaginating = true;
    } else {
        if (state == DAvedeer::eventPassEnded) {
            m_bPaginating = false;
            if (m_nPagesReady < m_nCurrentPage)
                SetCurrentPage(m_nPagesReady, 1, 1);
        }
        if (m_nCurrentPage <= m_nPagesReady) {
            const int width = viewport()->width() / static_cast<int>(m_nPages);
            for (int slot = 0; slot < static_cast<int>(m_nPages); ++slot)
                if (m_nCurrentPage + slot <= m_nPagesReady && !m_pageInfo[slot].IsPositioned()) {
                    // Only the strip of the slot whose page came is painted again.
                    viewport()->update(QRect(width * slot, 0, width, viewport()->height()));
                    m_pHRuler->update();
                    m_pVRuler->update();
                }
        }
    }
    UpdatePageScrollBar();
}

// ---- commands -------------------------------------------------------------------

bool DPPreview::IsCommandEnabled(int id) const
{
    switch (id) {
    case cmdPrevPage:
        return m_nCurrentPage > 1;
    case cmdNextPage:
        return m_nCurrentPage - 1 + m_nPages < m_nPagesReady;
    case cmdSave:
        return m_pProperty && m_pProperty->IsDirty();
    case cmdLevelUp:
        return m_pProperty && m_pProperty->CanLevelUp();
    default:
        return IsOutputCommandEnabled(id);
    }
}

bool DPPreview::OnCommand(int id)
{
    if (!IsCommandEnabled(id))
        return false;
    switch (id) {
    case cmdPrevPage:
        SetCurrentPage(m_nCurrentPage - 1, 1, 1);
        break;
    case cmdNextPage:
        SetCurrentPage(m_nCurrentPage + 1, 1, 1);
        break;
    case cmdZoom100:
        SetZoom(100);
        break;
    case cmdOnePage:
        SetZoom(zoomOnePage);
        break;
    case cmdTwoPages:
        SetZoom(zoomTwoPages);
        break;
    case cmdPageWidth:
        SetZoom(zoomPageWidth);
        break;
    case cmdZoomDialog: {
        DPPreviewZoomDlg dialog(this);
        dialog.SetZoom(m_nZoom);
        if (dialog.exec() == QDialog::Accepted)
            SetZoom(dialog.GetZoom());
        break;
    }
    case cmdMagnifier:
        m_nEditMode = m_nEditMode == 0 ? 1 : 0;
        break;
    case cmdEditMode:
        m_nEditMode = m_nEditMode == 1 ? 0 : 1;
        break;
    case cmdRuler:
        ShowRulers(!m_bRulers);
        break;
    case cmdSave:
        m_pProperty->ApplyChanges(1);
        break;
    case cmdLevelUp:
        m_pProperty->LevelUp();
        break;
    case cmdClose:
        Close();
        return true;
    default:
        if (!OnOutputCommand(id))
            return false;
        break;
    }
    m_actions[cmdMagnifier]->setChecked(m_nEditMode == 0);
    m_actions[cmdEditMode]->setChecked(m_nEditMode == 1);
    return true;
}

// ---- mouse ----------------------------------------------------------------------

bool DPPreview::viewportEvent(QEvent* event)
{
    return QAbstractScrollArea::viewportEvent(event);
}

void DPPreview::Magnify(QPoint point)
{
    int slot = -1;
    const QPoint origin = GetScrollOrigin();
    for (int s = 0; s < static_cast<int>(m_nPages); ++s)
        if (m_pageInfo[s].IsPositioned() && !m_pageInfo[s].memPage.m_picture.isNull()
            && m_pageInfo[s].rectScreen.translated(origin).contains(point))
            slot = s;
    if (slot < 0)
        return;
    QPoint page = point;
    ScreenToPage(page, slot);
    SetZoom(m_nZoom != 100 ? 100 : zoomOnePage);
    if (m_nZoom > 0) {
        if (slot == 1)
            SetCurrentPage(m_nCurrentPage + 1, 1, 1);
        if (m_nCurrentPage <= m_nPagesReady)
            PositionPage(0);
        if (m_pageInfo[0].IsPositioned()) {
            QPoint back = page;
            PageToScreen(back, 0, 0);
            horizontalScrollBar()->setValue(back.x() - viewport()->width() / 2);
            verticalScrollBar()->setValue(back.y() - viewport()->height() / 2);
        }
    }
}

void DPPreview::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const unsigned flags = static_cast<unsigned>(event->modifiers());
    if (event->button() == Qt::LeftButton) {
        if (m_pTracker) {
            m_pTracker->OnLButtonDown(flags, point);
            if (m_pTracker)
                return;
        }
        if (m_nEditMode == 0)
            Magnify(point);
        else
            EditPress(event);
        return;
    }
    if (event->button() == Qt::RightButton && m_pTracker) {
        m_pTracker->OnRButtonDown(flags, point);
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void DPPreview::EditPress(QMouseEvent* event)
{
    HitInfo_t info;
    const QPoint point = event->position().toPoint();
    HitTest(point, info);
    const bool add = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (info.code) {
    case hitHeadItem:
    case hitFootItem:
    case hitColumn: {
        // Pending edits of the property pane: the selection asks, no sweep follows.
        const bool dirty = m_pProperty && m_pProperty->IsDirty();
        if (Select(info.item, add) && !dirty)
            m_pTracker = new DPMTSelectObject(this, info.item);
        break;
    }
    case hitHeadFill:
    case hitFootFill:
        if (info.row) {
            DPHeadFootList& list
                = info.code == hitHeadFill ? info.row->GetHead() : info.row->GetFoot();
            Select(list.LineObject(info.line), add);
        }
        break;
    case hitColumnEdge:
        if (auto* column = dynamic_cast<DPColumn*>(info.item))
            m_pTracker = new DPMTResizeColumn(this, point, column, info.slot);
        break;
    case hitLeftArea:
    case hitRightArea:
        Select(info.row ? static_cast<DPObject*>(info.row) : info.section, add);
        break;
    case hitTopArea:
    case hitBottomArea:
        Select(info.section, add);
        break;
    case hitLeftMargin:
    case hitRightMargin:
        if (info.section)
            m_pTracker = new DPMTResizeVMargin(
                this, point, info.code == hitLeftMargin, info.section, info.slot);
        break;
    case hitTopMargin:
    case hitBottomMargin:
        if (info.section)
            m_pTracker = new DPMTResizeHMargin(
                this, point, info.code == hitTopMargin, info.section, info.slot);
        break;
    default:
        Select(nullptr, false);
        break;
    }
}

void DPPreview::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_pTracker) {
        m_pTracker->OnMouseMove(static_cast<unsigned>(event->modifiers()), point);
        return;
    }
    UpdateCursor(point);
}

void DPPreview::UpdateCursor(QPoint point)
{
    if (m_nEditMode == 0) {
        bool onPage = false;
        const QPoint origin = GetScrollOrigin();
        for (int s = 0; s < static_cast<int>(m_nPages); ++s)
            if (m_pageInfo[s].IsPositioned() && !m_pageInfo[s].memPage.m_picture.isNull()
                && m_pageInfo[s].rectScreen.translated(origin).contains(point))
                onPage = true;
        viewport()->setCursor(onPage ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    HitInfo_t info;
    HitTest(point, info);
    SetStatusText(HitStatusText(info));
    switch (info.code) {
    case hitColumnEdge:
    case hitHeadEdge:
    case hitFootEdge:
    case hitLeftMargin:
    case hitRightMargin:
        viewport()->setCursor(Qt::SplitHCursor);
        break;
    case hitTopMargin:
    case hitBottomMargin:
        viewport()->setCursor(Qt::SplitVCursor);
        break;
    default:
        viewport()->setCursor(Qt::ArrowCursor);
    }
}

void DPPreview::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const unsigned flags = static_cast<unsigned>(event->modifiers());
    if (m_pTracker) {
        if (event->button() == Qt::LeftButton)
            m_pTracker->OnLButtonUp(flags, point);
        else if (event->button() == Qt::RightButton)
            m_pTracker->OnRButtonUp(flags, point);
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void DPPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const unsigned flags = static_cast<unsigned>(event->modifiers());
    if (m_pTracker) {
        if (event->button() == Qt::LeftButton)
            m_pTracker->OnLButtonDblClk(flags, point);
        else if (event->button() == Qt::RightButton)
            m_pTracker->OnRButtonDblClk(flags, point);
        return;
    }
    mousePressEvent(event);
}

void DPPreview::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_nEditMode != 1 || m_pTracker)
        return;
    HitInfo_t info;
    HitTest(event->pos(), info);
    QMenu menu(this);
    DPObject* target = nullptr;
    switch (info.code) {
    case hitHeadItem:
    case hitFootItem:
    case hitColumn:
        target = info.item;
        break;
    case hitHeadFill:
    case hitFootFill:
        if (info.row)
            target = (info.code == hitHeadFill ? info.row->GetHead() : info.row->GetFoot())
                         .LineObject(info.line);
        break;
    case hitTopArea:
    case hitBottomArea:
        target = info.section;
        break;
    case hitLeftArea:
    case hitRightArea:
        if (info.row)
            connect(menu.addAction(FolionLoadString(6191)), &QAction::triggered, this,
                [this, &info] { ShowProperties(info.row); });
        if (info.section)
            connect(menu.addAction(FolionLoadString(6190)), &QAction::triggered, this,
                [this, &info] { ShowProperties(info.section); });
        break;
    default:
        return;
    }
    if (target)
        connect(menu.addAction(FolionLoadString(6182)), &QAction::triggered, this,
            [this, target] { ShowProperties(target); });
    menu.addAction(m_actions[cmdMagnifier]);
    menu.exec(event->globalPos());
}

void DPPreview::leaveEvent(QEvent* event)
{
    if (m_nEditMode == 1 && !m_pTracker)
        SetStatusText(QString());
    QAbstractScrollArea::leaveEvent(event);
}

void DPPreview::CancelTracker()
{
    if (m_pTracker)
        m_pTracker->Cancel();
    m_pTracker = nullptr;
}

void DPPreview::SetTrackLine(Qt::Orientation orientation, int position)
{
    m_trackOrientation = orientation;
    m_nTrackLine = position;
    viewport()->update();
    // The ruler's marker is across the other axis: a vertical line marks the
    // horizontal ruler.
    DPRulerBar* ruler
        = orientation == Qt::Vertical ? static_cast<DPRulerBar*>(m_pHRuler) : m_pVRuler;
    ruler->DrawMarker(position);
}

void DPPreview::SetStatusText(const QString& text)
{
    if (!text.isEmpty() && text == m_strStatus)
        return;
    m_strStatus = text;
    setToolTip(text);
    SetMessageString(text);
}

void DPPreview::SetMessageString(const QString& text)
{
    m_strMessage = text;
    if (m_pFrame && m_pFrame->statusBar()) {
        if (text.isEmpty())
            m_pFrame->statusBar()->clearMessage();
        else
            m_pFrame->statusBar()->showMessage(text);
    }
}

QString DPPreview::HitStatusText(const HitInfo_t& info)
{
    const QString quote = QStringLiteral("'");
    const QString name = info.item && info.code != hitHeadFill && info.code != hitFootFill
        ? info.item->GetName()
        : QString();
    switch (info.code) {
    case hitHeadItem:
        return FolionLoadString(15115) + name + quote;
    case hitFootItem:
        return FolionLoadString(15116) + name + quote;
    case hitHeadFill:
        return FolionLoadString(15118);
    case hitFootFill:
        return FolionLoadString(15117);
    case hitColumn:
        return FolionLoadString(15119) + name + quote;
    case hitColumnEdge:
        return FolionLoadString(15112) + name + quote;
    case hitHeadEdge:
        return FolionLoadString(15120) + name + quote;
    case hitFootEdge:
        return FolionLoadString(15121) + name + quote;
    case hitLeftArea:
    case hitRightArea:
    case hitTopArea:
    case hitBottomArea: {
        QString text;
        if (info.section)
            text = FolionLoadString(15122) + info.section->GetName() + quote;
        if (info.row && (info.code == hitLeftArea || info.code == hitRightArea))
            text += FolionLoadString(15123) + info.row->GetName() + quote;
        return text;
    }
    case hitLeftMargin:
        return FolionLoadString(15110);
    case hitRightMargin:
        return FolionLoadString(15111);
    case hitTopMargin:
        return FolionLoadString(15113);
    case hitBottomMargin:
        return FolionLoadString(15114);
    default:
        return QString();
    }
}

// ---- hit test -------------------------------------------------------------------

void DPPreview::HitHeadFoot(DPRow* row, bool foot, int partIndex, const QList<DPPagePart>& parts,
    int x, int tx, HitInfo_t& info) const
{
    // The band is one line of a run of the row's head (or foot) parts; the run
    // holds, in drawing order, the lines of the kinds the pagination drew.
    const unsigned char partKind = foot ? DPPagePart::kindRowFoot : DPPagePart::kindRowHead;
    int first = partIndex;
    while (first > 0 && parts[first - 1].kind == partKind
        && parts[first - 1].id == parts[partIndex].id)
        --first;
    int index = partIndex - first;
    DPHeadFootList& list = foot ? row->GetFoot() : row->GetHead();
    const unsigned char kinds[]
        = {DPHeadFootList::kindPage, DPHeadFootList::kindRowUse, DPHeadFootList::kindUser};
    for (unsigned char kind : kinds) {
        const DPHeadFootLayout_t layout = DPArrangeHeadFoot(row, foot, kind);
        QList<int> lines;
        for (int i = 0; i < layout.lines.size(); ++i)
            if (!layout.lines[i].pieces.isEmpty() || layout.lines[i].fill)
                lines.append(i);
        if (lines.isEmpty())
            continue;
        if (layout.topHeight > 0) {
            if (index == 0)
                return; // the line above the first: nothing to pick
            --index;
        }
        if (index >= lines.size()) {
            index -= static_cast<int>(lines.size());
            continue;
        }
        const DPHeadFootLine_t& line = layout.lines[lines[index]];
        if (line.fill) {
            info.code = foot ? hitFootFill : hitHeadFill;
            info.line = line.number;
            return;
        }
        for (int p = 0; p < line.pieces.size(); ++p) {
            const DPRow::HeadFootPlace_t& place = line.pieces[p].place;
            if (x < place.left || x >= place.left + place.width)
                continue;
            info.item = place.element;
            info.code = foot ? hitFootItem : hitHeadItem;
            if (x > place.left + tx) {
                if (x >= place.left + place.width - tx)
                    info.code = foot ? hitFootEdge : hitHeadEdge;
            } else if (p > 0) {
                info.item = line.pieces[p - 1].place.element;
                info.code = foot ? hitFootEdge : hitHeadEdge;
            } else {
                info.item = nullptr;
                info.code = hitLeftArea;
            }
            return;
        }
        Q_UNUSED(list);
        return;
    }
}

void DPPreview::HitTest(QPoint point, HitInfo_t& info) const
{
    info = HitInfo_t();
    DAvedeer* printer = m_pPrinter.data();
    // While the pagination runs, the arrangement of the rows is the thread's.
    if (!printer || printer->GetState() == DAvedeer::stateRunning)
        return;
    const QPoint origin = GetScrollOrigin();
    for (int slot = 0; slot < static_cast<int>(m_nPages); ++slot) {
        const PageInfo_t& page = m_pageInfo[slot];
        info.slot = slot;
        if (!page.IsPositioned() || !page.rectScreen.translated(origin).contains(point))
            continue;
        const DPMemPage& mem = page.memPage;
        if (mem.m_picture.isNull())
            return;
        Folion* print = printer->PrintFind(mem.m_nDocument);
        DPSection* section = print ? print->SectionFind(mem.m_nSection) : nullptr;
        if (!section)
            return;
        DPRow* row = mem.m_nRow ? FindRow(print, section, mem.m_nRow) : nullptr;
        info.print = print;
        info.section = section;
        info.row = row;
        QPoint p = point;
        ScreenToPage(p, slot);
        const int x = p.x();
        const int y = p.y();
        const int left = mem.m_margins.left();
        const int top = mem.m_margins.top();
        const int right = mem.m_margins.right();
        const int bottom = mem.m_margins.bottom();
        const int W = mem.m_pageSize.width();
        const int H = mem.m_pageSize.height();
        const int tx = page.sizeGrab.width();
        const int ty = page.sizeGrab.height();
        int found = -1;
        if (y > top) {
            int position = top;
            for (int i = 0; i < mem.m_parts.size(); ++i) {
                const DPPagePart& part = mem.m_parts[i];
                if (part.kind == DPPagePart::kindRow || part.kind == DPPagePart::kindRowHead
                    || part.kind == DPPagePart::kindRowFoot) {
                    if (DPRow* partRow = FindRow(print, section, part.id)) {
                        row = partRow;
                        info.row = row;
                        info.section = section;
                    }
                }
                if (y <= position + part.extent) {
                    found = i;
                    break;
                }
                position += part.extent;
            }
        }
        if (y <= top + ty) {
            info.code = y >= top - ty ? hitTopMargin : hitTopArea;
            return;
        }
        if (x <= left + tx) {
            info.code = x >= left - tx ? hitLeftMargin : hitLeftArea;
            return;
        }
        if (x >= W - right - tx) {
            info.code = x <= W - right + tx ? hitRightMargin : hitRightArea;
            return;
        }
        if (y >= H - bottom - ty) {
            info.code = y <= H - bottom + ty ? hitBottomMargin : hitBottomArea;
            return;
        }
        if (found < 0)
            return;
        const DPPagePart& part = mem.m_parts[found];
        switch (part.kind) {
        case DPPagePart::kindRow: {
            if (!row)
                return;
            int last = -1;
            for (int c = 0; c < row->ColumnCount(); ++c) {
                if (!IsVisibleColumn(row, c))
                    continue;
                const int cl = row->GetColumnLeft(c);
                const int cw = row->GetColumnPixelWidth(c);
                if (x >= cl && x < cl + cw) {
                    info.item = row->ColumnGet(c);
                    if (x > cl + tx) {
                        info.code = x >= cl + cw - tx ? hitColumnEdge : hitColumn;
                    } else if (last < 0) {
                        info.item = nullptr;
                        info.code = hitLeftArea;
                    } else {
                        info.item = row->ColumnGet(last);
                        info.code = hitColumnEdge;
                    }
                    return;
                }
                last = c;
            }
            if (last >= 0
                && std::abs(x - (row->GetColumnLeft(last) + row->GetColumnPixelWidth(last)))
                    <= tx) {
                info.item = row->ColumnGet(last);
                info.code = hitColumnEdge;
            }
            return;
        }
        case DPPagePart::kindPageHead:
        case DPPagePart::kindPageFoot:
            if (DPHeadFoot* element = FindCommonHeadFoot(print, part.id)) {
                info.item = element;
                info.code = part.kind == DPPagePart::kindPageHead ? hitHeadItem : hitFootItem;
            }
            return;
        case DPPagePart::kindRowHead:
        case DPPagePart::kindRowFoot:
            if (row)
                HitHeadFoot(
                    row, part.kind == DPPagePart::kindRowFoot, found, mem.m_parts, x, tx, info);
            return;
        default:
            return;
        }
    }
    info.code = hitNone;
}

// ---- selection ------------------------------------------------------------------

bool DPPreview::Select(DPObject* object, bool add)
{
    if (!m_pProperty)
        return false;
    const int accepted = add ? m_pProperty->AddSelection(object) : m_pProperty->Select(object);
    if (accepted) {
        UpdateAllSelectionRects();
        viewport()->update();
    }
    return accepted != 0;
}

void DPPreview::ShowProperties(DPObject* object)
{
    Select(object, false);
    if (object && IsLiveObject(object) && object->Property(this))
        RestartPaginate(1);
}

void DPPreview::UpdateAllSelectionRects()
{
    for (int slot = 0; slot < 2; ++slot)
        UpdateSelectionRects(slot);
}

void DPPreview::UpdateSelectionRects(int slot)
{
    PageInfo_t& info = m_pageInfo[slot];
    info.selection.clear();
    if (!m_pProperty || !info.IsPositioned() || m_nCurrentPage + slot > m_nPagesReady)
        return;
    m_pProperty->PruneSelection();
    for (DPObject* object : m_pProperty->GetSelection()) {
        QList<QRect> rects;
        CalcSelectionRects(object, slot, rects);
        for (const QRect& rect : rects) {
            QPoint a = rect.topLeft();
            QPoint b(rect.left() + rect.width(), rect.top() + rect.height());
            PageToScreen(a, slot, 0);
            PageToScreen(b, slot, 0);
            info.selection.append(
                QRect(QPoint(a.x() - 3, a.y() - 3), QPoint(b.x() + 4, b.y() + 4)));
        }
    }
}

void DPPreview::CalcSelectionRects(DPObject* object, int slot, QList<QRect>& rects) const
{
    const DPMemPage& mem = m_pageInfo[slot].memPage;
    DAvedeer* printer = m_pPrinter.data();
    if (!printer || mem.m_picture.isNull() || printer->GetState() == DAvedeer::stateRunning)
        return;
    Folion* print = printer->PrintFind(mem.m_nDocument);
    DPSection* section = print ? print->SectionFind(mem.m_nSection) : nullptr;
    if (!section)
        return;
    const int W = mem.m_pageSize.width();
    const int H = mem.m_pageSize.height();
    const int left = mem.m_margins.left();
    const int right = W - mem.m_margins.right();
    int y = mem.m_margins.top();
    // Outlines of the page's runs: a column over the body bands of its row, a
    // head or foot element over its band, a row over all its bands, the section
    // and the document over the whole page.
    if (object == print || object == section) {
        rects.append(QRect(0, 0, W, H));
        return;
    }
    DPRow* row = mem.m_nRow ? FindRow(print, section, mem.m_nRow) : nullptr;
    QRect pending;
    QRect rowRect;
    const auto flush = [&rects](QRect& rect) {
        if (!rect.isNull())
            rects.append(rect);
        rect = QRect();
    };
    for (int i = 0; i < mem.m_parts.size(); ++i) {
        const DPPagePart& part = mem.m_parts[i];
        const int height = part.extent;
        if (part.kind == DPPagePart::kindRow || part.kind == DPPagePart::kindRowHead
            || part.kind == DPPagePart::kindRowFoot) {
            DPRow* partRow = FindRow(print, section, part.id);
            if (partRow != row) {
                flush(pending);
                flush(rowRect);
                row = partRow;
            }
        }
        switch (part.kind) {
        case DPPagePart::kindRow:
            if (row) {
                const int index = row->ColumnIndex(dynamic_cast<DPColumn*>(object));
                if (index >= 0 && IsVisibleColumn(row, index)) {
                    const QRect band(
                        row->GetColumnLeft(index), y, row->GetColumnPixelWidth(index), height);
                    pending = pending.isNull() ? band : pending.united(band);
                } else {
                    flush(pending);
                }
                if (object == row) {
                    const QRect band(left, y, right - left, height);
                    rowRect = rowRect.isNull() ? band : rowRect.united(band);
                }
            }
            break;
        case DPPagePart::kindPageHead:
        case DPPagePart::kindPageFoot:
            flush(pending);
            if (FindCommonHeadFoot(print, part.id) == object)
                rects.append(QRect(left, y, right - left, height));
            break;
        case DPPagePart::kindRowHead:
        case DPPagePart::kindRowFoot: {
            flush(pending);
            if (!row)
                break;
            const bool foot = part.kind == DPPagePart::kindRowFoot;
            HitInfo_t probe;
            // The elements of the band: each one's place on its line.
            const unsigned char kinds[]
                = {DPHeadFootList::kindPage, DPHeadFootList::kindRowUse, DPHeadFootList::kindUser};
            bool done = false;
            for (unsigned char kind : kinds) {
                if (done)
                    break;
                const DPHeadFootLayout_t layout = DPArrangeHeadFoot(row, foot, kind);
                for (const DPHeadFootLine_t& line : layout.lines) {
                    if (line.look == object && line.fill) {
                        rects.append(QRect(left, y, right - left, height));
                        done = true;
                        break;
                    }
                    for (const DPHeadFootPiece_t& piece : line.pieces)
                        if (piece.place.element == object) {
                            rects.append(QRect(piece.place.left, y, piece.place.width, height));
                            done = true;
                            break;
                        }
                    if (done)
                        break;
                }
            }
            Q_UNUSED(probe);
            if (object == row) {
                const QRect band(left, y, right - left, height);
                rowRect = rowRect.isNull() ? band : rowRect.united(band);
            }
            break;
        }
        default:
            flush(pending);
            break;
        }
        y += height;
    }
    flush(pending);
    flush(rowRect);
}

// ---- zoom dialog ----------------------------------------------------------------

DPPreviewZoomDlg::DPPreviewZoomDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(FolionLoadString(15135));
    auto* layout = new QGridLayout(this);
    const QString texts[] = {QStringLiteral("200%"), QStringLiteral("100%"), QStringLiteral("75%"),
        FolionLoadString(15134), FolionLoadString(40018), FolionLoadString(40014),
        FolionLoadString(40015)};
    for (int i = 0; i < 7; ++i) {
        auto* radio = new QRadioButton(texts[i], this);
        layout->addWidget(radio, i, 0);
        m_radios.append(radio);
        connect(radio, &QRadioButton::clicked, this, [this, i] { SetRadio(i); });
    }
    m_pEdit = new QLineEdit(this);
    m_pSpin = new QSpinBox(this);
    m_pSpin->setRange(20, 500);
    m_pSpin->setValue(100);
    m_pEdit->setText(QStringLiteral("100%"));
    layout->addWidget(m_pEdit, 3, 1);
    layout->addWidget(m_pSpin, 3, 2);
    m_pEdit->installEventFilter(this);
    connect(m_pSpin, &QSpinBox::valueChanged, this, [this](int value) {
        m_nZoom = value;
        m_pEdit->setText(QStringLiteral("%1%").arg(value));
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(FolionLoadString(15136));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 7, 0, 1, 3);
    SetRadio(1);
}

DPPreviewZoomDlg::ParseResult DPPreviewZoomDlg::ParseZoom(const QString& text, int& zoom)
{
    const QByteArray bytes = text.toLatin1();
    const char* s = bytes.constData();
    while (*s == ' ' || *s == '\t')
        ++s;
    if (!*s) {
        zoom = 100;
        return parseOk;
    }
    char* end = nullptr;
    // The C syntax of numbers, whatever the user's locale.
    const double value = std::strtod(s, &end);
    if (end == s)
        return parseInvalid;
    const auto blanks = [&end] {
        while (*end == ' ' || *end == '\t')
            ++end;
    };
    blanks();
    if (*end == '%') {
        ++end;
        blanks();
    }
    if (*end)
        return parseInvalid;
    if (!std::isfinite(value))
        return parseRange;
    const double truncated = std::trunc(value);
    const int number
        = truncated < 0 ? 0 : (truncated > 1e6 ? 1000000 : static_cast<int>(truncated));
    if (number < 20 || number > 500)
        return parseRange;
    zoom = number;
    return parseOk;
}

void DPPreviewZoomDlg::SetRadio(int radio)
{
    m_nRadio = radio;
    for (int i = 0; i < m_radios.size(); ++i)
        m_radios[i]->setChecked(i == radio);
    m_pEdit->setEnabled(radio == 3);
    m_pSpin->setEnabled(radio == 3);
}

void DPPreviewZoomDlg::SetZoom(int zoom)
{
    switch (zoom) {
    case 200:
        SetRadio(0);
        break;
    case 100:
        SetRadio(1);
        break;
    case 75:
        SetRadio(2);
        break;
    case DPPreview::zoomPageWidth:
        SetRadio(4);
        break;
    case DPPreview::zoomOnePage:
        SetRadio(5);
        break;
    case DPPreview::zoomTwoPages:
        SetRadio(6);
        break;
    default:
        m_nZoom = zoom;
        m_pSpin->setValue(std::clamp(zoom, 20, 500));
        m_pEdit->setText(QStringLiteral("%1%").arg(zoom));
        SetRadio(3);
    }
}

int DPPreviewZoomDlg::GetZoom() const
{
    static const int zooms[] = {
        200, 100, 75, 0, DPPreview::zoomPageWidth, DPPreview::zoomOnePage, DPPreview::zoomTwoPages};
    return m_nRadio == 3 ? m_nZoom : zooms[std::clamp(m_nRadio, 0, 6)];
}

bool DPPreviewZoomDlg::ValidateEdit()
{
    int zoom = m_nZoom;
    const ParseResult result = ParseZoom(m_pEdit->text(), zoom);
    if (result != parseOk) {
        DResourceLanguage::MessageBoxA(FolionLoadString(result == parseInvalid ? 15132 : 15133),
            DMB::OK | DMB::ICONINFORMATION);
        m_pEdit->setFocus();
        return false;
    }
    m_nZoom = zoom;
    const QSignalBlocker blocker(m_pSpin);
    m_pSpin->setValue(zoom);
    m_pEdit->setText(QStringLiteral("%1%").arg(zoom));
    return true;
}

bool DPPreviewZoomDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pEdit && event->type() == QEvent::FocusOut && m_pEdit->isEnabled())
        ValidateEdit();
    return QDialog::eventFilter(watched, event);
}

void DPPreviewZoomDlg::accept()
{
    if (m_nRadio == 3 && !ValidateEdit())
        return;
    QDialog::accept();
}

// ---- the printer's side ---------------------------------------------------------

void DAvedeer::PrintPreview(QWidget* view, long idDocument, const QString& document)
{
    SetDocument(document, idDocument);
    // The outermost main window above the view: a module's frame inside the
    // program's window, or that window itself.
    QMainWindow* frame = nullptr;
    for (QWidget* widget = view; widget; widget = widget->parentWidget())
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            frame = window;
    if (frame && frame->isMinimized())
        frame = nullptr;
    if (!frame)
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->isVisible()) {
                frame = window;
                break;
            }
    if (!frame || m_pPreviewPane) {
        EndAvedeing();
        DResourceLanguage::MessageBoxA(FolionLoadString(6008), DMB::OK | DMB::ICONWARNING);
        return;
    }
    auto* preview = new DPPreview(this, frame);
    preview->Open(true);
}

void DAvedeer::ClosePreview()
{
    if (!m_pPreviewPane)
        return;
    // What is already queued (pages stored, the pagination's end) goes first.
    QCoreApplication::processEvents();
    if (m_pPreviewPane)
        m_pPreviewPane->Close();
}
