// Tree rows: the attribute word of a shown row, the painting of the tree area of
// a cell, expanding and collapsing rows, and remembering which rows are expanded.
//
// Expanding inserts the shown descendants of a row right below it, both in the
// index of shown rows and as grid rows; collapsing takes them out again. The
// expanded marks stay on the data rows, so a collapsed subtree keeps the state of
// its own rows for the next time it is shown.

#include <lattix/LattixCore.h>

#include <kernix/DExist.h>
#include <kernix/DResourceHandle.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

unsigned LattixCore::OnTreeGetAttrib(int row)
{
    if (!m_bDataRowUsed || m_dataRowIndex.empty())
        return 0xFFFFFFFF;
    LattixDataRow* data = DataRowGet(row);
    unsigned flags = 0;
    if (data) {
        if (data->IsExpanded())
            flags |= 0x100;
        if (data->m_pFirstChild)
            flags |= 0x200;
    } else {
        // A row not yet stored takes its place in the tree from the row above.
        for (int r = std::min(row - 1, static_cast<int>(m_dataRowIndex.size())); r >= 1 && !data;
             --r)
            data = DataRowGet(r);
        if (!data)
            return 0;
    }
    if (data->m_pNext || (!RowIsNull(row + 1) && !DataRowGet(row + 1)))
        flags |= 0x800;
    if (!data->m_pParent)
        flags &= ~0x800u;
    unsigned level = 0;
    unsigned lines = 0;
    for (LattixDataRow* up = data->m_pParent; up; up = up->m_pParent) {
        ++level;
        lines = (lines << 1) | (up->m_pNext ? 1u : 0u);
    }
    // The bit of the top-level ancestor is dropped: top-level rows are not joined.
    if (level > 0)
        lines &= ~(1u << (level - 1));
    // Collected parent first, highest; depth d's bit goes to 16 + d.
    unsigned ordered = 0;
    for (unsigned d = 1; d < level; ++d)
        if (lines & (1u << (level - 1 - d)))
            ordered |= 1u << (16 + d);
    return ordered | flags | std::min(level, 0xFFu);
}

int LattixCore::OnTreeGetImage(int, unsigned attrib)
{
    if (attrib & 0x1000)
        return 0;
    if (attrib & 0x200)
        return (attrib & 0x100) ? 1 : 0;
    return 2;
}

int LattixCore::TreePosition(int part, unsigned attrib) const
{
    const int level = static_cast<int>(attrib & 0xFF);
    switch (part) {
    case 2:
        return 19 * level + 6;
    case 3:
        return 19 * level + 17;
    case 4:
        return 19 * (level + 1) + 6;
    case 5:
        return 19 * level + 2 + 15 + (m_treeImages.isEmpty() ? 0 : 20);
    default:
        return 19 * level + 2;
    }
}

void LattixCore::TreeLoadImage(unsigned bitmapId, int width, QRgb mask)
{
    m_treeImages.clear();
    const DResourceHandle* resources = DGetResourceHandle();
    if (!resources || width <= 0)
        return;
    QImage strip = QImage::fromData(resources->LoadResource(QStringLiteral("BITMAP"), bitmapId));
    if (strip.isNull())
        return;
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    // The mask colour shows what lies under the image.
    for (int y = 0; y < strip.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (mask & 0xFFFFFF))
                line[x] = 0;
    }
    for (int x = 0; x + width <= strip.width(); x += width)
        m_treeImages.append(QPixmap::fromImage(strip.copy(x, 0, width, strip.height())));
}

void LattixCore::TreeLoadImage24(unsigned bitmapId, int width, QRgb mask)
{
    TreeLoadImage(bitmapId, width, mask);
}

