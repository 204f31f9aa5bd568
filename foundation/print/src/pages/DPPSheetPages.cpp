#include <folion/DPPSheetPages.h>

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPFixedTextGrid.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPPFont.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DResourceLanguage.h>
#include <kernix/DUnit.h>
#include <kernix/DUnitControls.h>

#include <scriba/ScribaDocument.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void Message(unsigned id, QWidget* parent)
{
    Q_UNUSED(parent);
    DResourceLanguage::MessageBoxA(FolionLoadString(id), DMB::OK | DMB::ICONEXCLAMATION);
}

// The column a head or foot line's element belongs to, for the size check.
DPRow* RowOf(DPHeadFoot* element)
{
    DPHeadFootContainer* container = element ? element->GetContainer() : nullptr;
    return dynamic_cast<DPRow*>(container);
}

} // namespace

// ---- DPPSectionType ---------------------------------------------------------------

DPPSectionType::DPPSectionType()
    : DPPropertyPage(QStringLiteral("Generale"))
    , m_pName(new QLabel)
    , m_pNewPage(new QCheckBox(QStringLiteral("Inizia a nuova pagina")))
{
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Nome:"), m_pName);
    form->addRow(m_pNewPage);
}

void DPPSectionType::OnInitDialog()
{
    m_pName->setText(m_strName);
    m_pNewPage->setChecked(m_bNewPage);
}

bool DPPSectionType::OnKillActive()
{
    m_bNewPage = m_pNewPage->isChecked();
    return true;
}

// ---- DPPListRows -----------------------------------------------------------------

DPPListRows::DPPListRows()
    : DPPropertyPage(QStringLiteral("Righe"))
    , m_pList(new QListWidget)
    , m_pProperty(new QPushButton(QStringLiteral("Proprietà...")))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addWidget(m_pProperty, 0, Qt::AlignRight);
    m_pProperty->setEnabled(false);
    connect(m_pList, &QListWidget::currentRowChanged, this,
        [this](int row) { m_pProperty->setEnabled(row >= 0); });
    connect(m_pProperty, &QPushButton::clicked, this, [this] {
        const int index = m_pList->currentRow();
        if (m_pSection && index >= 0 && index < m_pSection->RowCount())
            m_pSection->RowGet(index)->Property(this);
    });
}

void DPPListRows::OnInitDialog()
{
    m_pList->clear();
    for (int r = 0; m_pSection && r < m_pSection->RowCount(); ++r)
        m_pList->addItem(m_pSection->RowGet(r)->GetName());
}

// ---- DPPRowType ------------------------------------------------------------------

DPPRowType::DPPRowType()
    : DPPropertyPage(QStringLiteral("Generale"))
    , m_pFill(new QCheckBox(QStringLiteral("Riempi la pagina")))
    , m_pAlign(new QComboBox)
{
    m_pAlign->addItems(
        {QStringLiteral("Sinistra"), QStringLiteral("Centro"), QStringLiteral("Destra")});
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Riga:"), new QLabel);
    form->addRow(m_pFill);
    form->addRow(QStringLiteral("Allineamento:"), m_pAlign);
}

void DPPRowType::OnInitDialog()
{
    if (auto* name = qobject_cast<QLabel*>(
            static_cast<QFormLayout*>(layout())->itemAt(0, QFormLayout::FieldRole)->widget()))
        name->setText(m_strName);
    m_pFill->setChecked(m_bFillPage);
    m_pAlign->setCurrentIndex(std::clamp(m_nAlign, 0, 2));
}

bool DPPRowType::OnKillActive()
{
    m_bFillPage = m_pFill->isChecked();
    m_nAlign = m_pAlign->currentIndex();
    return true;
}

// ---- DPPDoubleAssest -------------------------------------------------------------

DPPDoubleAssest::DPPDoubleAssest()
    : DPPropertyPage(QStringLiteral("Assestamento"))
    , m_pList(new QComboBox)
{
    m_pList->addItems({QStringLiteral("Sovrascrivi "), QStringLiteral("Assesta su più righe"),
        QStringLiteral("Sostituisci con cancelletti")});
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Se non c'è spazio:"), m_pList);
}

void DPPDoubleAssest::OnInitDialog()
{
    m_pList->setCurrentIndex(m_nType >= 0 && m_nType <= 2 ? m_nType : -1);
}

bool DPPDoubleAssest::OnKillActive()
{
    m_nType = m_pList->currentIndex();
    return true;
}

// ---- DPPSpanLists ----------------------------------------------------------------

