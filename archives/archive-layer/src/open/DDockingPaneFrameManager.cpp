#include <archivi/DDockingPaneFrameManager.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviPrintProcess.h>

DDockingPaneFrame::~DDockingPaneFrame() = default;

qintptr DDockingPaneFrame::SendMainViewMessage(QEvent::Type, quintptr, qintptr)
{
    return 0;
}

DDockingPaneSection::~DDockingPaneSection() = default;
void DDockingPaneSection::Populate(DDockingPaneFrameManager*)
{
}
void DDockingPaneSection::SelectSection(long)
{
}

DDockingPaneFrameManager::DDockingPaneFrameManager() = default;

DDockingPaneFrameManager::~DDockingPaneFrameManager()
{
    Close();
}

void DDockingPaneFrameManager::InitFrameManager(
    QObject*, QWidget*, DDockingPaneSection* section, QObject*, DDockingPaneFrameManagerInfo* info)
{
    m_pSection = section;
    m_pInfo = info;
}

void DDockingPaneFrameManager::SetSuperFrameManager(DDockingPaneFrameManager* super)
{
    m_pSuper = super;
}

void DDockingPaneFrameManager::PopulateSection(DDockingPaneSection* section)
{
    if (section)
        section->Populate(this);
}

bool DDockingPaneFrameManager::IsPermission(int, int)
{
    return true;
}

bool DDockingPaneFrameManager::OnCanShowPane(
    const DDockingPaneFrameInfo*, const DDockingPaneFramePaneInfo* pane)
{
    if (!pane || !pane->pPermission)
        return true;
    for (const int* item = pane->pPermission; *item; ++item)
        if (IsPermission(5, *item))
            return true;
    return false;
}

bool DDockingPaneFrameManager::OnCanShowMenu(const DDockingPaneFrameInfo*, long component)
{
    return !component || IsPermission(5, int(component));
}

QString DDockingPaneFrameManager::OnGetFrameName(DDockingPaneFrameManagerInfo*)
{
    return m_strLayoutName;
}

void DDockingPaneFrameManager::OnShowFrame(long)
{
}

void DDockingPaneFrameManager::Close()
{
    // Frames go in reverse order of creation, each deleted after it left the
    // list, so that a frame's destructor sees a consistent manager.
    while (!m_frames.empty()) {
        std::unique_ptr<DDockingPaneFrame> frame = std::move(m_frames.back());
        m_frames.pop_back();
    }
}

void DDockingPaneFrameManager::InitShowFrame(int)
{
}

void DDockingPaneFrameManager::SelectFrame(long id)
{
    if (m_pSection)
        m_pSection->SelectSection(id);
}

void DDockingPaneFrameManager::AddFrame(std::unique_ptr<DDockingPaneFrame> frame)
{
    if (frame)
        m_frames.push_back(std::move(frame));
}
