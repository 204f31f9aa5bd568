#include <lattix/LattixCore.h>
#include <lattix/LattixRowDataView.h>

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaRtf.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DDate.h>
#include <kernix/DNumber.h>

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

LattixRowDataView::LattixRowDataView(QWidget* parent)
    : ScribaCore(parent)
{
    SetReadOnly(1);
    setWindowTitle(QStringLiteral("Dati Griglia"));
}

LattixRowDataView::~LattixRowDataView() = default;

QTextCursor LattixRowDataView::End()
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    return cursor;
}

void LattixRowDataView::Empty()
{
    clear();
}

void LattixRowDataView::AddHead(const QString& title)
{
    QTextCharFormat head;
    head.setFontWeight(QFont::Bold);
    head.setFontUnderline(true);
    QTextCursor cursor = End();
    cursor.insertText(title + QLatin1Char(':'), head);
    cursor.insertText(QStringLiteral(" "), QTextCharFormat());
}

void LattixRowDataView::AddText(const QString& text)
{
    End().insertText(text, QTextCharFormat());
}

void LattixRowDataView::AddRtf(const QByteArray& rtf)
{
    QTextDocument cell;
    if (!ScribaReadRtf(cell, rtf))
        return;
    End().insertFragment(QTextDocumentFragment(&cell));
}

void LattixRowDataView::AddNewParagraph()
{
    End().insertBlock(QTextBlockFormat(), QTextCharFormat());
}

void LattixRowDataView::Add(const ScribaDocument& document)
{
    AddRtf(document.GetRtf());
}

void LattixRowDataView::Add(const DByteBuffer& rtf)
{
    ScribaDocument document;
    if (document.Load(rtf))
        Add(document);
}

void LattixRowDataView::Add(double value, const QString& format)
{
    QString text;
    if (DNumber(value, format, text))
        AddText(text);
}

void LattixRowDataView::Add(const CDate& date, const QString& format)
{
    QString text;
    if (DDate(date, format, text))
        AddText(text);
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
    // The pane is drawn once, when the whole row is in.
    pane->EnableRefresh(0);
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
    pane->SetCursorBegin();
    pane->EnableRefresh(1);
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

void LattixData::ViewRowDataAddRtf(const QByteArray& rtf)
{
    LattixRowDataView* pane = GetRowDataView();
    if (!pane)
        return;
    ViewRowDataAddHead();
    pane->AddRtf(rtf);
    pane->AddNewParagraph();
}

void LattixData::ViewRowDataAddNewParagraph()
{
    if (LattixRowDataView* pane = GetRowDataView())
        pane->AddNewParagraph();
}

// ---- Links asked by a drop target ------------------------------------------------------

int LattixRowDataLink::DoRouting(LattixCore* grid, int apply, long from, long item)
{
    if (!grid)
        return 0;
    LattixRowDataLink link;
    link.source = grid;
    link.from = from;
    link.item = item;
    return grid->EventOnRowDataLink(unsigned(apply), &link);
}

int LattixRowDataLink::DoRouting(LattixCore* grid, int apply, const void* from, long item)
{
    return DoRouting(grid, apply, long(reinterpret_cast<std::intptr_t>(from)), item);
}