DPPSpanLists::DPPSpanLists(QWidget* page, Folion* print)
    : QObject(page)
    , m_pSection(new QComboBox(page))
    , m_pRow(new QComboBox(page))
    , m_pFrom(new QComboBox(page))
    , m_pTo(new QComboBox(page))
    , m_pPrint(print)
{
    m_pSection->setObjectName(QStringLiteral("section"));
    m_pRow->setObjectName(QStringLiteral("row"));
    m_pFrom->setObjectName(QStringLiteral("from"));
    m_pTo->setObjectName(QStringLiteral("to"));
    connect(m_pSection, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_bLoading)
            ChooseSection(i);
    });
    connect(m_pRow, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_bLoading)
            ChooseRow(i);
    });
    connect(m_pFrom, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_bLoading)
            m_nFrom = i >= 0 ? m_pFrom->itemData(i).toLongLong() : 0;
    });
    connect(m_pTo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_bLoading)
            m_nTo = i >= 0 ? m_pTo->itemData(i).toLongLong() : 0;
    });
}

int DPPSpanLists::Find(QComboBox* list, long& id)
{
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->itemData(i).toLongLong() == id)
            return i;
    id = 0;
    return -1;
}

void DPPSpanLists::FillRows()
{
    m_pRow->clear();
    DPSection* section = m_pPrint ? m_pPrint->SectionFind(m_nSection) : nullptr;
    for (int r = 0; section && r < section->RowCount(); ++r)
        m_pRow->addItem(section->RowGet(r)->GetName(), qlonglong(section->RowGet(r)->GetId()));
}

void DPPSpanLists::FillColumns()
{
    m_pFrom->clear();
    m_pTo->clear();
    DPSection* section = m_pPrint ? m_pPrint->SectionFind(m_nSection) : nullptr;
    DPRow* row = section ? section->RowFind(m_nRow) : nullptr;
    for (int c = 0; row && c < row->ColumnCount(); ++c)
        for (QComboBox* list : {m_pFrom, m_pTo})
            list->addItem(row->ColumnGet(c)->GetName(), qlonglong(row->ColumnGet(c)->GetId()));
}

void DPPSpanLists::Load()
{
    m_bLoading = true;
    m_pSection->clear();
    for (int s = 0; m_pPrint && s < m_pPrint->SectionCount(); ++s)
        m_pSection->addItem(
            m_pPrint->SectionGet(s)->GetName(), qlonglong(m_pPrint->SectionGet(s)->GetId()));
    m_pSection->setCurrentIndex(Find(m_pSection, m_nSection));
    FillRows();
    m_pRow->setCurrentIndex(m_nSection ? Find(m_pRow, m_nRow) : -1);
    if (!m_nSection)
        m_nRow = 0;
    FillColumns();
    m_pFrom->setCurrentIndex(m_nRow ? Find(m_pFrom, m_nFrom) : -1);
    m_pTo->setCurrentIndex(m_nRow ? Find(m_pTo, m_nTo) : -1);
    if (!m_nRow)
        m_nFrom = m_nTo = 0;
    m_bLoading = false;
}

void DPPSpanLists::ChooseSection(int index)
{
    const long id = index >= 0 ? long(m_pSection->itemData(index).toLongLong()) : 0;
    if (id == m_nSection)
        return;
    m_nSection = id;
    m_nRow = m_nFrom = m_nTo = 0;
    m_bLoading = true;
    FillRows();
    m_pRow->setCurrentIndex(-1);
    FillColumns();
    m_bLoading = false;
}

void DPPSpanLists::ChooseRow(int index)
{
    const long id = index >= 0 ? long(m_pRow->itemData(index).toLongLong()) : 0;
    if (id == m_nRow)
        return;
    m_nRow = id;
    m_nFrom = m_nTo = 0;
    m_bLoading = true;
    FillColumns();
    m_pFrom->setCurrentIndex(-1);
    m_pTo->setCurrentIndex(-1);
    m_bLoading = false;
}

void DPPSpanLists::SetVisible(bool visible)
{
    for (QComboBox* list : {m_pSection, m_pRow, m_pFrom, m_pTo})
        list->setVisible(visible);
}

bool DPPSpanLists::Validate(DPRow* row, DPColumn* column, QWidget* parent) const
{
    if (!m_nSection || !m_nRow || !m_nFrom || !m_nTo) {
        Message(15096, parent);
        return false;
    }
    if (m_pPrint
        && m_pPrint->CheckWidthLoop(DPSize(m_nSection, m_nRow, m_nFrom, m_nTo), row, column)) {
        Message(15097, parent);
        return false;
    }
    return true;
}

// ---- DPPColSize ------------------------------------------------------------------

DPPColSize::DPPColSize()
    : DPPropertyPage(QStringLiteral("Dimensione"))
{
}

DPPColSize::~DPPColSize() = default;

