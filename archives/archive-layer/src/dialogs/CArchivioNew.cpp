#include <archivi/CArchivioNew.h>

#include "ArchiviInternal.h"
#include "DialogsInternal.h"

#include <archivi/Archivi.h>
#include <archivi/COpenSaveArchivio.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviLookup.h>
#include <archivi/DArchiviOptions.h>

#include <kernix/DArchive.h>
#include <kernix/DDataSource.h>
#include <kernix/DException.h>
#include <kernix/DPath.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolBox>
#include <QVBoxLayout>

using archivi_dialogs::Txt;

namespace {

const QString kModelli = QStringLiteral("BrontelModelli");
constexpr int kFolderRole = Qt::UserRole + 1;
// A note longer than this in a model file is not believed.
constexpr qint32 kMaxNote = 64 * 1024;

QString typeExtension(int type)
{
    DArchiviCreate* create = DArchiviCreate::Find(type);
    return create ? create->GetExtension() : QString();
}

QString dateText(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    return QLocale().toString(time.date(), QLocale::ShortFormat)
        + time.toString(QStringLiteral(" HH:mm.ss"));
}

// A name that can stand as one entry of a folder: no separator, not "." or "..".
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != u'.' && name != QLatin1String("..") && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0));
}

// Whether the path lies inside the models folder (the folder itself included).
bool insideModels(const QString& path)
{
    const QString root = QDir::cleanPath(QFileInfo(DArchiviGetModelsPath(0)).absoluteFilePath());
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (root.isEmpty() || root == u'.')
        return false;
    return clean == root || clean.startsWith(root + u'/');
}

QString join(const QString& folder, const QString& name)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

bool copyTree(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (info.isFile())
        return QFile::copy(from, to);
    if (!QDir().mkpath(to))
        return false;
    const QDir dir(from);
    for (const QFileInfo& entry :
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isSymLink())
            continue;
        if (!copyTree(entry.filePath(), join(to, entry.fileName())))
            return false;
    }
    return true;
}

MessageModlessDlg*& shownMessage()
{
    static MessageModlessDlg* shown = nullptr;
    return shown;
}

} // namespace

// ---- the model list ----

CNewListControl::CNewListControl(CNew* owner)
    : CTooltipListControl(owner)
    , m_pOwner(owner)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QString CNewListControl::GetItemTip(int item)
{
    const QString path = m_pOwner->ModelPath(item);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(16);
    if (head.size() != 16 || !head.startsWith(QByteArray("~D~C~C~F\0", 9))
        || quint8(head.at(9)) < 2)
        return {};
    const QByteArray size = file.read(4);
    if (size.size() != 4)
        return {};
    const qint32 n = qint32(quint8(size[0]) | quint8(size[1]) << 8 | quint8(size[2]) << 16
        | quint32(quint8(size[3])) << 24);
    if (n < 1 || n > kMaxNote)
        return {};
    const QByteArray note = file.read(n);
    if (note.size() != n)
        return {};
    return QString::fromUtf8(note).remove(u'\r').replace(u'\t', QStringLiteral("   "));
}

void CNewListControl::contextMenuEvent(QContextMenuEvent* event)
{
    if (!DConfigRegistry::CanModify())
        return;
    const bool selected = m_pOwner->m_nSelected >= 0;
    QMenu menu(this);
    QAction* cut = menu.addAction(Txt(15956, "Taglia"));
    QAction* copy = menu.addAction(Txt(15957, "Copia"));
    QAction* paste = menu.addAction(Txt(15954, "Incolla"));
    QAction* remove = menu.addAction(Txt(15950, "Elimina"));
    QAction* rename = menu.addAction(Txt(15958, "Rinomina"));
    for (QAction* a : {cut, copy, remove, rename})
        a->setEnabled(selected);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    paste->setEnabled(mime && mime->hasFormat(kModelli));
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == cut || chosen == copy)
        m_pOwner->OnCopy(chosen == cut);
    else if (chosen == paste)
        m_pOwner->OnPaste();
    else if (chosen == remove)
        m_pOwner->OnDelete();
    else if (chosen == rename && selected) {
        QTreeWidgetItem* item = topLevelItem(m_pOwner->m_nSelected);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        editItem(item, 0);
    }
}

