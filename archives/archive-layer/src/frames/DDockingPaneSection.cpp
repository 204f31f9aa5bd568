// The three kinds of navigation section.

#include <archivi/DDockingPaneSection.h>

#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneManager.h>

#include <kernix/DMenu.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>

#include <QApplication>
#include <QMenu>

#include <memory>

namespace {

int& defaultStyle()
{
    static int style = dockingPaneSectionTaskPanel;
    return style;
}

int& dragDrop()
{
    static int value = -1;
    return value;
}

enum : int { roleId = Qt::UserRole, roleFrame = Qt::UserRole + 1, roleCommand = Qt::UserRole + 2 };

QString caption(const QString& text)
{
    return text.section(QLatin1Char('\t'), 0, 0).section(QLatin1Char('\n'), 0, 0);
}

QString tooltip(const QString& text)
{
    const QString cut = text.section(QLatin1Char('\t'), 0, 0);
    return cut.contains(QLatin1Char('\n')) ? cut.section(QLatin1Char('\n'), 1) : cut;
}

// Where commands of the section go: the archive window's view frame, else the
// active window.
QObject* commandTarget(DDockingPaneFrameManager* manager)
{
    if (manager && manager->GetPaneManager() && manager->GetPaneManager()->GetViewFrame())
        return manager->GetPaneManager()->GetViewFrame();
    return QApplication::activeWindow();
}

} // namespace

void DDockingPaneSectionFactory::SetStyle(int style)
{
    defaultStyle() = style;
}

int DDockingPaneSectionFactory::GetStyle()
{
    return defaultStyle();
}

DDockingPaneSection* DDockingPaneSectionFactory::CreateSection(
    QWidget* parent, unsigned id, int type)
{
    if (type == dockingPaneSectionDefault)
        type = defaultStyle();
    DDockingPaneSection* section = nullptr;
    QWidget* window = nullptr;
    if (type == dockingPaneSectionTree) {
        auto* tree = new DDockingPaneSectionTree(parent);
        section = tree;
        window = tree;
    } else if (type == dockingPaneSectionShortcutBar) {
        auto* bar = new DDockingPaneSectionShortcutBar(parent);
        section = bar;
        window = bar;
    } else {
        auto* panel = new DDockingPaneSectionTaskPanel(parent);
        section = panel;
        window = panel;
    }
    window->setObjectName(QStringLiteral("Section%1").arg(id));
    return section;
}

bool DDockingPaneSectionFactory::IsSectionDragDrop()
{
    if (dragDrop() < 0)
        dragDrop() = DRegistry().GetProfileIntA(
                         QStringLiteral("Settings"), QStringLiteral("SectionDragDrop"), 0)
            != 0;
    return dragDrop() != 0;
}

void DDockingPaneSectionFactory::SetSectionDragDrop(bool on)
{
    if (dragDrop() == int(on))
        return;
    dragDrop() = on ? 1 : 0;
    DRegistry().WriteProfileInt(
        QStringLiteral("Settings"), QStringLiteral("SectionDragDrop"), on ? 1 : 0);
}

// ---- tree ----

DDockingPaneSectionTree::DDockingPaneSectionTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { OnSelection(); });
}

DDockingPaneSectionTree::~DDockingPaneSectionTree() = default;

void DDockingPaneSectionTree::OnSinkUpdate(DSinkServer*, long)
{
    if (m_pManager)
        Populate(m_pManager);
}

void DDockingPaneSectionTree::Insert(QTreeWidgetItem* parent, long parentId)
{
    for (DDockingPaneFrameManagerInfo* entry = m_pManager->GetFrameManagerInfo(); entry->lId >= 0;
         ++entry) {
        if (entry->lParent != parentId || !entry->bShow || !m_pManager->CanShowFrame(entry))
            continue;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, caption(m_pManager->OnGetFrameName(entry)));
        item->setToolTip(0, tooltip(m_pManager->OnGetFrameName(entry)));
        item->setData(0, roleId, qlonglong(entry->lId));
        if (entry->lId != 0)
            Insert(item, entry->lId);
    }
}

