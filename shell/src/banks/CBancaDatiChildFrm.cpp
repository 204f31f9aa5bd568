// The reference data banks window, its tree of archives and its search.

#include "banks/CBancaDatiChildFrm.h"

#include "app/CSuiteApp.h"
#include "app/CSuiteDoc.h"
#include "app/SuiteResources.h"
#include "mainframe/CMainFrame.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviBancheDati.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviImages.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviOptions.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DArchiviTable.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneManager.h>
#include <archivi/DDockingPaneSection.h>

#include <kernix/DException.h>
#include <kernix/DMenu.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DTreeHelpers.h>

#include <tabex/TabexDatabase.h>

#include <QComboBox>
#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

enum : int { roleId = Qt::UserRole, roleImage = Qt::UserRole + 1 };

const DDockingPaneFramePaneInfo searchPanes[]
    = {{1, 0, nullptr, 1, 0, 0, 0, 0, 0, 0, 11059, 0, nullptr, nullptr},
        {4, 59648, "CBancaDatiSearchView", 0, 0, 0, 0, 0, 0, 1, 0, 1, nullptr, nullptr},
        {0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr}};
const DDockingPaneFrameInfoComponentMenu searchMenu[] = {{0, 0}};
const DDockingPaneFrameInfo searchFrame {&SuiteResourceLanguage(), searchPanes, searchMenu};
DDockingPaneFrameManagerInfo searchTable[] = {{-1, 0, &SuiteResourceLanguage(), 164, nullptr, 0, 1},
    {1, 0, nullptr, 0, &searchFrame, 0, 1}, {-2, 0, nullptr, 0, nullptr, 0, 0}};

const DDockingPaneClassRegistrar<CBancaDatiSearchView> searchView("CBancaDatiSearchView");

int imageOfRow(long type, bool lavoro)
{
    if (type >= 0 && type <= 16)
        return int(type) + 3;
    if (type == DArchiviCreate::typeLavoro)
        return lavoro ? 20 : 0;
    return 0;
}

qintptr notify(QWidget* window, quintptr request, qintptr argument)
{
    return DSendRegisteredMessage(window, DArchiviCreate::s_nMsgSearchNotify(), request, argument);
}

} // namespace

// ---- the tree of the banks ----

CBancaDatiPaneArchivi::CBancaDatiPaneArchivi(CBancaDatiChildFrm* frame, QWidget* parent)
    : QWidget(parent)
    , m_pFrame(frame)
{
    setObjectName(QStringLiteral("CBancaDatiPaneArchivi"));
}

CBancaDatiPaneArchivi::~CBancaDatiPaneArchivi() = default;

long CBancaDatiPaneArchivi::IdOf(const QTreeWidgetItem* item)
{
    return item ? long(item->data(0, roleId).toLongLong()) : 0;
}

int CBancaDatiPaneArchivi::ImageOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, roleImage).toInt() : -1;
}

void CBancaDatiPaneArchivi::SetImage(QTreeWidgetItem* item, int image)
{
    item->setData(0, roleImage, image);
    item->setIcon(0, m_images.value(image));
}