// ---- the model page ----

CNew::CNew(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ArchiviNew"));
    setWindowTitle(Txt(15465, "Modello"));
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    m_pBar = new QToolBox(this);
    m_pBar->setObjectName(QStringLiteral("Bar"));
    m_pBar->setMinimumWidth(140);
    grid->addWidget(m_pBar, 0, 0, 3, 1);
    auto* top = new QHBoxLayout;
    m_pPath = new QComboBox(this);
    top->addWidget(m_pPath, 1);
    m_pUp = new QPushButton(Txt(8029, "Lavoro superiore"), this);
    m_pBrowse = new QPushButton(QStringLiteral("Adv"), this);
    top->addWidget(m_pUp);
    top->addWidget(m_pBrowse);
    const char* views[] = {"Icone grandi", "Elenco", "Dettagli"};
    const unsigned viewIds[] = {15850, 15952, 15953};
    for (int k = 0; k < 3; ++k) {
        m_pViews[k] = new QRadioButton(Txt(viewIds[k], views[k]), this);
        top->addWidget(m_pViews[k]);
        connect(m_pViews[k], &QRadioButton::clicked, this, [this, k] { SetView(k, 1); });
    }
    grid->addLayout(top, 0, 1);
    m_pList = new CNewListControl(this);
    m_pList->setHeaderLabels({Txt(15469, "Modello"), Txt(15371, "Dimensione"), Txt(15264, "Tipo"),
        Txt(15470, "Data creazione"), Txt(15471, "Data ultima modifica")});
    m_pList->setColumnWidth(0, 150);
    grid->addWidget(m_pList, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pOk = new QPushButton(Txt(15851, "Ok"), this);
    m_pCancel = new QPushButton(Txt(15964, "Annulla"), this);
    m_pOk->setDefault(true);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    grid->addLayout(buttons, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    resize(640, 420);

    connect(m_pOk, &QPushButton::clicked, this, &CNew::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CNew::reject);
    connect(m_pUp, &QPushButton::clicked, this, &CNew::OnUp);
    connect(m_pBrowse, &QPushButton::clicked, this, &CNew::OnBrowse);
    connect(m_pPath, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        auto* folder
            = reinterpret_cast<FSFolderInfo_t*>(m_pPath->itemData(index).value<quintptr>());
        if (folder)
            EnterFolder(folder);
    });
    connect(m_pBar, &QToolBox::currentChanged, this, [this](int index) {
        // Another group: its first type becomes the page's.
        auto* list = qobject_cast<QListWidget*>(m_pBar->widget(index));
        if (m_bFilling || !list || !list->count())
            return;
        if (list->currentRow() != 0)
            list->setCurrentRow(0);
        else
            SelectType(list->item(0)->data(Qt::UserRole).toInt());
    });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
        m_nSelected = selected.isEmpty() ? -1 : m_pList->indexOfTopLevelItem(selected.first());
    });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* item) { OnActivated(m_pList->indexOfTopLevelItem(item)); });
    connect(m_pList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column != 0 || !(item->flags() & Qt::ItemIsEditable))
            return;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        RenameItem(m_pList->indexOfTopLevelItem(item), item->text(0));
    });
}

CNew::~CNew() = default;

int CNew::DoModal()
{
    Init();
    return exec();
}

bool CNew::IsOffered(int type) const
{
    return (m_aTypesA.isEmpty() || m_aTypesA.contains(type))
        && (m_aTypesB.isEmpty() || m_aTypesB.contains(type));
}

bool CNew::IsUsable(int type) const
{
    if (!IsOffered(type))
        return false;
    DArchiviCreate* create = DArchiviCreate::Find(type);
    if (!create)
        return false;
    return !m_pSheet || create->IsSupported(m_pSheet->m_pDatabase);
}

