#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPPropertyGridItem.h>
#include <folion/DPSection.h>

#include <kernix/DUnit.h>

#include <QFontDialog>

// ---- base -----------------------------------------------------------------------

DPPropertyGridItem::DPPropertyGridItem(const QString& caption)
    : DPPropertyItem(kindCustom, caption)
{
}

DPPropertyGridItem::~DPPropertyGridItem() = default;

void DPPropertyGridItem::SetValueText(const QString& text)
{
    m_strValue = text;
    Refresh();
}

void DPPropertyGridItem::SetValue(const QString& text)
{
    SetValueText(text);
}

void DPPropertyGridItem::NotifyGrid()
{
    if (auto* grid = qobject_cast<DPPropertyGrid*>(treeWidget()))
        Q_EMIT grid->itemValueChanged(this);
}

void DPPropertyGridItem::OnValueChanged(const QString& text)
{
    SetChanged(true);
    SetValue(text);
    NotifyGrid();
}

void DPPropertyGridItem::SetMultipleValues()
{
    SetValueText(QString());
}

// ---- choices --------------------------------------------------------------------

DPPropertyGridItemOrientation::DPPropertyGridItemOrientation(const QString& caption, int angle)
    : DPPropertyGridItemGenericComboBox<int>(caption)
{
    AddChoice(QStringLiteral("Da sinistra a destra"), 0);
    AddChoice(QStringLiteral("Da sotto a sopra"), 900);
    AddChoice(QStringLiteral("Da destra a sinitra"), 1800);
    AddChoice(QStringLiteral("Da sopra a sotto"), 2700);
    SetDataValue(angle);
}

DPPropertyGridItemHorizontalAlign::DPPropertyGridItemHorizontalAlign(
    const QString& caption, unsigned word, bool allowAutomatic)
    : DPPropertyGridItemGenericComboBox<unsigned>(caption)
    , m_bAutomatic(allowAutomatic)
{
    if (allowAutomatic)
        AddChoice(QStringLiteral("Automatico"), 0);
    AddChoice(QStringLiteral("Sinistra"), 1);
    AddChoice(QStringLiteral("Centrato"), 2);
    AddChoice(QStringLiteral("Destra"), 4);
    AddChoice(QStringLiteral("Giustificato"), 8);
    // The first value is the whole word: the other bits are kept from it.
    SetDataValue(word);
}

int DPPropertyGridItemHorizontalAlign::FindValue(unsigned value) const
{
    unsigned bits = value & 0x0Fu;
    // Without "Automatico" an automatic word shows as left.
    if (!m_bAutomatic && bits == 0)
        bits = 1;
    return static_cast<int>(m_values.indexOf(bits));
}

void DPPropertyGridItemHorizontalAlign::StoreValue(unsigned& target, unsigned value)
{
    target = value | (target & ~0x0Fu);
    if ((value & ~0x0Fu) == 0)
        target = (target & ~0x0Fu) | value;
}

DPPropertyGridItemVerticalAlign::DPPropertyGridItemVerticalAlign(
    const QString& caption, unsigned word)
    : DPPropertyGridItemGenericComboBox<unsigned>(caption)
{
    AddChoice(QStringLiteral("Superiore"), 0);
    AddChoice(QStringLiteral("Centrato"), 0x20);
    AddChoice(QStringLiteral("Inferiore"), 0x10);
    SetDataValue(word);
}

int DPPropertyGridItemVerticalAlign::FindValue(unsigned value) const
{
    return static_cast<int>(m_values.indexOf(value & 0x30u));
}

void DPPropertyGridItemVerticalAlign::StoreValue(unsigned& target, unsigned value)
{
    if ((value & ~0x30u) == 0)
        target = (target & ~0x30u) | value;
    else
        target = value | (target & ~0x30u);
}

// ---- yes/no and texts -----------------------------------------------------------

DPPropertyGridItemBool::DPPropertyGridItemBool(const QString& caption, int value)
    : DPPropertyGridItem(caption)
{
    SetEditFlags(5);
    SetEntries({QStringLiteral("Si"), QStringLiteral("No")});
    SetCheck(value);
}