void DDockingPaneSectionTree::Populate(DDockingPaneFrameManager* manager)
{
    m_bFilling = true;
    clear();
    m_pManager = manager;
    if (manager && manager->GetFrameManagerInfo())
        Insert(nullptr, 0);
    expandAll();
    m_bFilling = false;
}

void DDockingPaneSectionTree::OnSelection()
{
    if (m_bFilling || !m_pManager || !currentItem())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_pManager->ShowFrame(long(currentItem()->data(0, roleId).toLongLong()));
    } catch (...) {
        // Errors while showing a section are not the tree's to report.
    }
    QApplication::restoreOverrideCursor();
}

void DDockingPaneSectionTree::SelectSection(long id)
{
    QTreeWidgetItemIterator it(this);
    QTreeWidgetItem* found = nullptr;
    for (; *it; ++it)
        if ((*it)->data(0, roleId).toLongLong() == id) {
            found = *it;
            break;
        }
    if (!found)
        found = topLevelItem(0);
    if (!found)
        return;
    if (found == currentItem())
        OnSelection();
    else
        setCurrentItem(found);
}

void DDockingPaneSectionTree::SelectSectionIndex(int index)
{
    QTreeWidgetItemIterator it(this);
    QTreeWidgetItem* last = nullptr;
    int count = 0;
    for (; *it; ++it) {
        last = *it;
        if ((*it)->childCount() == 0 && count++ == index)
            break;
    }
    if (last)
        setCurrentItem(last);
}

int DDockingPaneSectionTree::GetCountSection()
{
    int count = 0;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        ++count;
    return count;
}

void DDockingPaneSectionTree::CreateControls(DRibbonControls* controls, int& index, unsigned& id)
{
    std::function<void(DRibbonControls*, QTreeWidgetItem*, int&)> add
        = [&](DRibbonControls* bar, QTreeWidgetItem* item, int& at) {
              if (item->childCount()) {
                  auto* popup = new DRibbonControl(DControlPopup, 0);
                  popup->SetCaption(item->text(0));
                  auto* inner = new DRibbonPopupBar(bar->GetRibbonBar());
                  popup->SetCommandBar(inner);
                  bar->Add(popup, at++);
                  int innerAt = 0;
                  for (int i = 0; i < item->childCount(); ++i)
                      add(inner, item->child(i), innerAt);
                  return;
              }
              auto* button = new DRibbonControl(DControlButton, id++);
              button->SetCaption(item->text(0));
              button->SetChecked(item == currentItem() ? 1 : 0);
              button->SetFlags(DControlFlagManualUpdate);
              bar->Add(button, at++);
          };
    for (int i = 0; i < topLevelItemCount(); ++i)
        add(controls, topLevelItem(i), index);
}

// ---- shortcut bar ----

DDockingPaneSectionShortcutBar::DDockingPaneSectionShortcutBar(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!m_bFilling && item && m_pManager)
            m_pManager->ShowFrame(long(item->data(roleId).toLongLong()));
    });
}

DDockingPaneSectionShortcutBar::~DDockingPaneSectionShortcutBar() = default;

void DDockingPaneSectionShortcutBar::Populate(DDockingPaneFrameManager* manager)
{
    m_bFilling = true;
    clear();
    m_pManager = manager;
    if (manager && manager->GetFrameManagerInfo())
        for (DDockingPaneFrameManagerInfo* entry = manager->GetFrameManagerInfo(); entry->lId >= 0;
             ++entry) {
            if (!entry->pFrame || !entry->bShow || !manager->CanShowFrame(entry))
                continue;
            const QString text = manager->OnGetFrameName(entry);
            auto* item = new QListWidgetItem(caption(text), this);
            item->setToolTip(tooltip(text));
            item->setData(roleId, qlonglong(entry->lId));
        }
    m_bFilling = false;
}

