#include <folion/DPPLayoutPages.h>

#include <folion/DAvedeer.h>
#include <folion/DPPFont.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DUnit.h>
#include <kernix/DUnitControls.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The lines in the order the page lists them and the model files write them.
struct LineName
{
    unsigned char bit;
    const char* element;
    const char* caption;
};
constexpr LineName lineNames[] = {
    {DPPBorder::lineLeft, "LeftBorder", "Sinistra"},
    {DPPBorder::lineTop, "TopBorder", "Sopra"},
    {DPPBorder::lineRight, "RightBorder", "Destra"},
    {DPPBorder::lineBottom, "BottomBorder", "Sotto"},
    {DPPBorder::lineVCenter, "VerticalBorder", "Verticale interna"},
    {DPPBorder::lineHCenter, "HorizontalBorder", "Orizzontale interna"},
};

constexpr unsigned long white = 0xFFFFFF;

int Side(const QRect& r, int side)
{
    switch (side) {
    case 0:
        return r.left();
    case 1:
        return r.top();
    case 2:
        return r.right();
    default:
        return r.bottom();
    }
}

void SetSide(QRect& r, int side, int value)
{
    switch (side) {
    case 0:
        r.setLeft(value);
        break;
    case 1:
        r.setTop(value);
        break;
    case 2:
        r.setRight(value);
        break;
    default:
        r.setBottom(value);
        break;
    }
}

} // namespace

// ---- DPPBorder -------------------------------------------------------------------

DPPBorder::DPPBorder()
    : DPPropertyPage(QStringLiteral("Bordo"))
{
}

DPPBorder::~DPPBorder() = default;

int DPPBorder::Index(unsigned char line) const
{
    for (int i = 0; i < 6; ++i)
        if (line == (1u << i))
            return i;
    return 0;
}

void DPPBorder::SetLine(unsigned char line, const DPBorder& border)
{
    m_lines[Index(line)] = border;
    m_nOffered |= line;
    m_nParts |= partLines;
}

const DPBorder& DPPBorder::GetLineValue(unsigned char line) const
{
    return m_lines[Index(line)];
}

void DPPBorder::GetLine(unsigned char line, DPBorder& border) const
{
    if (m_nChanged & line)
        border = m_lines[Index(line)];
}

void DPPBorder::SetLineModified(unsigned char line, int modified)
{
    if (modified)
        m_nChanged |= line;
    else
        m_nChanged &= static_cast<unsigned char>(~line);
}

void DPPBorder::SetMargin(const QRect& margins, int unit, long min, long max)
{
    m_margins = margins;
    m_nMarginUnit = unit;
    m_nMarginMin = min;
    m_nMarginMax = max;
    m_nParts |= partMargins;
}

void DPPBorder::GetMargin(QRect& margins) const
{
    for (int side = 0; side < 4; ++side)
        if (m_nMarginChanged & (1 << side))
            SetSide(margins, side, Side(m_margins, side));
}

void DPPBorder::SetBackColor(unsigned long color)
{
    m_nBackColor = (color == 0xFFFFFFFFul || color == 0xFFFFFFFFu) ? white : color;
    m_nParts |= partBack;
}

void DPPBorder::GetBackColor(unsigned long& color) const
{
    if (m_bBackChanged)
        color = m_nBackColor == white ? 0xFFFFFFFFul : m_nBackColor;
}

void DPPBorder::ChooseBackColor(unsigned long color)
{
    m_nBackColor = color;
    m_bBackChanged = true;
}

void DPPBorder::SelectLines(unsigned char lines, bool toggle)
{
    lines &= m_nOffered;
    m_nSelected = toggle ? static_cast<unsigned char>(m_nSelected ^ lines) : lines;
    // A picked line shows its look as the current one.
    for (int i = 0; i < 6; ++i)
        if (lines & (1u << i)) {
            m_current = m_lines[i];
            if (m_current.GetSize() <= 0)
                m_current.SetSize(5);
            break;
        }
    ShowLines();
}

void DPPBorder::ApplyCurrent()
{
    for (int i = 0; i < 6; ++i)
        if (m_nSelected & (1u << i)) {
            m_lines[i] = m_current;
            m_nChanged |= static_cast<unsigned char>(1u << i);
        }
}

void DPPBorder::SetCurrentStyle(int style)
{
    m_current.SetStyle(static_cast<DPBorder::LineStyle_e>(std::clamp(style, 0, 10)));
    ApplyCurrent();
    ShowLines();
}

