#include <folion/DPPropertySheet.h>

#include <kernix/DResourceLanguage.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// ---- DPPropertyPage --------------------------------------------------------------

DPPropertyPage::DPPropertyPage(const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_strCaption(caption)
{
}

DPPropertyPage::~DPPropertyPage() = default;

void DPPropertyPage::Initialise()
{
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    OnInitDialog();
}

void DPPropertyPage::OnInitDialog()
{
}

bool DPPropertyPage::OnSetActive()
{
    DSetWizardButtons(m_pSheet);
    return true;
}

bool DPPropertyPage::OnKillActive()
{
    return true;
}

bool DPPropertyPage::OnWizardNext()
{
    return OnKillActive();
}

bool DPPropertyPage::OnWizardFinish()
{
    return OnKillActive();
}

void DPPropertyPage::OnOK()
{
}

// ---- DPPropertySheet -------------------------------------------------------------

DPPropertySheet::DPPropertySheet(const QString& caption, QWidget* parent, int first)
    : QDialog(parent)
    , m_pTabs(new QTabWidget(this))
    , m_nFirst(first)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    auto* row = new QHBoxLayout;
    row->addStretch();
    const auto button = [&](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    m_pBack = button(QStringLiteral("back"), QStringLiteral("< Indietro"));
    m_pNext = button(QStringLiteral("next"), QStringLiteral("Avanti >"));
    m_pFinish = button(QStringLiteral("finish"), QStringLiteral("Fine"));
    m_pOk = button(QStringLiteral("ok"), QStringLiteral("OK"));
    m_pCancel = button(QStringLiteral("cancel"), QStringLiteral("Annulla"));
    layout->addLayout(row);
    m_pBack->hide();
    m_pNext->hide();
    m_pFinish->hide();
    m_pOk->setDefault(true);
    connect(m_pBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(m_pNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(m_pFinish, &QPushButton::clicked, this, [this] { Finish(); });
    connect(m_pOk, &QPushButton::clicked, this, &DPPropertySheet::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &DPPropertySheet::reject);
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_bSwitching || index == m_nActive || m_nActive < 0)
            return;
        const int old = m_nActive;
        if (!SetActivePage(index)) {
            m_bSwitching = true;
            m_pTabs->setCurrentIndex(old);
            m_bSwitching = false;
        }
    });
}

DPPropertySheet::~DPPropertySheet()
{
    // The pages are their owners'.
    for (const QPointer<QWidget>& page : m_pages)
        if (page) {
            page->hide();
            page->setParent(nullptr);
        }
}

void DPPropertySheet::AddPage(QWidget* page, const QString& title)
{
    if (!page)
        return;
    auto* own = qobject_cast<DPPropertyPage*>(page);
    if (own)
        own->m_pSheet = this;
    QString text = title;
    if (text.isEmpty())
        text = own ? own->GetCaption() : page->windowTitle();
    m_pages.append(page);
    m_bSwitching = true;
    m_pTabs->addTab(page, text);
    m_bSwitching = false;
}

void DPPropertySheet::SetPageTitle(int index, const QString& title)
{
    if (index >= 0 && index < m_pTabs->count())
        m_pTabs->setTabText(index, title);
}

void DPPropertySheet::SetWizardMode()
{
    m_bWizard = true;
    m_pTabs->tabBar()->hide();
    m_pOk->hide();
    m_pBack->show();
    m_pNext->show();
    m_pFinish->show();
}

void DPPropertySheet::SetWizardButtons(int flags)
{
    m_nWizardButtons = flags;
    m_pBack->setEnabled((flags & wizardBack) != 0);
    m_pNext->setEnabled((flags & wizardNext) != 0);
    m_pFinish->setEnabled((flags & wizardFinish) != 0);
    if (m_bWizard)
        ((flags & wizardFinish) ? m_pFinish : m_pNext)->setDefault(true);
}

QPushButton* DPPropertySheet::GetButton(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

void DPPropertySheet::Activate(int index)
{
    m_nActive = index;
    m_bSwitching = true;
    m_pTabs->setCurrentIndex(index);
    m_bSwitching = false;
    if (auto* page = qobject_cast<DPPropertyPage*>(m_pages.value(index))) {
        page->Initialise();
        page->OnSetActive();
    } else {
        DSetWizardButtons(this);
    }
}

void DPPropertySheet::Prepare()
{
    if (m_nActive >= 0 || m_pages.isEmpty())
        return;
    Activate(m_bWizard ? 0 : std::clamp(m_nFirst, 0, int(m_pages.size()) - 1));
}

bool DPPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return false;
    Prepare();
    if (index == m_nActive)
        return true;
    if (auto* page = qobject_cast<DPPropertyPage*>(GetActivePage()))
        if (!m_bWizard && !page->OnKillActive())
            return false;
    Activate(index);
    return true;
}

bool DPPropertySheet::Back()
{
    Prepare();
    if (!m_bWizard || m_nActive <= 0)
        return false;
    Activate(m_nActive - 1);
    return true;
}

bool DPPropertySheet::Next()
{
    Prepare();
    if (!m_bWizard || m_nActive + 1 >= m_pages.size())
        return false;
    if (auto* page = qobject_cast<DPPropertyPage*>(GetActivePage()))
        if (!page->OnWizardNext())
            return false;
    Activate(m_nActive + 1);
    return true;
}

bool DPPropertySheet::Finish()
{
    Prepare();
    if (auto* page = qobject_cast<DPPropertyPage*>(GetActivePage()))
        if (!page->OnWizardFinish())
            return false;
    QDialog::accept();
    return true;
}

void DPPropertySheet::showEvent(QShowEvent* event)
{
    Prepare();
    QDialog::showEvent(event);
}

int DPPropertySheet::exec()
{
    Prepare();
    return QDialog::exec();
}

void DPPropertySheet::accept()
{
    Prepare();
    if (m_bWizard) {
        Finish();
        return;
    }
    if (auto* page = qobject_cast<DPPropertyPage*>(GetActivePage()))
        if (!page->OnKillActive())
            return;
    for (const QPointer<QWidget>& widget : m_pages)
        if (auto* page = qobject_cast<DPPropertyPage*>(widget.data()))
            if (page->IsInitialised())
                page->OnOK();
    QDialog::accept();
}

void DSetWizardButtons(QWidget* window)
{
    auto* sheet = qobject_cast<DPPropertySheet*>(window);
    if (!sheet || !sheet->IsWizardMode())
        return;
    const int active = sheet->GetActiveIndex();
    int flags = 0;
    if (active > 0)
        flags |= DPPropertySheet::wizardBack;
    if (active + 1 < sheet->GetPageCount())
        flags |= DPPropertySheet::wizardNext;
    else
        flags |= DPPropertySheet::wizardFinish;
    sheet->SetWizardButtons(flags);
}
