// Copy and paste of rows: the text and grid-stream forms of a copy, byte for
// byte, and pasting them into another grid, also from broken data.

#include <lattix/Lattix.h>
#include <lattix/LattixClipboard.h>
#include <lattix/LattixTypedColumns.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Item
{
    QString name;
    long number = 0;
    bool numberNull = false;
};

// A grid of its own rows: a name and a number over a table.
class ItemGrid : public Lattix
{
public:
    LattixDataTextColumn name;
    LattixDataLongColumn number;
    std::vector<Item> table;

    explicit ItemGrid(std::vector<Item> items)
        : table(std::move(items))
    {
        ColAdd(1, &name, QStringLiteral("Nome"), 80);
        ColAdd(2, &number, QStringLiteral("Numero"), 60);
        LattixDataRow* after = nullptr;
        for (size_t r = 0; r < table.size(); ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(r));
        }
        DataRowLoad(rowEdit | rowInsert | rowAppend, 1);
    }
    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record || dataRow->IsNull())
            return 1;
        const Item& item = table[dataRow->GetId()];
        name.SetValue(record, item.name);
        item.numberNull ? number.SetNull(record) : number.SetValue(record, item.number);
        return 1;
    }
    int OnRecordSave(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record)
            return 1;
        if (dataRow->IsNull()) {
            table.emplace_back();
            dataRow->SetId(static_cast<long>(table.size()) - 1);
        }
        Item& item = table[dataRow->GetId()];
        item.name = name.GetValue(record);
        item.number = number.GetValue(record);
        item.numberNull = number.IsNull(record);
        return 1;
    }
    QStringList Names()
    {
        QStringList names;
        for (int r = RowFirst(); r <= RowLast(); ++r)
            if (LattixDataRow* row = DataRowGet(r))
                names << table[row->GetId()].name + QLatin1Char('=')
                        + (table[row->GetId()].numberNull
                                ? QStringLiteral("null")
                                : QString::number(table[row->GetId()].number));
        return names;
    }
};

QByteArray Int(std::int32_t v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}
QByteArray Str(const char* text)
{
    return QByteArray(1, static_cast<char>(qstrlen(text))) + QByteArray(text);
}

std::unique_ptr<QMimeData> Mime(const QByteArray& stream, const QString& text = QString())
{
    auto mime = std::make_unique<QMimeData>();
    if (!stream.isNull())
        mime->setData(LattixCore::ClipboardMime(), stream);
    if (!text.isNull())
        mime->setText(text);
    return mime;
}

} // namespace

TEST(RowCopy, TextAndStreamForms)
{
    ItemGrid grid({{"uno", 1}, {"due", 2, true}, {"tre", 3}});
    std::unique_ptr<QMimeData> mime(grid.RowDataCreate(1, 2, 1));
    EXPECT_EQ(mime->text(), QStringLiteral("Nome\tNumero\r\nuno\t1\r\ndue\t"));
    const QByteArray expected = Int(5) + Str("uno") + Int(2) + Int(0) + Int(1) + Int(1) // row 1
        + Int(5) + Str("due") + Int(2) + Int(1) + Int(1) // row 2, null number
        + Int(0);
    EXPECT_EQ(mime->data(LattixCore::ClipboardMime()), expected);

    grid.ColSetSize(1, 0); // a hidden column leaves the text but not the stream
    std::unique_ptr<QMimeData> one(grid.RowDataCreate(3, 3, 0));
    EXPECT_EQ(one->text(), QStringLiteral("tre"));
    EXPECT_EQ(one->data(LattixCore::ClipboardMime()),
        Int(5) + Str("tre") + Int(2) + Int(0) + Int(3) + Int(1) + Int(0));
}

TEST(RowCopy, TwoRowsPastedIntoAnotherGrid)
{
    ItemGrid from({{"uno", 1}, {"due", 2, true}, {"tre", 3}});
    ItemGrid to({{"zero", 0}});
    from.RowSelect(LattixCore::selectRows, 2, 3, 0);
    ASSERT_EQ(from.RowDataSave(LattixCore::NoIndex, LattixCore::NoIndex, 0), 1);
    EXPECT_EQ(to.RowDataLoad(QGuiApplication::clipboard()->mimeData(), 1), 2);
    EXPECT_EQ(to.Names(), (QStringList {"due=null", "tre=3", "zero=0"}));
    // Onto the append row: at the end.
    EXPECT_EQ(to.RowDataLoad(QGuiApplication::clipboard()->mimeData(), to.RowLast()), 2);
    EXPECT_EQ(to.Names(), (QStringList {"due=null", "tre=3", "zero=0", "due=null", "tre=3"}));
}

TEST(RowCopy, CopyAndPasteCommandsFollowTheFocusAndTheSelection)
{
    ItemGrid from({{"uno", 1}, {"due", 2}, {"tre", 3}});
    ItemGrid to({});
    from.EventOnSize(300, 200);
    ASSERT_TRUE(from.MoveFocus(2, 0, 0, 0, 0));
    from.UndoEdit();
    ASSERT_EQ(from.RowCopy(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("due\t2"));
    EXPECT_EQ(to.RowPaste(), 1);
    EXPECT_EQ(to.Names(), (QStringList {"due=2"}));
}

TEST(RowCopy, PastedDataIsCheckedAsOutsideInput)
{
    struct Case
    {
        const char* name;
        QByteArray stream;
        QString text;
        int inserted;
        QStringList names;
        QString error;
    };
    const Case cases[] = {
        {"text, the second row refused", QByteArray(), QStringLiteral("a\t5\r\nb\t500\r\nc\t7"), 1,
            {"a=5", "old=9"}, QStringLiteral("Digitare un numero intero.")},
        {"text, more values than columns", QByteArray(), QStringLiteral("a\t5\textra\t6"), 1,
            {"a=5", "old=9"}, QString()},
        {"stream cut inside a string", Int(5) + QByteArray("\x09uno", 4), QString(), 0, {"old=9"},
            QString()},
        {"stream with a length beyond the data", Int(5) + QByteArray("\xFF\xFF\xFF", 3), QString(),
            0, {"old=9"}, QString()},
        {"stream row without its end", Int(5) + Str("uno") + Int(2) + Int(0) + Int(4), QString(), 0,
            {"old=9"}, QString()},
        {"stream then garbage tag", Int(5) + Str("a") + Int(1) + Int(77), QString(), 1,
            {"a=null", "old=9"}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemGrid grid({{"old", 9}});
        grid.number.SetRange(0, 100);
        grid.EditError(QString());
        auto mime = Mime(c.stream, c.text);
        EXPECT_EQ(grid.RowDataLoad(mime.get(), 1), c.inserted);
        EXPECT_EQ(grid.Names(), c.names);
        EXPECT_EQ(grid.GetLastEditError(), c.error);
        EXPECT_EQ(grid.RowLast(), static_cast<int>(c.names.size()) + 1) << "no row left behind";
    }
}