void DPPBorder::SetCurrentSize(int twips)
{
    m_current.SetSize(twips > 0 ? twips : 1);
    ApplyCurrent();
    ShowLines();
}

void DPPBorder::SetCurrentColor(unsigned long color)
{
    m_current.SetColor(color);
    ApplyCurrent();
    ShowLines();
}

void DPPBorder::XMLWrite(const DXMLNodePtr& node) const
{
    for (const LineName& name : lineNames)
        if (m_nOffered & name.bit)
            m_lines[Index(name.bit)].XMLWrite(node, name.element);
    if (m_nParts & partMargins)
        DXMLSetValue(node, "Margin", m_margins);
    if (m_nParts & partBack)
        DXMLSetColorValue(node, "BackColor", m_nBackColor == white ? 0xFFFFFFFFul : m_nBackColor);
}

void DPPBorder::XMLWrite(const DXMLNodePtr& node, const char* name) const
{
    XMLWrite(DXMLCreate(node, name));
}

void DPPBorder::XMLLoad(const DXMLNodePtr& node)
{
    for (const LineName& name : lineNames) {
        if (!(m_nOffered & name.bit))
            continue;
        DPBorder border;
        if (!border.XMLLoad(node, name.element))
            border = DPBorder();
        m_lines[Index(name.bit)] = border;
        m_nChanged |= name.bit;
    }
    if (m_nParts & partMargins) {
        QRect margins;
        if (DXMLGetValue(node, "Margin", margins))
            m_margins = margins;
        m_nMarginChanged = 15;
    }
    if (m_nParts & partBack) {
        unsigned long color = 0;
        if (DXMLGetColorValue(node, "BackColor", color))
            m_nBackColor = color == 0xFFFFFFFFul ? white : color;
        m_bBackChanged = true;
    }
    ShowLines();
    ShowMargins();
}

void DPPBorder::XMLLoad(const DXMLNodePtr& node, const char* name)
{
    const DXMLNodePtr child = DXMLSelectSingle(node, name);
    if (child)
        XMLLoad(child);
}

void DPPBorder::OnInitDialog()
{
    const bool margins = m_nParts & partMargins;
    const bool back = m_nParts & partBack;
    SetCaption(back ? QStringLiteral("Bordo e sfondo")
                    : (margins ? QStringLiteral("Bordo e margini") : QStringLiteral("Bordo")));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Bordo"), this);
    auto* form = new QFormLayout(group);
    m_pLines = new QListWidget(group);
    m_pLines->setObjectName(QStringLiteral("lines"));
    m_pLines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const LineName& name : lineNames)
        if (m_nOffered & name.bit) {
            auto* item = new QListWidgetItem(QString::fromUtf8(name.caption), m_pLines);
            item->setData(Qt::UserRole, int(name.bit));
        }
    form->addRow(QStringLiteral("Anteprima"), m_pLines);
    m_pStyle = new QComboBox(group);
    m_pStyle->setObjectName(QStringLiteral("style"));
    m_pStyle->addItem(FolionLoadString(15093), 0);
    for (int style = 1; style <= 10; ++style)
        m_pStyle->addItem(QStringLiteral("%1").arg(style), style);
    form->addRow(QStringLiteral("Tipo:"), m_pStyle);
    m_pSize = new QLineEdit(group);
    m_pSize->setObjectName(QStringLiteral("size"));
    form->addRow(QStringLiteral("Spessore:"), m_pSize);
    m_pColor = new QPushButton(QStringLiteral("Seleziona"), group);
    form->addRow(QStringLiteral("Colore:"), m_pColor);
    layout->addWidget(group);
    if (margins) {
        auto* box = new QGroupBox(QStringLiteral("Margini"), this);
        auto* marginForm = new QFormLayout(box);
        static const char* const labels[] = {"Sinistra:", "Sopra:", "Destra:", "Sotto:"};
        for (int side = 0; side < 4; ++side) {
            m_pMargin[side] = new QLineEdit(box);
            m_pMargin[side]->setObjectName(QStringLiteral("margin%1").arg(side));
            marginForm->addRow(QString::fromLatin1(labels[side]), m_pMargin[side]);
            connect(m_pMargin[side], &QLineEdit::textEdited, this, [this, side] {
                long twips = 0;
                if (DUnitGetTwips(m_pMargin[side], twips, m_nMarginUnit))
                    SetSide(m_margins, side, int(twips));
                m_nMarginChanged |= 1 << side;
            });
        }
        layout->addWidget(box);
        // A page that shows its margins reports all four once it is open.
        m_nMarginChanged = 15;
    }
    if (back) {
        auto* box = new QGroupBox(QStringLiteral("Sfondo"), this);
        auto* backForm = new QFormLayout(box);
        m_pBack = new QPushButton(QStringLiteral("Seleziona"), box);
        backForm->addRow(QStringLiteral("Colore:"), m_pBack);
        connect(m_pBack, &QPushButton::clicked, this, [this] {
            const QColor chosen = QColorDialog::getColor(DPColor(m_nBackColor), this);
            if (chosen.isValid())
                ChooseBackColor(
                    (unsigned long)(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
        });
        layout->addWidget(box);
    }
    connect(m_pLines, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_bShowing)
            return;
        unsigned char lines = 0;
        for (QListWidgetItem* item : m_pLines->selectedItems())
            lines |= static_cast<unsigned char>(item->data(Qt::UserRole).toInt());
        SelectLines(lines);
    });
    connect(m_pStyle, &QComboBox::activated, this,
        [this](int index) { SetCurrentStyle(m_pStyle->itemData(index).toInt()); });
    connect(m_pSize, &QLineEdit::editingFinished, this, [this] {
        long twips = 0;
        SetCurrentSize(DUnitGetTwips(m_pSize, twips, dunitPoint) ? int(twips) : 1);
    });
    connect(m_pColor, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(DPColor(m_current.GetColor()), this);
        if (chosen.isValid())
            SetCurrentColor(
                (unsigned long)(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
    });
    ShowLines();
    ShowMargins();
}