bool CBancaDatiPaneArchivi::Create()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter);
    m_pTree = new QTreeWidget(splitter);
    m_pTree->setObjectName(QStringLiteral("Tree1000"));
    m_pTree->setHeaderHidden(true);
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTree->setDragEnabled(true);
    DArchiviImageList list;
    DArchiviLoadImage(list, 11003, 3, 1);
    const QIcon closed(QStringLiteral(":/quarvel/icons/folder.svg"));
    m_images << closed << QIcon(QStringLiteral(":/quarvel/icons/folderopen.svg")) << closed;
    for (const QPixmap& image : std::as_const(list))
        m_images << QIcon(image);
    while (m_images.size() < 22)
        m_images << closed;
    auto* notePane = new QWidget(splitter);
    auto* noteLayout = new QVBoxLayout(notePane);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->addWidget(new QLabel(SuiteLoadString(15003), notePane));
    m_pNote = new QPlainTextEdit(notePane);
    m_pNote->setObjectName(QStringLiteral("Note1001"));
    m_pNote->setMaximumHeight(100);
    noteLayout->addWidget(m_pNote);
    splitter->setStretchFactor(0, 1);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* item) { OnSelChanged(item); });
    connect(m_pTree, &QTreeWidget::itemExpanded, this,
        [this](QTreeWidgetItem* item) { SetImage(item, 1); });
    connect(m_pTree, &QTreeWidget::itemCollapsed, this,
        [this](QTreeWidgetItem* item) { SetImage(item, 0); });
    connect(m_pTree, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& point) { OnContextMenu(point); });
    Load();
    // The archive shown last, else the deepest first child of the first bank
    // that has archives.
    DRegistry registry;
    const long last
        = registry.GetProfileIntA(QStringLiteral("Bancadati"), QStringLiteral("Archivio"), 0);
    const int bank
        = registry.GetProfileIntA(QStringLiteral("Bancadati"), QStringLiteral("Numero"), 0);
    QTreeWidgetItem* found = nullptr;
    if (last != 0 && m_pTree->topLevelItemCount() > 0) {
        QTreeWidgetItem* root
            = m_pTree->topLevelItem(bank != 0 && m_pTree->topLevelItemCount() > 1 ? 1 : 0);
        QList<QTreeWidgetItem*> queue {root};
        while (!queue.isEmpty() && !found) {
            QTreeWidgetItem* head = queue.takeFirst();
            for (int i = 0; i < head->childCount() && !found; ++i) {
                if (IdOf(head->child(i)) == last)
                    found = head->child(i);
                else
                    queue << head->child(i);
            }
        }
    }
    if (!found)
        for (int i = 0; i < m_pTree->topLevelItemCount() && !found; ++i) {
            QTreeWidgetItem* walk = m_pTree->topLevelItem(i);
            if (!walk->childCount())
                continue;
            while (walk->childCount())
                walk = walk->child(0);
            found = walk;
        }
    if (found)
        m_pTree->setCurrentItem(found);
    return true;
}

void CBancaDatiPaneArchivi::Load()
{
    m_bLoading = true;
    m_pTree->clear();
    m_mapBank.clear();
    for (unsigned char n = 0; n < DArchiviGetMaxBancheDati(); ++n) {
        TabexDatabase* database = DArchiviGetBancaDatiDatabase(n);
        if (!database || !database->IsOpen())
            continue;
        auto* root = new QTreeWidgetItem(m_pTree);
        QString text = n == 0 ? SuiteLoadString(15004)
            : n == 1          ? SuiteLoadString(15005)
                     : SuiteLoadString(15006).replace(QLatin1String("%ld"), QString::number(n + 1));
        root->setText(0, text);
        root->setData(0, roleId, qlonglong(~long(n)));
        SetImage(root, 0);
        m_mapBank.insert(root, n);
        // The register of persons and firms of the bank, when its type is here.
        if (DArchiviCreate* registry = DArchiviCreate::Find(DArchiviCreate::typeAnagrafica))
            if (registry->IsSupported(database)) {
                try {
                    long id = 0;
                    database->Lookup(id, QStringLiteral("Id"), QStringLiteral("Archivi"),
                        QStringLiteral("[BancaDati]=? AND [Type]=?"),
                        {true, DArchiviCreate::typeAnagrafica});
                    if (id) {
                        auto* item = new QTreeWidgetItem(root);
                        item->setText(0, registry->GetName());
                        item->setData(0, roleId, qlonglong(id));
                        SetImage(item, 11);
                        m_mapBank.insert(item, n);
                    }
                } catch (const DException&) {
                }
            }
        try {
            DArchiviTable table(database);
            table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
            QSet<long> marked;
            // The mark is a truth value on the server: it is compared with a
            // bound one, which each back end stores in its own way.
            QSqlQuery query = database->Query(
                QStringLiteral("SELECT [Id] FROM [Archivi] WHERE [BancaDati]=? AND ([IsUnico]=0 OR "
                               "[IsUnico] IS NULL) AND ([Delete]=0 OR [Delete] IS NULL)"),
                {true});
            while (query.next()) {
                DArchiviTable::Item* item = table.Get(long(query.value(0).toLongLong()));
                if (!item)
                    continue;
                DArchiviCreate* type = DArchiviCreate::Find(int(item->m_lType));
                if (!type || !type->IsSupported(database))
                    continue;
                for (DArchiviTable::Item* walk = item; walk; walk = walk->GetParent())
                    marked.insert(walk->GetId());
            }
            struct Pending
            {
                DArchiviTable::Item* item;
                QTreeWidgetItem* parent;
            };
            QList<Pending> queue;
            for (DArchiviTable::Item* walk = table.GetFirst(); walk; walk = walk->GetNext())
                if (marked.contains(walk->GetId()))
                    queue.append({walk, root});
            while (!queue.isEmpty()) {
                const Pending head = queue.takeFirst();
                try {
                    auto* made = new QTreeWidgetItem(head.parent);
                    made->setText(0, head.item->m_strName);
                    made->setData(0, roleId, qlonglong(head.item->GetId()));
                    SetImage(made, imageOfRow(head.item->m_lType, head.item->IsLavoro()));
                    m_mapBank.insert(made, n);
                    int at = 0;
                    for (DArchiviTable::Item* child = head.item->GetFirstChild(); child;
                         child = child->GetNext())
                        if (marked.contains(child->GetId()))
                            queue.insert(at++, {child, made});
                } catch (const DException&) {
                }
            }
            table.Close();
        } catch (const DException& error) {
            SuiteReport(error);
        }
    }
    m_bLoading = false;
}

