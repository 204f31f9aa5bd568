#include <lattix/LattixCore.h>
#include <lattix/LattixRowDataView.h>

LattixRowDataView::LattixRowDataView() = default;
LattixRowDataView::~LattixRowDataView() = default;

void LattixRowDataView::Empty()
{
    m_strHtml.clear();
    m_strText.clear();
}

void LattixRowDataView::AddHead(const QString& title)
{
    m_strHtml += QStringLiteral("<b><u>") + title.toHtmlEscaped() + QStringLiteral(":</u></b> ");
    m_strText += title + QStringLiteral(": ");
}

void LattixRowDataView::AddText(const QString& text)
{
    m_strHtml += text.toHtmlEscaped();
    m_strText += text;
}

void LattixRowDataView::AddNewParagraph()
{
    m_strHtml += QStringLiteral("<br/>");
    m_strText += QLatin1Char('\n');
}

// ---- The grid's side
// -----------------------------------------------------------------------------

namespace {
LattixRowDataView*& Pane()
{
    static LattixRowDataView* pane = nullptr;
    return pane;
}
} // namespace

void LattixCore::RowSetViewData(LattixRowDataView* pane)
{
    Pane() = pane;
}

LattixRowDataView* LattixCore::RowGetViewData()
{
    return Pane();
}

void LattixCore::OnViewRowData(int row)
{
    LattixRowDataView* pane = Pane();
    if (!pane || RowIsNull(row))
        return;
    pane->Empty();
    // The row's record is loaded for the pane when the window holds none for it.
    void* record = nullptr;
    const bool loaded = DataLoad(row, &record, 0);
    LattixData data(this, LattixData::typeViewRowData, row, NoIndex, record);
    data.SetRowDataView(pane);
    for (int col = 0; col < ColCount(); ++col) {
        if (m_columns[col]->m_nState & LattixColumn::stateNoRowData)
            continue;
        data.SetColumn(col);
        data.SetNull(0);
        try {
            DataExchange(data);
        } catch (const DException&) {
            // A column that cannot show itself is left out of the pane.
        }
    }
    if (loaded)
        DataSave(row, &record, 0, 1);
}

// ---- The request's side
// --------------------------------------------------------------------------

void LattixData::ViewRowDataAddHead()
{
    LattixRowDataView* pane = GetRowDataView();
    if (!pane || !m_pGrid || m_pGrid->ColIsNull(m_nColumn))
        return;
    QString title = m_pGrid->ColGet(m_nColumn)->GetTitleName();
    m_pGrid->OnColTextHeadReplace(m_nColumn, title, true);
    pane->AddHead(title.toUpper());
}

void LattixData::ViewRowDataAdd(const QString& text)
{
    LattixRowDataView* pane = GetRowDataView();
    if (!pane)
        return;
    ViewRowDataAddHead();
    pane->AddText(text);
    pane->AddNewParagraph();
}

void LattixData::ViewRowDataAddNewParagraph()
{
    if (LattixRowDataView* pane = GetRowDataView())
        pane->AddNewParagraph();
}