void DPPColSize::SetColumn(DPColumn* column)
{
    m_pColumn = column;
    for (long& id : m_ids)
        id = 0;
    const DPSize& size = column->GetSize();
    DPRow* row = column->GetRow();
    DPSection* section = column->GetSection();
    const int index = row ? row->ColumnIndex(column) : -1;
    const int current = row && section && index >= 0
        ? section->PixelToMetric(row->GetColumnPixelWidth(index))
        : 0;
    if (size.IsReference()) {
        m_nType = 3;
        m_ids[0] = size.GetSection();
        m_ids[1] = size.GetRow();
        m_ids[2] = size.GetFirstColumn();
        m_ids[3] = size.GetLastColumn();
        m_nWidth = current;
    } else if (size.GetValue() < 0) {
        m_nType = 1;
        m_nWidth = current;
    } else if (size.GetValue() == 0) {
        m_nType = 2;
        m_nWidth = 0;
    } else {
        m_nType = 0;
        m_nWidth = size.GetValue();
    }
    const unsigned vertical = column->GetAlign() & DPPage::alignVMask;
    m_nVAlign = vertical == DPPage::alignVCenter ? 1 : (vertical == DPPage::alignBottom ? 2 : 0);
}

void DPPColSize::GetColumn(DPColumn* column) const
{
    DPSize size(0);
    switch (m_nType) {
    case 0:
        size = DPSize(m_nWidth);
        break;
    case 1:
        size = DPSize(-1);
        break;
    case 3:
        size = DPSize(m_ids[0], m_ids[1], m_ids[2], m_ids[3]);
        break;
    default:
        size = DPSize(0);
        break;
    }
    column->SetSize(size);
    const unsigned vertical
        = m_nVAlign == 1 ? DPPage::alignVCenter : (m_nVAlign == 2 ? DPPage::alignBottom : 0u);
    column->SetAlign((column->GetAlign() & ~unsigned(DPPage::alignVMask)) | vertical);
}

void DPPColSize::OnInitDialog()
{
    auto* form = new QFormLayout(this);
    m_pType = new QComboBox(this);
    m_pType->addItems({QStringLiteral("Dimensione fissa"), QStringLiteral("Autodimensione"),
        QStringLiteral("Nascosta"), QStringLiteral("Colonna")});
    m_pWidth = new QLineEdit(this);
    m_pVAlign = new QComboBox(this);
    m_pVAlign->addItems(
        {QStringLiteral("Superiore"), QStringLiteral("Centrato"), QStringLiteral("Inferiore")});
    m_pSpan = std::make_unique<DPPSpanLists>(this, m_pColumn ? m_pColumn->GetPrint() : nullptr);
    form->addRow(QStringLiteral("Tipo:"), m_pType);
    form->addRow(QStringLiteral("Larghezza:"), m_pWidth);
    form->addRow(QStringLiteral("Sessione:"), m_pSpan->m_pSection);
    form->addRow(QStringLiteral("Riga:"), m_pSpan->m_pRow);
    form->addRow(QStringLiteral("Da colonna:"), m_pSpan->m_pFrom);
    form->addRow(QStringLiteral("A colonna:"), m_pSpan->m_pTo);
    form->addRow(QStringLiteral("Allineamento verticale"), m_pVAlign);
    m_pSpan->m_nSection = m_ids[0];
    m_pSpan->m_nRow = m_ids[1];
    m_pSpan->m_nFrom = m_ids[2];
    m_pSpan->m_nTo = m_ids[3];
    m_pSpan->Load();
    m_pType->setCurrentIndex(m_nType);
    DUnitSetTwips(m_pWidth, m_nWidth);
    m_pVAlign->setCurrentIndex(m_nVAlign);
    connect(m_pType, &QComboBox::currentIndexChanged, this, [this](int type) {
        m_nType = type;
        ShowFields();
    });
    ShowFields();
}

void DPPColSize::ShowFields()
{
    m_pWidth->setVisible(m_nType == 0);
    m_pSpan->SetVisible(m_nType == 3);
}

bool DPPColSize::OnKillActive()
{
    m_nType = m_pType->currentIndex();
    m_nVAlign = m_pVAlign->currentIndex();
    if (m_nType == 0) {
        long twips = 0;
        if (!DDX_Twips(true, m_pWidth, twips) || !DUnitMinMaxTwips(twips, 0, 31680, -1, this))
            return false;
        m_nWidth = int(twips);
    }
    if (m_nType == 3) {
        if (!m_pSpan->Validate(nullptr, m_pColumn, this))
            return false;
        m_ids[0] = m_pSpan->m_nSection;
        m_ids[1] = m_pSpan->m_nRow;
        m_ids[2] = m_pSpan->m_nFrom;
        m_ids[3] = m_pSpan->m_nTo;
    }
    return true;
}

// ---- DPPColType ------------------------------------------------------------------

DPPColType::DPPColType(const QString& type, const QString& name, const QString& typeLabel)
    : DPPropertyPage(QStringLiteral("Generale"))
{
    auto* form = new QFormLayout(this);
    form->addRow(typeLabel, new QLabel(type));
    form->addRow(QStringLiteral("Nome:"), new QLabel(name));
}

// ---- DPPCarry --------------------------------------------------------------------

