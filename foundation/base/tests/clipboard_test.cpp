// The clipboard history with its Paste drop-down, and the suite's clipboard and
// drag formats byte by byte.

#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/DDate.h>
#include <kernix/DException.h>
#include <kernix/DNumber.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

namespace {

void SetClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

class Clipboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DClipboard::ResetList();
        DClipboard::SetProbePosition(0);
        QApplication::clipboard()->clear();
        m_saved = DNumberGetInternational();
        DNumberInternationalInfo info;
        info.m_strDecimal = QStringLiteral(",");
        info.m_strThousand = QStringLiteral(".");
        DNumberSetInternational(info);
    }
    void TearDown() override
    {
        DClipboard::ResetList();
        DNumberSetInternational(m_saved);
    }

private:
    DNumberInternationalInfo m_saved;
};

QStringList Descriptions()
{
    QStringList list;
    for (const auto& element : DClipboard::GetList())
        list << element.m_strDescription;
    return list;
}

TEST_F(Clipboard, SixCopiesKeepTheLastFiveNewestFirst)
{
    for (int i = 1; i <= 6; ++i) {
        SetClipboardText(QStringLiteral("testo %1").arg(i));
        DClipboard::Render(QStringLiteral("Copia %1").arg(i));
    }
    EXPECT_EQ(Descriptions(),
        QStringList({QStringLiteral("Copia 6"), QStringLiteral("Copia 5"),
            QStringLiteral("Copia 4"), QStringLiteral("Copia 3"), QStringLiteral("Copia 2")}));

    // Item 49126 is the third newest.
    SetClipboardText(QStringLiteral("altro"));
    EXPECT_EQ(DClipboard::Command(nullptr, 49126), 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("testo 4"));
    EXPECT_EQ(DClipboard::Command(nullptr, 49128), 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("testo 2"));
    EXPECT_EQ(DClipboard::Command(nullptr, 49129), 0);
    EXPECT_EQ(DClipboard::Command(nullptr, 57637), 0);
}

TEST_F(Clipboard, DescriptionsTakeTheCopiedTextAndAreCut)
{
    SetClipboardText(QStringLiteral("uno\tdue"));
    DClipboard::Render(QStringLiteral("Voce: {cftext}"));
    EXPECT_EQ(Descriptions().value(0), QStringLiteral("Voce: uno   due"));

    DClipboard::Render(QStringLiteral("prima riga\nseconda riga"));
    EXPECT_EQ(Descriptions().value(0), QStringLiteral("prima riga"));

    DClipboard::Render(QString(300, QLatin1Char('a')));
    EXPECT_EQ(Descriptions().value(0).size(), 255);

    // An empty clipboard leaves the history alone.
    QApplication::clipboard()->clear();
    DClipboard::Render(QStringLiteral("niente"));
    EXPECT_EQ(DClipboard::GetList().size(), 3);
}

TEST_F(Clipboard, CommandBeyondTheHistoryLeavesTheClipboardAlone)
{
    SetClipboardText(QStringLiteral("a"));
    DClipboard::Render(QStringLiteral("A"));
    SetClipboardText(QStringLiteral("b"));
    DClipboard::Render(QStringLiteral("B"));
    SetClipboardText(QStringLiteral("c"));
    EXPECT_EQ(DClipboard::Command(nullptr, 49126), 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("c"));
}

TEST_F(Clipboard, AvailabilityFollowsTheProbePosition)
{
    {
        DDataSource source;
        source.CacheNUMBERData(2.5, QStringLiteral("0,0"));
        source.SetClipboard(QStringLiteral("Numero"));
    }
    auto* rtfOnly = new QMimeData;
    rtfOnly->setData(QLatin1String(DClipboard::s_nRTFFormat), QByteArray("{\\rtf1}", 8));
    QApplication::clipboard()->setMimeData(rtfOnly);
    DClipboard::Render(QStringLiteral("Testo formattato"));

    const QString number = QLatin1String(DClipboard::s_nNUMBERFormat);
    DClipboard::SetProbePosition(0);
    EXPECT_EQ(DClipboard::IsFormatAvailable(number), 1);
    EXPECT_EQ(DClipboard::IsGeneralFormatAvailable(), 1);
    DClipboard::SetProbePosition(-1);
    EXPECT_EQ(DClipboard::IsFormatAvailable(number), 0);
    EXPECT_EQ(DClipboard::IsGeneralFormatAvailable(), 0);
    DClipboard::SetProbePosition(1);
    EXPECT_EQ(DClipboard::IsFormatAvailable(number), 0);
    EXPECT_EQ(DClipboard::IsGeneralFormatAvailable(), 0);
    DClipboard::SetProbePosition(2);
    EXPECT_EQ(DClipboard::IsFormatAvailable(number), 1);
    DClipboard::SetProbePosition(3);
    EXPECT_EQ(DClipboard::IsFormatAvailable(number), 1);
    EXPECT_EQ(DClipboard::IsGeneralFormatAvailable(), 1);
    DClipboard::SetProbePosition(0);
}