QTreeWidgetItem* CBancaDatiPaneArchivi::FindItem(
    long id, QTreeWidgetItem* parent, unsigned char bank) const
{
    const int count = parent ? parent->childCount() : m_pTree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* child = parent ? parent->child(i) : m_pTree->topLevelItem(i);
        const long data = IdOf(child);
        if (data < 0) {
            if (data == ~long(bank))
                if (QTreeWidgetItem* found = FindItem(id, child, bank))
                    return found;
            continue;
        }
        if (data == id)
            return child;
        if (child->childCount())
            if (QTreeWidgetItem* found = FindItem(id, child, bank))
                return found;
    }
    return nullptr;
}

unsigned char CBancaDatiPaneArchivi::GetBank(QTreeWidgetItem* item) const
{
    if (!item)
        return 0;
    if (IdOf(item) >= 0)
        return m_mapBank.value(item, 0);
    return IdOf(item) == -1 ? 0 : 1;
}

bool CBancaDatiPaneArchivi::CanCreateIn(QTreeWidgetItem* item) const
{
    if (!item)
        return false;
    const unsigned char bank = GetBank(item);
    if (bank == 0)
        return false;
    if (IdOf(item) < 0)
        return true;
    TabexDatabase* database = DArchiviGetBancaDatiDatabase(bank);
    if (!database)
        return true;
    try {
        long type = 0;
        database->Lookup(type, QStringLiteral("Type"), QStringLiteral("Archivi"),
            QStringLiteral("[Id]=?"), {qlonglong(IdOf(item))});
        return type == DArchiviCreate::typeLavoro;
    } catch (const DException&) {
        return false;
    }
}

void CBancaDatiPaneArchivi::OnSelChanged(QTreeWidgetItem* item)
{
    if (m_bLoading || !m_pFrame || !item)
        return;
    CSuiteDoc* doc = m_pFrame->GetDocument();
    if (!doc || doc->m_bClosing)
        return;
    doc->m_pArchivi = nullptr;
    const long id = IdOf(item);
    const unsigned char bank = GetBank(item);
    DArchivi* archive = doc->m_mapArchivi.value(id);
    if (!archive) {
        TabexDatabase* database = DArchiviGetBancaDatiDatabase(bank);
        if (database && id > 0 && item->childCount() == 0)
            archive = DArchiviOpen(database, id, 1);
        if (archive) {
            doc->m_mapArchivi.insert(id, archive);
            if (bank == 0)
                archive->SetReadOnly(true);
            archive->SetOpenInBancaDati();
            archive->InitFrameManager(doc,
                CSuiteApp::Get() && CSuiteApp::Get()->GetMainFrame()
                    ? CSuiteApp::Get()->GetMainFrame()->GetRibbonBar()
                    : nullptr,
                m_pFrame->GetSection(), m_pFrame->GetViewManager());
            archive->SetCanDockingLock(0);
        }
    }
    if (!archive) {
        if (m_pFrame->GetViewManager())
            m_pFrame->GetViewManager()->SetViewMessage(SuiteLoadString(15007));
        m_pFrame->ShowSections(true);
        return;
    }
    doc->m_pArchivi = archive;
    m_pNote->setPlainText(archive->GetNota());
    m_pFrame->ShowSections(true);
    archive->PopulateSection(m_pFrame->GetSection());
    DRegistry registry;
    registry.WriteProfileInt(QStringLiteral("Bancadati"), QStringLiteral("Numero"), bank);
    registry.WriteProfileInt(QStringLiteral("Bancadati"), QStringLiteral("Archivio"), int(id));
    // Only the shown archive stays open.
    for (auto it = doc->m_mapArchivi.begin(); it != doc->m_mapArchivi.end();) {
        if (it.value() != archive) {
            DArchivi* other = it.value();
            it = doc->m_mapArchivi.erase(it);
            other->Close();
            delete other;
        } else {
            ++it;
        }
    }
    m_pFrame->SelectCurrentFrame();
}

