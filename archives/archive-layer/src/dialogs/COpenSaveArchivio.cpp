#include <archivi/COpenSaveArchivio.h>

#include "ArchiviInternal.h"
#include "DialogsInternal.h"

#include <archivi/Archivi.h>
#include <archivi/CArchivioNew.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviProperty.h>
#include <archivi/DRecycledArc.h>

#include <kernix/DArchive.h>
#include <kernix/DDataSource.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using archivi_dialogs::Permitted;
using archivi_dialogs::Txt;

namespace {

const QString kFormat = QStringLiteral("BrontelArchivi");

void warn(const QString& text)
{
    DResourceLanguage::MessageBoxA(text, DMB::OK | DMB::ICONWARNING);
}

QString cleanNote(QString note)
{
    note.remove(u'\r').replace(u'\n', u' ').remove(u'\t');
    return note;
}

QString extensionOf(int type)
{
    DArchiviCreate* create = DArchiviCreate::Find(type);
    return create ? create->GetExtension() : QString();
}

struct ClipboardData
{
    std::unique_ptr<TabexDatabase> identity;
    qint32 cut = 0;
    qint32 folder = 0;
    QList<long> ids;
};

// Reads the catalogue rows on the clipboard; outside data: the count is checked
// against what is there, and a short block ends the reading with the ids read.
bool readClipboard(ClipboardData& data)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(kFormat))
        return false;
    QByteArray bytes = mime->data(kFormat);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    data.identity = std::make_unique<TabexDatabase>();
    try {
        DArchive ar(&buffer, DArchive::load);
        ar >> *data.identity;
        qint32 count = 0;
        ar >> data.cut >> data.folder >> count;
        if (count < 0 || count > buffer.bytesAvailable() / 4)
            return false;
        for (qint32 i = 0; i < count; ++i) {
            qint32 id = 0;
            ar >> id;
            data.ids << id;
        }
    } catch (const DException&) {
        return !data.ids.isEmpty();
    }
    return !data.ids.isEmpty();
}

} // namespace

// ---- the list ----

