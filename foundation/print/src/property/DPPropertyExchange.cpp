#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPObject.h>
#include <folion/DPPropertyExchange.h>
#include <folion/DPSection.h>
#include <folion/DPSize.h>
#include <folion/Folion.h>

#include <scriba/ScribaDocument.h>

#include <QTextDocument>

DPPropertyExchange::DPPropertyExchange(
    DAvedeer* printer, DPPropertyGrid* grid, int save, int threshold)
    : m_pPrinter(printer)
    , m_pGrid(grid)
    , m_bSave(save != 0)
    , m_nThreshold(threshold)
{
    if (m_pGrid && !m_bSave) {
        // Hits count the objects of this filling only.
        for (int i = 0; i < m_pGrid->topLevelItemCount(); ++i) {
            QTreeWidgetItem* category = m_pGrid->topLevelItem(i);
            for (int j = 0; j < category->childCount(); ++j)
                static_cast<DPPropertyItem*>(category->child(j))->ResetHits();
        }
    }
}

DPPropertyExchange::~DPPropertyExchange()
{
    if (!m_pGrid || m_bSave)
        return;
    for (int i = m_pGrid->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* category = m_pGrid->topLevelItem(i);
        for (int j = category->childCount() - 1; j >= 0; --j) {
            auto* item = static_cast<DPPropertyItem*>(category->child(j));
            if (item->GetHits() < m_nThreshold)
                delete item;
        }
        if (category->childCount() == 0)
            delete category;
    }
    m_pGrid->expandAll();
}

DPPropertyItem* DPPropertyExchange::EX_Category(const QString& caption)
{
    if (!m_pGrid)
        return nullptr;
    DPPropertyItem* category = m_pGrid->FindCategory(caption);
    if (!category && !m_bSave) {
        category = new DPPropertyItem(DPPropertyItem::kindCategory, caption);
        m_pGrid->addTopLevelItem(category);
    }
    return category;
}

DPPropertyItem* DPPropertyExchange::EX_CategoryAppearance()
{
    return EX_Category(FolionLoadString(15139));
}

DPPropertyItem* DPPropertyExchange::EX_CategoryFont()
{
    return EX_Category(FolionLoadString(15015));
}

DPPropertyItem* DPPropertyExchange::EX_CategoryMisc()
{
    return EX_Category(FolionLoadString(15014));
}

void DPPropertyExchange::EX_Object(DPObject* object)
{
    if (m_bSave || !object)
        return;
    DPPropertyItem* category = EX_Category(object->GetType());
    QString name = object->GetName();
    EX_Text(category, FolionLoadString(15103), name, true);
    QString dataType = object->GetDataType();
    if (!dataType.isEmpty())
        EX_Text(category, FolionLoadString(15150), dataType, true);
}