void DDockingPaneSectionShortcutBar::SelectSection(long id)
{
    if (!count())
        return;
    QListWidgetItem* found = item(0);
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(roleId).toLongLong() == id)
            found = item(i);
    m_bFilling = true;
    setCurrentItem(found);
    m_bFilling = false;
    if (m_pManager)
        m_pManager->ShowFrame(long(found->data(roleId).toLongLong()));
}

void DDockingPaneSectionShortcutBar::SelectSectionIndex(int index)
{
    if (index >= 0 && index < count())
        SelectSection(long(item(index)->data(roleId).toLongLong()));
}

int DDockingPaneSectionShortcutBar::GetCountSection()
{
    return count();
}

void DDockingPaneSectionShortcutBar::CreateControls(
    DRibbonControls* controls, int& index, unsigned& id)
{
    for (int i = 0; i < count(); ++i) {
        auto* button = new DRibbonControl(DControlButton, id++);
        button->SetCaption(item(i)->text());
        button->SetChecked(item(i) == currentItem() ? 1 : 0);
        button->SetFlags(DControlFlagManualUpdate);
        controls->Add(button, index++);
    }
}

// ---- task panel ----

DDockingPaneSectionTaskPanel::DDockingPaneSectionTaskPanel(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    connect(
        this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnClicked(item); });
}

DDockingPaneSectionTaskPanel::~DDockingPaneSectionTaskPanel() = default;

void DDockingPaneSectionTaskPanel::OnSinkUpdate(DSinkServer*, long)
{
    if (m_pManager)
        Populate(m_pManager);
}

void DDockingPaneSectionTaskPanel::Populate(DDockingPaneFrameManager* manager)
{
    clear();
    m_pManager = manager;
    if (!manager || !manager->GetFrameManagerInfo())
        return;
    for (DDockingPaneFrameManagerInfo* entry = manager->GetFrameManagerInfo(); entry->lId >= 0;
         ++entry) {
        if (entry->lParent != 0 || !entry->bShow || !manager->CanShowFrame(entry))
            continue;
        auto* group = new QTreeWidgetItem(this);
        const QString text = DDockingPaneFrameManager::GetFrameName(entry);
        group->setText(0, caption(text));
        group->setToolTip(0, tooltip(text));
        group->setData(0, roleId, qlonglong(entry->lId));
        group->setData(0, roleFrame, qlonglong(0));
        QFont font = group->font(0);
        font.setBold(true);
        group->setFont(0, font);
        DDockingPaneFrameManagerInfo* first = entry;
        while (first->lId >= 0 && !(first->pFrame && first->bShow))
            ++first;
        if (first->lId >= 0)
            FillGroup(group, first);
    }
}

