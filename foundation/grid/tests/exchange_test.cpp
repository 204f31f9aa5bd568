// Cell clipboard exchange in the text and binary forms, and the keyboard table.

#include "LattixTestGrid.h"

#include <lattix/LattixClipboard.h>
#include <lattix/LattixKeyboard.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <QKeyEvent>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

} // namespace

TEST(CellClipboard, BinaryCellsHaveTheStoredLayout)
{
    LattixCore grid;
    LattixClipboardArchive ar;
    LattixData data(&grid, LattixData::typeClipboardWrite, 0, 0, nullptr);
    data.SetClipboard(&ar, LattixData::clipBinary);
    data.ClipboardWrite(-2L);
    data.SetNull(1);
    data.ClipboardWrite(7UL);
    data.SetNull(0);
    data.ClipboardWrite(QStringLiteral("Però"));
    data.ClipboardWrite(1.5, QStringLiteral("0.00"));
    const QByteArray expected = Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, // long -2
        3, 0, 0, 0, 1, 0, 0, 0, // null ulong
        5, 0, 0, 0, 4, 'P', 'e', 'r', 0xF2, // "Però" in 1252
        4, 0, 0, 0, 0, 0, 0, 0, // double, not null
        0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 4, '0', '.', '0', '0'});
    EXPECT_EQ(ar.GetData(), expected);
}

TEST(CellClipboard, BinaryReadConvertsBetweenTags)
{
    LattixCore grid;
    LattixClipboardArchive out;
    LattixData writer(&grid, LattixData::typeClipboardWrite, 0, 0, nullptr);
    writer.SetClipboard(&out, LattixData::clipBinary);
    writer.ClipboardWrite(42L);
    writer.ClipboardWrite(QStringLiteral(" 17 "));
    writer.ClipboardWriteType(LattixClipboardTag::EndRow);
    writer.ClipboardWrite(2.75, QString());
    writer.ClipboardWriteType(LattixClipboardTag::EndRow);
    writer.ClipboardWriteType(LattixClipboardTag::End);

    LattixClipboardArchive in(out.GetData());
    LattixData reader(&grid, LattixData::typeClipboardRead, 0, 0, nullptr);
    reader.SetClipboard(&in, LattixData::clipBinary);
    reader.ClipboardBeginRead();
    QString text;
    ASSERT_TRUE(reader.ClipboardRead(text));
    EXPECT_EQ(text, QStringLiteral("42"));
    ASSERT_TRUE(reader.ClipboardNextCellRead());
    long number = 0;
    reader.ClipboardRead(number);
    EXPECT_EQ(number, 17);
    EXPECT_FALSE(reader.IsNull());
    EXPECT_FALSE(reader.ClipboardNextCellRead());
    ASSERT_TRUE(reader.ClipboardNextRowRead());
    reader.ClipboardRead(number); // a double read as an integer is truncated
    EXPECT_EQ(number, 2);
    EXPECT_FALSE(reader.ClipboardNextRowRead());
    EXPECT_TRUE(reader.ClipboardIsEof());
}

TEST(CellClipboard, TextFormCellsAndRows)
{
    LattixCore grid;
    LattixClipboardArchive out;
    LattixData writer(&grid, LattixData::typeClipboardWrite, 0, 0, nullptr);
    writer.SetClipboard(&out, LattixData::clipText);
    writer.ClipboardWrite(QStringLiteral("a\tb\nseconda riga"));
    EXPECT_EQ(out.GetData(), QByteArray("a   b"));

    LattixClipboardArchive in(QByteArray("12\tabc\r\nx\t3,5\0", 14));
    LattixData reader(&grid, LattixData::typeClipboardRead, 0, 0, nullptr);
    reader.SetClipboard(&in, LattixData::clipText);
    reader.ClipboardBeginRead();
    long number = 0;
    reader.ClipboardRead(number);
    EXPECT_EQ(number, 12);
    ASSERT_TRUE(reader.ClipboardNextCellRead());
    reader.ClipboardRead(number); // no number: null, never an error
    EXPECT_TRUE(reader.IsNull());
    EXPECT_FALSE(reader.ClipboardNextCellRead());
    ASSERT_TRUE(reader.ClipboardNextRowRead());
    QString text;
    reader.ClipboardRead(text);
    EXPECT_EQ(text, QStringLiteral("x"));
    ASSERT_TRUE(reader.ClipboardNextCellRead());
    reader.ClipboardRead(text);
    EXPECT_EQ(text, QStringLiteral("3,5"));
    EXPECT_FALSE(reader.ClipboardNextRowRead());
}

TEST(CellClipboard, TruncatedDataRaisesTheArchiveError)
{
    LattixCore grid;
    const QByteArray cases[] = {
        Bytes({2, 0, 0, 0, 0, 0}), // a long without its value
        Bytes({5, 0, 0, 0, 0xFF, 0x10, 0}), // a string longer than the data
        Bytes({4, 0, 0}), // a cut tag
    };
    for (const QByteArray& bytes : cases) {
        LattixClipboardArchive in(bytes);
        LattixData reader(&grid, LattixData::typeClipboardRead, 0, 0, nullptr);
        reader.SetClipboard(&in, LattixData::clipBinary);
        EXPECT_THROW(
            {
                reader.ClipboardBeginRead();
                QString text;
                reader.ClipboardRead(text);
            },
            DArchiveException);
    }
}

