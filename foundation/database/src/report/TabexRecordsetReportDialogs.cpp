#include <tabex/TabexRecordsetReportDialogs.h>

#include <tabex/TabexException.h>

#include <kernix/DResourceLanguage.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMetaMethod>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QListWidgetItem* itemOf(const TabexRecordsetReportGroup* group)
{
    auto* item = new QListWidgetItem(group->GetName(false));
    item->setData(Qt::UserRole, qlonglong(group->GetId()));
    return item;
}

long idOf(const QListWidgetItem* item)
{
    return item ? long(item->data(Qt::UserRole).toLongLong()) : 0;
}

QToolButton* arrow(QWidget* parent, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(false);
    return b;
}

// Moves the highlighted item of `from` to the end of `to` and highlights it.
bool moveItem(QListWidget* from, QListWidget* to)
{
    if (!from || !to)
        return false;
    const int row = from->currentRow();
    if (row < 0 || !from->item(row) || !from->item(row)->isSelected())
        return false;
    QListWidgetItem* item = from->takeItem(row);
    to->addItem(item);
    to->setCurrentItem(item);
    from->setCurrentRow(-1);
    from->clearSelection();
    return true;
}

} // namespace

// ---- the lists ----

TabexRecordsetReportOptionLists::TabexRecordsetReportOptionLists(
    QWidget* parent, bool withAvailable)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (withAvailable) {
        auto* left = new QVBoxLayout;
        left->addWidget(new QLabel(QStringLiteral("Suddivisioni disponibili:"), this));
        m_pAvailable = new QListWidget(this);
        left->addWidget(m_pAvailable);
        layout->addLayout(left, 1);
        auto* middle = new QVBoxLayout;
        m_pRemove = arrow(this, QStyle::SP_ArrowLeft);
        m_pAdd = arrow(this, QStyle::SP_ArrowRight);
        middle->addStretch();
        middle->addWidget(m_pAdd);
        middle->addWidget(m_pRemove);
        middle->addStretch();
        layout->addLayout(middle);
        connect(
            m_pAdd, &QToolButton::clicked, this, &TabexRecordsetReportOptionLists::MoveToChosen);
        connect(m_pRemove, &QToolButton::clicked, this,
            &TabexRecordsetReportOptionLists::MoveToAvailable);
        connect(m_pAvailable, &QListWidget::itemDoubleClicked, this,
            &TabexRecordsetReportOptionLists::MoveToChosen);
    }
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Suddivisioni impostate:"), this));
    m_pChosen = new QListWidget(this);
    right->addWidget(m_pChosen);
    layout->addLayout(right, 1);
    auto* order = new QVBoxLayout;
    m_pUp = arrow(this, QStyle::SP_ArrowUp);
    m_pDown = arrow(this, QStyle::SP_ArrowDown);
    order->addStretch();
    order->addWidget(m_pUp);
    order->addWidget(m_pDown);
    order->addStretch();
    layout->addLayout(order);
    if (!withAvailable) {
        m_pUp->hide();
        m_pDown->hide();
    }
    connect(m_pUp, &QToolButton::clicked, this, &TabexRecordsetReportOptionLists::MoveUp);
    connect(m_pDown, &QToolButton::clicked, this, &TabexRecordsetReportOptionLists::MoveDown);
    if (withAvailable)
        connect(m_pChosen, &QListWidget::itemDoubleClicked, this,
            &TabexRecordsetReportOptionLists::MoveToAvailable);
    connect(m_pChosen, &QListWidget::currentRowChanged, this,
        &TabexRecordsetReportOptionLists::chosenChanged);
}

TabexRecordsetReportOptionLists::~TabexRecordsetReportOptionLists() = default;

void TabexRecordsetReportOptionLists::Load(const TabexRecordsetReportOption& option)
{
    m_pChosen->clear();
    if (m_pAvailable)
        m_pAvailable->clear();
    for (int i = 0; i < option.CountSelected(); ++i)
        if (const TabexRecordsetReportGroup* g = option.GetSelectedGroup(i))
            m_pChosen->addItem(itemOf(g));
    if (m_pAvailable)
        for (int i = 0; i < option.CountGroup(); ++i)
            if (option.GetSelected().Find(option.GetGroup(i)->GetId()) < 0)
                m_pAvailable->addItem(itemOf(option.GetGroup(i)));
}

void TabexRecordsetReportOptionLists::Save(TabexRecordsetReportOption& option) const
{
    option.RemoveAllSelected();
    for (int i = 0; i < m_pChosen->count(); ++i)
        option.AddSelected(idOf(m_pChosen->item(i)));
}