void CNew::Init()
{
    if (m_bInit)
        return;
    m_bInit = true;
    int type = COpenSaveArchivio::s_nPresetType();
    if (m_nType != 0 && IsUsable(m_nType))
        type = m_nType;
    if (type > 16 && !(type == DArchiviCreate::typeLavoro && IsUsable(type)))
        type = 0;
    if (!IsUsable(type)) {
        type = 17;
        for (int t = 0; t <= 16; ++t)
            if (IsUsable(t)) {
                type = t;
                break;
            }
    }
    m_nType = type;
    m_pList->setIconSize(QSize(16, 16));
    m_tree.LoadFiles();
    m_tree.MarkFoldersWithFilesOf(m_tree.GetRootToShow(), m_nType);
    m_pCurrent = m_tree.GetRootToShow();
    FillList();
    int view = int(DRegistry().GetProfileIntA(
        QStringLiteral("Program"), QStringLiteral("NewArchiveListType"), 0));
    if (view < 0 || view > 2)
        view = 0;
    SetView(view, 1);
    if (m_pSheet) {
        m_pOk->hide();
        m_pCancel->hide();
    }
    FillBar();
}

void CNew::SetView(int mode, int store)
{
    for (int k = 0; k < 3; ++k)
        m_pViews[k]->setChecked(k == mode);
    m_pList->setHeaderHidden(mode != 2);
    for (int c = 1; c < 5; ++c)
        m_pList->setColumnHidden(c, mode != 2);
    m_pList->setIconSize(mode == 0 ? QSize(32, 32) : QSize(16, 16));
    if (store)
        DRegistry().WriteProfileInt(
            QStringLiteral("Program"), QStringLiteral("NewArchiveListType"), mode);
}

void CNew::FillBar()
{
    m_bFilling = true;
    while (m_pBar->count()) {
        QWidget* page = m_pBar->widget(0);
        m_pBar->removeItem(0);
        delete page;
    }
    QListWidget* wanted = nullptr;
    QListWidgetItem* wantedItem = nullptr;
    const auto addList = [this](int group) {
        auto* list = new QListWidget(m_pBar);
        list->setProperty("group", group);
        m_pBar->addItem(list, DArchiviProgramName(group));
        connect(list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
            if (!m_bFilling && item)
                SelectType(item->data(Qt::UserRole).toInt());
        });
        return list;
    };
    for (int g = 0; g <= 8; ++g) {
        QListWidget* list = nullptr;
        QList<int> types;
        for (int t = 0; t <= 16; ++t) {
            DArchiviCreate* create = DArchiviCreate::Find(t);
            if (IsUsable(t) && create->GetProgram() == g && create->IsMultiArchive())
                types << t;
        }
        for (int t : std::as_const(types)) {
            if (!list)
                list = addList(g);
            auto* item = new QListWidgetItem(
                archivi_dialogs::RowIcon(t, false), DArchiviCreate::Find(t)->GetName(), list);
            item->setData(Qt::UserRole, t);
            if (t == m_nType) {
                wanted = list;
                wantedItem = item;
            }
        }
        if (g == 4 && DArchiviCreate::Find(DArchiviCreate::typeUfficio)
            && IsUsable(DArchiviCreate::typeUfficio) && IsUsable(DArchiviCreate::typeLavoro)) {
            if (!list)
                list = addList(g);
            auto* item = new QListWidgetItem(archivi_dialogs::RowIcon(250, true),
                DArchiviCreate::Find(DArchiviCreate::typeLavoro)->GetName());
            item->setData(Qt::UserRole, int(DArchiviCreate::typeLavoro));
            list->insertItem(0, item);
            if (m_nType == DArchiviCreate::typeLavoro) {
                wanted = list;
                wantedItem = item;
            }
        }
    }
    m_bFilling = false;
    if (wanted) {
        m_pBar->setCurrentWidget(wanted);
        wanted->setCurrentItem(wantedItem);
        SelectType(m_nType);
    } else if (m_pBar->count()) {
        auto* first = static_cast<QListWidget*>(m_pBar->widget(0));
        m_pBar->setCurrentIndex(0);
        first->setCurrentRow(0);
        SelectType(first->item(0)->data(Qt::UserRole).toInt());
    }
}

void CNew::SelectType(int type)
{
    m_nType = type;
    m_tree.MarkFoldersWithFilesOf(m_tree.GetRootToShow(), type);
    m_pCurrent = m_tree.GetRootToShow();
    FillList();
}

void CNew::EnterFolder(FSFolderInfo_t* folder)
{
    m_pCurrent = folder;
    FillList();
}

void CNew::OnUp()
{
    if (m_pCurrent && m_pCurrent->pParent)
        EnterFolder(m_pCurrent->pParent);
}

