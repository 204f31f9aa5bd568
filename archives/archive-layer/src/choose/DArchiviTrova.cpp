#include <archivi/DArchiviTrova.h>

#include "ArchiviInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviLookup.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DDate.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---- tree filters ----

DArchiviTreeFilter::DArchiviTreeFilter()
{
    DArchiviImageList images;
    DArchiviLoadImage(images, 8071, 3, 1);
    SetImageList(images);
    SetLoadOnCreate(true);
    SetRecordsetColumns(QStringLiteral("Name"));
}

DArchiviTreeFilter::~DArchiviTreeFilter() = default;

void DArchiviTreeFilter::SetFilterData(DFilterTreeData* data, TabexDatabase* database)
{
    DFilterDBTree::SetFilterData(data, database, 0);
}

DArchiviTable* DArchiviTreeFilter::GetTable() const
{
    return static_cast<DArchiviTable*>(GetRecordset());
}

int DArchiviTreeFilter::OpenRecordset()
{
    if (!GetDatabase())
        return 0;
    if (!GetRecordset()) {
        try {
            auto table = std::make_unique<DArchiviTable>(GetDatabase());
            table->Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
            SetRecordset(std::move(table));
        } catch (const DException& e) {
            archivi_internal::Report(e);
            return 0;
        }
    }
    return GetRecordset() && GetRecordset()->IsStateOpen();
}

void DArchiviTreeFilter::CloseRecordset()
{
    if (GetDatabase())
        DFilterDBTree::CloseRecordset();
}

int DArchiviTreeFilter::ImageOf(long id)
{
    const bool opened = !GetRecordset();
    if (opened && !OpenRecordset())
        return 0;
    int image = 0;
    if (DArchiviTable::Item* item = GetTable()->Get(id)) {
        if (item->m_lType >= 0 && item->m_lType <= 16)
            image = int(item->m_lType) + 3;
        else
            image = item->IsLavoro() ? 20 : 21;
    }
    if (opened)
        CloseRecordset();
    return image;
}

int DArchiviTreeFilter::GetImageCollapsed(long id)
{
    return ImageOf(id);
}

int DArchiviTreeFilter::GetImageExpanded(long id)
{
    return ImageOf(id);
}

int DArchiviTreeFilter::GetImageLeaf(long id)
{
    return ImageOf(id);
}

DLavoriTreeFilter::DLavoriTreeFilter() = default;
DLavoriTreeFilter::~DLavoriTreeFilter() = default;

int DLavoriTreeFilter::OnLoadSelected()
{
    DArchiviTable* table = GetTable();
    if (!table)
        return 1;
    QList<DArchiviTable::Item*> stack;
    for (DArchiviTable::Item* i = table->GetFirst(); i; i = i->GetNext())
        stack << i;
    while (!stack.isEmpty()) {
        DArchiviTable::Item* item = stack.takeLast();
        for (DArchiviTable::Item* c = item->GetFirstChild(); c; c = c->GetNext())
            stack << c;
        if (!item->IsLavoro() || item->IsDeleted() || item->IsBancaDati())
            continue;
        item->SetSelected();
        for (DArchiviTable::Item* p = item->GetParent(); p && !p->IsSelected(); p = p->GetParent())
            p->SetSelected();
    }
    return 1;
}

// ---- the find dialog ----

QString DArchiviLikePattern(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'*')
            pattern += u'%';
        else if (c == u'?')
            pattern += u'_';
        else if (c == u'%' || c == u'_' || c == u'[' || c == u']' || c == u'!')
            pattern += u'!' + QString(c);
        else
            pattern += c;
    }
    return pattern;
}