void LattixCore::TreePaint(QPainter& dc, QRect cell, unsigned attrib, int image, QRgb back)
{
    if (attrib == 0xFFFFFFFF)
        return;
    const int level = static_cast<int>(attrib & 0xFF);
    const int x0 = cell.left();
    const int mid = cell.top() + cell.height() / 2;
    dc.save();
    dc.setClipRect(cell, Qt::IntersectClip);
    dc.fillRect(cell, QColor::fromRgb(back));
    // Dotted grey lines: a checkerboard of single pixels over the back colour.
    QBrush dots(QColor(0x80, 0x80, 0x80), Qt::Dense4Pattern);
    auto hline = [&](int x, int y, int length) { dc.fillRect(QRect(x, y, length, 1), dots); };
    auto vline = [&](int x, int top, int bottom) {
        if (bottom > top)
            dc.fillRect(QRect(x, top, 1, bottom - top), dots);
    };
    const bool children = attrib & 0x200;
    const int button = x0 + TreePosition(0, attrib);
    if (!children) {
        if (level == 0)
            hline(button, mid, 15);
        else
            hline(button + 4, mid, 11);
    } else {
        dc.setPen(QColor(0x80, 0x80, 0x80));
        dc.drawRect(QRect(button, mid - 4, 8, 8));
        dc.drawLine(button + 2, mid, button + 6, mid);
        if (!(attrib & 0x100))
            dc.drawLine(button + 4, mid - 2, button + 4, mid + 2);
        hline(button + 9, mid, 6);
    }
    const int stem = x0 + TreePosition(2, attrib);
    if ((attrib & 0x400) || level > 0)
        vline(stem, cell.top(), children ? mid - 3 : mid);
    if (attrib & 0x800)
        vline(stem, children ? mid + 6 : mid, cell.bottom() + 1);
    // The image, and under it the line down to the children.
    int bottom = mid;
    if (!m_treeImages.isEmpty() && image >= 0 && image < m_treeImages.size()) {
        const QPixmap& picture = m_treeImages.at(image);
        const int top = mid - picture.height() / 2;
        dc.drawPixmap(x0 + TreePosition(3, attrib), top, picture);
        bottom = top + picture.height();
    }
    if ((attrib & 0x300) == 0x300)
        vline(x0 + TreePosition(4, attrib), bottom, cell.bottom() + 1);
    for (int i = 0; i < level; ++i)
        if (attrib & (1u << (16 + i)))
            vline(x0 + TreePosition(2, static_cast<unsigned>(i)), cell.top(), cell.bottom() + 1);
    dc.restore();
}

int LattixCore::RowCanExpand(int row)
{
    if (RowIsNull(row) || !TreeIsUsed() || !m_bDataRowUsed)
        return 0;
    LattixDataRow* data = DataRowGet(row);
    return data && data->m_pFirstChild && !data->IsExpanded();
}

int LattixCore::RowCanCollapse(int row)
{
    if (RowIsNull(row) || !TreeIsUsed() || !m_bDataRowUsed)
        return 0;
    LattixDataRow* data = DataRowGet(row);
    return data && data->m_pFirstChild && data->IsExpanded();
}

int LattixCore::RowExpand(int row, int redraw)
{
    if (!RowCanExpand(row))
        return 0;
    LattixDataRow* data = DataRowGet(row);
    data->SetExpanded();
    const int n = DataRowCountExpandedChild(data);
    if (n < 1) {
        data->ResetExpanded();
        return 1;
    }
    m_dataRowIndex.insert(m_dataRowIndex.begin() + row, n, nullptr);
    int position = row;
    DataRowSetLoad(data, position);
    RowAddInternal(row + 1, n, 0);
    Sort(row + 1);
    if (redraw) {
        RowRedraw(row, 0);
        if (!RowIsNull(row + n + 1) && RowGetState(row + n + 1, stateAppend))
            RowRedraw(row + n + 1, 0);
    }
    RowSetScroll();
    return 1;
}

int LattixCore::RowCollapse(int row, int redraw)
{
    if (!RowCanCollapse(row))
        return 0;
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    LattixDataRow* data = DataRowGet(row);
    const int n = DataRowCountExpandedChild(data);
    if (n > 0) {
        data->ResetExpanded();
        m_dataRowIndex.erase(m_dataRowIndex.begin() + row, m_dataRowIndex.begin() + row + n);
        RowRemoveInternal(row + 1, n, redraw);
        if (redraw) {
            RowRedraw(row, 0);
            if (!RowIsNull(row + 1) && RowGetState(row + 1, stateAppend))
                RowRedraw(row + 1, 0);
        }
    }
    return 1;
}

