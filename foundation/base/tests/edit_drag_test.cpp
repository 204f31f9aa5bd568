// Dragging the selected text out of an edit, and drag images.

#include <kernix/DDataSource.h>
#include <kernix/DEditDrag.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

namespace {

// The edit with its caret rectangle open to the test.
class ProbeEdit : public DEditDrag
{
public:
    using DEditDrag::DEditDrag;
    using QLineEdit::cursorRect;
};

class EditDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 60);
        edit = new ProbeEdit(&window);
        edit->setGeometry(5, 5, 280, 30);
        edit->setText(QStringLiteral("uno due tre"));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setSelection(4, 3); // "due"
        DDataSource::SetDragHandler([this](QDrag* drag, Qt::DropActions allowed) {
            offered = allowed;
            dragged = drag->mimeData()->text();
            return answer;
        });
    }
    void TearDown() override { DDataSource::SetDragHandler({}); }

    // The point in the window at a character of the edit.
    QPoint At(int position)
    {
        // The caret's place before the character, found through the edit itself.
        const int saved = edit->cursorPosition();
        const int start = edit->selectionStart();
        const int length = int(edit->selectedText().size());
        edit->setCursorPosition(position);
        const QPoint caret = edit->cursorRect().center();
        if (length > 0)
            edit->setSelection(start, length);
        else
            edit->setCursorPosition(saved);
        return edit->mapTo(&window, QPoint(caret.x() + 2, edit->height() / 2));
    }

    void Drag(Qt::MouseButton button, int from, QPoint by)
    {
        QTest::mousePress(window.windowHandle(), button, {}, At(from));
        QTest::mouseMove(window.windowHandle(), At(from) + by);
        QTest::mouseRelease(window.windowHandle(), button, {}, At(from) + by);
    }

    QWidget window;
    ProbeEdit* edit = nullptr;
    Qt::DropActions offered;
    QString dragged;
    Qt::DropAction answer = Qt::CopyAction;
};

TEST_F(EditDrag, LeftButtonOffersCopyOnly)
{
    Drag(Qt::LeftButton, 5, QPoint(30, 0));
    EXPECT_EQ(dragged, QStringLiteral("due"));
    EXPECT_EQ(offered, Qt::CopyAction);
    EXPECT_EQ(edit->text(), QStringLiteral("uno due tre"));
}

TEST_F(EditDrag, RightButtonMoveRemovesTheDraggedCharacters)
{
    answer = Qt::MoveAction;
    Drag(Qt::RightButton, 5, QPoint(30, 0));
    EXPECT_EQ(offered, Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(edit->text(), QStringLiteral("uno  tre"));
}

TEST_F(EditDrag, AClickInsideTheSelectionPlacesTheCaret)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, At(5));
    EXPECT_TRUE(dragged.isEmpty());
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), 5);
}

TEST(DropImage, WithoutAnImageNoDragStarts)
{
    bool started = false;
    DDataSource::SetDragHandler([&started](QDrag*, Qt::DropActions) {
        started = true;
        return Qt::CopyAction;
    });
    QWidget source;
    DOleDropSourceImage image;
    EXPECT_FALSE(image.HasImage());
    {
        DDataSource data;
        data.CacheTEXTData(QStringLiteral("x"));
        EXPECT_EQ(data.DoDragDrop(&source, Qt::CopyAction, image), Qt::IgnoreAction);
    }
    EXPECT_FALSE(started);

    image.Text(QStringLiteral("Voce 12"), Qt::white, QFont());
    ASSERT_TRUE(image.HasImage());
    // The background does not show.
    const QImage picture = image.GetImage().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(picture.pixel(picture.width() - 1, 0)), 0);
    image.SetHotSpot(QPoint(3, 4));
    {
        DDataSource data;
        data.CacheTEXTData(QStringLiteral("x"));
        EXPECT_EQ(data.DoDragDrop(&source, Qt::CopyAction, image), Qt::CopyAction);
    }
    EXPECT_TRUE(started);

    QTreeView tree;
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Capitolo")));
    tree.setModel(&model);
    tree.resize(200, 100);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    image.TreeCtrl(&tree, model.index(0, 0));
    EXPECT_TRUE(image.HasImage());
    DDataSource::SetDragHandler({});
}

TEST(DropImage, AnImageThatRefusesToBeginStopsTheDrag)
{
    int drags = 0;
    DDataSource::SetDragHandler([&drags](QDrag*, Qt::DropActions) {
        ++drags;
        return Qt::CopyAction;
    });
    // Refuses every drag but the first it is asked about.
    struct Once : DOleDropSourceImage
    {
        int asked = 0;
        int OnBeginDrag(QWidget* window) override
        {
            return ++asked == 1 && DOleDropSourceImage::OnBeginDrag(window);
        }
    } image;
    image.Text(QStringLiteral("Voce"), Qt::white, QFont());
    QWidget source;
    for (const Qt::DropAction expected : {Qt::CopyAction, Qt::IgnoreAction}) {
        DDataSource data;
        data.CacheTEXTData(QStringLiteral("x"));
        EXPECT_EQ(data.DoDragDrop(&source, Qt::CopyAction, image), expected);
    }
    EXPECT_EQ(image.asked, 2);
    EXPECT_EQ(drags, 1);
    // No drag begins without a window to start from.
    DOleDropSourceImage plain;
    plain.Text(QStringLiteral("Voce"), Qt::white, QFont());
    EXPECT_EQ(plain.OnBeginDrag(nullptr), 0);
    EXPECT_EQ(plain.OnBeginDrag(&source), 1);
    DDataSource::SetDragHandler({});
}

} // namespace
