// The preview's docking panes, maps and output commands: the element map, the
// document map and the property pane stand as one tabbed group in the frame's
// docking-pane host; print, archive, PDF, RTF and the structure dialog act on
// the printer the pane shows.

#include <folion/DAvedeer.h>
#include <folion/DPPStruct.h>
#include <folion/DPPreview.h>
#include <folion/DPPreviewMaps.h>
#include <folion/DPPreviewProperty.h>
#include <folion/DPPrinterDialog.h>
#include <folion/Folion.h>
#include <folion/FolionOutput.h>

#include <kernix/DDockingPaneManagerLayout.h>
#include <kernix/DMenu.h>
#include <kernix/DPath.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>

#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QTreeWidget>

namespace {

int PaneIndex(int id)
{
    return id >= DPPreview::paneElementMap && id <= DPPreview::paneProperty
        ? id - DPPreview::paneElementMap
        : -1;
}

int PaneOfCommand(int command)
{
    switch (command) {
    case DPPreview::cmdPaneElementMap:
        return DPPreview::paneElementMap;
    case DPPreview::cmdPaneDocumentMap:
        return DPPreview::paneDocumentMap;
    case DPPreview::cmdPaneProperty:
        return DPPreview::paneProperty;
    default:
        return 0;
    }
}

} // namespace

QDockWidget* DPPreview::GetPane(int id) const
{
    const int index = PaneIndex(id);
    return index >= 0 ? m_panes[index].data() : nullptr;
}

bool DPPreview::IsPaneOpen(int id) const
{
    QDockWidget* pane = GetPane(id);
    return pane && !pane->isHidden();
}

QDockWidget* DPPreview::CreatePane(int id, Qt::DockWidgetArea area)
{
    QMainWindow* manager = GetPaneManager();
    const int index = PaneIndex(id);
    if (!manager || index < 0)
        return nullptr;
    static const char* const names[]
        = {"FolionPreviewElementMap", "FolionPreviewDocumentMap", "FolionPreviewProperty"};
    static const unsigned titles[] = {15127, 15128, 15129};
    QWidget* content = nullptr;
    if (id == paneElementMap)
        content = m_pMaps->GetElementMap();
    else if (id == paneDocumentMap)
        content = m_pMaps->GetDocumentMap();
    else
        content = m_pProperty;
    auto* pane = new QDockWidget(
        FolionLoadString(titles[index]).section(QLatin1Char('\n'), 0, 0), manager);
    pane->setObjectName(QString::fromLatin1(names[index]));
    pane->setWidget(content);
    manager->addDockWidget(area, pane);
    m_panes[index] = pane;
    if (id == paneProperty)
        m_pPropertyDock = pane;
    return pane;
}

void DPPreview::CreateDefaultPanes()
{
    QMainWindow* manager = GetPaneManager();
    if (!manager)
        return;
    QDockWidget* document = CreatePane(paneDocumentMap, Qt::LeftDockWidgetArea);
    QDockWidget* element = CreatePane(paneElementMap, Qt::LeftDockWidgetArea);
    QDockWidget* property = CreatePane(paneProperty, Qt::LeftDockWidgetArea);
    manager->tabifyDockWidget(document, element);
    manager->tabifyDockWidget(document, property);
    manager->resizeDocks({document}, {260}, Qt::Horizontal);
    property->raise();
}

void DPPreview::CreatePanes()
{
    QMainWindow* manager = GetPaneManager();
    if (!manager)
        return;
    CreateDefaultPanes();
    DDockingPaneManagerLayout::Load(manager, QStringLiteral("Printer"), 0);
    // The restored places take effect now, before the pages are placed.
    if (manager->layout())
        manager->layout()->activate();
}

void DPPreview::DeletePanes()
{
    // The contents stay: the maps and the property pane belong to the preview.
    for (QPointer<QDockWidget>& pane : m_panes) {
        if (!pane)
            continue;
        if (QWidget* content = pane->widget()) {
            content->hide();
            content->setParent(nullptr);
        }
        delete pane.data();
        pane = nullptr;
    }
    m_pPropertyDock = nullptr;
}

void DPPreview::TogglePane(int id, const QRect& rect, Qt::DockWidgetArea area, int neighbour)
{
    QDockWidget* pane = GetPane(id);
    if (!pane) {
        pane = CreatePane(id, area);
        if (!pane)
            return;
        if (QDockWidget* beside = GetPane(neighbour))
            GetPaneManager()->tabifyDockWidget(beside, pane);
        else if (rect.width() > 0)
            GetPaneManager()->resizeDocks({pane}, {rect.width()}, Qt::Horizontal);
        pane->show();
        return;
    }
    pane->setVisible(pane->isHidden());
}

void DPPreview::FillMaps(bool ended)
{
    if (!m_pPrinter)
        return;
    const DPBookmarkData& data = m_pPrinter->GetBookmarkData();
    int last = data.GetIndexSize() - 1;
    if (!ended) {
        // The entries the pagination has reached: their pages are stored.
        int k = 0;
        for (; k <= last; ++k) {
            const unsigned page = DPPreviewMaps::EntryPage(data, k);
            if (page == 0 || page > m_nPagesReady)
                break;
        }
        last = k - 1;
    }
    m_pMaps->Fill(data, last);
    if (ended)
        m_pMaps->End();
}