// A view whose Paste takes plain text: its update asks for text only.
struct TextView
{
    QAction paste {QStringLiteral("Incolla"), nullptr};
    QStringList pasted;
    TextView()
    {
        paste.setData(DClipboard::IdPaste);
        QObject::connect(&paste, &QAction::triggered, [this] {
            DDataObject data;
            QString text;
            if (data.IsTEXTDataAvailable() && data.GetTEXTData(text))
                pasted << text;
        });
    }
    bool Update() const
    {
        return DClipboard::IsFormatAvailable(QLatin1String(DClipboard::s_nTEXTFormat));
    }
};

QList<QAction*> ShowDropDown(QToolButton* button)
{
    QMenu* menu = button->menu();
    menu->popup(QPoint(0, 0));
    QList<QAction*> actions = menu->actions();
    menu->hide();
    return actions;
}

TEST_F(Clipboard, PasteDropDownOffersTheLastFiveCopies)
{
    TextView view;
    QWidget bar;
    QToolButton* button = DClipboard::CreatePopupControl(
        &view.paste, [&view] { return view.Update(); }, &bar);

    QList<QAction*> items = ShowDropDown(button);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Lista vuota"));
    EXPECT_FALSE(items[0]->isEnabled());

    for (int i = 1; i <= 6; ++i) {
        DDataSource source;
        source.CacheTEXTData(QStringLiteral("voce %1").arg(i));
        source.SetClipboard(QStringLiteral("Copia di {cftext}"));
    }
    auto* rtfOnly = new QMimeData;
    rtfOnly->setData(QLatin1String(DClipboard::s_nRTFFormat), QByteArray("{\\rtf1}", 8));
    QApplication::clipboard()->setMimeData(rtfOnly);
    DClipboard::Render(QStringLiteral("Solo RTF"));

    items = ShowDropDown(button);
    ASSERT_EQ(items.size(), 5);
    const QStringList expected {QStringLiteral("Solo RTF"), QStringLiteral("Copia di voce 6"),
        QStringLiteral("Copia di voce 5"), QStringLiteral("Copia di voce 4"),
        QStringLiteral("Copia di voce 3")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i]->text(), expected[i]);
        EXPECT_EQ(items[i]->data().toUInt(), 49124u + unsigned(i));
        // Only the elements that hold plain text can be pasted into this view.
        EXPECT_EQ(items[i]->isEnabled(), i != 0) << i;
    }
    EXPECT_EQ(DClipboard::GetProbePosition(), 0);

    // Choosing the fourth copy pastes it again.
    items[3]->trigger();
    EXPECT_EQ(view.pasted, QStringList {QStringLiteral("voce 4")});
    // The button itself pastes what the clipboard holds now.
    button->click();
    EXPECT_EQ(view.pasted.size(), 2);
    EXPECT_EQ(view.pasted.last(), QStringLiteral("voce 4"));

    // Without an update handler no item can be chosen.
    QToolButton* bare = DClipboard::CreatePopupControl(&view.paste, {}, &bar);
    for (QAction* item : ShowDropDown(bare))
        EXPECT_FALSE(item->isEnabled());
}

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

TEST_F(Clipboard, NumberLayoutAndItsText)
{
    DDataSource source;
    source.CacheNUMBERData(1234.5, QStringLiteral("#.##0,00"));
    QMimeData* data = source.GetOleDataSource();
    EXPECT_EQ(data->data(QLatin1String(DClipboard::s_nNUMBERFormat)),
        Hex("00000000004a9340") + QByteArray("\x08#.##0,00"));
    EXPECT_EQ(data->text(), QStringLiteral("1.234,50"));

    DDataObject object(data);
    double value = 0;
    QString format;
    ASSERT_TRUE(object.GetNUMBERData(value, format));
    EXPECT_EQ(value, 1234.5);
    EXPECT_EQ(format, QStringLiteral("#.##0,00"));
    QUuid guid;
    EXPECT_FALSE(object.GetGUIDData(guid));
}

TEST_F(Clipboard, DateLayoutAndTimeOfDay)
{
    CDate date;
    ASSERT_TRUE(date.SetDateTime(2005, 5, 2, 12, 30, 0));
    DDataSource source;
    source.CacheDATEData(date, QStringLiteral("gg/MM/aaaa"));
    QMimeData* data = source.GetOleDataSource();
    const QByteArray bytes = data->data(QLatin1String(DClipboard::s_nDATEFormat));
    EXPECT_EQ(bytes, Hex("00000000abaaaaaa50c9e240") + QByteArray("\x0agg/MM/aaaa"));
    EXPECT_EQ(data->text(), QStringLiteral("02/05/2005"));

    DDataObject object(data);
    CDate read;
    QString format;
    ASSERT_TRUE(object.GetDATEData(read, format, 0));
    EXPECT_EQ(read.m_dt, 38474.0);
    ASSERT_TRUE(object.GetDATEData(read, format, 1));
    EXPECT_EQ(read.GetHour(), 12);
    EXPECT_EQ(read.GetMinute(), 30);
    EXPECT_EQ(format, QStringLiteral("gg/MM/aaaa"));
}