void DPPropertyGridItemBool::SetCheck(int value)
{
    m_nValue = value ? 1 : 0;
    SetValueText(value ? QStringLiteral("Si") : QStringLiteral("No"));
}

void DPPropertyGridItemBool::SetValue(const QString& text)
{
    SetCheck(text.compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0 ? 1 : 0);
}

void DPPropertyGridItemBool::OnValueChanged(const QString& text)
{
    DPPropertyGridItem::OnValueChanged(text);
    UpdateDependents();
}

void DPPropertyGridItemBool::SetMultipleValues()
{
    SetValueText(QString());
}

void DPPropertyGridItemBool::AddDependent(DPPropertyItem* item)
{
    if (!m_dependents.contains(item))
        m_dependents.append(item);
}

void DPPropertyGridItemBool::RemoveDependent(DPPropertyItem* item)
{
    m_dependents.removeAll(item);
}

void DPPropertyGridItemBool::UpdateDependents()
{
    for (DPPropertyItem* item : m_dependents)
        item->SetReadOnly(m_nValue == 0);
}

DPPropertyGridItemText::DPPropertyGridItemText(const QString& caption, const QString& text)
    : DPPropertyGridItem(caption)
{
    SetValueText(text);
}

// ---- lengths --------------------------------------------------------------------

DPPropertyGridItemTwips::DPPropertyGridItemTwips(
    const QString& caption, long value, int unit, long lower, long upper)
    : DPPropertyGridItem(caption)
    , m_nLower(lower)
    , m_nUpper(upper)
    , m_nUnit(unit)
{
    DPPropertyGridItemTwips::SetTwips(value);
}

void DPPropertyGridItemTwips::SetTwips(long value)
{
    m_nValue = std::clamp(value, m_nLower, m_nUpper);
    SetValueText(DUnit::PrintTwips(m_nValue, 2, m_nUnit));
}

bool DPPropertyGridItemTwips::ParseText(const QString& text, long& twips) const
{
    if (text.trimmed().isEmpty()) {
        twips = 0;
        return true;
    }
    return DUnit::ParseMeasurement(text, twips, m_nUnit);
}

void DPPropertyGridItemTwips::SetValue(const QString& text)
{
    long twips = 0;
    if (ParseText(text, twips))
        SetTwips(twips);
    else
        SetTwips(m_nValue); // refused: the old value is shown again
}

void DPPropertyGridItemTwips::OnValueChanged(const QString& text)
{
    long twips = 0;
    if (!GetEntries().contains(text) && !ParseText(text, twips)) {
        // Not a measurement: the item keeps its value and is not modified.
        SetTwips(m_nValue);
        return;
    }
    DPPropertyGridItem::OnValueChanged(text);
    if (auto* rect = dynamic_cast<DPPropertyGridItemTwipsRect*>(parent()))
        for (int side = 0; side < 4; ++side)
            if (rect->GetChild(side) == this)
                rect->OnSideChanged(side, m_nValue);
    if (auto* border = dynamic_cast<DPPropertyGridItemBorder*>(parent()))
        border->OnPartChanged(DPPropertyGridItemBorder::partSize);
}

DPPropertyGridItemVerticalDimension::DPPropertyGridItemVerticalDimension(
    const QString& caption, long value)
    : DPPropertyGridItemTwips(caption, 0, -1, -31680, 31680)
{
    SetEditFlags(5);
    SetEntries({QStringLiteral("Autodimensione"), QStringLiteral("Nascosta")});
    DPPropertyGridItemVerticalDimension::SetTwips(value);
}

void DPPropertyGridItemVerticalDimension::SetTwips(long value)
{
    if (value < 0) {
        m_nValue = value;
        SetValueText(QStringLiteral("Autodimensione"));
    } else if (value == 0) {
        m_nValue = 0;
        SetValueText(QStringLiteral("Nascosta"));
    } else {
        DPPropertyGridItemTwips::SetTwips(value);
    }
}