TEST(Keyboard, DefaultTableAndTranslation)
{
    QSettings().remove(QStringLiteral("Grid/Accel"));
    LattixCore::KeyInit();
    EXPECT_FALSE(LattixCore::IsAcceleratorCustom());
    EXPECT_EQ(LattixCore::GetAccelerator().size(), 13u);
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        unsigned cmd;
    };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, LattixCore::cmdNextCell},
        {Qt::Key_Backtab, Qt::ShiftModifier, LattixCore::cmdPrevCell},
        {Qt::Key_Return, Qt::NoModifier, LattixCore::cmdEdit},
        {Qt::Key_Down, Qt::NoModifier, LattixCore::cmdNextRow},
        {Qt::Key_Up, Qt::NoModifier, LattixCore::cmdPrevRow},
        {Qt::Key_PageDown, Qt::ControlModifier, LattixCore::cmdLastRow},
        {Qt::Key_Home, Qt::ControlModifier, LattixCore::cmdFirstCell},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, LattixCore::cmdExpandRow},
        {Qt::Key_Left, Qt::NoModifier, 0},
        {Qt::Key_Down, Qt::AltModifier, 0},
    };
    for (const Case& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(LattixCore::KeyTranslate(&event), c.cmd) << c.key;
    }
    LattixCore::KeyUninit();
    EXPECT_FALSE(
        QSettings().contains(QStringLiteral("Grid/Accel"))); // nothing written for defaults
}

TEST(Keyboard, CustomTableIsStoredAndRestored)
{
    std::vector<LattixCore::Accel> table = LattixCore::KeyDefaultTable();
    table.push_back({0x03 | 0x08, 0x78, LattixCore::cmdInsertRow}); // Ctrl+F9
    LattixCore::SetAccelerator(table);
    LattixCore::KeySave();
    const QByteArray stored = QSettings().value(QStringLiteral("Grid/Accel")).toByteArray();
    ASSERT_EQ(stored.size(), 84);
    EXPECT_EQ(stored.right(6), Bytes({0x0B, 0, 0x78, 0, 0xCF, 0xBF})); // 49103 = 0xBFCF
    LattixCore::KeyUninit();
    LattixCore::KeyInit();
    EXPECT_TRUE(LattixCore::IsAcceleratorCustom());
    QKeyEvent event(QEvent::KeyPress, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(LattixCore::KeyTranslate(&event), LattixCore::cmdInsertRow);
    QSettings().remove(QStringLiteral("Grid/Accel"));
    LattixCore::KeyInit();
}

TEST(CellClipboard, NumbersOutOfRangeReadAsNull)
{
    LattixCore grid;
    LattixClipboardArchive out;
    LattixData writer(&grid, LattixData::typeClipboardWrite, 0, 0, nullptr);
    writer.SetClipboard(&out, LattixData::clipBinary);
    writer.ClipboardWrite(1e300, QString());
    writer.ClipboardWrite(QStringLiteral("99999999999"));
    writer.ClipboardWriteType(LattixClipboardTag::End);
    LattixClipboardArchive in(out.GetData());
    LattixData reader(&grid, LattixData::typeClipboardRead, 0, 0, nullptr);
    reader.SetClipboard(&in, LattixData::clipBinary);
    reader.ClipboardBeginRead();
    long number = 5;
    reader.ClipboardRead(number);
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(reader.IsNull());
    ASSERT_TRUE(reader.ClipboardNextCellRead());
    reader.ClipboardRead(number);
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(reader.IsNull());
}

TEST(KeyboardDialog, AssignRemoveAndRestore)
{
    QSettings().remove(QStringLiteral("Grid/Accel"));
    LattixCore::KeyInit();
    LattixKeyboard dialog;
    ASSERT_EQ(dialog.CommandList()->count(), 16);
    EXPECT_EQ(dialog.CommandList()->item(0)->text(), QStringLiteral("CellaSuccessiva"));
    EXPECT_EQ(dialog.KeyList()->count(), 1); // Tab
    // A key already in use cannot be assigned again.
    QTest::keyClick(dialog.HotKey(), Qt::Key_Tab);
    EXPECT_TRUE(
        dialog.CurrentLabel()->text().startsWith(QStringLiteral("Assegnamento Corrente:\n")));
    EXPECT_TRUE(dialog.CurrentLabel()->text().contains(QStringLiteral("CellaSuccessiva")));
    EXPECT_FALSE(dialog.AssignButton()->isEnabled());
    // Ctrl+F9 to "InserisciRiga".
    dialog.CommandList()->setCurrentRow(11);
    EXPECT_EQ(dialog.KeyList()->count(), 0);
    QTest::keyClick(dialog.HotKey(), Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(dialog.CurrentLabel()->text(), QStringLiteral("[Non Assegnato]"));
    ASSERT_TRUE(dialog.AssignButton()->isEnabled());
    dialog.AssignButton()->click();
    EXPECT_EQ(dialog.KeyList()->count(), 1);
    EXPECT_EQ(dialog.GetWorkingTable().size(), 14u);
    dialog.accept();
    EXPECT_EQ(QSettings().value(QStringLiteral("Grid/Accel")).toByteArray().size(), 84);
    // Removing it and restoring the built-in keys stores the defaults as a table of their own.
    LattixKeyboard again;
    again.CommandList()->setCurrentRow(11);
    again.KeyList()->setCurrentRow(0);
    ASSERT_TRUE(again.RemoveButton()->isEnabled());
    again.RemoveButton()->click();
    EXPECT_EQ(again.GetWorkingTable().size(), 13u);
    again.ResetButton()->click();
    again.accept();
    EXPECT_EQ(QSettings().value(QStringLiteral("Grid/Accel")).toByteArray().size(), 78);
    QSettings().remove(QStringLiteral("Grid/Accel"));
    LattixCore::KeyInit();
}