COpenSaveListControl::COpenSaveListControl(COpenSaveArchivio* owner)
    : CTooltipListControl(owner)
    , m_pOwner(owner)
{
    setAcceptDrops(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHeaderLabels(
        {Txt(15477, "Nome"), Txt(15478, "Tipo"), Txt(15479, "Creazione"), Txt(15480, "Note")});
    setColumnWidth(0, 150);
    setColumnWidth(1, 80);
    setColumnWidth(2, 100);
    setSortingEnabled(false);
}

QString COpenSaveListControl::GetItemTip(int index)
{
    QTreeWidgetItem* item = topLevelItem(index);
    if (!item)
        return {};
    try {
        QString note = DArchiviGetNota(
            *m_pOwner->m_pDatabase, long(item->data(0, Qt::UserRole).toLongLong()));
        return note.remove(u'\r').replace(u'\t', QStringLiteral("   "));
    } catch (const DException&) {
        return {};
    }
}

void COpenSaveListControl::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(DRecycledArcDialog::GetClipboardFormat()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void COpenSaveListControl::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(DRecycledArcDialog::GetClipboardFormat()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void COpenSaveListControl::dropEvent(QDropEvent* event)
{
    if (m_pOwner->OnDropRecycled(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void COpenSaveListControl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        m_pOwner->OnDelete();
        return;
    }
    CTooltipListControl::keyPressEvent(event);
}

void COpenSaveListControl::contextMenuEvent(QContextMenuEvent* event)
{
    const bool writable = !m_pOwner->m_pDatabase->IsReadOnly();
    QMenu menu(this);
    if (selectedItems().isEmpty()) {
        QMenu* view = menu.addMenu(Txt(15951, "Visualizza"));
        QAction* list = view->addAction(Txt(15952, "Elenco"));
        QAction* details = view->addAction(Txt(15953, "Dettagli"));
        list->setCheckable(true);
        details->setCheckable(true);
        details->setChecked(!isHeaderHidden());
        list->setChecked(isHeaderHidden());
        QAction* paste = menu.addAction(Txt(15954, "Incolla"));
        paste->setEnabled(m_pOwner->CanPaste());
        QAction* refresh = menu.addAction(Txt(8002, "Aggiorna"));
        QAction* job = menu.addAction(Txt(15955, "Nuovo lavoro"));
        job->setEnabled(writable);
        QAction* chosen = menu.exec(event->globalPos());
        if (chosen == list || chosen == details)
            m_pOwner->SetView(chosen == details, 0);
        else if (chosen == paste)
            m_pOwner->OnPaste();
        else if (chosen == refresh) {
            m_pOwner->BuildHistory();
            m_pOwner->FillList();
        } else if (chosen == job)
            m_pOwner->OnNewJob();
        return;
    }
    QAction* cut = menu.addAction(Txt(15956, "Taglia"));
    QAction* copy = menu.addAction(Txt(15957, "Copia"));
    QAction* remove = menu.addAction(Txt(15950, "Elimina"));
    QAction* rename = menu.addAction(Txt(15958, "Rinomina"));
    for (QAction* a : {cut, copy, remove, rename})
        a->setEnabled(writable);
    menu.addSeparator();
    QAction* properties = menu.addAction(Txt(15863, "Proprietà"));
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == cut || chosen == copy)
        m_pOwner->OnCopy(chosen == cut);
    else if (chosen == remove)
        m_pOwner->OnDelete();
    else if (chosen == properties)
        m_pOwner->OnProperties();
    else if (chosen == rename && !selectedItems().isEmpty()) {
        QTreeWidgetItem* item = selectedItems().first();
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        editItem(item, 0);
    }
}

// ---- the chooser ----

int& COpenSaveArchivio::s_nPresetType()
{
    static int filter = DArchiviCreate::typeCartella;
    return filter;
}

long& COpenSaveArchivio::s_lCurrent()
{
    static long current = 0;
    return current;
}

COpenSaveArchivio::COpenSaveArchivio(int mode, TabexDatabase* database, QWidget* parent)
    : QDialog(parent)
    , m_pDatabase(database)
    , m_table(database)
    , m_nMode(qBound(0, mode, 3))
{
    setObjectName(QStringLiteral("ArchiviOpenSave"));
    static const char* const words[] = {"Apri", "Nuovo", "Seleziona", "Selez./Crea"};
    setWindowTitle(Txt(15481 + m_nMode, words[m_nMode]));
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(Txt(15959, "Cerca in:"), this));
    m_pCercaIn = new QComboBox(this);
    m_pCercaIn->setToolTip(Txt(8027, "Lavoro corrente"));
    top->addWidget(m_pCercaIn, 1);
    const auto button = [this, top](unsigned id, const char* tip) {
        auto* b = new QPushButton(this);
        b->setToolTip(Txt(id, tip));
        b->setText(Txt(id, tip));
        top->addWidget(b);
        return b;
    };
    m_pUp = button(8029, "Lavoro superiore");
    m_pChangeDb = button(8030, "Cambia database");
    m_pNewFolder = button(8025, "Crea cartella/lavoro");
    m_pCestino = button(8117, "Cestino");
    m_pElenco = new QRadioButton(Txt(15952, "Elenco"), this);
    m_pDettagli = new QRadioButton(Txt(15953, "Dettagli"), this);
    top->addWidget(m_pElenco);
    top->addWidget(m_pDettagli);
    grid->addLayout(top, 0, 0, 1, 3);
    m_pList = new COpenSaveListControl(this);
    grid->addWidget(m_pList, 1, 0, 1, 3);
    grid->addWidget(new QLabel(Txt(15960, "Nome Archivio:"), this), 2, 0);
    auto* nameRow = new QHBoxLayout;
    m_pName = new QLineEdit(this);
    nameRow->addWidget(m_pName, 1);
    m_pNameMenu = new QToolButton(this);
    m_pNameMenu->setText(QStringLiteral("..."));
    m_pNameMenu->setPopupMode(QToolButton::InstantPopup);
    auto* nameMenu = new QMenu(m_pNameMenu);
    connect(nameMenu->addAction(Txt(15961, "Ultimo archivio creato")), &QAction::triggered, this,
        &COpenSaveArchivio::OnUltimoArchivio);
    connect(nameMenu->addAction(Txt(15962, "Genera numero progressivo")), &QAction::triggered, this,
        &COpenSaveArchivio::OnNumeroProgressivo);
    m_pNameMenu->setMenu(nameMenu);
    m_pNameMenu->setVisible(m_nMode == modeNew || m_nMode == modeSelectCreate);
    nameRow->addWidget(m_pNameMenu);
    grid->addLayout(nameRow, 2, 1);
    grid->addWidget(new QLabel(Txt(15963, "Tipo archivio:"), this), 3, 0);
    m_pType = new QComboBox(this);
    grid->addWidget(m_pType, 3, 1);
    m_pOk = new QPushButton(Txt(15481 + m_nMode, words[m_nMode]), this);
    m_pOk->setDefault(true);
    m_pOk->setEnabled(false);
    auto* cancel = new QPushButton(Txt(15964, "Annulla"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    grid->addWidget(m_pOk, 2, 2);
    grid->addWidget(cancel, 3, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    resize(620, 400);

    connect(m_pOk, &QPushButton::clicked, this, &COpenSaveArchivio::accept);
    connect(cancel, &QPushButton::clicked, this, &COpenSaveArchivio::reject);
    connect(m_pUp, &QPushButton::clicked, this, &COpenSaveArchivio::OnUp);
    connect(m_pChangeDb, &QPushButton::clicked, this, &COpenSaveArchivio::OnChangeDatabase);
    connect(m_pCestino, &QPushButton::clicked, this, &COpenSaveArchivio::OnCestino);
    connect(m_pNewFolder, &QPushButton::clicked, this, [this] {
        QMenu menu(this);
        QAction* folder = menu.addAction(Txt(15965, "Nuova cartella"));
        QAction* job = menu.addAction(Txt(15955, "Nuovo lavoro"));
        QAction* chosen = menu.exec(QCursor::pos());
        if (chosen == folder)
            OnNewFolder();
        else if (chosen == job)
            OnNewJob();
    });
    connect(m_pElenco, &QRadioButton::clicked, this, [this] { SetView(0, 1); });
    connect(m_pDettagli, &QRadioButton::clicked, this, [this] { SetView(1, 1); });
    connect(m_pName, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(m_pCercaIn, qOverload<int>(&QComboBox::activated), this, [this](int a) {
        if (a < 0 || a >= m_aPrev.size() - 1)
            return;
        s_lCurrent() = a == 0 ? 0 : m_aPrev.at(a).lId;
        while (m_aPrev.size() > a + 1) {
            m_aPrev.removeLast();
            m_pCercaIn->removeItem(m_pCercaIn->count() - 1);
        }
        m_pUp->setEnabled(a != 0 && !m_bOnlyStart);
        FillList();
    });
    connect(m_pType, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const int type = m_pType->itemData(index).toInt();
        if (type != s_nPresetType()) {
            s_nPresetType() = type;
            FillList();
        }
    });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
        if (selected.isEmpty())
            return;
        QTreeWidgetItem* item = selected.first();
        const int type = item->data(1, Qt::UserRole).toInt();
        const QString extension = extensionOf(type);
        m_pName->setText(item->text(0)
            + (extension.isEmpty() || type == DArchiviCreate::typeLavoro ? QString()
                                                                         : u'.' + extension));
    });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* item) { OnItemActivated(item); });
    connect(m_pList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column != 0 || !(item->flags() & Qt::ItemIsEditable))
            return;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        RenameItem(item, item->text(0));
    });
    connect(m_pList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        static int sortColumn = -1;
        static bool ascending = true;
        ascending = column == sortColumn ? !ascending : true;
        sortColumn = column;
        if (column <= 2)
            m_pList->sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
}