void DPPropertyGridItemVerticalDimension::SetValue(const QString& text)
{
    if (text == QStringLiteral("Autodimensione"))
        SetTwips(-1);
    else if (text == QStringLiteral("Nascosta"))
        SetTwips(0);
    else
        DPPropertyGridItemTwips::SetValue(text);
}

namespace {

class TwipsRectChild : public DPPropertyGridItemTwips
{
public:
    using DPPropertyGridItemTwips::DPPropertyGridItemTwips;
};

} // namespace

QRect DPPropertyGridItemTwipsRect::Make(long left, long top, long right, long bottom)
{
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

DPPropertyGridItemTwipsRect::DPPropertyGridItemTwipsRect(
    const QString& caption, const QRect& rect, int unit, long lower, long upper)
    : DPPropertyGridItem(caption)
    , m_nLeft(rect.left())
    , m_nTop(rect.top())
    , m_nRight(rect.right())
    , m_nBottom(rect.bottom())
    , m_nUnit(unit)
    , m_nLower(lower)
    , m_nUpper(upper)
{
    const QString captions[] = {QStringLiteral("Sinistro"), QStringLiteral("Superiore"),
        QStringLiteral("Destro"), QStringLiteral("Inferiore")};
    const long sides[] = {m_nLeft, m_nTop, m_nRight, m_nBottom};
    for (int side = 0; side < 4; ++side) {
        m_children[side] = new TwipsRectChild(captions[side], sides[side], unit, lower, upper);
        addChild(m_children[side]);
    }
    SetValueText(FormatRect(m_nLeft, m_nTop, m_nRight, m_nBottom));
}

QString DPPropertyGridItemTwipsRect::FormatRect(long left, long top, long right, long bottom) const
{
    return QStringLiteral("%1; %2; %3; %4")
        .arg(DUnit::PrintTwips(left, 2, m_nUnit), DUnit::PrintTwips(top, 2, m_nUnit),
            DUnit::PrintTwips(right, 2, m_nUnit), DUnit::PrintTwips(bottom, 2, m_nUnit));
}

void DPPropertyGridItemTwipsRect::SetRect(long left, long top, long right, long bottom)
{
    m_nLeft = std::clamp(left, m_nLower, m_nUpper);
    m_nTop = std::clamp(top, m_nLower, m_nUpper);
    m_nRight = std::clamp(right, m_nLower, m_nUpper);
    m_nBottom = std::clamp(bottom, m_nLower, m_nUpper);
    SetValueText(FormatRect(m_nLeft, m_nTop, m_nRight, m_nBottom));
    const long sides[] = {m_nLeft, m_nTop, m_nRight, m_nBottom};
    for (int side = 0; side < 4; ++side)
        m_children[side]->SetTwips(sides[side]);
}

void DPPropertyGridItemTwipsRect::SetValue(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char(';'));
    long sides[] = {m_nLeft, m_nTop, m_nRight, m_nBottom};
    for (int side = 0; side < 4; ++side) {
        long twips = 0;
        // A missing or blank piece is 0; an unreadable one keeps its side.
        if (m_children[side]->ParseText(pieces.value(side), twips))
            sides[side] = twips;
    }
    SetRect(sides[0], sides[1], sides[2], sides[3]);
}

void DPPropertyGridItemTwipsRect::OnValueChanged(const QString& text)
{
    m_nSides = 0x0F;
    DPPropertyGridItem::OnValueChanged(text);
    if (auto* group = dynamic_cast<DPPropertyGridItemBorderAndBackground*>(parent()))
        group->SetModified(true);
}

void DPPropertyGridItemTwipsRect::ApplyTo(QRect& target) const
{
    long sides[] = {target.left(), target.top(), target.right(), target.bottom()};
    const long mine[] = {m_nLeft, m_nTop, m_nRight, m_nBottom};
    for (int side = 0; side < 4; ++side)
        if (m_nSides & (1u << side))
            sides[side] = mine[side];
    target = Make(sides[0], sides[1], sides[2], sides[3]);
}

