#include <archivi/FolionOptionDialogs.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviLookup.h>
#include <archivi/FolionOption.h>

#include <kernix/DNumber.h>
#include <kernix/DNumberControl.h>
#include <kernix/DNumberSelect.h>
#include <kernix/DResourceLanguage.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaFrameEdit.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString text(unsigned id)
{
    return ArchiviLoadString(id);
}

} // namespace

// ---- FolionOptionSheet ----

FolionOptionSheet::FolionOptionSheet(int withViewPage, FolionOptionPrint* entry, QWidget* parent)
    : QDialog(parent)
    , m_pEntry(entry)
    , m_pTabs(new QTabWidget(this))
    , m_pButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("FolionOptionSheet"));
    setWindowTitle(entry ? entry->GetName() : QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    DResourceLanguage::SetPropertySheetText(m_pButtons);
    layout->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &FolionOptionSheet::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (withViewPage) {
        m_pViewPage = new FolionOptionPage(this, m_pTabs);
        m_pTabs->addTab(m_pViewPage, text(15711));
    }
}

FolionOptionSheet::~FolionOptionSheet() = default;

void FolionOptionSheet::AddPage(QWidget* page, const QString& title)
{
    m_pTabs->addTab(page, title);
}

int FolionOptionSheet::DoModal()
{
    if (!m_pViewPage && m_pEntry) {
        // Page index = letter position: from the last letter to the first, so
        // that the positions still to come do not move.
        const QString letters = m_pEntry->GetAllView();
        for (int i = int(letters.size()) - 1; i >= 0; --i)
            if (!m_pEntry->IsView(letters[i]) && i < m_pTabs->count()) {
                QWidget* page = m_pTabs->widget(i);
                m_pTabs->removeTab(i);
                page->deleteLater();
            }
    }
    if (m_pViewPage)
        m_pViewPage->Fill();
    return exec();
}

void FolionOptionSheet::accept()
{
    if (m_pViewPage)
        m_pViewPage->OnApply();
    QDialog::accept();
}

// ---- FolionOptionPage ----