DPPCarry::DPPCarry()
    : DPPropertyPage(QStringLiteral("Riporti"))
    , m_pUse(new QCheckBox(QStringLiteral("Usa il riporto")))
    , m_pHead(new QLineEdit)
    , m_pFoot(new QLineEdit)
    , m_pType(new QComboBox)
    , m_pText(new QLabel)
{
    m_pType->addItems({QStringLiteral("Standard"), QStringLiteral("Intestazione"),
        QStringLiteral("Personalizzato")});
    auto* choose = new QPushButton(QStringLiteral("Seleziona"));
    auto* form = new QFormLayout(this);
    form->addRow(m_pUse);
    form->addRow(QStringLiteral("Inizio Pagina:"), m_pHead);
    form->addRow(QStringLiteral("Fine Pagina:"), m_pFoot);
    form->addRow(QStringLiteral("Tipologia:"), m_pType);
    form->addRow(choose, m_pText);
    connect(m_pUse, &QCheckBox::clicked, this, [this] { Enable(); });
    connect(m_pType, &QComboBox::activated, this, [this](int type) { ChooseFontType(type); });
    connect(choose, &QPushButton::clicked, this, [this] {
        DPFont font = m_font;
        if (!DPPFont::FontDialog()(font, m_pPrint))
            return;
        m_font = font;
        m_bFontChanged = true;
        m_nFontType = 2;
        m_pType->setCurrentIndex(2);
        m_pText->setText(m_pPrint ? m_pPrint->GetFont(m_font).GetText() : m_font.GetText());
    });
}

void DPPCarry::SetFont(Folion* print, const DPFont& font)
{
    m_pPrint = print;
    m_font = font;
    m_bFontChanged = false;
    m_nFontType = font.IsHead() ? 1 : (font.IsDefault() ? 0 : 2);
}

void DPPCarry::GetFont(DPFont& font) const
{
    if (m_bFontChanged)
        font = m_font;
}

void DPPCarry::SetCarry(int use, const QString& head, const QString& foot)
{
    m_nUse = use;
    m_strHead = head;
    m_strFoot = foot;
}

void DPPCarry::GetCarry(int& use, QString& head, QString& foot) const
{
    use = m_nUse;
    head = m_strHead;
    foot = m_strFoot;
}

void DPPCarry::ChooseFontType(int type)
{
    if (type == 2)
        return;
    m_font = DPFont(type == 1 ? DPFont::sizeHead : DPFont::sizeDefault);
    m_nFontType = type;
    m_bFontChanged = true;
    m_pText->setText(m_pPrint ? m_pPrint->GetFont(m_font).GetText() : m_font.GetText());
}

void DPPCarry::Enable()
{
    const bool on = m_pUse->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(m_pHead), static_cast<QWidget*>(m_pFoot),
             static_cast<QWidget*>(m_pType), static_cast<QWidget*>(m_pText)})
        widget->setEnabled(on);
}

void DPPCarry::OnInitDialog()
{
    m_pUse->setChecked(m_nUse != 0);
    m_pHead->setText(m_strHead);
    m_pFoot->setText(m_strFoot);
    m_pType->setCurrentIndex(m_nFontType);
    m_pText->setText(m_pPrint ? m_pPrint->GetFont(m_font).GetText() : m_font.GetText());
    Enable();
}

bool DPPCarry::OnKillActive()
{
    m_nUse = m_pUse->isChecked() ? 1 : 0;
    m_strHead = m_pHead->text();
    m_strFoot = m_pFoot->text();
    return true;
}

// ---- DPPFixedText ----------------------------------------------------------------

DPPFixedText::DPPFixedText()
    : DPPropertyPage(QStringLiteral("Testo Fisso"))
    , m_pList(new QListWidget)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    auto* edit = new QPushButton(QStringLiteral("Modifica..."));
    layout->addWidget(edit, 0, Qt::AlignRight);
    connect(edit, &QPushButton::clicked, this, [this] { Change(m_pList->currentRow()); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { Change(m_pList->row(item)); });
}

void DPPFixedText::SetData(const DPFixedText* texts, const QStringList* languages)
{
    if (texts)
        m_texts = *texts;
    m_bLanguages = languages != nullptr;
    m_languages = languages ? *languages : QStringList();
}

void DPPFixedText::GetData(DPFixedText* texts) const
{
    if (texts)
        *texts = m_texts;
}

void DPPFixedText::OnInitDialog()
{
    m_pList->clear();
    const QStringList* languages = m_bLanguages ? &m_languages : nullptr;
    for (int i = 0; i < m_texts.GetFixedTextCount(); ++i)
        m_pList->addItem(m_texts.GetFixedTextDescription(i) + QStringLiteral("\t")
            + m_texts.GetFixedTextDocument(i, languages));
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
}

void DPPFixedText::Change(int index)
{
    if (index < 0 || index >= m_texts.GetFixedTextCount())
        return;
    const QStringList* languages = m_bLanguages ? &m_languages : nullptr;
    ScribaDocument document;
    m_texts.GetFixedTextDocument(index, document, languages);
    if (!DPFixedTextGrid::RichTextEditor()(document, m_texts.GetFixedTextDescription(index), this))
        return;
    m_texts.SetFixedTextDocument(index, document, languages);
    if (QListWidgetItem* item = m_pList->item(index))
        item->setText(m_texts.GetFixedTextDescription(index) + QStringLiteral("\t")
            + m_texts.GetFixedTextDocument(index, languages));
}

