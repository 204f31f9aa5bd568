// The grid's saved layout, exchanged in one function for both directions.

#include <lattix/LattixCore.h>
#include <lattix/LattixPropExchange.h>

#include <kernix/DException.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DState.h>
#include <kernix/DXMLValue.h>

#include "core/LattixMulDiv.h"

#include <QSettings>

namespace {
const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n");
}

// ---- Exchange
// ------------------------------------------------------------------------------------

LattixPropExchange::LattixPropExchange(
    bool loading, const DXMLDocumentPtr& document, const char* root)
    : m_bLoading(loading)
    , m_document(document)
{
    if (!loading) {
        m_document = DXMLCreate();
        m_path.push_back(DXMLCreate(m_document, root));
    } else {
        DXMLNodePtr top;
        if (m_document)
            top = DXMLSelectSingle(m_document, "/*");
        // A document whose root has another name holds none of these values.
        if (top && top.GetNodeName() != QLatin1String(root))
            top = DXMLNodePtr();
        m_path.push_back(top);
    }
}

LattixPropExchange::~LattixPropExchange() = default;

void LattixPropExchange::OpenSection(const char* name)
{
    const DXMLNodePtr parent = Current();
    DXMLNodePtr child;
    if (m_bLoading) {
        if (parent)
            for (DXMLNodePtr node = parent.GetFirstChild(); node; node = node.GetNextSibling())
                if (node.GetNodeType() == DXMLNodePtr::typeElement
                    && node.GetNodeName() == QLatin1String(name)) {
                    child = node;
                    break;
                }
    } else {
        child = DXMLCreate(parent, name);
    }
    m_path.push_back(child);
}

void LattixPropExchange::CloseSection()
{
    if (m_path.size() > 1)
        m_path.pop_back();
}

int LattixPropExchange::BeginItems(const char* name, int count)
{
    m_items.clear();
    const DXMLNodePtr parent = Current();
    if (!m_bLoading) {
        for (int i = 0; i < count; ++i)
            m_items.push_back(DXMLCreate(parent, name));
    } else if (parent) {
        for (DXMLNodePtr node = parent.GetFirstChild(); node; node = node.GetNextSibling())
            if (node.GetNodeType() == DXMLNodePtr::typeElement
                && node.GetNodeName() == QLatin1String(name))
                m_items.push_back(node);
    }
    return static_cast<int>(m_items.size());
}

void LattixPropExchange::EnterItem(int index)
{
    m_path.push_back(
        index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index] : DXMLNodePtr());
}

void LattixPropExchange::Exchange(const char* key, int& value, int defaultValue)
{
    if (!m_bLoading) {
        DXMLSetAttrib(Current(), key, value);
        return;
    }
    value = defaultValue;
    int read = 0;
    if (Current() && DXMLGetAttrib(Current(), key, read))
        value = read;
}

void LattixPropExchange::Exchange(const char* key, unsigned& value, unsigned defaultValue)
{
    if (!m_bLoading) {
        DXMLSetAttrib(Current(), key, static_cast<unsigned long>(value));
        return;
    }
    value = defaultValue;
    unsigned long read = 0;
    if (Current() && DXMLGetAttrib(Current(), key, read))
        value = static_cast<unsigned>(read);
}

void LattixPropExchange::Exchange(const char* key, bool& value, bool defaultValue)
{
    int number = value ? 1 : 0;
    Exchange(key, number, defaultValue ? 1 : 0);
    value = number != 0;
}

void LattixPropExchange::Exchange(const char* key, QString& value, const QString& defaultValue)
{
    if (!m_bLoading) {
        DXMLSetAttrib(Current(), key, value);
        return;
    }
    value = defaultValue;
    QString read;
    if (Current() && DXMLGetAttrib(Current(), key, read))
        value = read;
}

// ---- The grid's layout
// ---------------------------------------------------------------------------