DPPropertyItem* DPPropertyExchange::Item(DPPropertyItem* category, const QString& caption,
    DPPropertyItem::Kind kind, const QVariant& value, bool readOnly)
{
    if (!m_pGrid || !category)
        return nullptr;
    DPPropertyItem* item = m_pGrid->FindItem(category, caption);
    if (m_bSave)
        return item;
    if (!item) {
        item = new DPPropertyItem(kind, caption);
        category->addChild(item);
    }
    item->SetReadOnly(readOnly);
    item->SetValue(value);
    item->AddHit();
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_Text(
    DPPropertyItem* category, const QString& caption, QString& value, bool readOnly)
{
    DPPropertyItem* item = Item(category, caption, DPPropertyItem::kindText, value, readOnly);
    if (m_bSave && item && item->IsChanged())
        value = item->GetValue().toString();
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_Bool(
    DPPropertyItem* category, const QString& caption, int& value, bool readOnly)
{
    DPPropertyItem* item
        = Item(category, caption, DPPropertyItem::kindBool, value ? 1 : 0, readOnly);
    if (m_bSave && item && item->IsChanged())
        value = item->GetValue().toInt();
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_Integer(
    DPPropertyItem* category, const QString& caption, int& value, int minimum, int maximum)
{
    DPPropertyItem* item = Item(category, caption, DPPropertyItem::kindInteger, value, false);
    if (item && !m_bSave)
        item->SetRange(minimum, maximum);
    if (m_bSave && item && item->IsChanged())
        value = qBound(minimum, item->GetValue().toInt(), maximum);
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_DropListComboBox(
    DPPropertyItem* category, const QString& caption, const QString& entries, int& index)
{
    DPPropertyItem* item = Item(category, caption, DPPropertyItem::kindList, index, false);
    if (item && !m_bSave)
        item->SetEntries(entries.split(QLatin1Char(';')));
    if (m_bSave && item && item->IsChanged())
        index = item->GetValue().toInt();
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_MultiLineText(
    DPPropertyItem* category, const QString& caption, QString& value)
{
    DPPropertyItem* item = Item(category, caption, DPPropertyItem::kindMultiLine, value, false);
    if (m_bSave && item && item->IsChanged())
        value = item->GetValue().toString();
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_NumberFormat(
    DPPropertyItem* category, const QString& caption, QString& format)
{
    return EX_Text(category, caption, format, false);
}

DPPropertyItem* DPPropertyExchange::EX_Twips(DPPropertyItem* category, const QString& caption,
    int& twips, int /*unit*/, int minimum, int maximum)
{
    DPPropertyItem* item = Item(category, caption, DPPropertyItem::kindTwips, twips, false);
    if (item && !m_bSave)
        item->SetRange(minimum, maximum);
    if (m_bSave && item && item->IsChanged())
        twips = qBound(minimum, item->GetValue().toInt(), maximum);
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_DoubleAssest(
    DPPropertyItem* category, const QString& caption, int& mode)
{
    return EX_DropListComboBox(category, caption, FolionLoadString(15315), mode);
}

DPPropertyItem* DPPropertyExchange::EX_VerticalAlign(
    DPPropertyItem* category, const QString& caption, unsigned& style)
{
    static const unsigned values[] = {0, 32, 16};
    int index = 0;
    for (int i = 0; i < 3; ++i)
        if ((style & 48u) == values[i])
            index = i;
    DPPropertyItem* item = EX_DropListComboBox(category, caption, FolionLoadString(15316), index);
    if (m_bSave && item && item->IsChanged())
        style = (style & ~48u) | values[qBound(0, index, 2)];
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_HorizontalAlign(
    DPPropertyItem* category, const QString& caption, unsigned& style, bool automatic)
{
    // With the automatic entry first, the indexes move by one.
    static const unsigned values[] = {0, 1, 2, 4, 8};
    const int first = automatic ? 0 : 1;
    QString entries = FolionLoadString(15317);
    if (automatic)
        entries = FolionLoadString(15318) + QLatin1Char(';') + entries;
    int index = 0;
    for (int i = first; i < 5; ++i)
        if ((style & 15u) == values[i])
            index = i - first;
    DPPropertyItem* item = EX_DropListComboBox(category, caption, entries, index);
    if (m_bSave && item && item->IsChanged())
        style = (style & ~15u) | values[qBound(first, index + first, 4)];
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_Orientation(
    DPPropertyItem* category, const QString& caption, int& orientation)
{
    int index = qBound(0, orientation / 900, 3);
    DPPropertyItem* item = EX_DropListComboBox(category, caption, FolionLoadString(15355), index);
    if (m_bSave && item && item->IsChanged())
        orientation = qBound(0, index, 3) * 900;
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_PaperOrientation(
    DPPropertyItem* category, const QString& caption, short& orientation, bool editable)
{
    int index = orientation == 2 ? 1 : 0;
    DPPropertyItem* item = EX_DropListComboBox(category, caption,
        FolionLoadString(15159) + QLatin1Char(';') + FolionLoadString(15160), index);
    if (item && !m_bSave)
        item->SetReadOnly(!editable);
    if (m_bSave && item && item->IsChanged())
        orientation = static_cast<short>(index == 1 ? 2 : 1);
    return item;
}

void DPPropertyExchange::EX_FontRTFAttrib(DPPropertyItem* category, int& mask)
{
    for (int bit = 0; bit < 4; ++bit) {
        int set = (mask >> bit) & 1;
        DPPropertyItem* item
            = EX_Bool(category, FolionLoadString(15142 + static_cast<unsigned>(bit)), set);
        if (m_bSave && item && item->IsChanged())
            mask = set ? (mask | (1 << bit)) : (mask & ~(1 << bit));
    }
}

namespace {

// The written form of a font the user may type: a style name, or a face and a size
// from 1 to 999 points followed by style words.
bool IsFontText(const QString& text)
{
    if (text.compare(DPFont(DPFont::sizeHead).GetText(), Qt::CaseInsensitive) == 0
        || text.compare(DPFont(DPFont::sizeDefault).GetText(), Qt::CaseInsensitive) == 0)
        return true;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2 || parts[0].trimmed().isEmpty())
        return false;
    bool ok = false;
    const int points = parts[1].trimmed().toInt(&ok);
    return ok && points >= 1 && points <= 999;
}

} // namespace

DPPropertyItem* DPPropertyExchange::EX_Font(
    DPPropertyItem* category, const QString& caption, DPFont& font)
{
    DPPropertyItem* item = Item(category, caption, DPPropertyItem::kindText, font.GetText(), false);
    if (m_bSave && item && item->IsChanged()) {
        const QString text = item->GetValue().toString().trimmed();
        if (IsFontText(text)) {
            // The colour is not part of the written form: it stays.
            const unsigned long color = font.GetColor();
            font.SetText(text);
            font.SetColor(color);
        }
    }
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_RtfFont(
    DPPropertyItem* category, const QString& caption, DPFont& font, int& mask)
{
    DPPropertyItem* item = EX_Font(category, caption, font);
    EX_FontRTFAttrib(category, mask);
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_Dimension(
    DPPropertyItem* category, const QString& caption, DPSize& size)
{
    if (size.IsReference()) {
        QString text = QStringLiteral("%1-%2").arg(size.GetFirstColumn()).arg(size.GetLastColumn());
        return Item(category, caption, DPPropertyItem::kindText, text, true);
    }
    int twips = std::max(0, size.GetValue());
    DPPropertyItem* item = EX_Twips(category, caption, twips, -1, 0, 31680);
    if (m_bSave && item && item->IsChanged())
        size = DPSize(twips > 0 ? twips : -1);
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_Rtf(
    DPPropertyItem* category, const QString& caption, ScribaDocument& document)
{
    QString text = document.GetTextDocument().toPlainText();
    DPPropertyItem* item = Item(category, caption, DPPropertyItem::kindMultiLine, text, false);
    if (m_bSave && item && item->IsChanged()) {
        ScribaDocument typed;
        typed.GetTextDocument().setPlainText(item->GetValue().toString());
        document.Copy(&typed);
    }
    return item;
}

DPPropertyItem* DPPropertyExchange::EX_Carry(DPCarry& carry)
{
    DPPropertyItem* category = EX_Category(FolionLoadString(15146));
    int use = carry.GetUse();
    EX_Bool(category, FolionLoadString(15147), use);
    QString head = carry.GetHeadText();
    QString foot = carry.GetFootText();
    DPPropertyItem* headItem = EX_Text(category, FolionLoadString(15148), head);
    DPPropertyItem* footItem = EX_Text(category, FolionLoadString(15149), foot);
    DPFont font = carry.GetFont();
    EX_Font(category, FolionLoadString(15015), font);
    if (m_bSave) {
        carry.SetUse(use);
        if ((headItem && headItem->IsChanged()) || (footItem && footItem->IsChanged()))
            carry.SetTexts(head, foot, m_pPrinter ? &m_pPrinter->GetLanguage() : nullptr);
        carry.SetFont(font);
    }
    return category;
}

namespace {

// 0x00BBGGRR as "#RRGGBB", automatic as its name.
QString ColorText(unsigned color)
{
    if (color == 0xFFFFFFFFu)
        return FolionLoadString(15318);
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool ReadColorText(const QString& text, unsigned& color)
{
    const QString written = text.trimmed();
    if (written.compare(FolionLoadString(15318), Qt::CaseInsensitive) == 0) {
        color = 0xFFFFFFFFu;
        return true;
    }
    if (written.size() != 7 || !written.startsWith(QLatin1Char('#')))
        return false;
    bool ok = false;
    const unsigned rgb = written.mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return true;
}

} // namespace

DPPropertyItem* DPPropertyExchange::EX_Border(
    DPPropertyItem* group, const QString& caption, DPBorder& border)
{
    int style = border.GetStyle();
    int size = border.GetSize();
    DPPropertyItem* styleItem = EX_DropListComboBox(group, caption, FolionLoadString(15348), style);
    DPPropertyItem* sizeItem = EX_Integer(
        group, caption + QStringLiteral(" - ") + FolionLoadString(15349), size, 0, 1000);
    if (!m_bSave || !((styleItem && styleItem->IsChanged()) || (sizeItem && sizeItem->IsChanged())))
        return nullptr;
    border.SetStyle(static_cast<DPBorder::LineStyle_e>(
        qBound(0, style, static_cast<int>(DPBorder::thickThinLarge))));
    border.SetSize(size);
    return styleItem ? styleItem : sizeItem;
}

bool DPPropertyExchange::EX_Margins(DPPropertyItem* group, QRect& margins, int maximum)
{
    int left = margins.left();
    int top = margins.top();
    int right = margins.right();
    int bottom = margins.bottom();
    EX_Twips(group, FolionLoadString(15319), left, -1, 0, maximum);
    EX_Twips(group, FolionLoadString(15320), top, -1, 0, maximum);
    EX_Twips(group, FolionLoadString(15321), right, -1, 0, maximum);
    EX_Twips(group, FolionLoadString(15322), bottom, -1, 0, maximum);
    if (!m_bSave)
        return false;
    QRect edited = margins;
    edited.setLeft(left);
    edited.setTop(top);
    edited.setRight(right);
    edited.setBottom(bottom);
    if (edited == margins)
        return false;
    margins = edited;
    return true;
}

bool DPPropertyExchange::EX_BackColor(DPPropertyItem* group, unsigned& color)
{
    QString background = ColorText(color);
    DPPropertyItem* item = EX_Text(group, FolionLoadString(15350), background);
    unsigned read = 0;
    if (m_bSave && item && item->IsChanged() && ReadColorText(background, read) && read != color) {
        color = read;
        return true;
    }
    return false;
}

DPPropertyItem* DPPropertyExchange::EX_SectionBorderAndBackground(
    DPPropertyItem* category, const QString& caption, DPSection& section)
{
    // The group itself shows nothing: its items below it hold the values.
    DPPropertyItem* group = Item(category, caption, DPPropertyItem::kindText, QString(), true);
    if (!group)
        return nullptr;
    struct Edge
    {
        unsigned caption;
        DPBorder border;
        void (DPSection::*set)(const DPBorder&);
    };
    Edge edges[] = {
        {15344, section.GetLeftBorder(), &DPSection::SetLeftBorder},
        {15345, section.GetTopBorder(), &DPSection::SetTopBorder},
        {15346, section.GetRightBorder(), &DPSection::SetRightBorder},
        {15347, section.GetBottomBorder(), &DPSection::SetBottomBorder},
    };
    bool changed = false;
    for (Edge& edge : edges) {
        if (EX_Border(group, FolionLoadString(edge.caption), edge.border)) {
            (section.*edge.set)(edge.border);
            changed = true;
        }
    }
    QRect margins = section.GetMargin();
    if (EX_Margins(group, margins, 31680)) {
        section.SetMargin(margins);
        changed = true;
    }
    unsigned color = section.GetBackColor();
    if (EX_BackColor(group, color)) {
        section.SetBackColor(color);
        changed = true;
    }
    if (changed)
        section.SetProperty(3);
    return group;
}

void DPPropertyExchange::EX_Appearance(DPColumn* column, bool automatic)
{
    if (!column)
        return;
    DPPropertyItem* appearance = EX_CategoryAppearance();
    DPRow* row = column->GetRow();
    bool changed = false;
    DPSize size = column->GetSize();
    DPPropertyItem* sizeItem = EX_Dimension(appearance, FolionLoadString(15352), size);
    if (m_bSave && sizeItem && sizeItem->IsChanged() && size != column->GetSize()) {
        if (row)
            row->ColumnSetSize(*column, size);
        else
            column->SetSize(size);
        changed = true;
    }
    unsigned align = column->GetAlign();
    EX_VerticalAlign(appearance, FolionLoadString(15351), align);
    EX_HorizontalAlign(appearance, FolionLoadString(15329), align, automatic);
    if (m_bSave && align != column->GetAlign()) {
        column->SetAlign(align);
        changed = true;
    }
    DPPropertyItem* group
        = Item(appearance, FolionLoadString(15079), DPPropertyItem::kindText, QString(), true);
    if (group) {
        // The side lines as the row draws them: a shared line belongs to both.
        const long id = column->GetId();
        DPBorder left = row ? row->GetLeftBorder(id) : column->GetLeftBorder();
        DPBorder right = row ? row->GetRightBorder(id) : column->GetRightBorder();
        if (EX_Border(group, FolionLoadString(15344), left)) {
            if (row)
                row->SetLeftBorder(id, left);
            else
                column->SetLeftBorder(left);
            changed = true;
        }
        if (EX_Border(group, FolionLoadString(15346), right)) {
            if (row)
                row->SetRightBorder(id, right);
            else
                column->SetRightBorder(right);
            changed = true;
        }
        unsigned color = column->GetBackColor();
        if (EX_BackColor(group, color)) {
            column->SetBackColor(color);
            changed = true;
        }
        QRect margins = column->GetMargin();
        if (EX_Margins(group, margins, 620)) {
            column->SetMargin(margins);
            changed = true;
        }
    }
    if (changed) {
        column->SetProperty(3);
        if (row)
            row->ResetArrange();
    }
}

void DPPropertyExchange::EX_Appearance(DPHeadFoot* element)
{
    if (!element)
        return;
    DPPropertyItem* appearance = EX_CategoryAppearance();
    bool changed = false;
    // An element in a column's cell, or sized by the module, has no size to edit.
    if (!element->IsSizeToColumn() && element->GetColumn() == 0) {
        DPSize size = element->GetSize();
        DPPropertyItem* sizeItem = EX_Dimension(appearance, FolionLoadString(15157), size);
        if (m_bSave && sizeItem && sizeItem->IsChanged() && size != element->GetSize()) {
            element->SetSize(size);
            changed = true;
        }
        // 0 stands for automatic: the content decides.
        int height = std::max(0, element->GetFixedHeight());
        DPPropertyItem* heightItem
            = EX_Twips(appearance, FolionLoadString(15158), height, -1, 0, 31680);
        if (m_bSave && heightItem && heightItem->IsChanged()) {
            element->SetHeight(height > 0 ? height : -1);
            changed = true;
        }
    }
    DPPropertyItem* group
        = Item(appearance, FolionLoadString(15079), DPPropertyItem::kindText, QString(), true);
    if (group) {
        struct Edge
        {
            unsigned caption;
            DPBorder border;
            void (DPHeadFoot::*set)(const DPBorder&);
        };
        Edge edges[] = {
            {15344, element->GetLeftBorder(), &DPHeadFoot::SetLeftBorder},
            {15345, element->GetTopBorder(), &DPHeadFoot::SetTopBorder},
            {15346, element->GetRightBorder(), &DPHeadFoot::SetRightBorder},
            {15347, element->GetBottomBorder(), &DPHeadFoot::SetBottomBorder},
        };
        for (Edge& edge : edges) {
            if (EX_Border(group, FolionLoadString(edge.caption), edge.border)) {
                (element->*edge.set)(edge.border);
                changed = true;
            }
        }
        unsigned color = element->GetBackColor();
        if (EX_BackColor(group, color)) {
            element->SetBackColor(color);
            changed = true;
        }
        QRect margins = element->GetMargin();
        if (EX_Margins(group, margins, 620)) {
            element->SetMargin(margins);
            changed = true;
        }
    }
    if (changed)
        element->SetProperty(3);
}

DPPropertyItem* DPPropertyExchange::EX_RowBorderAndBackground(
    DPPropertyItem* category, const QString& caption, DPRow& row)
{
    DPPropertyItem* group = Item(category, caption, DPPropertyItem::kindText, QString(), true);
    if (!group)
        return nullptr;
    bool rowChanged = false;
    DPBorder left = row.GetLeftBorder();
    if (EX_Border(group, FolionLoadString(15344), left)) {
        row.SetLeftBorder(left);
        rowChanged = true;
    }
    DPBorder right = row.GetRightBorder();
    if (EX_Border(group, FolionLoadString(15346), right)) {
        row.SetRightBorder(right);
        rowChanged = true;
    }
    DPBorder horizontal = row.GetBorder();
    if (EX_Border(group, FolionLoadString(15353), horizontal)) {
        row.SetBorder(horizontal);
        row.SetBorder2(horizontal);
        rowChanged = true;
    }
    // The inner values show the first column's (a new column's when there is none)
    // and go to every column.
    const DPColumn defaults;
    const DPColumn* first = row.ColumnCount() > 0 ? row.ColumnGet(0) : &defaults;
    DPBorder inner = first->GetRightBorder();
    const bool innerChanged = EX_Border(group, FolionLoadString(15354), inner) != nullptr;
    QRect margins = first->GetMargin();
    const bool marginsChanged = EX_Margins(group, margins, 620);
    unsigned color = first->GetBackColor();
    const bool colorChanged = EX_BackColor(group, color);
    if (m_bSave) {
        for (int i = 0; i < row.ColumnCount(); ++i) {
            DPColumn* column = row.ColumnGet(i);
            if (innerChanged) {
                column->SetLeftBorder(inner);
                column->SetRightBorder(inner);
            }
            if (marginsChanged)
                column->SetMargin(margins);
            if (colorChanged)
                column->SetBackColor(color);
            if (innerChanged || marginsChanged || colorChanged)
                column->SetProperty(3);
        }
        if (rowChanged)
            row.SetProperty(3);
        if (rowChanged || innerChanged || marginsChanged)
            row.ResetArrange();
    }
    return group;
}

DPPropertyItem* DPPropertyExchange::EX_HFLineBorderAndBackground(
    DPPropertyItem* category, const QString& caption, DPHeadFootList::Line_t& line)
{
    DPPropertyItem* group = Item(category, caption, DPPropertyItem::kindText, QString(), true);
    if (!group)
        return nullptr;
    bool changed = false;
    DPBorder left = line.GetLeftBorder();
    if (EX_Border(group, FolionLoadString(15344), left)) {
        line.SetLeftBorder(left);
        changed = true;
    }
    DPBorder right = line.GetRightBorder();
    if (EX_Border(group, FolionLoadString(15346), right)) {
        line.SetRightBorder(right);
        changed = true;
    }
    unsigned color = line.GetBackColor();
    if (EX_BackColor(group, color)) {
        line.SetBackColor(color);
        changed = true;
    }
    if (changed)
        line.SetProperty(3);
    return group;
}

void DPPropertyExchange::EX_FixedText(
    DPPropertyItem* category, DPObject& object, const QStringList* languages)
{
    const int count = object.FTCount();
    for (int i = 0; i < count; ++i) {
        const int type = object.FTType(i);
        if (type != 1 && type != 2)
            continue;
        const QString caption = count > 1
            ? QStringLiteral("%1 %2").arg(FolionLoadString(15006)).arg(i + 1)
            : FolionLoadString(15006);
        QString text;
        object.FTGet(i, text, languages);
        DPPropertyItem* item = type == 1 ? EX_Text(category, caption, text)
                                         : EX_MultiLineText(category, caption, text);
        if (m_bSave && item && item->IsChanged()) {
            object.FTSet(i, text, languages);
            object.SetProperty(3);
        }
    }
}