// ---- DPPColProperty --------------------------------------------------------------

DPPColProperty::DPPColProperty(DPColumn* column, QWidget* parent, int first)
    : DPPropertySheet(FolionLoadString(15095) + column->GetName(), parent, first)
    , m_pColumn(column)
{
    if (DPRow* row = column->GetRow())
        row->ArrangeColumn();
}

DPPColProperty::~DPPColProperty() = default;

void DPPColProperty::AddType(const QString& type)
{
    m_pType
        = std::make_unique<DPPColType>(type, m_pColumn->GetName(), QStringLiteral("Tipo colonna:"));
    AddPage(m_pType.get());
}

void DPPColProperty::AddBorder()
{
    m_pBorder = std::make_unique<DPPBorder>();
    m_pBorder->SetMargin(m_pColumn->GetMargin(), 2, 0, 620);
    DPRow* row = m_pColumn->GetRow();
    m_pBorder->SetLeft(row ? row->GetLeftBorder(m_pColumn->GetId()) : m_pColumn->GetLeftBorder());
    m_pBorder->SetRight(
        row ? row->GetRightBorder(m_pColumn->GetId()) : m_pColumn->GetRightBorder());
    m_pBorder->SetBackColor(m_pColumn->GetBackColor());
    AddPage(m_pBorder.get());
}

void DPPColProperty::AddSize()
{
    m_pSize = std::make_unique<DPPColSize>();
    m_pSize->SetColumn(m_pColumn);
    AddPage(m_pSize.get());
}

int DPPColProperty::exec()
{
    const int result = DPPropertySheet::exec();
    if (result != QDialog::Accepted)
        return result;
    if (m_pBorder) {
        QRect margins = m_pColumn->GetMargin();
        m_pBorder->GetMargin(margins);
        m_pColumn->SetMargin(margins);
        DPRow* row = m_pColumn->GetRow();
        const long id = m_pColumn->GetId();
        DPBorder left = row ? row->GetLeftBorder(id) : m_pColumn->GetLeftBorder();
        if (m_pBorder->IsLineModified(DPPBorder::lineLeft)) {
            m_pBorder->GetLeft(left);
            if (row)
                row->SetLeftBorder(id, left);
            else
                m_pColumn->SetLeftBorder(left);
        }
        DPBorder right = row ? row->GetRightBorder(id) : m_pColumn->GetRightBorder();
        if (m_pBorder->IsLineModified(DPPBorder::lineRight)) {
            m_pBorder->GetRight(right);
            if (row)
                row->SetRightBorder(id, right);
            else
                m_pColumn->SetRightBorder(right);
        }
        unsigned long back = m_pColumn->GetBackColor();
        m_pBorder->GetBackColor(back);
        m_pColumn->SetBackColor(static_cast<unsigned>(back));
    }
    if (m_pSize)
        m_pSize->GetColumn(m_pColumn);
    m_pColumn->SetProperty(3);
    return result;
}

// ---- DPPHFSize -------------------------------------------------------------------

DPPHFSize::DPPHFSize()
    : DPPropertyPage(QStringLiteral("Dimensione"))
{
}

DPPHFSize::~DPPHFSize() = default;

void DPPHFSize::SetHeadFoot(DPHeadFoot* element)
{
    m_pElement = element;
    for (long& id : m_ids)
        id = 0;
    m_nWidth = 0;
    const DPSize& size = element->GetSize();
    if (size.IsReference()) {
        m_nHorizontal = 3;
        m_ids[0] = size.GetSection();
        m_ids[1] = size.GetRow();
        m_ids[2] = size.GetFirstColumn();
        m_ids[3] = size.GetLastColumn();
    } else if (size.GetValue() < 0) {
        m_nHorizontal = 1;
    } else if (size.GetValue() == 0) {
        m_nHorizontal = 2;
    } else {
        m_nHorizontal = 0;
        m_nWidth = size.GetValue();
    }
    const int height = element->GetFixedHeight();
    m_nVertical = height < 0 ? 1 : 0;
    m_nHeight = height < 0 ? 0 : height;
}

void DPPHFSize::ApplyHeadFoot(DPHeadFoot* element) const
{
    switch (m_nHorizontal) {
    case 0:
        element->SetSize(DPSize(m_nWidth));
        break;
    case 1:
        element->SetSize(DPSize(-1));
        break;
    case 2:
        element->SetSize(DPSize(0));
        break;
    default:
        element->SetSize(DPSize(m_ids[0], m_ids[1], m_ids[2], m_ids[3]));
        break;
    }
    element->SetHeight(m_nVertical == 1 ? -1 : m_nHeight);
}