void LattixCore::OnPropertyExchange(LattixPropExchange& px)
{
    const bool loading = px.IsLoading();

    px.OpenSection("rows");
    int size = LattixMulDiv(m_nSizeRow, 102, m_nFontHeight + 2);
    if (loading)
        m_nFontHeight = m_wSizeScale;
    px.Exchange("size", size, m_nSizeRowDefaultValue);
    if (loading && size > 0)
        m_nSizeRow = size;
    unsigned attrib = m_nRowAttrib;
    px.Exchange("attrib", attrib, m_nRowDefaultAttrib & 0xFFBFu);
    if (loading) {
        // A saved state never grants what the grid does not allow, nor touches
        // the editing bits.
        attrib &= m_nRowDefaultAttrib;
        m_nRowAttrib = (m_nRowAttrib & 0xFu) | (attrib & ~0xFu);
    }
    px.CloseSection();

    int fixed = m_nColFixed;
    px.OpenSection("columns");
    attrib = m_nColAttrib;
    px.Exchange("attrib", attrib, m_nColDefaultAttrib & 0xFFFFu);
    if (loading)
        m_nColAttrib = attrib & (m_nColDefaultAttrib | 0x8000u);
    bool autoResize = m_bColAutoResize;
    px.Exchange("autoresize", autoResize, loading ? m_bColAutoResize : !m_bColAutoResize);
    m_bColAutoResize = autoResize;
    px.Exchange("fixed", fixed, -1);
    if (loading && fixed < 0)
        fixed = m_nColFixed;
    if (!loading) {
        px.BeginItems("column", ColCount());
        for (int i = 0; i < ColCount(); ++i) {
            LattixColumn* column = m_columns[i];
            px.EnterItem(i);
            int id = column->m_nId;
            int index = i;
            int width = column->m_nWidth;
            QString title = column->m_strTitle;
            bool hideView = (column->m_nState & LattixColumn::stateNoRowData) != 0;
            px.Exchange("id", id, 0);
            px.Exchange("index", index, 0);
            px.Exchange("size", width, 0);
            px.Exchange("title", title, QString());
            px.Exchange("hideview", hideView, false);
            px.CloseSection();
        }
    } else {
        const int count = px.BeginItems("column", 0);
        for (int n = 0; n < count; ++n) {
            px.EnterItem(n);
            int id = -1;
            int index = -1;
            int width = 0;
            QString title;
            bool hideView = true;
            px.Exchange("id", id, -1);
            px.Exchange("index", index, -1);
            px.Exchange("size", width, 0);
            px.Exchange("title", title, QString());
            px.Exchange("hideview", hideView, true);
            px.CloseSection();
            int k = 0;
            while (k < ColCount() && m_columns[k]->m_nId != id)
                ++k;
            if (k >= ColCount())
                continue;
            LattixColumn* column = m_columns[k];
            column->m_nWidth = width;
            column->m_strTitle = title;
            if (hideView)
                column->m_nState |= LattixColumn::stateNoRowData;
            else
                column->m_nState &= ~LattixColumn::stateNoRowData;
            for (; k > index && k > 0; --k)
                OnColMove(k, k - 1);
        }
        m_nColHidden = 0;
        for (int col = m_nColFixed; col < ColCount(); ++col)
            if (m_columns[col]->m_nWidth < 0)
                ++m_nColHidden;
    }
    px.CloseSection();

    px.OpenSection("heads");
    int rowSize = LattixMulDiv(m_nHeadSizeRow, 100, loading ? m_wSizeScale : m_nFontHeight);
    int colSize = LattixMulDiv(m_nHeadSizeCol, 100, loading ? m_wSizeScale : m_nFontHeight);
    px.Exchange("rowsize", rowSize, m_nHeadSizeRowDefaultValue);
    px.Exchange("colsize", colSize, m_nHeadSizeColDefaultValue);
    if (loading) {
        m_nHeadSizeRow = rowSize;
        m_nHeadSizeCol = colSize;
    }
    px.CloseSection();

    px.OpenSection("fonts");
    QString family = m_font.family();
    int pointSize = m_font.pointSize() > 0 ? m_font.pointSize() : m_nDefaultFontSize;
    bool bold = m_font.bold();
    bool italic = m_font.italic();
    int charset = 1;
    px.Exchange("family", family, QString::fromLatin1(m_lpszDefaultFont));
    px.Exchange("size", pointSize, m_nDefaultFontSize);
    px.Exchange("bold", bold, m_bDefaultFontBold != 0);
    px.Exchange("italic", italic, m_bDefaultFontItalic != 0);
    px.Exchange("charset", charset, 1);
    px.CloseSection();
    if (loading) {
        // The font rescales the sizes read in reference units to its height.
        QFont font(family, pointSize > 0 && pointSize < 200 ? pointSize : m_nDefaultFontSize,
            bold ? QFont::Bold : QFont::Normal, italic);
        SetGridFont(font);
    }

    m_nStateBits &= ~4;
    if (loading) {
        ColSetFixed(fixed);
        m_nStateBits |= 1;
        m_nStateBits &= ~4;
        if (HasWindow())
            Redraw(1, 1);
    }
}

