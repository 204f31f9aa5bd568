// Document languages and their dialogs.

#include <kernix/DLanguage.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>
#include <kernix/DResourceLanguage.h>

#include "library/KernixStrings.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

bool isStandard(const QString& name)
{
    return name.compare(QLatin1String(DLanguage::s_lpszStandard), Qt::CaseInsensitive) == 0;
}

} // namespace

DLanguage::~DLanguage() = default;

int DLanguage::Load(DByteBuffer& buffer)
{
    m_Languages.clear();
    m_bAsk = 0;
    int result = 1;
    try {
        DByteBuffer plain;
        plain.Decompress(buffer);
        if (!plain.IsEmpty()) {
            QBuffer file;
            file.setData(plain.ToByteArray());
            file.open(QIODevice::ReadOnly);
            DArchive ar(&file, DArchive::load);
            qint32 ask = 0;
            qint32 count = 0;
            ar >> ask >> count;
            m_bAsk = ask ? 1 : 0;
            // The count comes with the blob: the names read are what counts.
            for (qint32 i = 0; i < count; ++i) {
                Language_t language;
                qint32 print = 0;
                ar >> language.m_strName >> print;
                language.m_bPrint = print ? 1 : 0;
                m_Languages.append(language);
            }
        }
    } catch (const DException&) {
        result = 0;
    }
    bool standard = false;
    for (const Language_t& language : std::as_const(m_Languages))
        standard = standard || isStandard(language.m_strName);
    if (!standard)
        m_Languages.append(Language_t {QLatin1String(s_lpszStandard), 0});
    return result;
}

int DLanguage::Save(DByteBuffer& buffer)
{
    try {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        {
            DArchive ar(&file, DArchive::store);
            ar << qint32(m_bAsk) << qint32(m_Languages.size());
            for (const Language_t& language : std::as_const(m_Languages))
                ar << language.m_strName << qint32(language.m_bPrint);
            ar.Flush();
        }
        const QByteArray bytes = file.data();
        buffer.SetData(bytes.constData(), unsigned(bytes.size()));
        buffer.Compress();
    } catch (const DException&) {
        return 0;
    }
    return 1;
}

void DLanguage::Load(QStringList& names) const
{
    names.clear();
    for (const Language_t& language : m_Languages)
        if (language.m_bPrint)
            names << language.m_strName;
}

