#include <lattix/LattixCore.h>
#include <lattix/LattixOrderState.h>

#include <kernix/DException.h>
#include <kernix/DState.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <algorithm>

namespace {
const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n");
}

LattixOrderState::LattixOrderState() = default;
LattixOrderState::~LattixOrderState() = default;

void LattixOrderState::Add(int column, int type)
{
    auto it = std::find_if(m_items.begin(), m_items.end(),
        [column](const OrderItem_t& item) { return item.column == column; });
    if (it != m_items.end())
        m_items.erase(it);
    if (type != 0)
        m_items.insert(m_items.begin(), OrderItem_t {column, type});
    m_bChanged = true;
}

void LattixOrderState::Remove(int column)
{
    auto it = std::find_if(m_items.begin(), m_items.end(),
        [column](const OrderItem_t& item) { return item.column == column; });
    if (it == m_items.end())
        return;
    m_items.erase(it);
    m_bChanged = true;
}

void LattixOrderState::RemoveAll()
{
    m_items.clear();
    m_bChanged = true;
}

void LattixOrderState::RemoveAt(int index)
{
    if (index >= 0 && index < Count())
        m_items.erase(m_items.begin() + index);
}

QString LattixOrderState::ToText() const
{
    // Only digits and the two fixed names go into the text, so it is written
    // directly: the parser's own declaration would name another encoding.
    QString text = kDeclaration + QStringLiteral("<order>");
    for (const OrderItem_t& item : m_items)
        text += QStringLiteral("<column id=\"%1\" type=\"%2\"/>").arg(item.column).arg(item.type);
    text += QStringLiteral("</order>");
    return text;
}

int LattixOrderState::FromText(const QString& text, LattixCore* grid)
{
    m_items.clear();
    m_bChanged = false;
    try {
        // The text may come from a stored state that someone else wrote: it is
        // parsed by the foundation's guarded parser and checked element by element.
        DXMLDocumentPtr document = DXMLOpenText(text);
        DXMLNodePtr root = DXMLSelectSingle(document, "/order");
        if (!root)
            return 0;
        for (const DXMLNodePtr& node : DXMLSelect(root, "column")) {
            int id = -1;
            int type = 0;
            DXMLGetAttrib(node, "id", id);
            DXMLGetAttrib(node, "type", type);
            if (type == 0)
                continue;
            if (grid && id != 0 && grid->ColIsNull(grid->ColFindId(id)))
                continue;
            m_items.push_back(OrderItem_t {id, type});
        }
        return 1;
    } catch (const DException&) {
        m_items.clear();
        return 0;
    }
}

void LattixOrderState::Save(DState& state)
{
    state.SetText(ToText());
    m_bChanged = false;
}

int LattixOrderState::Load(DState& state)
{
    return FromText(state.GetText());
}