void DPPBorder::ShowLines()
{
    if (!m_pLines)
        return;
    m_bShowing = true;
    for (int i = 0; i < m_pLines->count(); ++i) {
        QListWidgetItem* item = m_pLines->item(i);
        item->setSelected((m_nSelected & item->data(Qt::UserRole).toInt()) != 0);
    }
    m_pStyle->setCurrentIndex(int(m_current.GetStyle()));
    DUnitSetTwips(m_pSize, m_current.GetSize(), dunitPoint);
    m_bShowing = false;
}

void DPPBorder::ShowMargins()
{
    for (int side = 0; side < 4; ++side)
        if (m_pMargin[side])
            DUnitSetTwips(m_pMargin[side], Side(m_margins, side), m_nMarginUnit);
}

bool DPPBorder::OnKillActive()
{
    if (m_pSize) {
        long size = m_current.GetSize();
        if (!DDX_Twips(true, m_pSize, size, dunitPoint)
            || !DUnitMinMaxTwips(size, 1, 120, dunitPoint, this))
            return false;
    }
    for (int side = 0; side < 4; ++side) {
        if (!m_pMargin[side])
            continue;
        long twips = 0;
        if (!DDX_Twips(true, m_pMargin[side], twips, m_nMarginUnit)
            || !DUnitMinMaxTwips(twips, m_nMarginMin, m_nMarginMax, m_nMarginUnit, this))
            return false;
        SetSide(m_margins, side, int(twips));
    }
    return true;
}

// ---- DPPMargin -------------------------------------------------------------------

DPPMargin::DPPMargin()
    : DPPropertyPage(QStringLiteral("Margini"))
{
}

void DPPMargin::XMLWrite(const DXMLNodePtr& node, const char* name) const
{
    DXMLSetValue(node, name, m_margins);
}

void DPPMargin::XMLLoad(const DXMLNodePtr& node, const char* name)
{
    QRect margins;
    if (DXMLGetValue(node, name, margins))
        m_margins = margins;
    for (int side = 0; side < 4; ++side)
        if (m_pEdit[side])
            DUnitSetTwips(m_pEdit[side], Side(m_margins, side));
}

void DPPMargin::OnInitDialog()
{
    auto* form = new QFormLayout(this);
    static const char* const labels[] = {"Sinistro:", "Superiore:", "Destro:", "Inferiore:"};
    for (int side = 0; side < 4; ++side) {
        m_pEdit[side] = new QLineEdit(this);
        m_pEdit[side]->setObjectName(QStringLiteral("margin%1").arg(side));
        form->addRow(QString::fromLatin1(labels[side]), m_pEdit[side]);
        DUnitSetTwips(m_pEdit[side], Side(m_margins, side));
    }
}

