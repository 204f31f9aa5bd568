#include <kernix/DHideableControls.h>

#include <gtest/gtest.h>

#include <QWidget>

namespace {

QWidget* child(QWidget* parent, int x, int y, int w, int h)
{
    auto* c = new QWidget(parent);
    c->setGeometry(x, y, w, h);
    return c;
}

} // namespace

TEST(HideableControls, UpAreaHidesAndMovesByItsHeight)
{
    QWidget dialog;
    QWidget* label = child(&dialog, 10, 10, 50, 20);
    QWidget* box = child(&dialog, 70, 10, 100, 40); // hidden area 10..50: 40 high
    QWidget* below = child(&dialog, 10, 60, 100, 20);
    QWidget* right = child(&dialog, 10, 90, 100, 20);
    DHideableControls h(&dialog);
    h.BeginDefineAree(hideableUp);
    h.AddHiddenArea(label);
    h.AddHiddenArea(box);
    h.AddMoveArea(below);
    h.AddMoveArea(right);
    h.EndDefineAree();
    h.AnalizeControls();
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(below->pos(), QPoint(10, 20));
    EXPECT_EQ(right->pos(), QPoint(10, 50));
    EXPECT_EQ(below->size(), QSize(100, 20));
}

TEST(HideableControls, MarginClosesTheGapBelow)
{
    QWidget dialog;
    QWidget* hidden = child(&dialog, 10, 10, 50, 20);
    QWidget* moving = child(&dialog, 10, 45, 50, 20);
    DHideableControls h(&dialog);
    h.AddAree(hidden, moving, hideableUp, moving);
    ASSERT_EQ(h.Aree().size(), 1);
    EXPECT_EQ(h.Aree()[0].hidden.Height(), 35);
    h.AnalizeControls();
    EXPECT_EQ(moving->pos(), QPoint(10, 10));
}

TEST(HideableControls, EdgesAreExclusiveAndAreasAddUp)
{
    QWidget dialog;
    QWidget* a = child(&dialog, 0, 0, 20, 10);
    QWidget* b = child(&dialog, 0, 10, 20, 10); // starts on a's bottom edge
    QWidget* c = child(&dialog, 0, 40, 20, 10);
    DHideableControls h(&dialog);
    h.AddAree(a, c, hideableUp);
    h.AddAree(b, c, hideableUp);
    h.AnalizeControls();
    EXPECT_TRUE(a->isHidden());
    EXPECT_TRUE(b->isHidden()); // by its own area, not by a's
    // Shifted by both areas in order: first 10 up to 30, which still lies in the
    // second move rectangle (40..51) only before the shift, so once.
    EXPECT_EQ(c->pos(), QPoint(0, 30));
}

TEST(HideableControls, AdjustPointPerDirection)
{
    DHideableInfo area;
    area.hidden = {0, 0, 30, 40};
    area.move = {0, 0, 100, 100};
    const struct
    {
        unsigned char dir;
        QPoint expected;
    } cases[] = {{hideableUp, {50, 10}}, {hideableLeft, {20, 50}}, {hideableRight, {80, 50}},
        {hideableDown, {50, 90}}, {9, {50, 50}}};
    for (const auto& c : cases) {
        area.dir = c.dir;
        QPoint p(50, 50);
        EXPECT_EQ(DHideableControls::AdjustPoint(p, area), c.dir <= 3);
        EXPECT_EQ(p, c.expected);
    }
    QPoint outside(100, 50);
    EXPECT_FALSE(DHideableControls::AdjustPoint(outside, area));
}

TEST(HideableControls, NothingWithoutDialogOrHiddenControl)
{
    DHideableControls none(nullptr);
    none.AddAree(nullptr, nullptr, hideableUp);
    EXPECT_TRUE(none.Aree().isEmpty());
    none.AnalizeControls();
}