void CNew::FillList()
{
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    m_nSelected = -1;
    m_pUp->setEnabled(m_pCurrent && m_pCurrent->pParent);
    m_pPath->clear();
    if (!m_pCurrent)
        return;
    QList<FSFolderInfo_t*> chain;
    for (FSFolderInfo_t* f = m_pCurrent; f; f = f->pParent)
        chain.prepend(f);
    for (int depth = 0; depth < chain.size(); ++depth)
        m_pPath->addItem(archivi_dialogs::RowIcon(250, false),
            QString(2 * depth, u' ') + chain.at(depth)->strName,
            QVariant::fromValue(quintptr(chain.at(depth))));
    m_pPath->setCurrentIndex(m_pPath->count() - 1);
    const QString folderText = Txt(15186, "Cartella");
    for (const auto& child : m_pCurrent->aChildren) {
        if (!child->bMarked)
            continue;
        auto* item = new QTreeWidgetItem(m_pList);
        item->setText(0, child->strName);
        item->setIcon(0, archivi_dialogs::RowIcon(250, false));
        item->setText(2, folderText);
        item->setText(3, dateText(child->timeCreated));
        item->setText(4, dateText(child->timeModified));
        item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(child.get())));
        item->setData(0, kFolderRole, true);
    }
    DArchiviCreate* create = DArchiviCreate::Find(m_nType);
    const QString typeText = Txt(15472, "Modello ") + (create ? create->GetName() : QString());
    for (int i = 0; i < m_pCurrent->aFiles.size(); ++i) {
        const FSFileInfo_t& file = m_pCurrent->aFiles.at(i);
        if (file.nType != m_nType)
            continue;
        auto* item = new QTreeWidgetItem(m_pList);
        item->setText(0, file.strName);
        item->setIcon(0, archivi_dialogs::RowIcon(m_nType, true));
        item->setText(1, QStringLiteral("%1KB").arg(file.lSize));
        item->setText(2, typeText);
        item->setText(3, dateText(file.timeCreated));
        item->setText(4, dateText(file.timeModified));
        item->setData(0, Qt::UserRole, i);
        item->setData(0, kFolderRole, false);
    }
}

bool CNew::IsFolderItem(int index) const
{
    QTreeWidgetItem* item = m_pList->topLevelItem(index);
    return item && item->text(2) == Txt(15186, "Cartella");
}

QString CNew::ModelPath(int index) const
{
    QTreeWidgetItem* item = m_pList->topLevelItem(index);
    if (!item || !m_pCurrent || IsFolderItem(index) || index < m_tree.CountFordersOf(m_pCurrent))
        return {};
    bool ok = false;
    const int file = item->data(0, Qt::UserRole).toInt(&ok);
    DArchiviCreate* create = DArchiviCreate::Find(m_nType);
    if (!ok || file < 0 || file >= m_pCurrent->aFiles.size() || !create)
        return {};
    return join(m_pCurrent->strPath, m_pCurrent->aFiles.at(file).strName) + u'.'
        + create->GetExtension();
}

bool CNew::DataExchange()
{
    if (m_nSelected >= 0 && !IsFolderItem(m_nSelected))
        m_strModelPath = ModelPath(m_nSelected);
    if (!m_strModelPath.isEmpty())
        return true;
    return DResourceLanguage::MessageBoxA(
               Txt(15473,
                   "Non è stato scelto il modello da utilizzare per la creazione\r\ndell'archivio: "
                   "in questo modo non sarranno disponibili \r\nDati Generali e Documenti di "
                   "stampa pronti all'uso.\r\n\r\nCreare l'archivio senza l'uso del modello?"),
               DMB::YESNO | DMB::ICONQUESTION)
        == DID::YES;
}

void CNew::reject()
{
    if (m_pSheet)
        m_pSheet->reject();
    else
        QDialog::reject();
}

void CNew::accept()
{
    if (m_pSheet)
        return;
    if (!DataExchange())
        return;
    QDialog::accept();
}