COpenSaveArchivio::~COpenSaveArchivio()
{
    delete m_pRecycled;
}

void COpenSaveArchivio::Init()
{
    if (m_bInit)
        return;
    m_bInit = true;
    if (m_pSheet) {
        m_pOk->hide();
        if (auto* cancel = findChild<QPushButton*>(QStringLiteral("Cancel")))
            cancel->hide();
    }
    if (m_lStart || m_bOnlyStart)
        s_lCurrent() = m_lStart;
    int view = int(DRegistry().GetProfileIntA(
        QStringLiteral("Program"), QStringLiteral("OpenArchiveListType"), 0));
    SetView(view == 1, 1);
    m_pChangeDb->setEnabled(m_nChangeDatabase != changeDisabled);
    FillTypes();
    m_pType->setEnabled(m_nMode != modeNew && m_aTypes.size() != 1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuildHistory();
    FillList();
    QApplication::restoreOverrideCursor();
    m_pNewFolder->setEnabled(m_bUsable && m_bCreateFolder && !m_pDatabase->IsReadOnly());
    if (!m_strPresetName.isEmpty())
        m_pName->setText(m_strPresetName);
    if (m_bOnlyStart)
        for (QWidget* w : {static_cast<QWidget*>(m_pNewFolder), static_cast<QWidget*>(m_pCercaIn),
                 static_cast<QWidget*>(m_pUp), static_cast<QWidget*>(m_pChangeDb)})
            w->setEnabled(false);
    UpdateOk();
}

int COpenSaveArchivio::DoModal()
{
    Init();
    return exec();
}

void COpenSaveArchivio::UpdateOk()
{
    m_pOk->setEnabled(!m_pName->text().trimmed().isEmpty());
}

void COpenSaveArchivio::SetView(int details, int store)
{
    m_pList->setHeaderHidden(!details);
    for (int c = 1; c < 4; ++c)
        m_pList->setColumnHidden(c, !details);
    m_pDettagli->setChecked(details);
    m_pElenco->setChecked(!details);
    if (store)
        DRegistry().WriteProfileInt(
            QStringLiteral("Program"), QStringLiteral("OpenArchiveListType"), details ? 1 : 0);
}

bool COpenSaveArchivio::IsAllowed(int type)
{
    if (!m_aTypes.isEmpty())
        return m_aTypes.contains(type);
    DArchiviCreate* create = DArchiviCreate::Find(type);
    return create && create->IsSupported(m_pDatabase);
}

void COpenSaveArchivio::FillTypes()
{
    m_pType->clear();
    if (m_aTypes.size() != 1) {
        m_pType->addItem(archivi_dialogs::DatabaseIcon(), Txt(15489, "Tutti"), 255);
        if (s_nPresetType() == 255)
            m_pType->setCurrentIndex(0);
    }
    for (int t = 0; t <= 16; ++t) {
        if (!m_aTypes.isEmpty() && !m_aTypes.contains(t))
            continue;
        DArchiviCreate* create = DArchiviCreate::Find(t);
        if (!create || !create->IsMultiArchive() || !create->IsSupported(m_pDatabase))
            continue;
        m_pType->addItem(archivi_dialogs::RowIcon(t, false), create->GetName(), t);
        if (t == s_nPresetType())
            m_pType->setCurrentIndex(m_pType->count() - 1);
    }
    DArchiviCreate* job = DArchiviCreate::Find(DArchiviCreate::typeLavoro);
    if (DArchiviCreate::Find(DArchiviCreate::typeUfficio) && job && job->IsSupported(m_pDatabase)) {
        m_pType->addItem(archivi_dialogs::RowIcon(250, true), job->GetName(), 250);
        if (s_nPresetType() == 250)
            m_pType->setCurrentIndex(m_pType->count() - 1);
    }
    if (m_pType->currentIndex() < 0 && m_aTypes.size() == 1 && m_pType->count())
        m_pType->setCurrentIndex(0);
}

void COpenSaveArchivio::BuildHistory()
{
    m_aPrev.clear();
    try {
        if (m_table.IsOpen())
            m_table.Requery();
        else
            m_table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
        m_bUsable = m_table.IsOpen();
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
    if (m_bUsable && s_lCurrent()) {
        DArchiviTable::Item* item = m_table.Get(s_lCurrent());
        if (!item)
            s_lCurrent() = 0;
        for (; item; item = item->GetParent())
            m_aPrev.prepend({item->m_strName, item->GetId(), item->IsLavoro() ? 1 : 0});
    }
    m_aPrev.prepend({TabexConnectionString(m_pDatabase->GetName()).GetShowText(), 0, 0});
    m_pUp->setEnabled(m_aPrev.size() >= 2 && !m_bOnlyStart);
    m_pCercaIn->clear();
    for (int k = 0; k < m_aPrev.size(); ++k)
        m_pCercaIn->addItem(k == 0 ? archivi_dialogs::DatabaseIcon()
                                   : archivi_dialogs::RowIcon(250, m_aPrev.at(k).bLavoro),
            QString(8 * k / 4, u' ') + m_aPrev.at(k).strName, k);
    m_pCercaIn->setCurrentIndex(m_pCercaIn->count() - 1);
}

QList<long> COpenSaveArchivio::CutIds()
{
    ClipboardData data;
    if (!readClipboard(data) || !data.cut || !data.identity->IsSame(*m_pDatabase))
        return {};
    std::sort(data.ids.begin(), data.ids.end());
    return data.ids;
}

void COpenSaveArchivio::AddListItem(DArchiviTable::Item* row, const QList<long>& cut)
{
    auto* item = new QTreeWidgetItem(m_pList);
    const int type = int(row->m_lType);
    item->setText(0, row->m_strName);
    item->setData(0, Qt::UserRole, qlonglong(row->GetId()));
    item->setData(1, Qt::UserRole, type);
    item->setIcon(0, archivi_dialogs::RowIcon(type, row->IsLavoro()));
    item->setText(1, archivi_dialogs::TypeName(type, row->IsLavoro() || type != 250));
    m_table.Move(row->GetId());
    item->setText(
        2, QLocale().toString(m_table.m_Creation.GetValue().date(), QLocale::ShortFormat));
    item->setText(3, cleanNote(m_table.m_Note.GetValue()));
    if (std::binary_search(cut.begin(), cut.end(), row->GetId())) {
        item->setData(0, Qt::UserRole + 1, true);
        item->setForeground(0, m_pList->palette().brush(QPalette::Disabled, QPalette::Text));
    }
}

void COpenSaveArchivio::FillList()
{
    m_pList->clear();
    if (!m_bUsable)
        return;
    const QList<long> cut = CutIds();
    DArchiviTable::Item* folder = s_lCurrent() ? m_table.Get(s_lCurrent()) : nullptr;
    const int filter = s_nPresetType();
    for (DArchiviTable::Item* row = folder ? folder->GetFirstChild() : m_table.GetFirst(); row;
         row = row->GetNext()) {
        const int type = int(row->m_lType);
        try {
            if (type == DArchiviCreate::typeLavoro
                || (IsAllowed(type) && (filter == 255 || filter == type)))
                AddListItem(row, cut);
        } catch (const DException& e) {
            archivi_internal::Report(e);
        }
    }
}

void COpenSaveArchivio::EnterFolder(long id)
{
    DArchiviTable::Item* item = id ? m_table.Get(id) : nullptr;
    if (id && !item)
        return;
    s_lCurrent() = id;
    BuildHistory();
    FillList();
    m_pName->clear();
}

void COpenSaveArchivio::OnUp()
{
    if (!s_lCurrent() || !m_bUsable || m_bOnlyStart)
        return;
    const int n = int(m_aPrev.size());
    s_lCurrent() = n - 2 > 0 ? m_aPrev.at(n - 2).lId : 0;
    BuildHistory();
    FillList();
}

void COpenSaveArchivio::OnItemActivated(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int type = item->data(1, Qt::UserRole).toInt();
    if (type == DArchiviCreate::typeLavoro) {
        if (!m_bOnlyStart)
            EnterFolder(long(item->data(0, Qt::UserRole).toLongLong()));
        return;
    }
    const QString extension = extensionOf(type);
    if (!Commit(item->text(0) + (extension.isEmpty() ? QString() : u'.' + extension)))
        return;
    if (m_pSheet)
        m_pSheet->OnDestinationDone(true);
    else
        QDialog::accept();
}

bool COpenSaveArchivio::ChooseNewArchive(int& type, QString& model)
{
    CArchivioNewSheet sheet(m_pDatabase, 1, 0, this);
    sheet.SetTypes(m_aTypes);
    if (sheet.DoModal() != QDialog::Accepted)
        return false;
    type = sheet.m_nType;
    model = sheet.m_strModel;
    m_bModelAsked = true;
    return true;
}

bool COpenSaveArchivio::Commit(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty() || text.contains(u'\\')) {
        warn(Txt(15490, "Il nome non può contenere il simbolo '\\'"));
        m_pName->setFocus();
        return false;
    }
    QString name;
    int type = -1;
    DArchiviSplitPath(text, nullptr, &name, &type);
    name = name.trimmed();
    if (type < 0)
        type = s_nPresetType();
    if ((m_nMode == modeOpen || m_nMode == modeNew) && type == 255) {
        warn(Txt(15491, "Il tipo d'archivio specificato non è valido"));
        m_pName->setFocus();
        return false;
    }
    DArchiviTable::Item* folder = s_lCurrent() ? m_table.Get(s_lCurrent()) : nullptr;
    DArchiviTable::Item* row = nullptr;
    if (m_aTypes.isEmpty() || type < 17)
        row = m_table.Find(name, folder, type);
    else
        for (int t : std::as_const(m_aTypes))
            if ((row = m_table.Find(name, folder, t))) {
                type = t;
                break;
            }
    m_strPath.clear();
    for (int k = 1; k < m_aPrev.size(); ++k)
        m_strPath += m_aPrev.at(k).strName + u'\\';
    m_strName = name;
    m_nType = type;
    m_lId = 0;
    m_lIdLavoro = 0;
    long replace = 0;
    if (row) {
        if (m_nMode == modeNew) {
            if (DArchiviGet(*m_pDatabase, row->GetId(), 255)) {
                warn(m_strPath + text + Txt(15492, "\nL'archivio esiste già ed è aperto.")
                    + Txt(15493, "\nPer sostituirlo chiudere l'archivio!"));
                return false;
            }
            if (DResourceLanguage::MessageBoxA(m_strPath + text
                        + Txt(15494, "\nL'archivio esiste già.")
                        + Txt(15495, "\nSostituisco l'archivio?"),
                    DMB::YESNO | DMB::ICONQUESTION | DMB::DEFBUTTON2)
                != DID::YES)
                return false;
            if (!Permitted(m_pDatabase, row->m_lType, 3, row->GetId())) {
                warn(Txt(15496, "Non si hanno sufficienti permessi per eliminare l'archivio!"));
                return false;
            }
            replace = row->GetId();
        } else {
            if (row->m_lType != DArchiviCreate::typeLavoro || row->IsLavoro()
                || (m_aTypes.isEmpty() && m_nMode == modeSelect && s_nPresetType() == 255)) {
                m_lId = row->GetId();
                m_nType = int(row->m_lType);
                m_strName = row->m_strName;
                m_lIdLavoro = DArchiviGetLavoro(&m_table, m_lId);
                return true;
            }
            EnterFolder(row->GetId());
            return false;
        }
    } else if (m_nMode == modeOpen || m_nMode == modeSelect) {
        warn(m_strPath + text + Txt(15497, "\nArchivio non trovato.")
            + Txt(15498, "\nVerificare la correttezza del nome dell'archivio."));
        return false;
    }
    if (!DArchiviCheckName(name))
        return false;
    return Create(name, type, replace);
}

bool COpenSaveArchivio::Create(const QString& name, int chosen, long replace)
{
    int type = chosen;
    QString model = m_nMode == modeNew ? m_strModel : QString();
    m_bModelAsked = false;
    if (m_nMode == modeSelectCreate && !ChooseNewArchive(type, model))
        return false;
    if (type == 255) {
        warn(Txt(15491, "Il tipo d'archivio specificato non è valido"));
        return false;
    }
    if (!Permitted(m_pDatabase, type, 2, s_lCurrent())) {
        warn(Txt(15499, "Non si hanno sufficienti permessi per creare l'archivio!"));
        return false;
    }
    if (m_nMode == modeSelectCreate && model.isEmpty() && !m_bModelAsked
        && DResourceLanguage::MessageBoxA(
               Txt(15473,
                   "Non è stato scelto il modello da utilizzare per la creazione\r\ndell'archivio: "
                   "in questo modo non sarranno disponibili \r\nDati Generali e Documenti di "
                   "stampa pronti all'uso.\r\n\r\nCreare l'archivio senza l'uso del modello?"),
               DMB::YESNO | DMB::ICONQUESTION)
            != DID::YES)
        return false;
    long id = 0;
    try {
        TabexTransaction transaction(m_pDatabase, 0, 1);
        const long current = s_lCurrent();
        if (current && m_table.Get(current))
            m_table.AddNewLast(current);
        else {
            DArchiviTable::Item* last = m_table.GetLast();
            m_table.AddNewAfter(last ? last->GetId() : 0);
            m_table.m_IdParent = 0;
        }
        m_table.m_Name = name;
        m_table.m_Type = type;
        m_table.m_Creation = QDateTime::currentDateTime();
        if (type == DArchiviCreate::typeLavoro)
            m_table.m_Lavoro = 1;
        m_table.Update();
        id = m_table.GetIdValue();
        if (m_pDatabase->IsSQLServer())
            m_pDatabase->Update(m_pDatabase->GetUser(), QStringLiteral("Owner"),
                QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(id)});
        transaction.CommitTrans();
    } catch (const DException& e) {
        archivi_internal::Report(e);
        try {
            m_table.Requery();
        } catch (const DException&) {
        }
        return false;
    }
    const long job = DArchiviGetLavoro(&m_table, id);
    DArchiviSetLavoroDati(m_pDatabase, id, type, job);
    bool ok = true;
    DArchiviCreate* create = DArchiviCreate::Find(type);
    if (create && create->IsSupported(m_pDatabase)) {
        std::unique_ptr<DArchivi> archive(create->Create());
        try {
            ok = archive
                && archive->SetOpen(
                    m_pDatabase, id, job, type, m_table.GetPath(m_table.Get(id), 1), 1);
            if (ok && !model.isEmpty()) {
                ok = archive->Import(model, nullptr, 0, nullptr);
                if (ok)
                    DArchiviSetModello(m_pDatabase, id, model);
            }
            if (ok && m_nMode == modeSelectCreate)
                archive->OnNew();
        } catch (const DException& e) {
            archivi_internal::Report(e);
            ok = false;
        }
        if (archive)
            archive->Close();
    }
    if (!ok) {
        try {
            m_table.Delete(id, 0);
        } catch (const DException&) {
        }
        return false;
    }
    // The replaced row goes only now that its successor is complete.
    if (replace) {
        try {
            m_table.Delete(replace, 0);
        } catch (const DException& e) {
            archivi_internal::Report(e);
        }
    }
    m_lId = id;
    m_nType = type;
    m_lIdLavoro = job;
    return true;
}