int LattixCore::RowCanExpandAll()
{
    return TreeIsUsed() && m_bDataRowUsed;
}

int LattixCore::RowCanCollapseAll()
{
    return RowCanExpandAll();
}

void LattixCore::RowExpandAll(int redraw)
{
    if (!RowCanExpandAll() || !MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::function<void(LattixDataRow*)> expandAll = [&](LattixDataRow* row) {
        for (LattixDataRow* child = row->m_pFirstChild; child; child = child->m_pNext) {
            if (child->m_pFirstChild) {
                child->SetExpanded();
                expandAll(child);
            }
        }
    };
    // The index is built again once: each root row with the rows shown under
    // it. Each shown row that was collapsed opens with its whole subtree; the
    // children of those are sorted afterwards, from the rows they are shown at.
    std::vector<LattixDataRow*> index;
    index.reserve(m_dataRowIndex.size());
    std::vector<int> openedRows;
    std::function<void(LattixDataRow*)> visit = [&](LattixDataRow* row) {
        index.push_back(row);
        const int shownAt = static_cast<int>(index.size());
        const bool opening = row->m_pFirstChild && !row->IsExpanded();
        if (opening) {
            row->SetExpanded();
            expandAll(row);
        }
        if (!row->IsExpanded())
            return;
        for (LattixDataRow* child = row->m_pFirstChild; child; child = child->m_pNext)
            if (!m_bDataRowUseSelected || child->IsSelected())
                visit(child);
        if (opening && static_cast<int>(index.size()) > shownAt)
            openedRows.push_back(shownAt);
    };
    for (LattixDataRow* data : m_dataRowIndex) {
        if (data && data->m_pParent)
            continue;
        if (data)
            visit(data);
        else
            index.push_back(nullptr);
    }
    if (!openedRows.empty()) {
        DataRowIndexReplace(std::move(index));
        if (m_pOrderState && m_pOrderState->Count() > 0)
            for (const int row : openedRows)
                Sort(row + 1);
    }
    QApplication::restoreOverrideCursor();
    RowSetScroll();
    if (redraw)
        InvalidateAll();
}

void LattixCore::RowCollapseAll(int redraw)
{
    if (!RowCanCollapseAll() || !MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return;
    std::function<void(LattixDataRow*)> collapseAll = [&](LattixDataRow* row) {
        row->ResetExpanded();
        for (LattixDataRow* child = row->m_pFirstChild; child; child = child->m_pNext)
            collapseAll(child);
    };
    // Only the root rows stay shown: the index is built again once.
    std::vector<LattixDataRow*> index;
    index.reserve(m_dataRowIndex.size());
    bool changed = false;
    for (LattixDataRow* data : m_dataRowIndex) {
        if (data && data->m_pParent) {
            changed = true;
            continue;
        }
        index.push_back(data);
        if (data && data->IsExpanded() && DataRowCountExpandedChild(data) > 0)
            collapseAll(data);
    }
    if (changed)
        DataRowIndexReplace(std::move(index));
    RowSetScroll();
    if (redraw)
        InvalidateAll();
}

void LattixCore::RowExpandedSave(DExist& expanded)
{
    expanded.RemoveAll();
    for (int row = m_nRowFirst; row <= m_nRowLast; ++row) {
        try {
            LattixDataRow* data = DataRowGet(row);
            if (data && data->m_pFirstChild && data->IsExpanded())
                expanded.Set(row);
            else if (RowCanExpand(row))
                RowExpand(row, 1);
        } catch (const DException&) {
            // The row is skipped; the walk goes on.
        }
    }
}

void LattixCore::RowExpandedRestore(DExist& expanded)
{
    if (expanded.IsEmpty()) {
        RowCollapseAll(1);
        return;
    }
    for (int row = m_nRowLast; row >= m_nRowFirst; --row) {
        try {
            LattixDataRow* data = DataRowGet(row);
            if (data && data->m_pFirstChild && data->IsExpanded() && !expanded.Get(row))
                RowCollapse(row, 1);
        } catch (const DException&) {
            // The row is skipped; the walk goes on.
        }
    }
}