void CNew::OnActivated(int index)
{
    QTreeWidgetItem* item = m_pList->topLevelItem(index);
    if (!item)
        return;
    if (IsFolderItem(index)) {
        auto* folder
            = reinterpret_cast<FSFolderInfo_t*>(item->data(0, Qt::UserRole).value<quintptr>());
        if (folder)
            EnterFolder(folder);
        return;
    }
    m_nSelected = index;
    if (m_pSheet) {
        if (m_pSheet->GetPageCount() > 1)
            m_pSheet->OnNext();
        else
            m_pSheet->OnFinish();
        return;
    }
    m_strModelPath = ModelPath(index);
    QDialog::accept();
}

void CNew::OnBrowse()
{
    DArchiviCreate* create = DArchiviCreate::Find(m_nType);
    QString filter;
    if (create)
        filter = QStringLiteral("%1 (*.%2)").arg(create->GetName(), create->GetExtension());
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), m_pCurrent ? m_pCurrent->strPath : QDir::homePath(), filter);
    if (file.isEmpty())
        return;
    m_strModelPath = file;
    m_nSelected = -1;
    m_pList->clearSelection();
    if (m_pSheet) {
        if (m_pSheet->GetPageCount() < 2)
            m_pSheet->OnFinish();
        else
            m_pSheet->OnNext();
        return;
    }
    QDialog::accept();
}

void CNew::Reload()
{
    QStringList names;
    for (FSFolderInfo_t* f = m_pCurrent; f && f->pParent; f = f->pParent)
        names.prepend(f->strName);
    m_tree.LoadFiles();
    m_tree.MarkFoldersWithFilesOf(m_tree.GetRootToShow(), m_nType);
    FSFolderInfo_t* found = nullptr;
    if (!names.isEmpty() && m_tree.SearchFolder(names, found) && found)
        m_pCurrent = found;
    else if (!names.isEmpty() && found)
        m_pCurrent = found;
    else
        m_pCurrent = m_tree.GetRootToShow();
    FillList();
}

QString CNew::ItemFile(int index) const
{
    QTreeWidgetItem* item = m_pList->topLevelItem(index);
    if (!item || !m_pCurrent)
        return {};
    if (IsFolderItem(index))
        return join(m_pCurrent->strPath, item->text(0));
    return ModelPath(index);
}

void CNew::OnCopy(int cut)
{
    QTreeWidgetItem* item = m_pList->topLevelItem(m_nSelected);
    if (!item || !m_pCurrent)
        return;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        ar << qint32(cut ? 1 : 0) << m_pCurrent->strPath << qint32(m_nType) << item->text(0)
           << qint32(IsFolderItem(m_nSelected) ? 1 : 0);
        ar.Flush();
    }
    for (int k = 0; k < m_pList->topLevelItemCount(); ++k)
        m_pList->topLevelItem(k)->setForeground(0, m_pList->palette().brush(QPalette::Text));
    if (cut)
        item->setForeground(0, m_pList->palette().brush(QPalette::Disabled, QPalette::Text));
    const QString text = Txt(15474, "Modello:") + item->text(0);
    DDataSource source;
    source.CacheData(kModelli, bytes);
    source.CacheTEXTData(text);
    source.SetClipboard(text);
}

bool CNew::OnPaste()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(kModelli) || !m_pCurrent)
        return false;
    QByteArray bytes = mime->data(kModelli);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    qint32 cut = 0, type = 0, folder = 0;
    QString from, name;
    try {
        DArchive ar(&buffer, DArchive::load);
        ar >> cut >> from >> type >> name >> folder;
    } catch (const DException&) {
        return false;
    }
    // Outside data: the name is one entry and both ends lie in the models folder.
    if (!isPlainName(name))
        return false;
    QString source = join(from, name);
    if (!folder && DArchiviCreate::Find(type))
        source += u'.' + typeExtension(type);
    const QString destination
        = DFileNameUnique(join(m_pCurrent->strPath, QFileInfo(source).fileName()));
    if (!insideModels(source) || !insideModels(destination) || !QFileInfo::exists(source))
        return false;
    bool ok = false;
    if (cut)
        ok = QFile::rename(source, destination)
            || (copyTree(source, destination)
                && (QFileInfo(source).isDir() ? QDir(source).removeRecursively()
                                              : QFile::remove(source)));
    else
        ok = copyTree(source, destination);
    if (ok)
        Reload();
    return ok;
}