void DPPropertyGridItemTwipsRect::OnSideChanged(int side, long value)
{
    // Only the side edited changes: the others keep their exact twips.
    long sides[] = {m_nLeft, m_nTop, m_nRight, m_nBottom};
    sides[side] = value;
    SetRect(sides[0], sides[1], sides[2], sides[3]);
    m_nSides |= 1u << side;
    SetModified(true);
    if (auto* group = dynamic_cast<DPPropertyGridItemBorderAndBackground*>(parent()))
        group->SetModified(true);
    NotifyGrid();
}

void DPPropertyGridItemTwipsRect::SetMultipleValues()
{
    SetValueText(QString());
}

// ---- colours and borders --------------------------------------------------------

DPPropertyGridItemColor::DPPropertyGridItemColor(
    const QString& caption, unsigned long value, unsigned long defaultColor, int popupStyle)
    : DPPropertyGridItem(caption)
    , m_nDefault(defaultColor)
    , m_nStyle(popupStyle)
{
    SetEditFlags(5);
    SetColor(value);
}

QString DPPropertyGridItemColor::RGBToString(unsigned long value)
{
    if (value == 0xFFFFFFFFul)
        return QString();
    return QStringLiteral("#%1%2%3")
        .arg(value & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((value >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((value >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

unsigned long DPPropertyGridItemColor::StringToRGB(const QString& text)
{
    const QColor color = QColor::fromString(text.trimmed());
    if (!color.isValid())
        return 0xFFFFFFFFul;
    return static_cast<unsigned long>(color.red())
        | (static_cast<unsigned long>(color.green()) << 8)
        | (static_cast<unsigned long>(color.blue()) << 16);
}

void DPPropertyGridItemColor::SetColor(unsigned long value)
{
    m_nValue = value;
    SetValueText(RGBToString(value));
    setData(1, Qt::DecorationRole, DPColor(value == 0xFFFFFFFFul ? m_nDefault : value));
}

void DPPropertyGridItemColor::SetValue(const QString& text)
{
    SetColor(StringToRGB(text));
    if (auto* border = dynamic_cast<DPPropertyGridItemBorder*>(parent()))
        border->OnPartChanged(DPPropertyGridItemBorder::partColor);
    else if (auto* group = dynamic_cast<DPPropertyGridItemBorderAndBackground*>(parent()))
        group->SetModified(true);
}

QStringList DPPropertyGridItemBorderType::StyleNames()
{
    return {QStringLiteral("Nessuno"), QStringLiteral("Continuo"), QStringLiteral("Spesso"),
        QStringLiteral("Doppio"), QStringLiteral("Punteggiato"), QStringLiteral("Tratteggiato"),
        QStringLiteral("Tratto punto"), QStringLiteral("Tratto punto punto"),
        QStringLiteral("Tratto lungo"), QStringLiteral("Triplo"), QStringLiteral("Ondulato")};
}

DPPropertyGridItemBorderType::DPPropertyGridItemBorderType(const QString& caption)
    : DPPropertyGridItem(caption)
{
    SetEditFlags(4);
    SetEntries(StyleNames());
    SetType(0);
}

void DPPropertyGridItemBorderType::SetType(int style)
{
    m_nStyle = std::clamp(style, 0, 10);
    SetValueText(StyleNames().value(m_nStyle));
}

void DPPropertyGridItemBorderType::SetValue(const QString& text)
{
    const int index = static_cast<int>(StyleNames().indexOf(text));
    if (index < 0)
        return;
    SetType(index);
    if (auto* border = dynamic_cast<DPPropertyGridItemBorder*>(parent()))
        border->OnPartChanged(DPPropertyGridItemBorder::partType);
}

void DPPropertyGridItemBorderType::SetMultipleValues()
{
    SetType(0);
    SetValueText(QString());
}

DPPropertyGridItemBorder::DPPropertyGridItemBorder(const QString& caption, const DPBorder& border)
    : DPPropertyGridItem(caption)
    , m_border(border)
{
    m_pType = new DPPropertyGridItemBorderType(QStringLiteral("Tipo"));
    m_pSize = new DPPropertyGridItemTwips(QStringLiteral("Spessore"), 0, dunitPoint, 0, 120);
    m_pColor = new DPPropertyGridItemColor(QStringLiteral("Colore"), 0, 0, 38);
    addChild(m_pType);
    addChild(m_pSize);
    addChild(m_pColor);
    UpdateChildren();
}

void DPPropertyGridItemBorder::UpdateChildren()
{
    m_pType->SetType(static_cast<int>(m_border.GetStyle()));
    m_pColor->SetColor(m_border.GetColor());
    m_pSize->SetTwips(m_border.GetSize());
    SetValueText(m_pType->GetValueText());
}

void DPPropertyGridItemBorder::SetBorder(const DPBorder& border, int multiple)
{
    if (!multiple) {
        m_border = border;
        UpdateChildren();
        return;
    }
    if (border.GetStyle() != m_border.GetStyle())
        m_pType->SetMultipleValues();
    if (border.GetSize() != m_border.GetSize())
        m_pSize->SetMultipleValues();
    if (border.GetColor() != m_border.GetColor())
        m_pColor->SetMultipleValues();
}

void DPPropertyGridItemBorder::SetMultipleValues()
{
    SetValueText(QString());
}

void DPPropertyGridItemBorder::OnPartChanged(Part part)
{
    m_nParts |= part;
    switch (part) {
    case partType:
        m_border.SetStyle(static_cast<DPBorder::LineStyle_e>(m_pType->GetDataValue()));
        m_pType->SetModified(true);
        // A line that becomes visible needs a thickness.
        if (m_pType->GetDataValue() != 0 && m_border.GetSize() < 1) {
            m_pSize->SetTwips(5);
            m_border.SetSize(5);
            m_nParts |= partSize;
        }
        break;
    case partSize:
        m_border.SetSize(static_cast<int>(m_pSize->GetDataValue()));
        break;
    case partColor:
        m_border.SetColor(m_pColor->GetDataValue());
        m_pColor->SetModified(true);
        break;
    }
    SetValueText(m_pType->GetValueText());
    SetModified(true);
    if (auto* group = dynamic_cast<DPPropertyGridItem*>(parent()))
        group->SetModified(true);
    NotifyGrid();
}

void DPPropertyGridItemBorder::ApplyTo(DPBorder& target) const
{
    if (m_nParts & partType)
        target.SetStyle(m_border.GetStyle());
    if (m_nParts & partSize)
        target.SetSize(m_border.GetSize());
    if (m_nParts & partColor)
        target.SetColor(m_border.GetColor());
}

// ---- fonts ----------------------------------------------------------------------

std::function<bool(DPFont&, DAvedeer*)>& DPPropertyGridItemFont::FontChooser()
{
    static std::function<bool(DPFont&, DAvedeer*)> chooser = [](DPFont& font, DAvedeer* printer) {
        const DPFont resolved = printer ? printer->GetFont(font) : font;
        QFont start;
        resolved.GetLogFont(start);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, start);
        if (!ok)
            return false;
        const unsigned long color = resolved.GetColor();
        font.SetLogFont(chosen);
        font.SetColor(color);
        return true;
    };
    return chooser;
}

DPPropertyGridItemFont::DPPropertyGridItemFont(
    const QString& caption, const DPFont& font, DAvedeer* printer)
    : DPPropertyGridItem(caption)
    , m_pPrinter(printer)
{
    if (printer) {
        SetEditFlags(4);
        SetEntries({DPFont(DPFont::sizeDefault).GetText(), DPFont(DPFont::sizeHead).GetText(),
            QStringLiteral("Personalizza...")});
    } else {
        SetEditFlags(2);
    }
    SetFont(font);
}

void DPPropertyGridItemFont::SetFont(const DPFont& font)
{
    m_font = font;
    QString text = font.GetText();
    if (m_pPrinter && (font.IsDefault() || font.IsHead()))
        text += QStringLiteral(" (") + m_pPrinter->GetFont(font).GetText() + QStringLiteral(")");
    SetValueText(text);
}

void DPPropertyGridItemFont::OnValueChanged(const QString& text)
{
    if (text.compare(QStringLiteral("Personalizza..."), Qt::CaseInsensitive) == 0) {
        DPFont font = m_font;
        // A cancelled dialog changes nothing and leaves the item unmodified.
        if (!FontChooser()(font, m_pPrinter)) {
            SetFont(m_font);
            return;
        }
        SetFont(font);
    } else if (text.compare(DPFont(DPFont::sizeDefault).GetText(), Qt::CaseInsensitive) == 0) {
        SetFont(DPFont(DPFont::sizeDefault));
    } else if (text.compare(DPFont(DPFont::sizeHead).GetText(), Qt::CaseInsensitive) == 0) {
        SetFont(DPFont(DPFont::sizeHead));
    } else {
        return;
    }
    SetModified(true);
    NotifyGrid();
}

void DPPropertyGridItemFont::OnInplaceButtonDown()
{
    if (m_pPrinter) {
        OnValueChanged(QStringLiteral("Personalizza..."));
        return;
    }
    DPFont font = m_font;
    if (!FontChooser()(font, nullptr))
        return;
    SetFont(font);
    SetModified(true);
    NotifyGrid();
}

// ---- text page ------------------------------------------------------------------

void DPPText::SetHAlign(int style)
{
    if (style & 2)
        m_nHAlign = 1;
    else if (style & 4)
        m_nHAlign = 2;
    else if (style & 8)
        m_nHAlign = 3;
    else
        m_nHAlign = 0;
}

void DPPText::SetVAlign(int style)
{
    if (style & 32)
        m_nVAlign = 1;
    else if (style & 16)
        m_nVAlign = 2;
    else
        m_nVAlign = 0;
}

int DPPText::GetHAlign() const
{
    static const int bits[] = {0, 2, 4, 8};
    return m_nHAlign >= 0 && m_nHAlign < 4 ? bits[m_nHAlign] : 0;
}

int DPPText::GetVAlign() const
{
    static const int bits[] = {0, 32, 16};
    return m_nVAlign >= 0 && m_nVAlign < 3 ? bits[m_nVAlign] : 0;
}

// ---- exchange of the items of their own kind ---------------------------------------

namespace {

// The item under the category in the filling direction (counted), or when
// saving; null when the category is missing.
template <typename Item>
Item* FindOwnItem(DPPropertyGrid* grid, DPPropertyItem* category, const QString& caption)
{
    if (!grid || !category)
        return nullptr;
    return dynamic_cast<Item*>(grid->FindItem(category, caption));
}

} // namespace

DPPropertyItem* DPPropertyExchange::EX_CategoryCarry()
{
    return EX_Category(QStringLiteral("Riporti"));
}

DPPropertyItem* DPPropertyExchange::EX_StaticText(
    DPPropertyItem* category, const QString& caption, const QString& text)
{
    if (IsGridSave() || !category)
        return nullptr;
    auto* item = FindOwnItem<DPPropertyGridItemText>(m_pGrid, category, caption);
    if (item) {
        item->AddHit();
        if (item->GetValueText() != text)
            item->SetMultipleValues();
        return item;
    }
    item = new DPPropertyGridItemText(caption, text);
    item->SetReadOnly(true);
    item->AddHit();
    category->addChild(item);
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_TwipsRect(
    DPPropertyItem* category, const QString& caption, QRect& rect, int unit, long lower, long upper)
{
    auto* item = FindOwnItem<DPPropertyGridItemTwipsRect>(m_pGrid, category, caption);
    if (IsGridSave()) {
        if (item && item->IsModified())
            item->ApplyTo(rect);
        return item;
    }
    if (!category)
        return nullptr;
    if (item) {
        item->AddHit();
        if (item->GetRect() != rect)
            item->SetMultipleValues();
        return item;
    }
    item = new DPPropertyGridItemTwipsRect(caption, rect, unit, lower, upper);
    item->AddHit();
    category->addChild(item);
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_VerticalDimension(
    DPPropertyItem* category, const QString& caption, int& height)
{
    auto* item = FindOwnItem<DPPropertyGridItemVerticalDimension>(m_pGrid, category, caption);
    if (IsGridSave()) {
        if (item && item->IsModified())
            height = static_cast<int>(item->GetDataValue());
        return item;
    }
    if (!category)
        return nullptr;
    if (item) {
        item->AddHit();
        if (item->GetDataValue() != height)
            item->SetMultipleValues();
        return item;
    }
    item = new DPPropertyGridItemVerticalDimension(caption, height);
    item->AddHit();
    category->addChild(item);
    return item;
}

// ---- borders and background -------------------------------------------------------

DPPropertyGridItemBorderAndBackground::DPPropertyGridItemBorderAndBackground(const QString& caption)
    : DPPropertyGridItem(caption)
{
    SetEditFlags(2);
}

QString DPPropertyGridItemBorderAndBackground::SlotCaption(Slot slot)
{
    static const char* const captions[] = {"Bordo superiore", "Bordo sinistro", "Bordo inferiore",
        "Bordo destro", "Bordo centrale verticale", "Bordo centrale orizzontale"};
    return QString::fromLatin1(captions[slot]);
}

void DPPropertyGridItemBorderAndBackground::SetBorder(
    Slot slot, const DPBorder& border, int multiple)
{
    if (m_borders[slot]) {
        m_borders[slot]->SetBorder(border, multiple);
        return;
    }
    m_borders[slot] = new DPPropertyGridItemBorder(SlotCaption(slot), border);
    addChild(m_borders[slot]);
}

void DPPropertyGridItemBorderAndBackground::SetMargin(
    const QRect& rect, int unit, long lower, long upper, int multiple)
{
    if (m_pMargin) {
        if (!multiple)
            m_pMargin->SetRect(rect.left(), rect.top(), rect.right(), rect.bottom());
        else if (m_pMargin->GetRect() != rect)
            m_pMargin->SetMultipleValues();
        return;
    }
    m_pMargin
        = new DPPropertyGridItemTwipsRect(QStringLiteral("Margine"), rect, unit, lower, upper);
    addChild(m_pMargin);
}

void DPPropertyGridItemBorderAndBackground::SetBackColor(unsigned long value, int multiple)
{
    if (m_pColor) {
        if (!multiple)
            m_pColor->SetColor(value);
        else if (m_pColor->GetDataValue() != value)
            m_pColor->SetMultipleValues();
        return;
    }
    m_pColor = new DPPropertyGridItemColor(QStringLiteral("Colore di sfondo"), value, 0xFFFFFF, 39);
    addChild(m_pColor);
}

bool DPPropertyGridItemBorderAndBackground::IsBorderModified(Slot slot) const
{
    return m_borders[slot] && m_borders[slot]->IsModified();
}

bool DPPropertyGridItemBorderAndBackground::IsMarginModified() const
{
    return m_pMargin && m_pMargin->IsModified();
}

bool DPPropertyGridItemBorderAndBackground::IsBackColorModified() const
{
    return m_pColor && m_pColor->IsModified();
}

void DPPropertyExchange::AddChildItem(DPPropertyItem* parent, DPPropertyItem* item, int count)
{
    if (!parent || !item)
        return;
    parent->addChild(item);
    if (count)
        item->AddHit();
}

DPPropertyItem* DPPropertyExchange::AddFindItem(DPPropertyItem* parent, const QString& caption)
{
    DPPropertyItem* item = m_pGrid ? m_pGrid->FindItem(parent, caption) : nullptr;
    if (item)
        item->AddHit();
    return item;
}

void DPPropertyExchange::AddRemoveItem(DPPropertyItem* item)
{
    if (item && item->GetHits() > 0)
        item->RemoveHit();
}

namespace {

using Group = DPPropertyGridItemBorderAndBackground;

// The group in the filling direction, found (multiple) or added.
Group* LoadGroup(
    DPPropertyExchange& exchange, DPPropertyItem* parent, const QString& caption, int& multiple)
{
    auto* group = dynamic_cast<Group*>(exchange.AddFindItem(parent, caption));
    multiple = group ? 1 : 0;
    if (!group) {
        group = new Group(caption);
        exchange.AddChildItem(parent, group, 1);
    }
    return group;
}

} // namespace

DPPropertyItem* DPPropertyExchange::EX_ColumnBorderAndBackground(
    DPPropertyItem* parent, const QString& caption, DPColumn* column)
{
    if (!column || !parent || !m_pGrid)
        return nullptr;
    DPRow* row = column->GetRow();
    const long id = column->GetId();
    DPBorder left = row ? row->GetLeftBorder(id) : column->GetLeftBorder();
    DPBorder right = row ? row->GetRightBorder(id) : column->GetRightBorder();
    if (IsGridLoad()) {
        int multiple = 0;
        Group* group = LoadGroup(*this, parent, caption, multiple);
        group->SetBorder(Group::slotLeft, left, multiple);
        group->SetBorder(Group::slotRight, right, multiple);
        group->SetBackColor(column->GetBackColor(), multiple);
        group->SetMargin(column->GetMargin(), -1, 0, 620, multiple);
        return group;
    }
    auto* group = dynamic_cast<Group*>(m_pGrid->FindItem(parent, caption));
    if (!group)
        return nullptr;
    bool changed = false;
    if (group->IsMarginModified()) {
        QRect margin = column->GetMargin();
        group->GetMarginItem()->ApplyTo(margin);
        column->SetMargin(margin);
        changed = true;
    }
    if (group->IsBackColorModified()) {
        column->SetBackColor(static_cast<unsigned>(group->GetColorItem()->GetDataValue()));
        changed = true;
    }
    if (group->IsBorderModified(Group::slotLeft)) {
        group->GetBorderItem(Group::slotLeft)->ApplyTo(left);
        if (row)
            row->SetLeftBorder(id, left);
        else
            column->SetLeftBorder(left);
        changed = true;
    }
    if (group->IsBorderModified(Group::slotRight)) {
        group->GetBorderItem(Group::slotRight)->ApplyTo(right);
        if (row)
            row->SetRightBorder(id, right);
        else
            column->SetRightBorder(right);
        changed = true;
    }
    if (changed)
        column->SetProperty(3);
    return group;
}

DPPropertyItem* DPPropertyExchange::EX_HeadFootBorderAndBackground(
    DPPropertyItem* parent, const QString& caption, DPHeadFoot* element)
{
    if (!element || !parent || !m_pGrid)
        return nullptr;
    struct Edge
    {
        Group::Slot slot;
        DPBorder border;
        void (DPHeadFoot::*set)(const DPBorder&);
    };
    Edge edges[] = {
        {Group::slotLeft, element->GetLeftBorder(), &DPHeadFoot::SetLeftBorder},
        {Group::slotTop, element->GetTopBorder(), &DPHeadFoot::SetTopBorder},
        {Group::slotRight, element->GetRightBorder(), &DPHeadFoot::SetRightBorder},
        {Group::slotBottom, element->GetBottomBorder(), &DPHeadFoot::SetBottomBorder},
    };
    if (IsGridLoad()) {
        int multiple = 0;
        Group* group = LoadGroup(*this, parent, caption, multiple);
        for (const Edge& edge : edges)
            group->SetBorder(edge.slot, edge.border, multiple);
        group->SetBackColor(element->GetBackColor(), multiple);
        group->SetMargin(element->GetMargin(), -1, 0, 620, multiple);
        return group;
    }
    auto* group = dynamic_cast<Group*>(m_pGrid->FindItem(parent, caption));
    if (!group)
        return nullptr;
    bool changed = false;
    if (group->IsMarginModified()) {
        QRect margin = element->GetMargin();
        group->GetMarginItem()->ApplyTo(margin);
        element->SetMargin(margin);
        changed = true;
    }
    if (group->IsBackColorModified()) {
        element->SetBackColor(static_cast<unsigned>(group->GetColorItem()->GetDataValue()));
        changed = true;
    }
    for (Edge& edge : edges)
        if (group->IsBorderModified(edge.slot)) {
            group->GetBorderItem(edge.slot)->ApplyTo(edge.border);
            (element->*edge.set)(edge.border);
            changed = true;
        }
    if (changed)
        element->SetProperty(3);
    return group;
}