void DPPHFSize::OnInitDialog()
{
    auto* form = new QFormLayout(this);
    m_pHorizontal = new QComboBox(this);
    m_pHorizontal->addItems({QStringLiteral("Dimensione fissa"), QStringLiteral("Autodimensione"),
        QStringLiteral("Nascosta"), QStringLiteral("Colonna")});
    m_pVertical = new QComboBox(this);
    m_pVertical->addItems({QStringLiteral("Dimensione fissa"), QStringLiteral("Autodimensione")});
    m_pWidth = new QLineEdit(this);
    m_pHeight = new QLineEdit(this);
    m_pSpan = std::make_unique<DPPSpanLists>(this, m_pElement ? m_pElement->GetPrint() : nullptr);
    form->addRow(QStringLiteral("Dimensione orizzontale"), m_pHorizontal);
    form->addRow(QStringLiteral("Larghezza:"), m_pWidth);
    form->addRow(QStringLiteral("Sessione:"), m_pSpan->m_pSection);
    form->addRow(QStringLiteral("Riga:"), m_pSpan->m_pRow);
    form->addRow(QStringLiteral("Da colonna:"), m_pSpan->m_pFrom);
    form->addRow(QStringLiteral("A colonna:"), m_pSpan->m_pTo);
    form->addRow(QStringLiteral("Dimensione verticale"), m_pVertical);
    form->addRow(QStringLiteral("Altezza:"), m_pHeight);
    m_pSpan->m_nSection = m_ids[0];
    m_pSpan->m_nRow = m_ids[1];
    m_pSpan->m_nFrom = m_ids[2];
    m_pSpan->m_nTo = m_ids[3];
    m_pSpan->Load();
    m_pHorizontal->setCurrentIndex(m_nHorizontal);
    m_pVertical->setCurrentIndex(m_nVertical);
    DUnitSetTwips(m_pWidth, m_nWidth);
    DUnitSetTwips(m_pHeight, m_nHeight);
    connect(m_pHorizontal, &QComboBox::currentIndexChanged, this, [this](int kind) {
        m_nHorizontal = kind;
        ShowFields();
    });
    connect(m_pVertical, &QComboBox::currentIndexChanged, this, [this](int kind) {
        m_nVertical = kind;
        ShowFields();
    });
    ShowFields();
}

void DPPHFSize::ShowFields()
{
    m_pWidth->setVisible(m_nHorizontal == 0);
    m_pSpan->SetVisible(m_nHorizontal == 3);
    m_pHeight->setVisible(m_nVertical == 0);
}

bool DPPHFSize::OnKillActive()
{
    long twips = 0;
    if (m_nHorizontal == 0) {
        if (!DDX_Twips(true, m_pWidth, twips) || !DUnitMinMaxTwips(twips, 0, 31680, -1, this))
            return false;
        m_nWidth = int(twips);
    }
    if (m_nVertical == 0) {
        if (!DDX_Twips(true, m_pHeight, twips) || !DUnitMinMaxTwips(twips, 0, 31680, -1, this))
            return false;
        m_nHeight = int(twips);
    }
    if (m_nHorizontal == 3) {
        if (!m_pSpan->Validate(RowOf(m_pElement), nullptr, this))
            return false;
        m_ids[0] = m_pSpan->m_nSection;
        m_ids[1] = m_pSpan->m_nRow;
        m_ids[2] = m_pSpan->m_nFrom;
        m_ids[3] = m_pSpan->m_nTo;
    }
    return true;
}

// ---- DPPHeadFootProperty ---------------------------------------------------------

DPPHeadFootProperty::DPPHeadFootProperty(DPHeadFoot* element, QWidget* parent, int first)
    : DPPropertySheet(FolionLoadString(15105) + element->GetName(), parent, first)
    , m_pElement(element)
{
    if (DPRow* row = RowOf(element)) {
        row->ArrangeColumn();
    } else if (Folion* print = element->GetPrint()) {
        for (int s = 0; s < print->SectionCount(); ++s)
            for (int r = 0; r < print->SectionGet(s)->RowCount(); ++r)
                print->SectionGet(s)->RowGet(r)->ArrangeColumn();
    }
}

DPPHeadFootProperty::~DPPHeadFootProperty() = default;

void DPPHeadFootProperty::AddType(const QString& typeName)
{
    m_pType = std::make_unique<DPPColType>(
        typeName, m_pElement->GetName(), QStringLiteral("Tipo intestazione o piè pagina:"));
    AddPage(m_pType.get());
}

void DPPHeadFootProperty::AddSize()
{
    if (m_pElement->IsSizeToColumn())
        return;
    m_pSize = std::make_unique<DPPHFSize>();
    m_pSize->SetHeadFoot(m_pElement);
    AddPage(m_pSize.get());
}