bool CNew::OnDelete()
{
    QTreeWidgetItem* item = m_pList->topLevelItem(m_nSelected);
    const QString path = ItemFile(m_nSelected);
    if (!item || path.isEmpty() || !insideModels(path))
        return false;
    if (DResourceLanguage::MessageBoxA(
            Txt(15476, "Elimino il modello ") + u'"' + item->text(0) + QStringLiteral("\"?"),
            DMB::OKCANCEL | DMB::ICONQUESTION)
        != DID::OK)
        return false;
    if (!QFile::moveToTrash(path))
        return false;
    Reload();
    return true;
}

bool CNew::RenameItem(int index, const QString& typed)
{
    QTreeWidgetItem* item = m_pList->topLevelItem(index);
    const QString name = typed.trimmed();
    if (!item || !m_pCurrent || !DConfigRegistry::CanModify())
        return false;
    const QString from = ItemFile(index);
    if (from.isEmpty() || !isPlainName(name)) {
        FillList();
        return false;
    }
    QString to = join(m_pCurrent->strPath, name);
    if (!IsFolderItem(index))
        to += u'.' + typeExtension(m_nType);
    const bool ok = insideModels(from) && insideModels(to) && !QFileInfo::exists(to)
        && QFile::rename(from, to);
    if (ok)
        Reload();
    else
        FillList();
    return ok;
}

// ---- the sheet ----