bool CBancaDatiPaneArchivi::OnCommand(unsigned id, QTreeWidgetItem* item, bool* enabled)
{
    const long data = IdOf(item);
    const unsigned char bank = GetBank(item);
    bool on = false;
    switch (id) {
    case 49101:
    case SuiteCmd::EditPaste:
        on = CanCreateIn(item);
        break;
    case SuiteCmd::EditCopy:
        on = item && data >= 0;
        break;
    case SuiteCmd::Delete:
        on = item && data >= 0 && bank != 0;
        break;
    default:
        return false;
    }
    if (enabled) {
        *enabled = on;
        return true;
    }
    // The rules hold in the handler too, whatever sent the command.
    if (!on)
        return true;
    DArchiviBancheDatiModify modify;
    if (!modify.SetInsertPos(static_cast<unsigned char>(bank + 1), m_pTree, item))
        return true;
    int done = 0;
    switch (id) {
    case SuiteCmd::EditPaste:
        done = modify.Paste();
        break;
    case SuiteCmd::EditCopy:
        modify.Copy(
            static_cast<unsigned char>(bank + 1), data, IdOf(item->parent()), item->text(0));
        break;
    case 49101:
        done = modify.Create();
        break;
    case SuiteCmd::Delete: {
        done = modify.Delete();
        CSuiteDoc* doc = m_pFrame->GetDocument();
        TabexDatabase* database = DArchiviGetBancaDatiDatabase(bank);
        if (doc && database && !DArchiviGet(*database, data, 255))
            doc->m_mapArchivi.remove(data);
        if (done)
            m_pFrame->ShowSections(true);
        break;
    }
    default:
        break;
    }
    if (done)
        Load();
    return true;
}

void CBancaDatiPaneArchivi::OnContextMenu(const QPoint& point)
{
    QTreeWidgetItem* item = m_pTree->itemAt(point);
    if (!item || IdOf(item) == 0)
        return;
    m_pTree->setCurrentItem(item);
    DUseResource use(SuiteResourceLanguage().GetResourceHandle());
    std::unique_ptr<QMenu> loaded(DMenu::LoadMenu(SuiteMenu::Banks));
    if (!loaded || loaded->actions().isEmpty() || !loaded->actions().first()->menu())
        return;
    QMenu* menu = loaded->actions().first()->menu();
    for (QAction* action : menu->actions()) {
        bool on = false;
        if (DMenu::GetId(action) && OnCommand(DMenu::GetId(action), item, &on))
            action->setEnabled(on);
    }
    QAction* chosen = menu->exec(m_pTree->viewport()->mapToGlobal(point));
    if (chosen && DMenu::GetId(chosen))
        OnCommand(DMenu::GetId(chosen), item, nullptr);
}

// ---- search ----

CBancaDatiSearchView::CBancaDatiSearchView(QWidget* parent, const DDockingPaneCreateContext&)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("CBancaDatiSearchView"));
    setDragEnabled(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { OnDoubleClick(item); });
}

CBancaDatiSearchView::~CBancaDatiSearchView() = default;

void CBancaDatiSearchView::startDrag(Qt::DropActions)
{
    QWidget* search = m_pDialog ? m_pDialog->GetCurrentWnd() : nullptr;
    const int row = currentRow();
    if (search && row >= 0)
        notify(search, 0, row);
}

void CBancaDatiSearchView::OnDoubleClick(QListWidgetItem* item)
{
    QWidget* search = m_pDialog ? m_pDialog->GetCurrentWnd() : nullptr;
    if (!search || !item)
        return;
    const int row = this->row(item);
    if (row < 0)
        return;
    const long id = long(notify(search, 2, row));
    if (!id)
        return;
    const unsigned char bank = static_cast<unsigned char>(notify(search, 4, row) & 0xFF);
    DArchivi* archive = m_pDialog->GetFrame()->SelectArchive(id, bank);
    if (!archive)
        return;
    struct Pair
    {
        DArchivi* archive;
        qint32 row;
    } pair {archive, qint32(row)};
    notify(search, 3, reinterpret_cast<qintptr>(&pair));
}