void DPPHeadFootProperty::AddBorder()
{
    m_pBorder = std::make_unique<DPPBorder>();
    m_pBorder->SetMargin(m_pElement->GetMargin(), 2, 0, 620);
    m_pBorder->SetLeft(m_pElement->GetLeftBorder());
    m_pBorder->SetRight(m_pElement->GetRightBorder());
    m_pBorder->SetTop(m_pElement->GetTopBorder());
    m_pBorder->SetBottom(m_pElement->GetBottomBorder());
    m_pBorder->SetBackColor(m_pElement->GetBackColor());
    AddPage(m_pBorder.get());
}

int DPPHeadFootProperty::exec()
{
    const int result = DPPropertySheet::exec();
    if (result != QDialog::Accepted)
        return result;
    if (m_pSize)
        m_pSize->ApplyHeadFoot(m_pElement);
    if (m_pBorder) {
        QRect margins = m_pElement->GetMargin();
        m_pBorder->GetMargin(margins);
        m_pElement->SetMargin(margins);
        DPBorder line;
        if (m_pBorder->IsLineModified(DPPBorder::lineLeft)) {
            m_pBorder->GetLeft(line);
            m_pElement->SetLeftBorder(line);
        }
        if (m_pBorder->IsLineModified(DPPBorder::lineRight)) {
            m_pBorder->GetRight(line);
            m_pElement->SetRightBorder(line);
        }
        line = m_pElement->GetTopBorder();
        m_pBorder->GetTop(line);
        m_pElement->SetTopBorder(line);
        line = m_pElement->GetBottomBorder();
        m_pBorder->GetBottom(line);
        m_pElement->SetBottomBorder(line);
        unsigned long back = m_pElement->GetBackColor();
        m_pBorder->GetBackColor(back);
        m_pElement->SetBackColor(static_cast<unsigned>(back));
    }
    m_pElement->SetProperty(3);
    return result;
}

// ---- DPPHFLineType ---------------------------------------------------------------

DPPHFLineType::DPPHFLineType()
    : DPPropertyPage(QStringLiteral("Generale"))
    , m_pFill(new QCheckBox(QStringLiteral("Riempimento pagina")))
{
    auto* form = new QFormLayout(this);
    form->addRow(m_pFill);
}

void DPPHFLineType::SetLineFlags(unsigned char flags)
{
    m_bFillPage = (flags & 128) ? 1 : 0;
    m_bNewPage = (flags & 1) ? 1 : 0;
    m_bLineBreak = (flags & 2) ? 1 : 0;
    m_bUser = (flags & 4) ? 1 : 0;
}

unsigned char DPPHFLineType::GetLineFlags() const
{
    return static_cast<unsigned char>((m_bFillPage ? 128 : 0) | (m_bNewPage ? 1 : 0)
        | (m_bLineBreak ? 2 : 0) | (m_bUser ? 4 : 0));
}

void DPPHFLineType::OnInitDialog()
{
    m_pFill->setChecked(m_bFillPage != 0);
    m_pFill->setEnabled(m_bFillPageAllowed != 0);
}

bool DPPHFLineType::OnKillActive()
{
    m_bFillPage = m_pFill->isChecked() ? 1 : 0;
    return true;
}

// ---- the sheets of sections and rows ---------------------------------------------

int DPSectionPropertySheet(DPSection& section, QWidget* parent)
{
    DUseResourceLanguage use(FolionResource());
    DPPSectionType type;
    type.m_strName = section.GetName();
    type.m_bNewPage = section.BeginOnNewPage();
    DPPMargin margin;
    margin.SetMargin(section.GetMargin());
    DPPSize size;
    size.SetData(&section);
    DPPBorder border;
    border.SetLeft(section.GetLeftBorder());
    border.SetRight(section.GetRightBorder());
    border.SetTop(section.GetTopBorder());
    border.SetBottom(section.GetBottomBorder());
    border.SetBackColor(section.GetBackColor());
    DPPListRows rows;
    rows.AttachSection(&section);
    DPPropertySheet sheet(FolionLoadString(15381) + section.GetName(), parent);
    for (QWidget* page : std::initializer_list<QWidget*> {&type, &margin, &size, &border, &rows})
        sheet.AddPage(page);
    if (sheet.exec() != QDialog::Accepted)
        return 0;
    section.SetNewPage(type.m_bNewPage);
    QRect margins;
    margin.GetMargin(margins);
    section.SetMargin(margins);
    size.GetData(&section);
    DPBorder line = section.GetLeftBorder();
    border.GetLeft(line);
    section.SetLeftBorder(line);
    line = section.GetRightBorder();
    border.GetRight(line);
    section.SetRightBorder(line);
    line = section.GetTopBorder();
    border.GetTop(line);
    section.SetTopBorder(line);
    line = section.GetBottomBorder();
    border.GetBottom(line);
    section.SetBottomBorder(line);
    unsigned long back = section.GetBackColor();
    border.GetBackColor(back);
    section.SetBackColor(static_cast<unsigned>(back));
    section.SetProperty(3);
    return 1;
}