CArchivioNewSheet::CArchivioNewSheet(
    TabexDatabase* database, int modelOnly, long job, QWidget* owner)
    : QDialog(owner)
    , m_pDatabase(database)
    , m_bModelOnly(modelOnly)
{
    setObjectName(QStringLiteral("CArchivioNewSheet"));
    setWindowTitle(Txt(15001, "Nuovo"));
    auto* layout = new QVBoxLayout(this);
    m_pPages = new QStackedWidget(this);
    layout->addWidget(m_pPages, 1);
    m_pNew = new CNew(m_pPages);
    m_pNew->setWindowFlags(Qt::Widget);
    m_pNew->m_pSheet = this;
    m_pPages->addWidget(m_pNew);
    m_pDest = new COpenSaveArchivio(COpenSaveArchivio::modeNew, database, m_pPages);
    m_pDest->setWindowFlags(Qt::Widget);
    m_pDest->m_pSheet = this;
    if (job) {
        m_pDest->m_lStart = job;
        m_pDest->m_bOnlyStart = 1;
    }
    if (!modelOnly)
        m_pPages->addWidget(m_pDest);
    else
        m_pDest->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pBack = new QPushButton(Txt(15852, "< Indietro"), this);
    m_pNext = new QPushButton(Txt(15853, "Avanti >"), this);
    m_pFinish = new QPushButton(modelOnly ? Txt(15851, "Ok") : Txt(15854, "Fine"), this);
    auto* cancel = new QPushButton(Txt(15964, "Annulla"), this);
    for (QPushButton* b : {m_pBack, m_pNext, m_pFinish, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(m_pBack, &QPushButton::clicked, this, &CArchivioNewSheet::OnBack);
    connect(m_pNext, &QPushButton::clicked, this, &CArchivioNewSheet::OnNext);
    connect(m_pFinish, &QPushButton::clicked, this, &CArchivioNewSheet::OnFinish);
    connect(cancel, &QPushButton::clicked, this, &CArchivioNewSheet::reject);
    resize(700, 480);
}

CArchivioNewSheet::~CArchivioNewSheet() = default;

void CArchivioNewSheet::SetTypes(const QList<int>& types)
{
    m_pNew->m_aTypesA = types;
    m_pDest->m_aTypes = types;
}

void CArchivioNewSheet::SetStart(long folder)
{
    if (!m_pDest->m_bOnlyStart)
        m_pDest->m_lStart = folder;
}

int CArchivioNewSheet::GetPageCount() const
{
    return m_pPages->count();
}

int CArchivioNewSheet::GetActivePage() const
{
    return m_pPages->currentIndex();
}

void CArchivioNewSheet::UpdateButtons()
{
    const bool last = GetActivePage() == GetPageCount() - 1;
    m_pBack->setVisible(!m_bModelOnly);
    m_pNext->setVisible(!m_bModelOnly);
    m_pBack->setEnabled(GetActivePage() > 0);
    m_pNext->setEnabled(!last);
    m_pFinish->setEnabled(last);
}

int CArchivioNewSheet::DoModal()
{
    m_pNew->Init();
    m_pPages->setCurrentIndex(0);
    UpdateButtons();
    return exec();
}

bool CArchivioNewSheet::OnNext()
{
    if (GetActivePage() != 0 || GetPageCount() < 2)
        return false;
    if (!m_pNew->DataExchange())
        return false;
    COpenSaveArchivio::s_nPresetType() = m_pNew->m_nType;
    if (!m_bDestInit) {
        m_bDestInit = true;
        m_pDest->Init();
    } else {
        m_pDest->FillTypes();
        m_pDest->FillList();
    }
    m_pDest->m_strModel = m_pNew->m_strModelPath;
    m_pPages->setCurrentIndex(1);
    UpdateButtons();
    return true;
}

void CArchivioNewSheet::OnBack()
{
    if (GetActivePage() == 1) {
        m_pPages->setCurrentIndex(0);
        m_pNew->FillBar();
        UpdateButtons();
    }
}

bool CArchivioNewSheet::OnFinish()
{
    if (m_bModelOnly) {
        if (!m_pNew->DataExchange())
            return false;
        m_nType = m_pNew->m_nType;
        m_strModel = m_pNew->m_strModelPath;
        done(QDialog::Accepted);
        return true;
    }
    if (GetActivePage() != 1)
        return false;
    m_pDest->m_strModel = m_pNew->m_strModelPath;
    QMetaObject::invokeMethod(m_pDest, "accept", Qt::DirectConnection);
    return result() == QDialog::Accepted;
}

void CArchivioNewSheet::OnDestinationDone(bool accepted)
{
    if (!accepted) {
        reject();
        return;
    }
    m_pDatabase = m_pDest->m_pDatabase;
    m_lId = m_pDest->m_lId;
    m_lIdLavoro = m_pDest->m_lIdLavoro;
    m_nType = m_pDest->m_nType;
    m_strName = m_pDest->m_strName;
    m_strPath = m_pDest->m_strPath;
    m_strModel = m_pNew->m_strModelPath;
    done(QDialog::Accepted);
}

void CArchivioNewSheet::Delete()
{
    if (!m_lId)
        return;
    archivi_internal::RemoveRow(m_pDatabase, m_lId, m_nType);
    m_lId = 0;
}

// ---- the model page elsewhere ----

int DArchiviSelectModels(int type, QString& model, QWidget* parent)
{
    model.clear();
    CNew page(parent);
    page.m_nType = type;
    page.m_aTypesB = {type};
    if (page.DoModal() != QDialog::Accepted)
        return 0;
    model = page.m_strModelPath;
    return 1;
}

DArchiviSelectModelsPPage::DArchiviSelectModelsPPage(int type, QWidget* parent)
    : CNew(parent)
{
    m_nType = type;
    m_aTypesB = {type};
    setWindowFlags(Qt::Widget);
    m_pOk->hide();
    m_pCancel->hide();
}

int DArchiviAddSelectModelsPPage(int type, QStackedWidget* sheet)
{
    if (!sheet)
        return 0;
    auto* page = new DArchiviSelectModelsPPage(type, sheet);
    sheet->addWidget(page);
    page->Init();
    return 1;
}

// ---- the modeless message ----

MessageModlessDlg::MessageModlessDlg()
    : QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    auto* layout = new QVBoxLayout(this);
    m_pText = new QLabel(this);
    m_pText->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pText);
    resize(370, 80);
}

void MessageModlessDlg::SetText(const QString& text)
{
    m_pText->setText(text.left(500));
}

QString MessageModlessDlg::GetText() const
{
    return m_pText->text();
}

void ShowModelessMessage(const QString& text)
{
    if (shownMessage())
        return;
    shownMessage() = new MessageModlessDlg;
    shownMessage()->SetText(text);
    shownMessage()->show();
}

void HideModelessMessage()
{
    if (!shownMessage())
        return;
    shownMessage()->close();
    delete shownMessage();
    shownMessage() = nullptr;
}

MessageModlessDlg* GetModelessMessage()
{
    return shownMessage();
}