void DDockingPaneSectionTaskPanel::FillGroup(
    QTreeWidgetItem* group, DDockingPaneFrameManagerInfo* entry)
{
    qDeleteAll(group->takeChildren());
    if (!entry || entry->lId < 0)
        return;
    if (entry->lParent != 0) {
        // The run of child sections around the entry, as frame items.
        DDockingPaneFrameManagerInfo* run = entry;
        while (run[-1].lId >= 0 && run[-1].lParent != 0)
            --run;
        for (; run->lId >= 0 && run->lParent != 0; ++run) {
            if (!run->pFrame || !run->bShow || !m_pManager->CanShowFrame(run))
                continue;
            auto* item = new QTreeWidgetItem(group);
            item->setText(0, caption(m_pManager->OnGetFrameName(run)));
            item->setData(0, roleFrame, qlonglong(run->lId));
        }
        auto* line = new QTreeWidgetItem(group);
        line->setData(0, roleFrame, qlonglong(-1));
        line->setFlags(Qt::NoItemFlags);
    }
    const long selected = long(group->data(0, roleFrame).toLongLong());
    const DDockingPaneFrameInfo* frame = m_pManager->GetFrameInfo(selected ? selected : entry->lId);
    if (!frame || !frame->pPane)
        return;
    std::unique_ptr<DUseResourceLanguage> use;
    if (frame->pResource)
        use = std::make_unique<DUseResourceLanguage>(*frame->pResource);
    std::unique_ptr<QMenu> menu(DMenu::LoadMenu(frame->pPane->nCommand));
    if (!menu || menu->actions().isEmpty() || !menu->actions().at(0)->menu())
        return;
    const auto items = menu->actions().at(0)->menu()->actions();
    for (const QAction* action : items) {
        if (action->isSeparator())
            continue;
        const unsigned command = DMenu::GetId(action);
        if (command && !m_pManager->CanShowMenu(frame, long(command), nullptr))
            continue;
        auto* item = new QTreeWidgetItem(group);
        QString text = action->text();
        text.remove(QLatin1String("&&"));
        text.remove(QLatin1Char('&'));
        item->setText(0, text.section(QLatin1Char('\t'), 0, 0));
        item->setData(0, roleCommand, command);
        item->setData(0, roleFrame, qlonglong(0));
    }
}

void DDockingPaneSectionTaskPanel::OnClicked(QTreeWidgetItem* item)
{
    if (!item || !m_pManager)
        return;
    QTreeWidgetItem* group = item->parent();
    if (!group) {
        const long selected = long(item->data(0, roleFrame).toLongLong());
        SelectSection(selected ? selected : long(item->data(0, roleId).toLongLong()));
        return;
    }
    const long frame = long(item->data(0, roleFrame).toLongLong());
    if (frame > 0) {
        m_pManager->ShowFrame(frame);
        group->setData(0, roleFrame, qlonglong(frame));
        FillGroup(group, m_pManager->GetEntry(frame));
        return;
    }
    const unsigned command = item->data(0, roleCommand).toUInt();
    if (command)
        DRouteCommand(commandTarget(m_pManager), command, nullptr);
}

void DDockingPaneSectionTaskPanel::SelectSection(long id)
{
    if (m_bBusy || !m_pManager || !m_pManager->GetFrameManagerInfo())
        return;
    m_bBusy = true;
    DDockingPaneFrameManagerInfo* entry = m_pManager->GetEntry(id);
    if (!entry)
        entry = m_pManager->GetFrameManagerInfo();
    while (entry->lId >= 0 && !(entry->pFrame && entry->bShow))
        ++entry;
    if (entry->lId < 0) {
        m_bBusy = false;
        return;
    }
    DDockingPaneFrameManagerInfo* top = entry;
    while (top->lParent != 0 && top > m_pManager->GetFrameManagerInfo())
        --top;
    QTreeWidgetItem* group = nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, roleId).toLongLong() == top->lId)
            group = topLevelItem(i);
    if (group) {
        group->setData(0, roleFrame, qlonglong(entry->lParent != 0 ? entry->lId : 0));
        FillGroup(group, entry);
        group->setExpanded(true);
        setCurrentItem(group);
    }
    m_pManager->ShowFrame(entry->lId);
    m_bBusy = false;
}

void DDockingPaneSectionTaskPanel::SelectSectionIndex(int index)
{
    if (index >= 0 && index < topLevelItemCount())
        SelectSection(long(topLevelItem(index)->data(0, roleId).toLongLong()));
}

int DDockingPaneSectionTaskPanel::GetCountSection()
{
    return topLevelItemCount();
}

void DDockingPaneSectionTaskPanel::CreateControls(
    DRibbonControls* controls, int& index, unsigned& id)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto* button = new DRibbonControl(DControlButton, id++);
        button->SetCaption(topLevelItem(i)->text(0));
        button->SetChecked(topLevelItem(i)->isExpanded() ? 1 : 0);
        button->SetFlags(DControlFlagManualUpdate);
        controls->Add(button, index++);
    }
}
