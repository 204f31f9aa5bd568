#include <kernix/DArchive.h>
#include <kernix/DProgress.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {

class Frame : public QMainWindow, public DProgressFrame
{
};

const QString kHint = " [Premere ESC per annullare]";

} // namespace

TEST(Progress, RangesAndPercent)
{
    QWidget owner;
    QProgressBar bar(&owner);
    QLabel text(&owner);
    DProgress p(&bar, &text);
    EXPECT_FALSE(owner.isEnabled());

    p.SetRange(5, 5);
    EXPECT_EQ(p.GetRangeLower(), 5);
    EXPECT_EQ(p.GetRangeUpper(), 6);
    p.SetRange(10, 3);
    EXPECT_EQ(p.GetRangeUpper(), 11);

    p.SetRange(0, 1000);
    struct Case
    {
        int pos;
        int percent;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {14, 1}, {15, 2}, {500, 50}, {1000, 100}};
    for (const Case& c : cases) {
        p.SetPos(c.pos);
        EXPECT_EQ(p.GetPercent(), c.percent) << c.pos;
        EXPECT_EQ(bar.value(), c.percent) << c.pos;
    }
    EXPECT_EQ(p.SetPos(1000), 1000);
    EXPECT_EQ(p.SetStep(100), 10);
    p.SetPos(0);
    EXPECT_EQ(p.StepIt(), 0);
    EXPECT_EQ(p.OffsetPos(50), 100);
    EXPECT_EQ(p.GetPos(), 150);
    p.SetEnd();
    EXPECT_EQ(p.GetPos(), 1000);
    p.AddRange(1000);
    EXPECT_EQ(bar.value(), 50);

    p.EnableProgress(0);
    EXPECT_EQ(bar.maximum(), 0);
    p.EnableProgress(1);
    EXPECT_EQ(bar.maximum(), 100);
}

TEST(Progress, MessageWithStepsAndStatus)
{
    QWidget owner;
    QProgressBar bar(&owner);
    QLabel text(&owner);
    DProgress p(&bar, &text);
    p.SetTitle("T");
    p.AddCheck("A");
    p.AddCheck("B");
    p.SetCheck(1);
    p.SetStatus("S");
    EXPECT_EQ(text.text(), "T: B (passo 2 di 2) - S" + kHint);
    p.SetCheck(5);
    EXPECT_EQ(text.text(), "T: S" + kHint);
    p.SetTitle("");
    p.SetCheck(0);
    EXPECT_EQ(text.text(), "A (passo 1 di 2) - S" + kHint);
    p.EnableCancel(0);
    EXPECT_EQ(text.text(), "A (passo 1 di 2) - S");
}

TEST(Progress, PushPopLevels)
{
    QWidget owner;
    QProgressBar bar(&owner);
    DProgress p(&bar, nullptr);
    p.SetTitle("Esterno");
    p.SetRange(0, 10);
    p.SetPos(5);
    p.Push();
    EXPECT_EQ(p.GetRangeUpper(), 100);
    EXPECT_EQ(p.GetPos(), 0);
    p.SetTitle("Interno");
    p.SetPos(30);
    p.Pop();
    EXPECT_EQ(p.GetTitle(), "Esterno");
    EXPECT_EQ(p.GetRangeUpper(), 10);
    EXPECT_EQ(p.GetPos(), 5);
    EXPECT_EQ(bar.value(), 50);
    p.Pop();
    EXPECT_EQ(p.GetTitle(), "Esterno");
}

TEST(Progress, EscCancels)
{
    QWidget owner;
    QProgressBar bar(&owner);
    owner.show();
    DProgress p(&bar, nullptr);
    EXPECT_EQ(p.CheckCancel(), 0);
    p.EnableCancel(0);
    QTest::keyClick(&owner, Qt::Key_Escape);
    EXPECT_EQ(p.CheckCancel(), 0);
    p.EnableCancel(1);
    QTest::keyClick(&owner, Qt::Key_Escape);
    EXPECT_EQ(p.CheckCancel(), 1);
    p.EnableCancel(0);
    EXPECT_EQ(p.CheckCancel(), 1);
    EXPECT_EQ(DProgress::SafeCheckCancel(nullptr), 0);
    EXPECT_EQ(DProgress::SafeSetPos(nullptr, 5), 0);
    EXPECT_EQ(DProgress::SafeCheckCancel(&p), 1);
}

TEST(Progress, SharedDialogAndOwner)
{
    QWidget owner;
    owner.show();
    {
        DProgress outer(&owner, 1);
        EXPECT_FALSE(owner.isEnabled());
        QWidget* dialog = DProgress::GetSharedDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        outer.SetTitle("Esportazione");
        auto* label = dialog->findChild<QLabel*>("1122");
        EXPECT_EQ(label->text(), "Esportazione" + kHint);
        {
            DProgress inner(&owner, 1);
            EXPECT_EQ(DProgress::GetSharedDialog(), dialog);
            EXPECT_EQ(inner.GetTitle(), "Esportazione");
        }
        EXPECT_NE(DProgress::GetSharedDialog(), nullptr);
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_EQ(outer.CheckCancel(), 1);
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_EQ(DProgress::GetSharedDialog(), nullptr);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Progress, StatusBarOfTheFrameAndNesting)
{
    Frame frame;
    frame.show();
    {
        DProgress outer(&frame);
        EXPECT_EQ(DProgress::GetSharedDialog(), nullptr);
        EXPECT_EQ(frame.GetProgressRequests(), 1);
        outer.SetTitle("Calcolo");
        outer.AddCheck("Voci");
        outer.SetCheck(0);
        outer.SetStatus("riga 3");
        EXPECT_EQ(
            frame.statusBar()->currentMessage(), "Calcolo: Voci (passo 1 di 1) - riga 3" + kHint);
        outer.SetPos(40);
        {
            DProgress inner(&frame);
            EXPECT_EQ(frame.GetProgressRequests(), 2);
            EXPECT_EQ(inner.GetTitle(), "Calcolo");
            EXPECT_EQ(inner.GetStatus(), " riga 3");
            inner.SetTitle("Dettaglio");
            // The status read back keeps its blank: no spaces are trimmed.
            EXPECT_EQ(frame.statusBar()->currentMessage(), "Dettaglio:  riga 3" + kHint);
            EXPECT_EQ(inner.GetControl(), outer.GetControl());
        }
        EXPECT_EQ(frame.GetProgressRequests(), 1);
        EXPECT_EQ(frame.statusBar()->currentMessage(), "Calcolo:  riga 3" + kHint);
    }
    EXPECT_EQ(frame.GetProgressRequests(), 0);
    EXPECT_TRUE(frame.isEnabled());
}

TEST(Progress, PositionFromArchive)
{
    QBuffer file;
    file.setData(QByteArray(200, 'x'));
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    QWidget owner;
    QProgressBar bar(&owner);
    DProgress p(&bar, nullptr);
    file.seek(50);
    p.SetPos(ar);
    EXPECT_EQ(p.GetPos(), 25);
    EXPECT_EQ(DProgress::SafeSetPos(nullptr, ar), 0);
}

TEST(Progress, EventsRunDuringLongWork)
{
    QWidget owner;
    QProgressBar bar(&owner);
    DProgress p(&bar, nullptr);
    p.SetRange(0, 100000);
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    for (int row = 0; row <= 100000 && !ran; ++row)
        p.SetPos(row);
    EXPECT_TRUE(ran);
}