DArchiviTrovaDlg::DArchiviTrovaDlg(QWidget* parent, TabexDatabase* database)
    : QDialog(parent)
    , m_pDatabase(database)
{
    DUseResource use(ArchiviResourceLanguage().GetResourceHandle());
    setWindowTitle(ArchiviLoadString(ArchiviString::TrovaArchivi));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pText = new QLineEdit(this);
    m_pType = new QComboBox(this);
    form->addRow(ArchiviLoadString(ArchiviString::TrovaEtichetta), m_pText);
    form->addRow(ArchiviLoadString(ArchiviString::TipoArchivioEtichetta), m_pType);
    layout->addLayout(form);
    m_pList = new QTreeWidget(this);
    m_pList->setRootIsDecorated(false);
    m_pList->setHeaderLabels(
        {ArchiviLoadString(ArchiviString::Nome), ArchiviLoadString(ArchiviString::NelLavoro),
            ArchiviLoadString(ArchiviString::Tipo), ArchiviLoadString(ArchiviString::Creazione)});
    const int widths[] = {150, 150, 80, 100};
    for (int c = 0; c < 4; ++c)
        m_pList->setColumnWidth(c, widths[c]);
    layout->addWidget(m_pList, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* find
        = buttons->addButton(ArchiviLoadString(ArchiviString::Trova), QDialogButtonBox::ActionRole);
    find->setDefault(true);
    buttons->addButton(ArchiviLoadString(ArchiviString::Chiudi), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(find, &QPushButton::clicked, this, &DArchiviTrovaDlg::Search);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { Choose(); });

    DArchiviLoadImage(m_images, 8071, 3, 1);
    m_pType->addItem(QIcon(m_images.value(0)), ArchiviLoadString(ArchiviString::Tutti), 255);
    for (int t = 0; t <= 16; ++t)
        if (DArchiviCreate* create = DArchiviCreate::Find(t))
            m_pType->addItem(QIcon(m_images.value(3 + t)), create->GetName(), t);
    m_pType->setCurrentIndex(0);
}

DArchiviTrovaDlg::~DArchiviTrovaDlg() = default;

void DArchiviTrovaDlg::Search()
{
    const QString text = m_pText->text();
    bool ok = false;
    const int type = m_pType->currentIndex() >= 0 ? m_pType->currentData().toInt(&ok) : -1;
    m_pList->clear();
    if (m_pTable && m_pTable->IsStateOpen())
        m_pTable->Close();
    if (!m_pDatabase)
        return;
    try {
        if (!m_pTable)
            m_pTable = std::make_unique<DArchiviTable>(m_pDatabase);
        if (ok && type != DArchiviCreate::typeCartella)
            m_pTable->Open(DArchiviTable::openLive, DArchiviTable::unicoNo,
                QStringLiteral("([Type]=? OR [Type]=250 OR [Type]=251)"), {type});
        else
            m_pTable->Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
        QSqlQuery q = m_pDatabase->Query(QStringLiteral("SELECT [Id] FROM [Archivi] WHERE [Name] "
                                                        "LIKE ? ESCAPE '!' AND ")
                + DArchiviTable::FormatOpenFilterDelete(DArchiviTable::openLive),
            {DArchiviLikePattern(text)});
        while (q.next()) {
            const long id = long(q.value(0).toLongLong());
            DArchiviTable::Item* item = m_pTable->Get(id);
            if (!item)
                continue;
            const int itemType = int(item->m_lType);
            const bool job = itemType == DArchiviCreate::typeLavoro;
            auto* row = new QTreeWidgetItem(m_pList);
            row->setText(columnNome,
                job ? item->m_strName : item->m_strName + u'.' + DArchiviExtension(itemType));
            row->setData(columnNome, Qt::UserRole, qlonglong(id));
            const int image = job ? 0 : itemType + 3;
            row->setIcon(columnNome, QIcon(m_images.value(image)));
            QString path;
            for (DArchiviTable::Item* p = item->GetParent(); p; p = p->GetParent())
                path = p->m_strName + u'\\' + path;
            row->setText(columnLavoro, path);
            DArchiviCreate* create = DArchiviCreate::Find(itemType);
            row->setText(
                columnTipo, create ? create->GetName() : ArchiviLoadString(ArchiviString::Lavoro));
            try {
                m_pTable->Move(id);
                const QDateTime creation = m_pTable->m_Creation.GetValue();
                QString date;
                if (creation.isValid() && DDate(DTime::FromDateTime(creation), DDateShort(), date))
                    row->setText(columnCreazione, date);
            } catch (const DException&) {
            }
        }
    } catch (const DException&) {
        // The search ends quietly with the rows found so far.
    }
}

void DArchiviTrovaDlg::Choose()
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    QTreeWidgetItem* row = selected.isEmpty() ? m_pList->currentItem() : selected.first();
    if (!row || !m_pTable)
        return;
    const long id = long(row->data(columnNome, Qt::UserRole).toLongLong());
    DArchiviTable::Item* item = m_pTable->Get(id);
    if (!item || item->m_lType == DArchiviCreate::typeLavoro) {
        DResourceLanguage::MessageBoxA(ArchiviLoadString(ArchiviString::SoloArchivi), DMB::OK);
        return;
    }
    m_lId = id;
    m_lIdLavoro = DArchiviGetLavoro(m_pTable.get(), id);
    m_nType = static_cast<unsigned char>(item->m_lType);
    m_strName = item->m_strName;
    m_strPath.clear();
    for (DArchiviTable::Item* p = item->GetParent(); p; p = p->GetParent())
        m_strPath = p->m_strName + u'\\' + m_strPath;
    accept();
}