int DPRowPropertySheet(DPRow& row, QWidget* parent)
{
    DUseResourceLanguage use(FolionResource());
    DPPRowType type;
    type.m_strName = row.GetName();
    type.m_bFillPage = row.GetFillPage() != 0;
    type.m_nAlign = row.GetAlign();
    DPPBorder border;
    border.SetLeft(row.GetLeftBorder());
    border.SetRight(row.GetRightBorder());
    border.SetHCenter(row.GetBorder());
    DPColumn* first = row.ColumnCount() > 0 ? row.ColumnGet(0) : nullptr;
    if (first) {
        border.SetVCenter(first->GetRightBorder());
        border.SetMargin(first->GetMargin(), 2, 0, 620);
        border.SetBackColor(first->GetBackColor());
    }
    DPPInterlinea spacing;
    spacing.m_nValue = row.GetLineSpacing();
    DPPropertySheet sheet(FolionLoadString(15217) + row.GetName(), parent);
    sheet.AddPage(&type);
    sheet.AddPage(&border);
    sheet.AddPage(&spacing);
    if (sheet.exec() != QDialog::Accepted)
        return 0;
    row.SetLineSpacing(spacing.m_nValue);
    row.SetFillPage(type.m_bFillPage ? 1 : 0);
    row.SetAlign(type.m_nAlign);
    DPBorder line = row.GetLeftBorder();
    border.GetLeft(line);
    row.SetLeftBorder(line);
    line = row.GetRightBorder();
    border.GetRight(line);
    row.SetRightBorder(line);
    for (int c = 0; c < row.ColumnCount(); ++c) {
        DPColumn* column = row.ColumnGet(c);
        DPBorder inner = column->GetRightBorder();
        if (border.IsLineModified(DPPBorder::lineVCenter)) {
            border.GetVCenter(inner);
            column->SetLeftBorder(inner);
            column->SetRightBorder(inner);
        }
        QRect margins = column->GetMargin();
        border.GetMargin(margins);
        column->SetMargin(margins);
        unsigned long back = column->GetBackColor();
        border.GetBackColor(back);
        column->SetBackColor(static_cast<unsigned>(back));
        column->SetProperty(3);
    }
    line = row.GetBorder();
    border.GetHCenter(line);
    row.SetBorder(line);
    DPBorder second = row.GetBorder2();
    border.GetHCenter(second);
    row.SetBorder2(second);
    row.SetProperty(3);
    return 1;
}

// ---- the Property hooks of columns and heads and feet ----------------------------

int DPColumn::Property(QWidget* parent)
{
    DUseResourceLanguage use(FolionResource());
    DPPColProperty sheet(this, parent, 0);
    sheet.AddType(GetType());
    sheet.AddSize();
    DAvedeer* printer = GetPrinter();
    const QStringList* languages
        = printer && !printer->GetLanguage().isEmpty() ? &printer->GetLanguage() : nullptr;
    auto* text = dynamic_cast<DPColumnText*>(this);
    auto* number = dynamic_cast<DPColumnDouble*>(this);
    auto* tree = dynamic_cast<DPColumnTextTree*>(this);
    DPPCarry carry;
    DPPFont font;
    DPPDoubleAssest fit;
    DPPTreeTabSize indent;
    if (text) {
        DPCarry& carried = text->GetCarry();
        carry.SetFont(GetPrint(), carried.GetFont());
        carry.SetCarry(carried.GetUse(), carried.GetHeadText(), carried.GetFootText());
        sheet.AddPage(&carry);
    }
    font.SetFont(GetPrint(), GetFont(), nullptr);
    sheet.AddPage(&font, FolionLoadString(15015));
    if (number) {
        fit.SetType(number->GetFitMode());
        sheet.AddPage(&fit);
    }
    sheet.AddBorder();
    if (tree) {
        indent.m_nValue = tree->GetTabSize();
        sheet.AddPage(&indent);
    }
    if (sheet.exec() != QDialog::Accepted)
        return 0;
    if (text) {
        DPCarry& carried = text->GetCarry();
        int used = 0;
        QString head;
        QString foot;
        carry.GetCarry(used, head, foot);
        carried.SetUse(used);
        if (head != carried.GetHeadText() || foot != carried.GetFootText())
            carried.SetTexts(head, foot, languages);
        DPFont carryFont = carried.GetFont();
        carry.GetFont(carryFont);
        carried.SetFont(carryFont);
    }
    DPFont own = GetFont();
    font.GetFont(own, nullptr);
    SetFont(own);
    if (number && fit.GetType() >= 0)
        number->SetFitMode(fit.GetType());
    if (tree)
        tree->SetTabSize(indent.m_nValue);
    return 1;
}

int DPHeadFoot::Property(QWidget* parent)
{
    DUseResourceLanguage use(FolionResource());
    DPPHeadFootProperty sheet(this, parent, 0);
    sheet.AddType(GetType());
    sheet.AddSize();
    sheet.AddBorder();
    return sheet.exec() == QDialog::Accepted ? 1 : 0;
}
