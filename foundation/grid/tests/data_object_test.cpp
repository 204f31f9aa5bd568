// The data object of a paste or drop (which offer wins, with which effect) and
// the forms of a copy (ClipboardData_t): what a module grid relies on when it
// offers or writes a format of its own.

#include "LattixTestGrid.h"

#include <lattix/LattixDataObject.h>

#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/DException.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kOwn = QStringLiteral("application/x-test-own");

// Runs the offers and catches the end of the search, as the grid does.
void Ask(LattixDataObject& object, const std::function<void(LattixDataObject&)>& offers)
{
    try {
        offers(object);
    } catch (const LattixDataObject::DataAvailableException&) {
    }
}

} // namespace

TEST(DataObject, TheFirstOfferTheDataHoldsIsChosen)
{
    TestGrid grid(1);
    grid.Fill(2);
    grid.Load();
    QMimeData data;
    data.setText(QStringLiteral("testo"));
    data.setData(kOwn, "x");
    DDataSource number;
    number.CacheNUMBERData(2.5, QString());
    struct Case
    {
        const char* name;
        const QMimeData* data;
        std::function<void(LattixDataObject&)> offers;
        QString format;
        int effect;
    };
    const Case cases[] = {
        {"the first held wins", &data,
            [](LattixDataObject& o) {
                o.SetDataAvailable(QStringLiteral("application/x-assente"), 1, 1);
                o.SetDataAvailable(kOwn, 1, 2);
                o.SetTEXTDataAvailable(1, 1);
            },
            kOwn, 2},
        {"refused: no format", &data, [](LattixDataObject& o) { o.SetDataAvailable(kOwn, 0, 1); },
            QString(), 0},
        {"numbers before text", number.GetOleDataSource(),
            [](LattixDataObject& o) {
                o.SetNUMBERDataAvailable(1, 1);
                o.SetTEXTDataAvailable(1, 1);
            },
            QLatin1String(DClipboard::s_nNUMBERFormat), 1},
        {"nothing held", &data, [](LattixDataObject& o) { o.SetDATEDataAvailable(1, 1); },
            QString(), 0},
        {"inserting where a row may be added", &data,
            [](LattixDataObject& o) { o.SetInsertDataAvailable(kOwn, 1, 1); }, kOwn, 1},
        {"inserting not allowed", &data,
            [](LattixDataObject& o) { o.SetInsertDataAvailable(kOwn, 1, 0); }, QString(), 0},
        {"a link to a row", &data, [](LattixDataObject& o) { o.SetLinkDataAvailable(kOwn, 1); },
            kOwn, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LattixDataObject object(&grid, 1, LattixCore::NoIndex, c.data, 0, 1, 1);
        Ask(object, c.offers);
        EXPECT_EQ(object.GetFormat(), c.format);
        EXPECT_EQ(object.GetEffect(), c.effect);
        EXPECT_EQ(object.IsDataFormatAvailable(), !c.format.isEmpty() && c.effect != 0);
    }
    // A search ends at the first offer it can satisfy.
    LattixDataObject object(&grid, 1, LattixCore::NoIndex, &data, 0, 1, 1);
    EXPECT_THROW(object.SetTEXTDataAvailable(1, 1), LattixDataObject::DataAvailableException);
    EXPECT_TRUE(object.IsTEXTFormat());
    EXPECT_FALSE(object.IsRTFFormat());
    EXPECT_NO_THROW(object.SetRTFDataAvailable(1, 1));
}

TEST(DataObject, RowsAreOfferedWhereTheGridTakesThem)
{
    TestGrid grid(1);
    grid.Fill(2);
    QMimeData data;
    data.setData(kOwn, "x");
    const auto insertAt = [&](int row) {
        LattixDataObject object(&grid, row, LattixCore::NoIndex, &data, 0, 1, 1);
        Ask(object, [](LattixDataObject& o) { o.SetInsertDataAvailable(kOwn, 1, 1); });
        return object.GetEffect();
    };
    const auto linkAt = [&](int row) {
        LattixDataObject object(&grid, row, LattixCore::NoIndex, &data, 0, 1, 1);
        Ask(object, [](LattixDataObject& o) { o.SetLinkDataAvailable(kOwn, 1); });
        return object.GetEffect();
    };
    // Rows 1 and 2 and the append row 3.
    grid.Load(LattixCore::rowAppend | LattixCore::rowEdit);
    EXPECT_EQ(insertAt(1), 0) << "no inserting";
    EXPECT_EQ(insertAt(3), 1) << "the append row takes rows";
    EXPECT_EQ(linkAt(2), 1);
    EXPECT_EQ(linkAt(3), 0) << "nothing links to the append row";
    grid.Load(LattixCore::rowInsert | LattixCore::rowAppend | LattixCore::rowEdit);
    EXPECT_EQ(insertAt(1), 1);
    grid.Load(LattixCore::rowInsert | LattixCore::rowAppend);
    EXPECT_EQ(linkAt(2), 0) << "rows that may not change take no link";
    grid.SetReadOnly(true);
    EXPECT_EQ(insertAt(1), 0);
}

TEST(DataObject, TheEffectIsAskedOnlyWhenTheDropMayMove)
{
    TestGrid grid(1);
    QMimeData data;
    data.setText(QStringLiteral("x"));
    LattixDataObject copy(&grid, 0, 0, &data, 0, Qt::CopyAction, Qt::CopyAction);
    EXPECT_EQ(copy.AskDropType(), LattixDataObject::dropNoChoice);
    EXPECT_EQ(copy.AskDropEffect(), 0) << "no format chosen";
    Ask(copy, [](LattixDataObject& o) { o.SetTEXTDataAvailable(1, 1); });
    EXPECT_EQ(copy.AskDropEffect(), int(Qt::CopyAction));
    EXPECT_TRUE(copy.OpenData());
    LattixDataObject move(&grid, 0, 0, &data, 0, Qt::MoveAction, Qt::MoveAction);
    Ask(move, [](LattixDataObject& o) { o.SetTEXTDataAvailable(1, 1); });
    EXPECT_EQ(move.AskDropEffect(), int(Qt::MoveAction));
    // With no data the clipboard is read.
    QGuiApplication::clipboard()->setText(QStringLiteral("appunti"));
    LattixDataObject clipboard(&grid, 0, 0, nullptr, 0, 1, 1);
    EXPECT_TRUE(clipboard.IsClipboard());
    EXPECT_EQ(clipboard.GetMimeData()->text(), QStringLiteral("appunti"));
}

TEST(ClipboardData, AFormatAskedForIsTheOnlyOneAddedAndNoneIsDelayed)
{
    struct Case
    {
        const char* name;
        bool requested;
        bool canOwn;
        bool canText;
        bool mustOwn;
    };
    const Case cases[] = {
        {"a whole copy", false, true, true, false},
        {"the own format asked for", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LattixCore::ClipboardData_t data(1, c.requested ? &kOwn : nullptr);
        EXPECT_EQ(data.CanCacheFormat(kOwn), c.canOwn);
        EXPECT_EQ(data.CanCacheFormat(QStringLiteral("text/plain")), c.canText);
        EXPECT_EQ(data.MustCacheFormat(kOwn), c.mustOwn);
        EXPECT_EQ(data.MustCacheFormat(QStringLiteral("text/plain")), 0);
        data.Add(kOwn, new LattixCore::ClipboardFile_t);
        data.DelayFormat(kOwn);
        EXPECT_EQ(data.GetFormat(kOwn)->delayed, c.requested ? 0 : 1);
        EXPECT_EQ(data.GetData(kOwn) != nullptr, c.requested) << "a delayed form takes no rows";
    }
    LattixCore::ClipboardData_t data(0, nullptr);
    EXPECT_EQ(data.IsClipboard(), 0);
    EXPECT_THROW(data.GetItem(0), DException);
    auto* file = new LattixCore::ClipboardFile_t;
    data.Add(kOwn, file);
    file->GetArchive() << qint32(7);
    data.GetItem(0)->SetData(file);
    EXPECT_EQ(data.GetItem(0)->medium, QByteArray("\x07\0\0\0", 4));
    data.GetItem(0)->SetData(QString());
    EXPECT_EQ(data.GetItem(0)->medium.size(), 4) << "an empty text leaves the data as it was";
    data.Remove(kOwn);
    EXPECT_EQ(data.GetSize(), 0);
}

TEST(ClipboardData, AModuleGridWritesAFormatOfItsOwnBesideTheGrids)
{
    struct OwnGrid : TestGrid
    {
        OwnGrid()
            : TestGrid(2)
        {
        }
        void OnRowDataSaveBegin(ClipboardData_t& data) override
        {
            TestGrid::OnRowDataSaveBegin(data);
            if (data.CanCacheFormat(kOwn))
                data.Add(kOwn, new ClipboardFile_t);
        }
        void OnRowDataSave(int row, ClipboardData_t& data) override
        {
            TestGrid::OnRowDataSave(row, data);
            if (auto* file = data.GetData<ClipboardFile_t>(kOwn))
                file->GetArchive() << Text(row, 0);
        }
        void OnRowDataSaveEnd(ClipboardData_t& data) override
        {
            if (ClipboardData_t::Format_t* entry = data.GetFormat(kOwn)) {
                entry->SetData(dynamic_cast<ClipboardFile_t*>(entry->writer));
                entry->DeleteWriter();
            }
            TestGrid::OnRowDataSaveEnd(data);
        }
    } grid;
    grid.Fill(2);
    grid.Load();
    std::unique_ptr<QMimeData> copy(grid.RowDataCreate(1, 2, 0));
    EXPECT_TRUE(copy->hasFormat(kOwn));
    EXPECT_EQ(copy->text(), QStringLiteral("r1c1\tr1c2\r\nr2c1\tr2c2"));
    EXPECT_EQ(grid.RowDataFormats(),
        (QStringList {
            "text/plain", LattixCore::ClipboardMime(), LattixCore::ClipboardRtfMime(), kOwn}));
    // On the clipboard the form is offered and written when asked for.
    ASSERT_TRUE(grid.RowDataSave(2, 2, 0));
    const QByteArray own = QGuiApplication::clipboard()->mimeData()->data(kOwn);
    EXPECT_TRUE(own.contains("r2c1"));
    EXPECT_FALSE(own.contains("r1c1"));
}
