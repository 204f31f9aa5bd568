#include "FolionTestReport.h"

#include <kernix/DArchive.h>
#include <kernix/DState.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

namespace {

// Field by field, as the stored layout defines it.
class Bytes
{
public:
    Bytes& u8(quint8 value)
    {
        m_data.append(char(value));
        return *this;
    }
    Bytes& i16(qint16 value)
    {
        char buffer[2];
        qToLittleEndian(value, buffer);
        m_data.append(buffer, 2);
        return *this;
    }
    Bytes& i32(qint32 value)
    {
        char buffer[4];
        qToLittleEndian(value, buffer);
        m_data.append(buffer, 4);
        return *this;
    }
    // Archive string below 255 characters: one length byte.
    Bytes& str(const char* text)
    {
        u8(static_cast<quint8>(qstrlen(text)));
        m_data.append(text);
        return *this;
    }
    Bytes& raw(const QByteArray& bytes)
    {
        m_data.append(bytes);
        return *this;
    }
    // A session: the 32-bit length of the body, then the body.
    Bytes& session(const Bytes& body)
    {
        i32(static_cast<qint32>(body.m_data.size()));
        m_data.append(body.m_data);
        return *this;
    }
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

QByteArray StateBytes(DState& state)
{
    std::unique_ptr<unsigned char[]> data;
    unsigned size = 0;
    state.GetData(data, size);
    return QByteArray(reinterpret_cast<const char*>(data.get()), static_cast<int>(size));
}

void SetStateBytes(DState& state, const QByteArray& bytes)
{
    state.SetData(bytes.constData(), static_cast<unsigned>(bytes.size()));
}

} // namespace

TEST(SavedState, PrinterFieldsAndDocumentRecordBytes)
{
    DAvedeer printer;
    printer.SetHeadFont(DPFont(90, QStringLiteral("Arial"), DPFont::styleBold));
    printer.SetDefaultFont(DPFont(100, QStringLiteral("Tahoma")));
    printer.SetDefaultHeadFontRTFAttrib(5);
    printer.SetSavedText(QStringLiteral("nota"));
    Folion document(7, QStringLiteral("Doc"));
    Folion untouched(8, QStringLiteral("Altro"));
    document.SetProperty(DPObject::propertyCustom);
    printer.PrintAdd(&document);
    printer.PrintAdd(&untouched);
    DState state;
    printer.SaveState(state);

    const QByteArray expected = Bytes()
                                    .str("Folion (C)opyright Brontel Srl")
                                    .i32(106)
                                    // head style font and its mask
                                    .i16(90)
                                    .u8(2)
                                    .u8(1)
                                    .i32(0)
                                    .str("Arial")
                                    .i32(0)
                                    .i32(5)
                                    // standard style font and its mask
                                    .i16(100)
                                    .u8(0)
                                    .u8(1)
                                    .i32(0)
                                    .str("Tahoma")
                                    .i32(0)
                                    .i32(0)
                                    .str("nota")
                                    .i32(1) // customised documents
                                    .i32(7)
                                    .session(Bytes()
                                                 .u8(1) // record version
                                                 .i32(0) // sections
                                                 .u8(1) // common heads and feet
                                                 .i32(0))
                                    .data();
    EXPECT_EQ(StateBytes(state).toHex(), expected.toHex());

    DAvedeer reader;
    Folion again(7, QStringLiteral("Doc"));
    reader.PrintAdd(&again);
    reader.LoadState(state);
    EXPECT_EQ(reader.GetDefaultHeadFont(), DPFont(90, QStringLiteral("Arial"), DPFont::styleBold));
    EXPECT_EQ(reader.GetDefaultFont(), DPFont(100, QStringLiteral("Tahoma")));
    EXPECT_EQ(reader.GetDefaultHeadFontRTFAttrib(), 5u);
    EXPECT_EQ(reader.GetSavedText(), QStringLiteral("nota"));
    EXPECT_EQ(reader.DPObject::IsProperty(DPObject::propertyCustom), 1);
    EXPECT_EQ(again.IsProperty(DPObject::propertyCustom), 1);
}

TEST(SavedState, OlderStreamWithoutVersionBytesAndAMissingDocument)
{
    // Version 102: no printer fonts, no saved text, no record-version bytes.
    const Bytes element = Bytes()
                              .i32(0)
                              .i32(0)
                              .i32(0)
                              .i32(0) // margins
                              .u8(1)
                              .i32(300) // size
                              .i32(0)
                              .i32(0)
                              .i32(0) // left border
                              .i32(0)
                              .i32(0)
                              .i32(0) // right border
                              .i32(0)
                              .i32(0)
                              .i32(0) // top border
                              .i32(20)
                              .i32(0xFF)
                              .i32(1) // bottom border
                              .i32(-1) // height
                              .str("Vecchia intestazione") // text of the old form
                              .i16(-1)
                              .i32(0) // head style font
                              .i32(2) // style
                              .i32(0); // orientation
    const QByteArray bytes = Bytes()
                                 .str("Folion (C)opyright Brontel Srl")
                                 .i32(102)
                                 .i32(2)
                                 .i32(99) // a document that is gone
                                 .session(Bytes().i32(0).i32(0))
                                 .i32(1)
                                 .session(Bytes()
                                              .i32(0) // sections
                                              .i32(2) // common heads and feet
                                              .i32(4242) // an element that is gone
                                              .session(Bytes().u8(0xAB).u8(0xCD))
                                              .i32(20000)
                                              .session(element))
                                 .data();
    DState state;
    SetStateBytes(state, bytes);

    TestReport report;
    DAvedeer printer;
    printer.PrintAdd(&report);
    report.Define();
    const DPFont headFont = printer.GetDefaultHeadFont();
    printer.LoadState(state);
    EXPECT_EQ(printer.GetDefaultHeadFont(), headFont);
    EXPECT_EQ(printer.DPObject::IsProperty(DPObject::propertyCustom), 0);
    EXPECT_EQ(report.IsProperty(DPObject::propertyCustom), 1);
    EXPECT_EQ(report.m_pageHead.IsProperty(DPObject::propertyCustom), 1);
    EXPECT_EQ(report.m_pageFoot.IsProperty(DPObject::propertyCustom), 0);
    EXPECT_EQ(report.m_pageHead.GetText(), QStringLiteral("Vecchia intestazione"));
    EXPECT_EQ(report.m_pageHead.GetStyle(), 2u);
    EXPECT_EQ(report.m_pageHead.GetSize(), DPSize(300));
    EXPECT_EQ(report.m_pageHead.GetBorder().GetSize(), 20);

    // Stored again, the element's record has the current layout and reads back.
    DState again;
    printer.SaveState(again);
    TestReport second;
    DAvedeer reader;
    reader.PrintAdd(&second);
    second.Define();
    reader.LoadState(again);
    EXPECT_EQ(second.m_pageHead.GetText(), QStringLiteral("Vecchia intestazione"));
    EXPECT_EQ(second.m_pageHead.GetBorder().GetSize(), 20);
}

TEST(SavedState, ForeignSignatureOrVersionLoadsNothing)
{
    for (const auto& [signature, version] : {std::pair {"Folion (C)opyright Altri", 106},
             std::pair {"Folion (C)opyright Brontel Srl", 99},
             std::pair {"Folion (C)opyright Brontel Srl", 107}}) {
        DState state;
        SetStateBytes(state,
            Bytes().str(signature).i32(version).i16(90).u8(0).u8(1).i32(0).str("X").i32(0).data());
        DAvedeer printer;
        const DPFont headFont = printer.GetDefaultHeadFont();
        printer.LoadState(state);
        EXPECT_EQ(printer.GetDefaultHeadFont(), headFont) << signature << version;
    }
}

TEST(SavedState, SectionAndRowRecordBytes)
{
    DAvedeer printer;
    Folion document(7, QStringLiteral("Doc"));
    DPSection section;
    DPRow row;
    DPHeadFoot title;
    document.SectionAdd(section, 3);
    section.RowAdd(row, 4);
    row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    row.HeadAdd(title, 5, DPSize(-1));
    section.SetMargin(QRect(QPoint(100, 200), QPoint(300, 400)));
    section.SetNewPage(true);
    section.SetTopBorder(DPBorder(20, DPBorder::solid));
    section.SetBackColor(0x00FF00);
    row.SetLeftBorder(DPBorder(10, DPBorder::dot));
    row.SetLineSpacing(100);
    row.SetAlign(2);
    row.SetFillPage(1);
    for (DPObject* object : std::initializer_list<DPObject*> {&document, &section, &row})
        object->SetProperty(DPObject::propertyCustom);
    printer.PrintAdd(&document);
    DState state;
    printer.SaveState(state);

    auto border = [](Bytes& bytes, qint32 size, qint32 style) -> Bytes& {
        return bytes.i32(size).i32(0).i32(style);
    };
    Bytes list;
    list.u8(4).i32(0).i32(1); // no customised element, one line
    border(list, 0, 0);
    border(list, 0, 0);
    list.i32(0);
    Bytes rowBody;
    rowBody.u8(5).i32(1).i32(0);
    border(rowBody, 10, DPBorder::dot);
    border(rowBody, 0, 0);
    border(rowBody, 0, 0);
    border(rowBody, 0, 0);
    rowBody.i32(100).u8(2).raw(list.data()).u8(4).i32(0).i32(0); // heads, then no feet
    Bytes sectionBody;
    sectionBody.u8(3).i16(1).i32(100).i32(200).i32(300).i32(400).i32(1);
    border(sectionBody, 0, 0);
    border(sectionBody, 0, 0);
    border(sectionBody, 20, DPBorder::solid);
    border(sectionBody, 0, 0);
    sectionBody.i32(0x00FF00).i32(1).i32(4).session(rowBody).u8(1).i32(0);
    const Bytes documentBody = Bytes().u8(1).i32(1).i32(3).session(sectionBody).u8(1).i32(0);

    const QByteArray whole = StateBytes(state);
    const QByteArray tail = Bytes().i32(1).i32(7).session(documentBody).data();
    ASSERT_GT(whole.size(), tail.size());
    EXPECT_EQ(whole.right(tail.size()).toHex(), tail.toHex());

    // Read back into a fresh layout.
    DAvedeer reader;
    Folion again(7, QStringLiteral("Doc"));
    DPSection section2;
    DPRow row2;
    DPHeadFoot title2;
    again.SectionAdd(section2, 3);
    section2.RowAdd(row2, 4);
    row2.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    row2.HeadAdd(title2, 5, DPSize(-1));
    reader.PrintAdd(&again);
    reader.LoadState(state);
    EXPECT_EQ(section2.GetMargin(), QRect(QPoint(100, 200), QPoint(300, 400)));
    EXPECT_TRUE(section2.BeginOnNewPage());
    EXPECT_EQ(section2.GetTopBorder().GetSize(), 20);
    EXPECT_EQ(section2.GetBackColor(), 0x00FF00u);
    EXPECT_EQ(row2.GetLeftBorder().GetStyle(), DPBorder::dot);
    EXPECT_EQ(row2.GetLineSpacing(), 100);
    EXPECT_EQ(row2.GetAlign(), 2);
    EXPECT_EQ(row2.GetFillPage(), 1);
    EXPECT_EQ(row2.IsProperty(DPObject::propertyCustom), 1);
}

TEST(SavedState, FillPageLineKeepsItsBackground)
{
    auto build = [](DPSection& section, DPRow& row, DPHeadFoot& total) {
        section.RowAdd(row, 4);
        row.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
        row.FootAdd(total, 5, DPSize(-1));
        row.FootFillPageAdd(DPHeadFoot::kindRowUse);
    };
    DPSection section;
    DPRow row;
    DPHeadFoot total;
    build(section, row, total);
    row.GetFoot().LineObject(1)->SetBackColor(0x00E0E0E0);
    row.GetFoot().LineObject(1)->SetRightBorder(DPBorder(15, DPBorder::solid));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        row.SerializeProperty(ar, 103);
    }
    auto border = [](Bytes& b, qint32 size, qint32 style) -> Bytes& {
        return b.i32(size).i32(0).i32(style);
    };
    // The foot list: no customised element; line 0 and the fill-page line 1 with
    // its background.
    Bytes feet;
    feet.u8(4).i32(0).i32(1);
    border(feet, 0, 0);
    border(feet, 0, 0);
    feet.i32(1);
    border(feet, 0, 0);
    border(feet, 15, DPBorder::solid);
    feet.i32(0x00E0E0E0).i32(0);
    ASSERT_GT(bytes.size(), feet.data().size());
    EXPECT_EQ(bytes.right(feet.data().size()).toHex(), feet.data().toHex());

    DPSection section2;
    DPRow row2;
    DPHeadFoot total2;
    build(section2, row2, total2);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    row2.SerializeProperty(ar, 103);
    ASSERT_NE(row2.GetFoot().LineObject(1), nullptr);
    EXPECT_EQ(row2.GetFoot().LineObject(1)->GetBackColor(), 0x00E0E0E0u);
    EXPECT_EQ(row2.GetFoot().LineObject(1)->GetRightBorder().GetSize(), 15);
    EXPECT_TRUE(buffer.atEnd());
}