void DPPreview::SyncMaps(unsigned page, int syncElementMap, int syncDocumentMap)
{
    if (!m_pPrinter || (!syncElementMap && !syncDocumentMap))
        return;
    m_pMaps->Sync(m_pPrinter->GetBookmarkData(), page, syncElementMap != 0, syncDocumentMap != 0);
}

QString DPPreview::PrintTitle(const QString& title)
{
    return title.size() >= 32 ? title.left(31) : title;
}

DPPreview::PrintPagesFunction& DPPreview::PrintPagesHandler()
{
    static PrintPagesFunction handler
        = [](DAvedeer* printer, const QString& title, long id, const QString& document, int page) {
              printer->PrintPages(title, id, document, page);
          };
    return handler;
}

bool DPPreview::IsOutputCommandEnabled(int id) const
{
    switch (id) {
    case cmdPrint:
    case cmdPrintApp:
    case cmdPdf:
    case cmdRtf:
        return m_pPrinter && m_pPrinter->CanPrint();
    case cmdArchive:
        return m_pPrinter && m_pPrinter->CanPrint() && m_pPrinter->GetIdDocument() != 0
            && m_pPrinter->GetPrinterDialog().GetArchiveOutput() >= 0;
    default:
        return true;
    }
}

int DPPreview::IsCommandChecked(int id) const
{
    switch (id) {
    case cmdPaneElementMap:
    case cmdPaneDocumentMap:
    case cmdPaneProperty:
        return IsPaneOpen(PaneOfCommand(id)) ? 1 : 0;
    case cmdRuler:
        return m_bRulers ? 1 : 0;
    case cmdMagnifier:
        return m_nEditMode == 0 ? 1 : 0;
    case cmdEditMode:
        return m_nEditMode == 1 ? 1 : 0;
    default:
        return -1;
    }
}

void DPPreview::RunOutput(int id)
{
    DUseResourceLanguage use(FolionResource());
    FolionOutput* output = nullptr;
    if (id == cmdArchive) {
        output = m_pPrinter->OutputGet(m_pPrinter->GetPrinterDialog().GetArchiveOutput());
    } else if (id == cmdPdf) {
        output = m_pPrinter->OutputGetPDF();
    } else {
        for (int i = 0; i < m_pPrinter->OutputCount() && !output; ++i)
            output = dynamic_cast<FolionOutputRTF*>(m_pPrinter->OutputGet(i));
    }
    if (!output)
        return;
    const QString document = m_pPrinter->GetDocument();
    output->SetFile(DPathRemoveInvalidChars(document));
    output->Execute(m_pPrinter, document, 0);
}

bool DPPreview::OnOutputCommand(int id)
{
    if (!m_pPrinter && id != cmdRestorePanes && !PaneOfCommand(id))
        return false;
    switch (id) {
    case cmdPrint:
    case cmdPrintApp: {
        // The document's title is the view's, or the frame's; the print may
        // take a shorter one, the document keeps its own.
        QWidget* owner = m_pView && !m_pView->windowTitle().isEmpty()
            ? static_cast<QWidget*>(m_pView.data())
            : static_cast<QWidget*>(m_pFrame.data());
        const QString title = owner ? owner->windowTitle() : QString();
        const int page = m_nPages == 1 ? static_cast<int>(m_nCurrentPage) : 0;
        QPointer<QWidget> keep = owner;
        PrintPagesHandler()(m_pPrinter, PrintTitle(title), m_pPrinter->GetIdDocument(),
            m_pPrinter->GetDocument(), page);
        if (keep)
            keep->setWindowTitle(title);
        return true;
    }
    case cmdPrintSetup:
        DAvedeer::PrintSetup();
        return true;
    case cmdArchive:
    case cmdPdf:
    case cmdRtf:
        RunOutput(id);
        return true;
    case cmdStruct:
        OnStruct();
        return true;
    case cmdPaneElementMap:
    case cmdPaneDocumentMap:
    case cmdPaneProperty:
        TogglePane(PaneOfCommand(id), QRect(0, 0, 150, 150), Qt::LeftDockWidgetArea, 0);
        return true;
    case cmdRestorePanes:
        DeletePanes();
        CreateDefaultPanes();
        return true;
    default:
        return false;
    }
}

void DPPreview::OnStruct()
{
    DUseResourceLanguage use(FolionResource());
    DPPStruct dialog(this);
    dialog.SetPrinter(m_pPrinter);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.IsModified())
        DResourceLanguage::MessageBoxA(FolionLoadString(15041), DMB::OK | DMB::ICONINFORMATION);
    RestartPaginate(1);
}

bool DPPreview::event(QEvent* event)
{
    if (event->type() == DMenuCommandEvent::EventType()) {
        event->setAccepted(
            OnCommand(static_cast<int>(static_cast<DMenuCommandEvent*>(event)->GetId())));
        return true;
    }
    if (event->type() == DCommandUpdateEvent::EventType()) {
        auto* update = static_cast<DCommandUpdateEvent*>(event);
        const int id = static_cast<int>(update->GetId());
        update->Enable(IsCommandEnabled(id));
        const int check = IsCommandChecked(id);
        if (check >= 0)
            update->SetCheck(check);
        return true;
    }
    if (event->type() == DCreateControlEvent::EventType()) {
        auto* request = static_cast<DCreateControlEvent*>(event);
        if (request->id == cmdMagnifier) {
            request->type = DControlRadioButton;
            return true;
        }
        return false;
    }
    return QAbstractScrollArea::event(event);
}