bool DPPMargin::OnKillActive()
{
    QRect margins = m_margins;
    for (int side = 0; side < 4; ++side) {
        long twips = 0;
        if (!DDX_Twips(true, m_pEdit[side], twips) || !DUnitMinMaxTwips(twips, 0, 31680, -1, this))
            return false;
        SetSide(margins, side, int(twips));
    }
    m_margins = margins;
    return true;
}

// ---- DPPSize ---------------------------------------------------------------------

DPPSize::DPPSize()
    : DPPropertyPage(QStringLiteral("Dimensioni"))
{
}

void DPPSize::SetData(DAvedeer* printer)
{
    m_bAllowed = printer != nullptr;
    m_nOrientation = 1;
    if (!printer)
        return;
    const QPageSize& size = printer->GetPageSize();
    const QSizeF millimetres = size.size(QPageSize::Millimeter);
    // Tenths of a millimetre to twips at the library's 568 twips a centimetre.
    const auto twips = [](double mm) { return long(std::lround(mm * 10.0) * 568 / 100); };
    m_strPaper = size.id() == QPageSize::Custom ? FolionLoadString(15204) : size.name();
    m_strWidth = DUnit::PrintTwips(twips(millimetres.width()), 2);
    m_strHeight = DUnit::PrintTwips(twips(millimetres.height()), 2);
}

void DPPSize::SetData(DPSection* section)
{
    Folion* print = section ? section->GetPrint() : nullptr;
    SetData(print ? print->GetPrinter() : nullptr);
    m_nOrientation = m_bAllowed && section && section->GetOrientation() == 2 ? 2 : 1;
}

void DPPSize::GetData(DPSection* section) const
{
    if (section)
        section->SetOrientation(m_nOrientation);
}

void DPPSize::SetOrientation(int orientation)
{
    m_nOrientation = orientation == 2 && m_bAllowed ? 2 : 1;
    Show();
}

QString DPPSize::GetShownWidth() const
{
    return m_nOrientation == 2 ? m_strHeight : m_strWidth;
}

QString DPPSize::GetShownHeight() const
{
    return m_nOrientation == 2 ? m_strWidth : m_strHeight;
}

void DPPSize::XMLWrite(const DXMLNodePtr& node, const char* name) const
{
    DXMLSetValue(node, name, m_nOrientation == 2);
}

void DPPSize::XMLLoad(const DXMLNodePtr& node, const char* name)
{
    bool landscape = false;
    if (!DXMLGetValue(node, name, landscape))
        landscape = false;
    m_nOrientation = landscape && m_bAllowed ? 2 : 1;
    Show();
}

void DPPSize::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    m_pInfo = new QLabel(this);
    layout->addWidget(m_pInfo);
    auto* group = new QGroupBox(QStringLiteral("Orientamento"), this);
    auto* radios = new QVBoxLayout(group);
    m_pPortrait = new QRadioButton(QStringLiteral("Verticale"), group);
    m_pLandscape = new QRadioButton(QStringLiteral("Orizzontale"), group);
    m_pPortrait->setObjectName(QStringLiteral("portrait"));
    m_pLandscape->setObjectName(QStringLiteral("landscape"));
    radios->addWidget(m_pPortrait);
    radios->addWidget(m_pLandscape);
    layout->addWidget(group);
    group->setEnabled(m_bAllowed);
    connect(m_pPortrait, &QRadioButton::clicked, this, [this] { SetOrientation(1); });
    connect(m_pLandscape, &QRadioButton::clicked, this, [this] { SetOrientation(2); });
    Show();
}

void DPPSize::Show()
{
    if (!m_pInfo)
        return;
    m_pInfo->setText(QStringLiteral("Dimensione foglio: %1\nLarghezza: %2\nAltezza: %3")
                         .arg(m_strPaper, GetShownWidth(), GetShownHeight()));
    m_pPortrait->setChecked(m_nOrientation == 1);
    m_pLandscape->setChecked(m_nOrientation == 2);
}

// ---- DPPInterlinea, DPPTreeTabSize -----------------------------------------------

DPPInterlinea::DPPInterlinea(const QString& caption, const QString& label)
    : DPPropertyPage(caption.isEmpty() ? QStringLiteral("Interlinea") : caption)
    , m_pEdit(new QLineEdit)
{
    m_pEdit->setObjectName(QStringLiteral("value"));
    auto* form = new QFormLayout(this);
    form->addRow(label.isEmpty() ? QStringLiteral("Altezza:") : label, m_pEdit);
}

void DPPInterlinea::OnInitDialog()
{
    DUnitSetTwips(m_pEdit, m_nValue);
}