bool COpenSaveArchivio::OnProperties()
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty())
        return false;
    const long id = long(selected.first()->data(0, Qt::UserRole).toLongLong());
    if (!DArchiviProperty(this, m_pDatabase, id))
        return false;
    BuildHistory();
    FillList();
    return true;
}

void COpenSaveArchivio::accept()
{
    const QString text = m_pName->text().trimmed();
    if (text.isEmpty()) {
        m_pOk->setEnabled(false);
        return;
    }
    try {
        if (!Commit(text))
            return;
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return;
    }
    if (m_pRecycled)
        m_pRecycled->close();
    if (m_pSheet)
        m_pSheet->OnDestinationDone(true);
    else
        QDialog::accept();
}

void COpenSaveArchivio::reject()
{
    if (m_pRecycled)
        m_pRecycled->close();
    if (m_pSheet)
        m_pSheet->OnDestinationDone(false);
    else
        QDialog::reject();
}

void COpenSaveArchivio::OnUltimoArchivio()
{
    try {
        QString sql
            = QStringLiteral("SELECT [Name] FROM [Archivi] WHERE ([Delete]=0 OR [Delete] IS NULL)");
        QVariantList parameters;
        if (s_nPresetType() != 255) {
            sql += QStringLiteral(" AND [Type]=?");
            parameters << s_nPresetType();
        }
        QSqlQuery q
            = m_pDatabase->Query(sql + QStringLiteral(" ORDER BY [Creation] DESC"), parameters);
        if (q.next())
            m_pName->setText(q.value(0).toString());
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
}

QString COpenSaveArchivio::NextProgressive(const QStringList& names)
{
    double largest = 0;
    for (QString name : names) {
        name.remove(u' ');
        bool digits = true;
        for (QChar c : std::as_const(name))
            digits = digits && c >= u'0' && c <= u'9';
        if (digits)
            largest = std::max(largest, name.isEmpty() ? 0.0 : name.toDouble());
    }
    return QString::number(largest + 1, 'f', 0);
}

void COpenSaveArchivio::OnNumeroProgressivo()
{
    if (s_nPresetType() == 255) {
        warn(Txt(15512, "Selezionare un tipo di archivio!"));
        return;
    }
    try {
        QStringList names;
        QSqlQuery q = m_pDatabase->Query(
            QStringLiteral("SELECT [Name] FROM [Archivi] WHERE [Type]=?"), {s_nPresetType()});
        while (q.next())
            names << q.value(0).toString();
        m_pName->setText(NextProgressive(names));
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
}

void COpenSaveArchivio::OnChangeDatabase()
{
    if (m_nChangeDatabase == changeDisabled || m_bOnlyStart)
        return;
    if (m_nChangeDatabase == changeEnabled) {
        if (!DArchiviChangeDatabase())
            return;
        TabexDatabase* current = DArchiviGetCurDatabase(1);
        if (!current)
            return;
        m_pDatabase = current;
        m_table.Close();
        m_table.SetDatabase(current);
    } else
        return;
    s_lCurrent() = 0;
    FillTypes();
    BuildHistory();
    FillList();
}

void COpenSaveArchivio::OnCestino()
{
    if (m_pRecycled && m_pRecycled->isVisible()) {
        m_pRecycled->close();
        return;
    }
    if (!m_pRecycled)
        m_pRecycled = new DRecycledArcDialog(this);
    m_pRecycled->SetTable(&m_table);
    m_pRecycled->RefreshList();
    m_pRecycled->show();
}

// ---- catalogue commands ----

long COpenSaveArchivio::OnNewFolder()
{
    if (m_pDatabase->IsReadOnly() || !m_bUsable)
        return 0;
    if (!Permitted(m_pDatabase, DArchiviCreate::typeLavoro, 2, s_lCurrent())) {
        warn(Txt(15499, "Non si hanno sufficienti permessi per creare l'archivio!"));
        return 0;
    }
    const long id = DArchiviCreateFolder(&m_table, s_lCurrent(), QString());
    if (!id)
        return 0;
    AddListItem(m_table.Get(id), {});
    QTreeWidgetItem* item = m_pList->topLevelItem(m_pList->topLevelItemCount() - 1);
    m_pList->setFocus();
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_pList->editItem(item, 0);
    return id;
}

long COpenSaveArchivio::OnNewJob()
{
    if (m_pDatabase->IsReadOnly() || !m_bUsable)
        return 0;
    const long current = s_lCurrent();
    const int filter = s_nPresetType();
    const long id = DArchiviCreateInWork(
        m_pDatabase, current, DArchiviCreate::typeLavoro, QString(), 0, QString());
    s_lCurrent() = current;
    s_nPresetType() = filter;
    BuildHistory();
    FillList();
    if (id)
        EnterFolder(id);
    return id;
}

bool COpenSaveArchivio::RenameItem(QTreeWidgetItem* item, const QString& typed)
{
    const long id = long(item->data(0, Qt::UserRole).toLongLong());
    DArchiviTable::Item* row = m_table.Get(id);
    const QString text = typed.trimmed();
    const auto restore = [item, row] {
        QSignalBlocker block(item->treeWidget());
        if (row)
            item->setText(0, row->m_strName);
    };
    if (!row || m_pDatabase->IsReadOnly()) {
        restore();
        return false;
    }
    if (text.isEmpty() || text.contains(u'\\') || !DArchiviIsValidName(text)) {
        warn(Txt(15486,
            "Il nome di un lavoro o di un archivio non può essere nullo o contenere il carattere "
            "'\\'"));
        restore();
        return false;
    }
    // Jobs too: a name is a change of the row.
    if (!Permitted(m_pDatabase, row->m_lType, 1, id)) {
        warn(Txt(15487, "Non si hanno sufficienti permessi per rinominare l'archivio!"));
        restore();
        return false;
    }
    DArchiviTable::Item* same = m_table.Find(text, row->GetParent(), row->m_lType);
    if (same && same != row) {
        warn(Txt(15488, "Esiste già un lavoro o un archivio con questo nome"));
        restore();
        return false;
    }
    try {
        m_table.Move(id);
        m_table.Edit();
        m_table.m_Name = text;
        m_table.Update();
    } catch (const DException& e) {
        archivi_internal::Report(e);
        try {
            m_table.Requery();
        } catch (const DException&) {
        }
        restore();
        return false;
    }
    QSignalBlocker block(m_pList);
    item->setText(0, text);
    return true;
}

void COpenSaveArchivio::OnDelete()
{
    if (m_pDatabase->IsReadOnly())
        return;
    QList<QTreeWidgetItem*> selected;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->isSelected())
            selected << m_pList->topLevelItem(i);
    if (selected.isEmpty())
        return;
    const QString question = selected.size() == 1 ? Txt(15501, "Elimino l'archivio ") + u'"'
            + selected.first()->text(0) + QStringLiteral("\"?")
                                                  : Txt(15500, "Elimino gli archivi selezionati?");
    if (DResourceLanguage::MessageBoxA(question, DMB::OKCANCEL | DMB::ICONQUESTION) != DID::OK)
        return;
    try {
        TabexTransaction transaction(m_pDatabase, 0, 1);
        for (QTreeWidgetItem* listItem : std::as_const(selected)) {
            const long id = long(listItem->data(0, Qt::UserRole).toLongLong());
            DArchiviTable::Item* row = m_table.Get(id);
            if (!row || !m_table.DeleteCheck(id) || DArchiviGet(*m_pDatabase, id, 255))
                continue;
            if (!Permitted(m_pDatabase, row->m_lType, 3, id)) {
                warn(Txt(15008, "Non si hanno sufficienti permessi per eliminare l'archivio '")
                    + row->m_strName + QStringLiteral("'!"));
                continue;
            }
            if (m_table.MarkAsDelete(row))
                delete listItem;
        }
        transaction.CommitTrans();
        m_table.Requery();
        if (m_pRecycled && m_pRecycled->isVisible())
            m_pRecycled->RefreshList();
    } catch (const DException& e) {
        archivi_internal::Report(e);
        try {
            m_table.Requery();
        } catch (const DException&) {
        }
        FillList();
    }
}

void COpenSaveArchivio::OnCopy(int cut)
{
    if (cut && m_pDatabase->IsReadOnly())
        return;
    QList<long> ids;
    QString first;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        const bool chosen = item->isSelected();
        item->setData(0, Qt::UserRole + 1, cut && chosen);
        item->setForeground(0,
            m_pList->palette().brush(
                cut && chosen ? QPalette::Disabled : QPalette::Active, QPalette::Text));
        if (chosen) {
            ids << long(item->data(0, Qt::UserRole).toLongLong());
            if (first.isEmpty())
                first = item->text(0);
        }
    }
    if (ids.isEmpty())
        return;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        ar << *m_pDatabase << qint32(cut) << qint32(s_lCurrent()) << qint32(ids.size());
        for (long id : std::as_const(ids))
            ar << qint32(id);
        ar.Flush();
    }
    const QString description = Txt(15504, "Archivi")
        + (ids.size() == 1 ? Txt(15505, "o") : QString()) + QStringLiteral(": ") + first
        + (ids.size() > 1 ? QStringLiteral("...") : QString());
    DDataSource source;
    source.CacheData(kFormat, bytes);
    source.SetClipboard(description);
}