FolionOptionPage::FolionOptionPage(FolionOptionSheet* sheet, QWidget* parent)
    : QWidget(parent)
    , m_pSheet(sheet)
    , m_pList(new QListWidget(this))
{
    setObjectName(QStringLiteral("FolionOptionPage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
}

FolionOptionPage::~FolionOptionPage() = default;

void FolionOptionPage::Fill()
{
    m_pList->clear();
    FolionOptionPrint* entry = m_pSheet->GetEntry();
    const QString letters = entry ? entry->GetAllView() : QString();
    QTabWidget* tabs = m_pSheet->GetTabs();
    // Page i (from 1, after this one) has the letter at position i - 1.
    for (int i = 1; i < tabs->count(); ++i) {
        auto* row = new QListWidgetItem(tabs->tabText(i), m_pList);
        const QChar letter = i - 1 < letters.size() ? letters[i - 1] : QChar();
        row->setData(Qt::UserRole, QString(letter));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(!letter.isNull() && entry->IsView(letter) ? Qt::Checked : Qt::Unchecked);
    }
}

void FolionOptionPage::OnApply()
{
    FolionOptionPrint* entry = m_pSheet->GetEntry();
    if (!entry)
        return;
    QString view;
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->checkState() == Qt::Checked)
            view += m_pList->item(i)->data(Qt::UserRole).toString();
    entry->SetView(view);
}

// ---- FolionOptionViewDlg ----

FolionOptionViewDlg::FolionOptionViewDlg(
    DArchivi* archive, FolionOption* options, int asPage, int* save, QWidget* parent)
    : QWidget(parent)
    , m_pArchivio(archive)
    , m_pOptions(options)
    , m_bAsPage(asPage)
    , m_pSaveFlag(save)
    , m_pSave(new QCheckBox(text(15713), this))
    , m_pList(new QListWidget(this))
    , m_pDelete(new QPushButton(text(15714), this))
    , m_pProperties(new QPushButton(text(15715), this))
{
    setObjectName(QStringLiteral("FolionOptionViewDlg"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pSave, 0, 0, 1, 2);
    layout->addWidget(m_pList, 1, 0, 3, 1);
    layout->addWidget(m_pDelete, 1, 1);
    layout->addWidget(m_pProperties, 2, 1);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 1);
    if (!asPage) {
        m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        m_pButtons->setOrientation(Qt::Vertical);
        DResourceLanguage::SetPropertySheetText(m_pButtons);
        layout->addWidget(m_pButtons, 3, 1, Qt::AlignTop);
        connect(m_pButtons, &QDialogButtonBox::accepted, this, [this] {
            OnOK();
            Q_EMIT accepted();
        });
        connect(m_pButtons, &QDialogButtonBox::rejected, this, [this] { Q_EMIT rejected(); });
        m_pSave->hide();
    }
    m_pSave->setChecked(!asPage || (save && *save));
    if (m_pOptions)
        for (int i = 0; i < m_pOptions->GetSize(); ++i)
            m_pList->addItem(m_pOptions->GetPrint(i)->GetName());
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { EnableControls(); });
    connect(m_pSave, &QCheckBox::toggled, this, [this] { EnableControls(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_pProperties, &QPushButton::clicked, this, [this] { OnProperties(); });
    EnableControls();
}

FolionOptionViewDlg::~FolionOptionViewDlg() = default;

void FolionOptionViewDlg::EnableControls()
{
    const bool on = m_pSave->isChecked();
    const bool selected = m_pList->currentRow() >= 0;
    m_pList->setEnabled(on);
    m_pDelete->setEnabled(on && selected);
    m_pProperties->setEnabled(on && selected);
}

void FolionOptionViewDlg::OnDelete()
{
    const int row = m_pList->currentRow();
    if (row < 0 || !m_pOptions)
        return;
    m_pOptions->RemovePrint(row);
    delete m_pList->takeItem(row);
    EnableControls();
}

void FolionOptionViewDlg::OnProperties()
{
    const int row = m_pList->currentRow();
    if (row < 0 || !m_pOptions || row >= m_pOptions->GetSize())
        return;
    DArchiviPrintOption(m_pArchivio, m_pOptions->GetPrint(row)->GetName(), m_pOptions);
}

void FolionOptionViewDlg::OnOK()
{
    if (m_pSaveFlag)
        *m_pSaveFlag = m_pSave->isChecked() ? 1 : 0;
}

void FolionOptionViewDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // As a page, the sheet's OK is the page's.
    if (m_bAsPage && !m_bBound)
        if (auto* sheet = qobject_cast<QDialog*>(window())) {
            connect(sheet, &QDialog::accepted, this, [this] { OnOK(); });
            m_bBound = true;
        }
}

// ---- FolionOption's windows ----

int FolionOption::View(DArchivi* archive, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FolionOptionView"));
    dialog.setWindowTitle(text(15712));
    dialog.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new FolionOptionViewDlg(archive, this, 0, nullptr, &dialog);
    layout->addWidget(view);
    QObject::connect(view, &FolionOptionViewDlg::accepted, &dialog, &QDialog::accept);
    QObject::connect(view, &FolionOptionViewDlg::rejected, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int FolionOption::ViewPage(DArchivi* archive, QTabWidget* sheet, int* save)
{
    if (!sheet)
        return 0;
    // The sheet owns the page and deletes it with itself.
    sheet->addTab(new FolionOptionViewDlg(archive, this, 1, save, sheet), text(15712));
    return 1;
}

// ---- FolionEuro ----

FolionEuro::FolionEuro(QWidget* parent)
    : QWidget(parent)
    , m_pPrint(new QCheckBox(text(15716), this))
    , m_pFactor(new DNumberControl(this))
    , m_pDescription(new QLineEdit(this))
    , m_pFormat(new QLineEdit(this))
    , m_pEdit(new QPushButton(text(15720), this))
    , m_pBrowse(new QPushButton(text(15721), this))
{
    setObjectName(QStringLiteral("FolionEuro"));
    setWindowTitle(text(15442));
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pPrint, 0, 0, 1, 3);
    layout->addWidget(new QLabel(text(15717), this), 1, 0);
    layout->addWidget(m_pFactor, 1, 1, 1, 2);
    layout->addWidget(new QLabel(text(15718), this), 2, 0);
    layout->addWidget(m_pDescription, 2, 1);
    layout->addWidget(m_pEdit, 2, 2);
    layout->addWidget(new QLabel(text(15719), this), 3, 0);
    layout->addWidget(m_pFormat, 3, 1);
    layout->addWidget(m_pBrowse, 3, 2);
    layout->setRowStretch(4, 1);
    m_pDescription->setReadOnly(true);
    m_pDescription->setMaxLength(255);
    m_pFormat->setReadOnly(true);
    connect(m_pPrint, &QCheckBox::toggled, this, [this](bool on) {
        m_bPrint = on ? 1 : 0;
        EnableControls();
    });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_pEdit, &QPushButton::clicked, this, [this] { OnEdit(); });
}

FolionEuro::~FolionEuro() = default;

void FolionEuro::Init(int& print, QString& format, double& factor, DByteBuffer& description)
{
    print = 0;
    format = QStringLiteral("(\u20ac* 0,00)");
    factor = 1936.27;
    const QByteArray euro = text(15442).toUtf8();
    description.SetData(euro.constData(), unsigned(euro.size()));
}

void FolionEuro::OnInitDialog()
{
    m_pDescription->setText(ScribaRtfToText(m_description, 255, 1));
    m_pFormat->setText(m_strFormat);
    m_pFactor->SetNumber(m_dFactor,
        DNumberNumber(DNUMBER_VARIABLE, DNumberSeparator::SystemNumber(),
            DNumberSeparator::SystemNumber(), 2));
    m_pPrint->setChecked(m_bPrint != 0);
    EnableControls();
}

void FolionEuro::EnableControls()
{
    const bool on = m_pPrint->isChecked();
    m_pBrowse->setEnabled(on);
    m_pEdit->setEnabled(on);
    m_pFactor->setEnabled(on);
}

void FolionEuro::OnBrowse()
{
    QString format = m_strFormat;
    if (DNumberSelect(this, format)) {
        m_strFormat = format;
        m_pFormat->setText(format);
    }
}

void FolionEuro::OnEdit()
{
    ScribaFrameInfo info;
    info.SetReadText(255, 1);
    if (ScribaFrameEdit(m_description, text(15307), &info, this))
        m_pDescription->setText(info.GetText());
}

void FolionEuro::OnOK()
{
    m_pFactor->Parse(1);
    m_dFactor = m_pFactor->GetNumber();
}