int DLanguage::Ask(QWidget* parent)
{
    DLanguageSelectDlg dialog(this, false, parent);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

void DLanguage::AddPage(QTabWidget* sheet)
{
    auto* page = new DLanguageSelectDlg(this, true, sheet);
    sheet->addTab(page, page->windowTitle());
}

QString DLanguage::AskName(const QStringList* existing, QWidget* parent)
{
    DLanguageNameDlg dialog(existing, parent);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.m_strName;
}

// ---- DLanguageSelectDlg --------------------------------------------------------

DLanguageSelectDlg::DLanguageSelectDlg(DLanguage* language, bool page, QWidget* parent)
    : QDialog(parent, page ? Qt::Widget : Qt::Dialog)
    , m_bPage(page)
    , m_pLanguage(language)
{
    setWindowTitle(KernixLoadString(KernixString::LanguageCaption));
    m_pList = new QListWidget(this);
    m_pAdd = new QPushButton(KernixLoadString(KernixString::LanguageAdd), this);
    m_pUp = new QPushButton(KernixLoadString(KernixString::LanguageUp), this);
    m_pDown = new QPushButton(KernixLoadString(KernixString::LanguageDown), this);
    m_pDelete = new QPushButton(KernixLoadString(KernixString::LanguageDelete), this);
    m_pDelete->setEnabled(false);
    m_pAsk = new QCheckBox(KernixLoadString(KernixString::LanguageAsk), this);
    for (QPushButton* b : {m_pAdd, m_pUp, m_pDown, m_pDelete})
        b->setAutoDefault(false);

    auto* side = new QVBoxLayout;
    side->addWidget(m_pAdd);
    side->addWidget(m_pUp);
    side->addWidget(m_pDown);
    side->addWidget(m_pDelete);
    side->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(m_pList, 1);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_pAsk);
    if (!m_bPage) {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        DResourceLanguage::SetPropertySheetText(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }

    auto addEntry = [this](const QString& name, bool print) {
        auto* item = new QListWidgetItem(name, m_pList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(print ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, isStandard(name) ? 0 : 1);
    };
    if (m_pLanguage->m_Languages.isEmpty()) {
        addEntry(QLatin1String(DLanguage::s_lpszStandard), true);
    } else {
        for (const DLanguage::Language_t& l : std::as_const(m_pLanguage->m_Languages))
            addEntry(l.m_strName, l.m_bPrint);
    }
    m_pAsk->setChecked(m_pLanguage->m_bAsk);

    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_pUp, &QPushButton::clicked, this, [this] { OnUp(); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { OnDown(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
}

DLanguageSelectDlg::~DLanguageSelectDlg() = default;

void DLanguageSelectDlg::UpdateButtons()
{
    const int row = m_pList->currentRow();
    const int count = m_pList->count();
    m_pUp->setEnabled(row != 0);
    m_pDown->setEnabled(row != count - 1);
    m_pDelete->setEnabled(row >= 0 && m_pList->item(row)->data(Qt::UserRole).toInt() == 1);
}

void DLanguageSelectDlg::OnAdd()
{
    QStringList names;
    for (int i = 0; i < m_pList->count(); ++i)
        names << m_pList->item(i)->text();
    const QString name = DLanguage::AskName(&names, this);
    if (name.isEmpty())
        return;
    auto* item = new QListWidgetItem(name, m_pList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, 1);
    m_pList->setCurrentItem(item);
    UpdateButtons();
}

void DLanguageSelectDlg::Move(int from, int to)
{
    QListWidgetItem* item = m_pList->takeItem(from);
    m_pList->insertItem(to, item);
    m_pList->setCurrentRow(to);
    UpdateButtons();
}

void DLanguageSelectDlg::OnUp()
{
    const int row = m_pList->currentRow();
    if (row > 0)
        Move(row, row - 1);
}

void DLanguageSelectDlg::OnDown()
{
    const int row = m_pList->currentRow();
    if (row >= 0 && row + 1 < m_pList->count())
        Move(row, row + 1);
}

void DLanguageSelectDlg::OnDelete()
{
    const int row = m_pList->currentRow();
    if (row < 0 || m_pList->item(row)->data(Qt::UserRole).toInt() != 1)
        return;
    delete m_pList->takeItem(row);
    m_pList->setCurrentRow(qMin(row, m_pList->count() - 1));
    UpdateButtons();
}

void DLanguageSelectDlg::SaveData()
{
    m_pLanguage->m_Languages.clear();
    m_pLanguage->m_bAsk = m_pAsk->isChecked() ? 1 : 0;
    for (int i = 0; i < m_pList->count(); ++i) {
        const QListWidgetItem* item = m_pList->item(i);
        m_pLanguage->m_Languages.append(
            DLanguage::Language_t {item->text(), item->checkState() == Qt::Checked ? 1 : 0});
    }
}

void DLanguageSelectDlg::accept()
{
    SaveData();
    QDialog::accept();
}

// ---- DLanguageNameDlg ----------------------------------------------------------

DLanguageNameDlg::DLanguageNameDlg(const QStringList* existing, QWidget* parent)
    : QDialog(parent)
    , m_pExisting(existing)
{
    setWindowTitle(KernixLoadString(KernixString::LanguageCaption));
    m_pCombo = new QComboBox(this);
    m_pCombo->setEditable(true);
    m_pCombo->addItems({KernixLoadString(KernixString::LanguageItalian),
        KernixLoadString(KernixString::LanguageGerman),
        KernixLoadString(KernixString::LanguageEnglish),
        KernixLoadString(KernixString::LanguageFrench)});
    m_pCombo->setCurrentIndex(-1);
    m_pCombo->setEditText(QString());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(KernixLoadString(KernixString::LanguageEnter), this));
    layout->addWidget(m_pCombo);
    layout->addWidget(buttons);
}

DLanguageNameDlg::~DLanguageNameDlg() = default;

void DLanguageNameDlg::accept()
{
    const QString name = m_pCombo->currentText().trimmed();
    if (m_pExisting) {
        if (name.isEmpty()) {
            KernixResourceLanguage().MessageBoxA(KernixString::LanguageEmpty, DMB::OK);
            return;
        }
        for (const QString& other : *m_pExisting) {
            if (other.compare(name, Qt::CaseInsensitive) == 0) {
                KernixResourceLanguage().MessageBoxA(KernixString::LanguageExists, DMB::OK);
                return;
            }
        }
    }
    m_strName = name;
    QDialog::accept();
}