bool COpenSaveArchivio::CanPaste()
{
    ClipboardData data;
    if (m_pDatabase->IsReadOnly() || !readClipboard(data))
        return false;
    if (!data.cut || !data.identity->IsSame(*m_pDatabase))
        return true;
    if (data.folder == s_lCurrent())
        return false;
    for (DArchiviTable::Item* p = m_table.Get(s_lCurrent()); p; p = p->GetParent())
        if (data.ids.contains(p->GetId()))
            return false;
    return true;
}

void COpenSaveArchivio::OnPaste()
{
    ClipboardData data;
    if (m_pDatabase->IsReadOnly() || !readClipboard(data))
        return;
    const long current = s_lCurrent();
    const bool same = data.identity->IsSame(*m_pDatabase);
    if (!data.cut || !same) {
        // Only from a database the program already holds; none is opened for it.
        TabexDatabase* sourceDb = archivi_dialogs::OpenDatabaseLike(*data.identity, m_pDatabase);
        if (!sourceDb) {
            warn(Txt(15457, "Il database di origine non è aperto."));
            return;
        }
        std::unique_ptr<DArchiviTable> other;
        DArchiviTable* from = &m_table;
        if (!same) {
            other = std::make_unique<DArchiviTable>(sourceDb);
            other->Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
            from = other.get();
        }
        DArchiviCopyMap map(1, &m_table, from);
        for (long id : std::as_const(data.ids)) {
            if (!from->Get(id) || map.IsSet(QStringLiteral("Archivi"), id))
                continue;
            const int type = int(from->Get(id)->m_lType);
            if (!DArchiviCopy(from, id, &m_table, current, &map, 1, nullptr))
                break;
            // A cut from another database: the source goes to its recycle bin,
            // with the right and after its delete check.
            if (data.cut && !sourceDb->IsReadOnly() && !DArchiviGet(*sourceDb, id, 255)) {
                try {
                    if (Permitted(sourceDb, type, 3, id) && from->DeleteCheck(id)) {
                        TabexTransaction transaction(sourceDb, 0, 1);
                        from->MarkAsDelete(from->Get(id));
                        transaction.CommitTrans();
                    }
                } catch (const DException& e) {
                    archivi_internal::Report(e);
                }
            }
        }
        BuildHistory();
        FillList();
        return;
    }
    if (data.folder == current)
        return;
    for (long id : std::as_const(data.ids)) {
        DArchiviTable::Item* row = m_table.Get(id);
        if (!row)
            continue;
        bool inside = false;
        for (DArchiviTable::Item* p = m_table.Get(current); p; p = p->GetParent())
            inside = inside || p == row;
        if (inside)
            break;
        long replace = 0;
        if (DArchiviTable::Item* existing = m_table.Find(row->m_strName, current, row->m_lType);
            existing && existing != row) {
            const int answer = DResourceLanguage::MessageBoxA(
                Txt(15503, "%1 '%2' esiste già! Sovrascrivo?")
                    .arg(row->m_lType == DArchiviCreate::typeLavoro ? Txt(15506, "Il lavoro")
                                                                    : Txt(15507, "L'archivio"),
                        row->m_strName),
                DMB::YESNOCANCEL | DMB::ICONQUESTION);
            if (answer == DID::CANCEL)
                break;
            if (answer != DID::YES)
                continue;
            if (!Permitted(m_pDatabase, existing->m_lType, 3, existing->GetId())) {
                warn(Txt(15496, "Non si hanno sufficienti permessi per eliminare l'archivio!"));
                continue;
            }
            replace = existing->GetId();
        }
        try {
            if (!Permitted(m_pDatabase, row->m_lType, 3, id))
                throw DGenericException(
                    Txt(15496, "Non si hanno sufficienti permessi per eliminare l'archivio!"));
            if (current && !Permitted(m_pDatabase, row->m_lType, 2, current))
                throw DGenericException(
                    Txt(15499, "Non si hanno sufficienti permessi per creare l'archivio!"));
            TabexTransaction transaction(m_pDatabase, 0, 1);
            const long oldParent = row->GetParent() ? row->GetParent()->GetId() : 0;
            if (!m_table.ReParent(id, current))
                continue;
            DArchiviCreate* create = DArchiviCreate::Find(int(row->m_lType));
            if (create && create->IsSupported(m_pDatabase)
                && !create->Move(m_pDatabase, id, &m_table, oldParent, current)) {
                m_table.ReParent(id, oldParent);
                transaction.CommitTrans();
                continue;
            }
            // The row replaced goes once the move is done.
            if (replace)
                m_table.Delete(replace, 0);
            transaction.CommitTrans();
        } catch (const DException& e) {
            archivi_internal::Report(e);
            try {
                m_table.Requery();
            } catch (const DException&) {
            }
        }
    }
    BuildHistory();
    FillList();
}

