#include "paginate/DPHeadFootLayout.h"

#include <folion/DPHeadFoot.h>

#include <algorithm>

DPHeadFootLayout_t DPArrangeHeadFoot(DPRow* row, bool foot, unsigned char kind)
{
    row->ArrangeColumn();
    DPHeadFootLayout_t layout;
    const DPHeadFootList& list = foot ? row->GetFoot() : row->GetHead();
    for (int number = 0; number < list.LineCount(); ++number) {
        const DPHeadFootList::Line_t* look = list.LineObject(number);
        if (!(look->GetKinds() & kind))
            continue;
        DPHeadFootLine_t line;
        line.number = number;
        line.look = look;
        line.kinds = look->GetKinds();
        if (look->IsFillPage()) {
            // Only a foot fills the page.
            if (!foot)
                continue;
            line.fill = true;
            line.bound = false;
            layout.lines.append(line);
            continue;
        }
        for (int i = 0; i < list.HeadFootCount(number); ++i) {
            const DPHeadFoot* element = list.HeadFootGet(number, i);
            if (element->GetColumn() == 0 && !element->GetSize().IsReference())
                line.bound = false;
        }
        for (const DPRow::HeadFootPlace_t& place : row->PlaceHeadFootLine(foot, kind, number))
            line.pieces.append(DPHeadFootPiece_t {place});
        layout.lines.append(line);
    }
    // The stretches of the row's width that no piece of a line covers.
    const int rowLeft = row->GetRowLeft();
    const int rowRight = rowLeft + row->GetRowWidth();
    auto gaps = [&](const DPHeadFootLine_t& line) {
        QList<std::pair<int, int>> spans;
        for (const DPHeadFootPiece_t& piece : line.pieces)
            spans.append({piece.place.left, piece.place.left + piece.place.width});
        std::sort(spans.begin(), spans.end());
        QList<std::pair<int, int>> free;
        int cursor = rowLeft;
        for (const auto& span : spans) {
            if (span.first > cursor)
                free.append({cursor, span.first});
            cursor = std::max(cursor, span.second);
        }
        if (cursor < rowRight)
            free.append({cursor, rowRight});
        return free;
    };
    // Between two lines of the same kinds that both stand on the columns, a piece
    // that fits wholly in what the other line leaves free goes on into it: the
    // element becomes one block over both lines.
    auto extend = [&](int from, int to) {
        DPHeadFootLine_t& source = layout.lines[from];
        DPHeadFootLine_t& target = layout.lines[to];
        if (!source.bound || !target.bound || source.kinds != target.kinds)
            return;
        const bool down = to > from;
        for (const auto& gap : gaps(target)) {
            for (int i = 0; i < source.pieces.size(); ++i) {
                DPHeadFootPiece_t& piece = source.pieces[i];
                if ((down ? piece.below : piece.above) >= 0)
                    continue;
                const int left = piece.place.left;
                if (left < gap.first || left + piece.place.width > gap.second)
                    continue;
                DPHeadFootPiece_t copy {piece.place};
                (down ? copy.above : copy.below) = i;
                (down ? piece.below : piece.above) = static_cast<int>(target.pieces.size());
                target.pieces.append(copy);
            }
        }
    };
    const int count = static_cast<int>(layout.lines.size());
    for (int i = 1; i < count; ++i)
        extend(i - 1, i);
    for (int i = count - 2; i >= 0; --i)
        extend(i + 1, i);
    for (DPHeadFootLine_t& line : layout.lines) {
        for (DPHeadFootPiece_t& piece : line.pieces) {
            for (int j = 0; j < line.pieces.size(); ++j) {
                const DPRow::HeadFootPlace_t& other = line.pieces[j].place;
                if (other.left + other.width == piece.place.left)
                    piece.left = j;
                if (piece.place.left + piece.place.width == other.left)
                    piece.right = j;
            }
        }
    }
    return layout;
}

DPBorder DPHeadFootLeftEdge(const DPHeadFootLine_t& line, const DPHeadFootPiece_t& piece)
{
    const DPBorder& own = piece.place.element->GetLeftBorder();
    if (piece.left >= 0) {
        const DPBorder& shared = line.pieces[piece.left].place.element->GetRightBorder();
        return shared.IsNull() ? own : shared;
    }
    if (line.look && !line.look->GetLeftBorder().IsNull())
        return line.look->GetLeftBorder();
    return own;
}

DPBorder DPHeadFootRightEdge(const DPHeadFootLine_t& line, const DPHeadFootPiece_t& piece)
{
    const DPBorder& own = piece.place.element->GetRightBorder();
    if (piece.right < 0 && line.look && !line.look->GetRightBorder().IsNull())
        return line.look->GetRightBorder();
    if (!own.IsNull() || piece.right < 0)
        return own;
    return line.pieces[piece.right].place.element->GetLeftBorder();
}