long TabexRecordsetReportOptionLists::CurrentChosen() const
{
    QListWidgetItem* item = m_pChosen->currentItem();
    return item && item->isSelected() ? idOf(item) : 0;
}

void TabexRecordsetReportOptionLists::MoveToAvailable()
{
    if (moveItem(m_pChosen, m_pAvailable))
        Q_EMIT moved();
}

void TabexRecordsetReportOptionLists::MoveToChosen()
{
    if (moveItem(m_pAvailable, m_pChosen))
        Q_EMIT moved();
}

void TabexRecordsetReportOptionLists::MoveUp()
{
    const int row = m_pChosen->currentRow();
    if (row <= 0 || !m_pChosen->currentItem()->isSelected())
        return;
    QListWidgetItem* item = m_pChosen->takeItem(row);
    m_pChosen->insertItem(row - 1, item);
    m_pChosen->setCurrentItem(item);
    Q_EMIT moved();
}

void TabexRecordsetReportOptionLists::MoveDown()
{
    const int row = m_pChosen->currentRow();
    if (row < 0 || row + 1 >= m_pChosen->count() || !m_pChosen->currentItem()->isSelected())
        return;
    QListWidgetItem* item = m_pChosen->takeItem(row);
    m_pChosen->insertItem(row + 1, item);
    m_pChosen->setCurrentItem(item);
    Q_EMIT moved();
}

// ---- dialog ----

TabexRecordsetReportOptionDialog::TabexRecordsetReportOptionDialog(
    TabexRecordsetReportOption* option, QWidget* parent)
    : QDialog(parent)
    , m_pOption(option)
{
    setWindowTitle(QStringLiteral("Suddivisioni"));
    m_pLists = new TabexRecordsetReportOptionLists(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TabexRecordsetReportOptionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TabexRecordsetReportOptionDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLists, 1);
    layout->addWidget(buttons);
    if (m_pOption)
        m_pLists->Load(*m_pOption);
    connect(
        m_pLists, &TabexRecordsetReportOptionLists::moved, this, [this] { m_bModified = true; });
}

TabexRecordsetReportOptionDialog::~TabexRecordsetReportOptionDialog() = default;

void TabexRecordsetReportOptionDialog::accept()
{
    if (m_pOption)
        m_pLists->Save(*m_pOption);
    QDialog::accept();
}

// ---- options area ----

TabexRecordsetReportOptionArea::TabexRecordsetReportOptionArea(
    TabexRecordsetReportOption* option, QWidget* parent, bool alwaysShowText)
    : QWidget(parent)
    , m_pOption(option)
    , m_bAlwaysShowText(alwaysShowText)
{
    m_pBox = new QGroupBox(TabexLoadString(TabexString::ReportOptions), this);
    m_pSummary = new QCheckBox(QStringLiteral("Stampa il riepilogo"), m_pBox);
    m_pTotal = new QCheckBox(QStringLiteral("Stampa il totale"), m_pBox);
    m_pNoOptions = new QLabel(QStringLiteral("Non ci sono opzioni a disposizione."), m_pBox);
    m_pNoOptions->setAlignment(Qt::AlignCenter);
    auto* box = new QVBoxLayout(m_pBox);
    box->addWidget(m_pSummary);
    box->addWidget(m_pTotal);
    box->addWidget(m_pNoOptions);
    box->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBox);
    ShowGroup(0);
}

TabexRecordsetReportOptionArea::~TabexRecordsetReportOptionArea() = default;

void TabexRecordsetReportOptionArea::StoreShown()
{
    if (!m_lShown || !m_pOption)
        return;
    const int index = m_pOption->FindGroup(m_lShown);
    if (index >= 0)
        if (TabexRecordsetReportGroup::Option* o = m_pOption->GetGroup(index)->GetOption()) {
            if (o->m_bCanPrintSummary)
                o->m_bPrintSummary = m_pSummary->isChecked();
            if (o->m_bCanPrintTotal)
                o->m_bPrintTotal = m_pTotal->isChecked();
        }
    if (QWidget* page = m_pages.value(m_lShown))
        page->hide();
}