bool COpenSaveArchivio::OnDropRecycled(const QMimeData* mime)
{
    const QString format = DRecycledArcDialog::GetClipboardFormat();
    if (!mime || !mime->hasFormat(format))
        return false;
    QByteArray bytes = mime->data(format);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TabexDatabase identity;
    QList<long> ids;
    try {
        DArchive ar(&buffer, DArchive::load);
        ar >> identity;
        // Each pair is eight bytes: no more pairs than the data holds.
        for (qint64 n = buffer.bytesAvailable() / 8; n > 0; --n) {
            qint32 id = 0, type = 0;
            ar >> id >> type;
            if (!id)
                break;
            ids << id;
        }
    } catch (const DException& e) {
        if (ids.isEmpty())
            return false;
    }
    if (m_pDatabase->IsReadOnly() || !identity.IsSame(*m_pDatabase) || ids.isEmpty())
        return false;
    const long current = s_lCurrent();
    try {
        DArchiviTable all(m_pDatabase);
        all.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
        TabexTransaction transaction(m_pDatabase, 0, 1);
        for (long id : std::as_const(ids)) {
            DArchiviTable::Item* row = all.Get(id);
            if (!row || !row->IsDeleted())
                continue;
            if (!Permitted(m_pDatabase, row->m_lType, 2, current)) {
                warn(Txt(15499, "Non si hanno sufficienti permessi per creare l'archivio!"));
                continue;
            }
            all.MarkAsUndelete(row, current);
        }
        transaction.CommitTrans();
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuildHistory();
    FillList();
    QApplication::restoreOverrideCursor();
    return true;
}

// ---- select or create in a job ----

DArchiviSelectCreateInWorkDialog::DArchiviSelectCreateInWorkDialog(
    TabexDatabase* database, const QString& name, const QString& model)
    : COpenSaveArchivio(modeSelectCreate, database)
    , m_strModel(model)
{
    m_strPresetName = name;
}

bool DArchiviSelectCreateInWorkDialog::ChooseNewArchive(int& type, QString& model)
{
    if (m_aTypes.size() == 1) {
        type = m_aTypes.first();
        model = m_strModel;
        return true;
    }
    return COpenSaveArchivio::ChooseNewArchive(type, model);
}