CBancaDatiSearchDialog::CBancaDatiSearchDialog(CBancaDatiChildFrm* frame, QWidget* parent)
    : QWidget(parent)
    , m_pFrame(frame)
{
    setObjectName(QStringLiteral("CBancaDatiSearchDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(new QLabel(SuiteLoadString(15126), this));
    m_pList = new QComboBox(this);
    m_pList->setObjectName(QStringLiteral("List1000"));
    layout->addWidget(m_pList);
    m_pPlace = new QWidget(this);
    m_pPlace->setObjectName(QStringLiteral("Place1001"));
    auto* place = new QVBoxLayout(m_pPlace);
    place->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pPlace, 1);
    connect(m_pList, &QComboBox::currentIndexChanged, this, [this] { ShowSelectedSearch(); });
}

CBancaDatiSearchDialog::~CBancaDatiSearchDialog() = default;

void CBancaDatiSearchDialog::OnInitDialog()
{
    QSignalBlocker block(m_pList);
    for (int t = 0; t <= 16; ++t) {
        DArchiviCreate* type = DArchiviCreate::Find(t);
        if (!type)
            continue;
        bool supported = false;
        for (unsigned char n = 0; n < DArchiviGetMaxBancheDati() && !supported; ++n) {
            TabexDatabase* database = DArchiviGetBancaDatiDatabase(n);
            supported = database && type->IsSupported(database);
        }
        if (!supported)
            continue;
        QStringList names;
        type->GetSearchType(names);
        for (const QString& name : std::as_const(names)) {
            m_pList->addItem(name);
            m_types << type;
            m_arrSearchWnd << nullptr;
        }
    }
    if (m_pList->count() > 0) {
        m_pList->setCurrentIndex(0);
        ShowSelectedSearch();
    }
}

void CBancaDatiSearchDialog::ShowSelectedSearch()
{
    const int index = m_pList->currentIndex();
    if (index < 0 || index >= m_types.size())
        return;
    if (!m_arrSearchWnd.at(index)) {
        int within = 0;
        for (int i = index - 1; i >= 0 && m_types.at(i) == m_types.at(index); --i)
            ++within;
        auto* view = m_pFrame && m_pFrame->GetPaneSearch() ? qobject_cast<QAbstractItemView*>(
                         m_pFrame->GetPaneSearch()->GetView(&searchFrame, "CBancaDatiSearchView"))
                                                           : nullptr;
        QWidget* window = m_types.at(index)->GetSearchWnd(within, m_pPlace, view);
        m_arrSearchWnd[index] = window;
        if (window)
            m_pPlace->layout()->addWidget(window);
    }
    QWidget* window = m_arrSearchWnd.at(index);
    if (window == m_pCurrentWnd)
        return;
    if (m_pCurrentWnd) {
        notify(m_pCurrentWnd, 1, 0);
        m_pCurrentWnd->hide();
    }
    m_pCurrentWnd = window;
    if (window)
        window->show();
}

CBancaDatiPaneSearch::CBancaDatiPaneSearch(CBancaDatiChildFrm* frame, QWidget* parent)
    : QWidget(parent)
    , m_pFrame(frame)
{
    setObjectName(QStringLiteral("CBancaDatiPaneSearch"));
}

CBancaDatiPaneSearch::~CBancaDatiPaneSearch()
{
    DDockingPaneFrameManager::Close();
}

bool CBancaDatiPaneSearch::Create()
{
    InitFrameManager(m_pFrame->GetDocument(),
        CSuiteApp::Get() && CSuiteApp::Get()->GetMainFrame()
            ? CSuiteApp::Get()->GetMainFrame()->GetRibbonBar()
            : nullptr,
        m_pFrame->GetSection(), m_pFrame->GetViewManager(), searchTable);
    CreateFrame(1);
    SetLayoutName(QStringLiteral("Search"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pDialog = new CBancaDatiSearchDialog(m_pFrame, this);
    layout->addWidget(m_pDialog);
    if (auto* view
        = qobject_cast<CBancaDatiSearchView*>(GetView(&searchFrame, "CBancaDatiSearchView")))
        view->m_pDialog = m_pDialog;
    m_pDialog->OnInitDialog();
    return true;
}

bool CBancaDatiPaneSearch::IsPermission(int, int)
{
    return true;
}

QString CBancaDatiPaneSearch::OnGetFrameName(DDockingPaneFrameManagerInfo* entry)
{
    return DDockingPaneFrameManager::GetFrameName(entry);
}

// ---- the window ----

CBancaDatiChildFrm::CBancaDatiChildFrm(CSuiteDoc* document, QWidget* parent)
    : CChildFrame(document, parent)
{
    setObjectName(QStringLiteral("CBancaDatiChildFrm"));
}

CBancaDatiChildFrm::~CBancaDatiChildFrm()
{
    // The search's frames go before the window's pane managers.
    delete m_pPaneSearch;
    m_pPaneSearch = nullptr;
}

void CBancaDatiChildFrm::InitLayoutName()
{
    m_strLayoutName = QStringLiteral("BancaDati");
}

void CBancaDatiChildFrm::CreateDefaultPanes()
{
    CChildFrame::CreateDefaultPanes();
    if (DDockingPane* sections = m_paneManager->FindPane(idSectionsPane))
        m_paneManager->ClosePane(sections);
    DDockingPane* pane
        = m_paneManager->CreatePane(idShortcutPane, QRect(0, 0, 220, 150), 0, nullptr);
    pane->SetTitle(SuiteLoadString(15002));
    pane->setFeatures(pane->features() & ~QDockWidget::DockWidgetClosable);
    if (m_pShortcutBar)
        pane->setWidget(m_pShortcutBar);
}

bool CBancaDatiChildFrm::Create()
{
    // The shortcut bar: the page of the chosen item over its two buttons.
    m_pShortcutBar = new QWidget(this);
    m_pShortcutBar->setObjectName(QStringLiteral("ShortcutBar1000"));
    auto* layout = new QVBoxLayout(m_pShortcutBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_pStack = new QStackedWidget(m_pShortcutBar);
    layout->addWidget(m_pStack, 1);
    auto makeButton = [this, layout](unsigned id, unsigned caption) {
        auto* button = new QToolButton(m_pShortcutBar);
        button->setObjectName(QStringLiteral("Item%1").arg(id));
        button->setText(SuiteLoadString(caption));
        button->setIcon(QIcon(
            QStringLiteral(":/quarvel/icons/%1.svg").arg(id == idItemArchivi ? 11034 : 11022)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, id] { SelectShortcut(id); });
        return button;
    };
    m_pButtonArchivi = makeButton(idItemArchivi, 11057);
    m_pButtonRicerca = makeButton(idItemRicerca, 11058);
    if (!CChildFrame::Create())
        return false;
    m_pPaneArchivi = new CBancaDatiPaneArchivi(this, m_pStack);
    m_pStack->addWidget(m_pPaneArchivi);
    m_pPaneSearch = new CBancaDatiPaneSearch(this, m_pStack);
    m_pStack->addWidget(m_pPaneSearch);
    m_pPaneSearch->Create();
    m_pPaneArchivi->Create();
    SelectShortcut(idItemArchivi);
    return true;
}

void CBancaDatiChildFrm::SelectShortcut(unsigned id)
{
    m_nShortcut = id;
    m_pButtonArchivi->setChecked(id == idItemArchivi);
    m_pButtonRicerca->setChecked(id == idItemRicerca);
    CSuiteDoc* doc = GetDocument();
    if (id == idItemRicerca) {
        m_pStack->setCurrentWidget(m_pPaneSearch);
        m_pPaneSearch->PopulateSection(GetSection());
        if (GetSection())
            GetSection()->SelectSection(1);
        m_pPaneSearch->ShowFrame(1);
        ShowSections(true);
        return;
    }
    m_pStack->setCurrentWidget(m_pPaneArchivi);
    if (doc && doc->m_pArchivi) {
        doc->m_pArchivi->PopulateSection(GetSection());
        ShowSections(true);
        SelectCurrentFrame();
    } else {
        if (GetViewManager())
            GetViewManager()->SetViewFrame(nullptr);
        ShowSections(true);
    }
}

DArchivi* CBancaDatiChildFrm::SelectArchive(long id, unsigned char bank)
{
    if (!m_pPaneArchivi)
        return nullptr;
    QTreeWidgetItem* item = m_pPaneArchivi->FindItem(id, nullptr, bank);
    if (!item)
        return nullptr;
    m_pPaneArchivi->GetTree()->setCurrentItem(item);
    CSuiteDoc* doc = GetDocument();
    if (doc && doc->m_pArchivi)
        SelectShortcut(idItemArchivi);
    return doc ? doc->m_pArchivi : nullptr;
}