void TabexRecordsetReportOptionArea::ShowGroup(long id)
{
    m_pSummary->show();
    m_pTotal->show();
    m_pNoOptions->show();
    StoreShown();
    const int index = id && m_pOption ? m_pOption->FindGroup(id) : -1;
    TabexRecordsetReportGroup* group = index >= 0 ? m_pOption->GetGroup(index) : nullptr;
    if (!group) {
        m_pSummary->hide();
        m_pTotal->hide();
        m_pBox->setTitle(TabexLoadString(TabexString::ReportOptions));
        m_lShown = 0;
        return;
    }
    TabexRecordsetReportGroup::Option* o = group->GetOption();
    if (!m_pages.contains(id)) {
        QWidget* page = o ? o->GetDialog(m_pBox) : nullptr;
        if (page) {
            page->setParent(m_pBox);
            static_cast<QVBoxLayout*>(m_pBox->layout())->insertWidget(3, page);
        }
        m_pages.insert(id, page);
    }
    if (o && o->m_bCanPrintSummary)
        m_pSummary->setChecked(o->m_bPrintSummary);
    else
        m_pSummary->hide();
    if (o && o->m_bCanPrintTotal)
        m_pTotal->setChecked(o->m_bPrintTotal);
    else
        m_pTotal->hide();
    if (QWidget* page = m_pages.value(id)) {
        m_pNoOptions->hide();
        page->show();
    } else {
        m_pNoOptions->setVisible(
            m_bAlwaysShowText || (m_pSummary->isHidden() && m_pTotal->isHidden()));
    }
    m_pBox->setTitle(TabexLoadString(TabexString::ReportOptions) + group->GetName());
    m_lShown = id;
}

bool TabexRecordsetReportOptionArea::Save()
{
    for (const QPointer<QWidget>& page : std::as_const(m_pages)) {
        if (!page)
            continue;
        if (auto* property = qobject_cast<TabexRecordsetReportOptionPropertyDialog*>(page)) {
            if (!property->Save())
                return false;
        } else if (page->metaObject()->indexOfMethod("Save()") >= 0) {
            bool ok = true;
            QMetaObject::invokeMethod(page, "Save", Q_RETURN_ARG(bool, ok));
            if (!ok)
                return false;
        }
    }
    StoreShown();
    if (QWidget* page = m_pages.value(m_lShown))
        page->show();
    return true;
}

// ---- option page ----

TabexRecordsetReportOptionPage::TabexRecordsetReportOptionPage(bool compact, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(TabexLoadString(TabexString::ReportGroupTitle));
    m_pLists = new TabexRecordsetReportOptionLists(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLists, 1);
    if (!compact) {
        m_pArea = new TabexRecordsetReportOptionArea(&m_option, this);
        layout->addWidget(m_pArea);
        const auto refresh = [this] { m_pArea->ShowGroup(m_pLists->CurrentChosen()); };
        connect(m_pLists, &TabexRecordsetReportOptionLists::moved, this, refresh);
        connect(m_pLists, &TabexRecordsetReportOptionLists::chosenChanged, this, refresh);
    }
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(m_pButtons);
    layout->addWidget(m_pButtons, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, [this] {
        if (OnOK())
            Q_EMIT accepted();
    });
    connect(
        m_pButtons, &QDialogButtonBox::rejected, this, &TabexRecordsetReportOptionPage::rejected);
    UpdateButtons();
}

TabexRecordsetReportOptionPage::~TabexRecordsetReportOptionPage() = default;

void TabexRecordsetReportOptionPage::Init()
{
    m_pLists->Load(m_option);
    if (m_pArea)
        m_pArea->ShowGroup(m_pLists->CurrentChosen());
}

bool TabexRecordsetReportOptionPage::OnOK()
{
    if (m_pArea && !m_pArea->Save())
        return false;
    m_pLists->Save(m_option);
    return true;
}

void TabexRecordsetReportOptionPage::SetUsedInSheet(bool used)
{
    m_bUsedInSheet = used;
    UpdateButtons();
}

void TabexRecordsetReportOptionPage::UpdateButtons()
{
    m_pButtons->setVisible(m_bModal || !m_bUsedInSheet);
}

int TabexRecordsetReportOptionPage::DoModal()
{
    // The page is a widget of its own so that sheets can hold it; alone it
    // runs inside a bare dialog that it fills, and goes back where it was.
    QWidget* const owner = parentWidget();
    const bool wasHidden = isHidden();
    QDialog host(owner);
    host.setWindowTitle(windowTitle());
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    connect(this, &TabexRecordsetReportOptionPage::accepted, &host, &QDialog::accept);
    connect(this, &TabexRecordsetReportOptionPage::rejected, &host, &QDialog::reject);
    m_bModal = true;
    UpdateButtons();
    Init();
    show();
    const int result = host.exec();
    m_bModal = false;
    UpdateButtons();
    disconnect(this, nullptr, &host, nullptr);
    layout->removeWidget(this);
    setParent(owner);
    setVisible(owner && !wasHidden);
    return result == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
}

// ---- options-only page ----