void LattixCore::StateInit()
{
    try {
        LattixPropExchange px(true, DXMLDocumentPtr(), s_lpszStateSection);
        OnPropertyExchange(px);
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
    }
}

int LattixCore::StateLoad(DState& state)
{
    try {
        // A saved state may come from a file or a database: it goes through the
        // foundation's guarded parser like any outside XML.
        const QString text = state.GetText();
        DXMLDocumentPtr document = text.isEmpty() ? DXMLDocumentPtr() : DXMLOpenText(text);
        LattixPropExchange px(true, document, s_lpszStateSection);
        OnPropertyExchange(px);
        return 1;
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
        StateInit();
        return 0;
    }
}

void LattixCore::StateSave(DState& state)
{
    try {
        LattixPropExchange px(false, DXMLDocumentPtr(), s_lpszStateSection);
        OnPropertyExchange(px);
        QString text;
        DXMLSave(px.GetDocument(), text);
        const qsizetype root = text.indexOf(QLatin1Char('<') + QLatin1String(s_lpszStateSection));
        text = kDeclaration + (root >= 0 ? text.mid(root) : text).trimmed();
        state.SetText(text);
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
        state.Reset();
    }
}

namespace {
QString StateGroup(const QString& key)
{
    return QLatin1String(LattixCore::s_lpszStateSection) + DResourceLanguage::GetLanguage(true)
        + QLatin1Char('/') + key;
}
} // namespace

int LattixCore::StateLoad(const QString& key, int version)
{
    try {
        QSettings settings;
        settings.beginGroup(StateGroup(key));
        if (settings.value(QStringLiteral("version"), 1).toInt() != version) {
            StateInit();
            return 1;
        }
        DState state;
        state.SetText(settings.value(QStringLiteral("state")).toString());
        return StateLoad(state);
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
        return 0;
    }
}

void LattixCore::StateSave(const QString& key, int version)
{
    DState state;
    StateSave(state);
    QSettings settings;
    settings.beginGroup(StateGroup(key));
    settings.setValue(QStringLiteral("version"), version);
    settings.setValue(QStringLiteral("state"), state.GetText());
}

void LattixCore::AutosaveState(const QString& key, int version)
{
    if ((m_nStateBits & 4) && (m_nStateBits & 8) && (m_nStateBits & 1)
        && !m_strAutosaveKey.isEmpty())
        StateSave(m_strAutosaveKey, m_nAutosaveVersion);
    m_strAutosaveKey = key;
    m_nAutosaveVersion = version;
    m_nStateBits &= ~8;
    if (!key.isEmpty()) {
        m_nStateBits |= 8;
        if (m_nStateBits & 1)
            StateLoad(key, version);
    }
}

void LattixCore::StateSave()
{
    if ((m_nStateBits & 4) && (m_nStateBits & 8))
        StateSave(m_strAutosaveKey, m_nAutosaveVersion);
}
