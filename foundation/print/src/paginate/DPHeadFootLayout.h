#pragma once

#include <folion/DPSection.h>

// The lines of a row's heads or feet of a kind, laid out (and, by the pagination,
// measured): an
// element may go on into the lines below it (a block), and the top and
// bottom lines of the elements merge into one separator between two lines.
struct DPHeadFootPiece_t
{
    DPRow::HeadFootPlace_t place;
    // The piece of the same block in the line above and below; -1 none.
    int above = -1;
    int below = -1;
    // Height the block still needs from this line down (measuring).
    int remaining = 0;
    // The pieces of the same line that touch this one on the left and on
    // the right; -1 none.
    int left = -1;
    int right = -1;
};
struct DPHeadFootLine_t
{
    int number = 0;
    // The kinds of all the elements of the line.
    unsigned char kinds = 0;
    // Every element stands on the row's columns.
    bool bound = true;
    // A fill-page line: no elements, the height left on the page.
    bool fill = false;
    // The line's own look (outer edges, background).
    const DPHeadFootList::Line_t* look = nullptr;
    QList<DPHeadFootPiece_t> pieces;
    // The lines below the line, and the separator drawn there (merged with
    // those of the hidden lines under it).
    DPBorderList borders;
    DPBorderList separator;
    int separatorHeight = 0;
    int content = 0;
    bool shown = false;
};
struct DPHeadFootLayout_t
{
    // The separator above the first line.
    DPBorderList top;
    DPBorderList topSeparator;
    int topHeight = 0;
    QList<DPHeadFootLine_t> lines;
    int height = 0;
};

// The lines of a kind (bits 1 page, 2 row use, 4 user) of a row's heads or feet
// laid out across the arranged row, in line order: each line's pieces (the fill-page
// lines of the feet with none), the blocks that go on from one line into the next,
// and the neighbours of each piece. Heights are not measured.
DPHeadFootLayout_t DPArrangeHeadFoot(DPRow* row, bool foot, unsigned char kind);
// The lines drawn at the left and right edge of a piece: between two pieces the
// left one's right line, else the right one's left line; at the ends of a line
// the line's own edges, else the element's.
DPBorder DPHeadFootLeftEdge(const DPHeadFootLine_t& line, const DPHeadFootPiece_t& piece);
DPBorder DPHeadFootRightEdge(const DPHeadFootLine_t& line, const DPHeadFootPiece_t& piece);