TabexRecordsetReportOptionOnlyPage::TabexRecordsetReportOptionOnlyPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(TabexLoadString(TabexString::ReportOptionsTitle));
    m_pLists = new TabexRecordsetReportOptionLists(this, false);
    m_pArea = new TabexRecordsetReportOptionArea(&m_option, this, true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLists, 1);
    layout->addWidget(m_pArea);
    connect(m_pLists, &TabexRecordsetReportOptionLists::chosenChanged, this,
        [this] { m_pArea->ShowGroup(m_pLists->CurrentChosen()); });
}

TabexRecordsetReportOptionOnlyPage::~TabexRecordsetReportOptionOnlyPage() = default;

void TabexRecordsetReportOptionOnlyPage::SetSuddivisioni(
    const TabexRecordsetReportOptionSelected& selected)
{
    m_option.SetSelected(selected);
    m_pLists->Load(m_option);
    QListWidget* chosen = m_pLists->Chosen();
    if (chosen->count() > 0) {
        chosen->setCurrentRow(0);
        chosen->item(0)->setSelected(true);
    }
    m_pArea->ShowGroup(m_pLists->CurrentChosen());
}

bool TabexRecordsetReportOptionOnlyPage::OnOK()
{
    return m_pArea->Save();
}

// ---- property dialog ----

TabexRecordsetReportOptionPropertyDialog::TabexRecordsetReportOptionPropertyDialog(QWidget* parent)
    : QWidget(parent)
{
    m_pNewPage = new QCheckBox(QStringLiteral("Inizia a nuova pagina"), this);
    m_pGroupInHead = new QCheckBox(QStringLiteral("Stampa suddivisione nell'intestazione"), this);
    m_pShort = new QCheckBox(QStringLiteral("Stampa utilizzando la descrizione breve"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pNewPage);
    layout->addWidget(m_pGroupInHead);
    layout->addWidget(m_pShort);
    layout->addStretch();
    connect(m_pNewPage, &QCheckBox::toggled, this,
        &TabexRecordsetReportOptionPropertyDialog::UpdateEnabling);
}

TabexRecordsetReportOptionPropertyDialog::~TabexRecordsetReportOptionPropertyDialog() = default;

void TabexRecordsetReportOptionPropertyDialog::Init()
{
    m_pNewPage->setVisible(m_bCanNewPage != 0);
    m_pGroupInHead->setVisible(m_bCanGroupInHead != 0);
    m_pShort->setVisible(m_bCanShortDescription != 0);
    m_pNewPage->setChecked(m_bNewPage != 0);
    m_pGroupInHead->setChecked(m_bGroupInHead != 0);
    m_pShort->setChecked(m_bShortDescription != 0);
    UpdateEnabling();
}

void TabexRecordsetReportOptionPropertyDialog::UpdateEnabling()
{
    if (!m_pNewPage->isChecked())
        m_pGroupInHead->setChecked(false);
    m_pGroupInHead->setEnabled(m_pNewPage->isChecked());
}

bool TabexRecordsetReportOptionPropertyDialog::Save()
{
    m_bNewPage = m_pNewPage->isChecked() ? 1 : 0;
    m_bGroupInHead = m_pGroupInHead->isChecked() ? 1 : 0;
    m_bShortDescription = m_pShort->isChecked() ? 1 : 0;
    return true;
}

// ---- combo box ----

TabexRecordsetReportOptionControl::TabexRecordsetReportOptionControl(QWidget* parent)
    : QComboBox(parent)
{
    setMinimumWidth(150);
}

TabexRecordsetReportOptionControl::~TabexRecordsetReportOptionControl() = default;

TabexRecordsetReportOption* TabexRecordsetReportOptionControl::GetOption()
{
    if (!m_pOption && m_provider)
        m_pOption = m_provider();
    return m_pOption;
}

void TabexRecordsetReportOptionControl::LoadData()
{
    TabexRecordsetReportOption* option = GetOption();
    if (!option)
        return;
    clear();
    addItem(option->GetName(false));
    setCurrentIndex(0);
}

void TabexRecordsetReportOptionControl::showPopup()
{
    TabexRecordsetReportOption* option = GetOption();
    if (!option || m_pDropDown)
        return;
    auto before = std::make_shared<TabexRecordsetReportOption>();
    *before = *option;
    auto* dropDown = new TabexRecordsetReportOptionDialog(option, this);
    dropDown->setWindowFlag(Qt::Popup, true);
    dropDown->setAttribute(Qt::WA_DeleteOnClose);
    dropDown->move(mapToGlobal(QPoint(0, height())));
    connect(dropDown, &QDialog::accepted, this, [this, before] {
        LoadData();
        Q_EMIT optionChanged(*before);
    });
    m_pDropDown = dropDown;
    dropDown->open();
}