bool DPPInterlinea::OnKillActive()
{
    long twips = 0;
    if (!DDX_Twips(true, m_pEdit, twips) || !DUnitMinMaxTwips(twips, 0, 31680, -1, this))
        return false;
    m_nValue = int(twips);
    return true;
}

DPPTreeTabSize::DPPTreeTabSize()
    : DPPInterlinea(QStringLiteral("Rientro"), QStringLiteral("Rientro:"))
{
}

// ---- DPPMultiFont ----------------------------------------------------------------

DPPMultiFont::DPPMultiFont()
    : DPPropertyPage(QStringLiteral("Carattere"))
{
}

void DPPMultiFont::AddElement(
    const QString& caption, const DPFont& font, int* automatic, const QString& model)
{
    Element_t element;
    element.caption = caption;
    element.font = font;
    element.automaticOffered = automatic != nullptr;
    element.automatic = automatic ? *automatic : 1;
    element.model = model;
    m_elements.append(element);
}

void DPPMultiFont::GetElement(int index, DPFont& font, int* automatic) const
{
    if (index < 0 || index >= m_elements.size() || !m_elements[index].changed)
        return;
    font = m_elements[index].font;
    if (automatic)
        *automatic = m_elements[index].automatic;
}

int DPPMultiFont::GetChoice(int index) const
{
    const DPFont& font = m_elements.value(index).font;
    return font.IsHead() ? 1 : (font.IsDefault() ? 0 : 2);
}

void DPPMultiFont::ChooseStyle(int index, int choice)
{
    if (index < 0 || index >= m_elements.size())
        return;
    if (choice == 2) {
        DPFont font = m_elements[index].font;
        if (DPPFont::FontDialog()(font, m_pPrint))
            ChooseFont(index, font);
        return;
    }
    m_elements[index].font = DPFont(choice == 1 ? DPFont::sizeHead : DPFont::sizeDefault);
    m_elements[index].changed = true;
    ShowElement();
}

void DPPMultiFont::ChooseFont(int index, const DPFont& font)
{
    if (index < 0 || index >= m_elements.size())
        return;
    m_elements[index].font = font;
    m_elements[index].changed = true;
    ShowElement();
}

void DPPMultiFont::XMLLoad(const DXMLNodePtr& node)
{
    for (Element_t& element : m_elements) {
        if (element.model.isEmpty())
            continue;
        element.font.XMLLoad(node, element.model.toLatin1().constData());
        element.changed = true;
    }
    ShowElement();
}

void DPPMultiFont::XMLWrite(const DXMLNodePtr& node) const
{
    for (const Element_t& element : m_elements)
        if (!element.model.isEmpty())
            element.font.XMLWrite(node, element.model.toLatin1().constData());
}

void DPPMultiFont::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    m_pList = new QListWidget(this);
    for (const Element_t& element : m_elements)
        m_pList->addItem(element.caption);
    m_pStyle = new QComboBox(this);
    m_pStyle->addItems(
        {FolionLoadString(15062), FolionLoadString(15061), QStringLiteral("Personalizza...")});
    m_pText = new QLabel(this);
    layout->addWidget(m_pList);
    layout->addWidget(m_pStyle);
    layout->addWidget(m_pText);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { ShowElement(); });
    connect(m_pStyle, &QComboBox::activated, this,
        [this](int choice) { ChooseStyle(m_pList->currentRow(), choice); });
    if (!m_elements.isEmpty())
        m_pList->setCurrentRow(0);
}

void DPPMultiFont::ShowElement()
{
    if (!m_pList)
        return;
    const int index = m_pList->currentRow();
    if (index < 0 || index >= m_elements.size())
        return;
    m_pStyle->setCurrentIndex(GetChoice(index));
    const DPFont& font = m_elements[index].font;
    m_pText->setText(m_pPrint ? m_pPrint->GetFont(font).GetText() : font.GetText());
}

// ---- DPPFontRtf ------------------------------------------------------------------

DPPFontRtf::DPPFontRtf()
    : DPPropertyPage(QStringLiteral("Carattere RTF"))
    , m_pCheck(new QCheckBox(QStringLiteral("Forza il carattere anche i contenuti RTF")))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pCheck);
    layout->addStretch();
}

void DPPFontRtf::OnInitDialog()
{
    m_pCheck->setChecked(m_nFlag != 0);
}

bool DPPFontRtf::OnKillActive()
{
    m_nFlag = m_pCheck->isChecked() ? 1 : 0;
    return true;
}