TEST_F(Clipboard, MidnightDateBytes)
{
    DDataSource source;
    source.CacheDATEData(CDate(2005, 5, 2), QStringLiteral("g"));
    EXPECT_EQ(source.GetOleDataSource()->data(QLatin1String(DClipboard::s_nDATEFormat)),
        Hex("000000000000000040c9e240") + QByteArray("\x01g"));
}

TEST_F(Clipboard, GuidLayout)
{
    const QUuid guid(QStringLiteral("{88D969C0-F192-11D4-A65F-0040963251E5}"));
    DDataSource source;
    source.CacheGUIDData(guid);
    QMimeData* data = source.GetOleDataSource();
    EXPECT_EQ(data->data(QLatin1String(DClipboard::s_nGUIDFormat)),
        Hex("c069d98892f1d411a65f0040963251e5"));
    DDataObject object(data);
    QUuid read;
    ASSERT_TRUE(object.GetGUIDData(read));
    EXPECT_EQ(read, guid);
}

TEST_F(Clipboard, OutsideDataIsChecked)
{
    QMimeData data;
    // A number block cut short.
    data.setData(QLatin1String(DClipboard::s_nNUMBERFormat), Hex("0000"));
    // A date with a status that does not exist and a text longer than the block.
    data.setData(
        QLatin1String(DClipboard::s_nDATEFormat), Hex("07000000000000000000f03f") + "\x05g");
    DDataObject object(&data);
    double value = 0;
    QString format;
    EXPECT_THROW(object.GetNUMBERData(value, format), DArchiveException);
    CDate date;
    EXPECT_THROW(object.GetDATEData(date, format, 1), DArchiveException);

    data.setData(
        QLatin1String(DClipboard::s_nDATEFormat), Hex("07000000000000000000f03f") + "\x01g");
    ASSERT_TRUE(object.GetDATEData(date, format, 1));
    EXPECT_EQ(date.GetStatus(), CDate::invalid);
    // A valid status with a day count far outside the calendar.
    data.setData(
        QLatin1String(DClipboard::s_nDATEFormat), Hex("00000000ffffffffffffef7f") + "\x01g");
    ASSERT_TRUE(object.GetDATEData(date, format, 0));
    EXPECT_EQ(date.GetStatus(), CDate::invalid);

    // A text block without its zero byte is taken whole.
    data.setData(QStringLiteral("application/x-quarvel-test"), QByteArray("abc"));
    QString text;
    ASSERT_TRUE(object.GetData(QStringLiteral("application/x-quarvel-test"), text));
    EXPECT_EQ(text, QStringLiteral("abc"));
    data.setData(QStringLiteral("application/x-quarvel-test"), QByteArray("ab\0cd", 5));
    ASSERT_TRUE(object.GetData(QStringLiteral("application/x-quarvel-test"), text));
    EXPECT_EQ(text, QStringLiteral("ab"));
}

TEST_F(Clipboard, SourcePutOnTheClipboardWhenDestroyed)
{
    {
        DDataSource source(0, QStringLiteral("Non messo"));
        source.CacheTEXTData(QStringLiteral("x"));
    }
    EXPECT_TRUE(DClipboard::GetList().isEmpty());
    {
        DDataSource source(1, QStringLiteral("Messo: {cftext}"));
        source.CacheTEXTData(QStringLiteral("y"));
    }
    EXPECT_EQ(Descriptions(), QStringList {QStringLiteral("Messo: y")});
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("y"));

    // Reading back from the clipboard.
    {
        DDataSource source;
        source.CacheNUMBERData(3, QStringLiteral("0"));
        source.SetClipboard(QStringLiteral("Tre"));
    }
    DDataObject clipboard;
    EXPECT_TRUE(clipboard.IsClipboard());
    double value = 0;
    QString format;
    ASSERT_TRUE(clipboard.GetNUMBERData(value, format));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(clipboard.GetDataLength(), 10);
}

TEST_F(Clipboard, EmptyFilesAndBuffersOfferNothing)
{
    DDataSource source;
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    source.CacheData(QStringLiteral("application/x-quarvel-file"), empty);
    source.CacheData(
        QStringLiteral("application/x-quarvel-text"), static_cast<const char*>(nullptr));
    EXPECT_TRUE(source.GetOleDataSource()->formats().isEmpty());
    source.CacheRTFData("{\\rtf1}");
    EXPECT_EQ(source.GetOleDataSource()->data(QLatin1String(DClipboard::s_nRTFFormat)),
        QByteArray("{\\rtf1}", 8));
}

} // namespace
