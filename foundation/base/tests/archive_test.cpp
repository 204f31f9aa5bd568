#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>
#include <kernix/DExist.h>
#include <kernix/DState.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>

namespace {

// Runs the writer into a memory file and returns the bytes.
template <typename Writer> QByteArray store(Writer writer)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
        DArchive ar(&file, DArchive::store);
        writer(ar);
    }
    return file.data();
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

TEST(Archive, ValuesAreLittleEndian)
{
    const QByteArray bytes = store([](DArchive& ar) {
        ar << quint8(0xAB) << qint16(-2) << quint16(0x1234) << qint32(-1) << quint32(0x01020304)
           << 0x7FFFFFFFL << 0x80000000UL << 1.0f << -2.0 << 'x';
    });
    EXPECT_EQ(bytes,
        hex("ab"
            "feff"
            "3412"
            "ffffffff"
            "04030201"
            "ffffff7f"
            "00000080"
            "0000803f"
            "00000000000000c0"
            "78"));

    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    quint8 b;
    qint16 s;
    quint16 us;
    qint32 i;
    quint32 u;
    long l;
    unsigned long ul;
    float f;
    double d;
    char c;
    ar >> b >> s >> us >> i >> u >> l >> ul >> f >> d >> c;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(us, 0x1234);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(l, 0x7FFFFFFFL);
    EXPECT_EQ(ul, 0x80000000UL);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, -2.0);
    EXPECT_EQ(c, 'x');
    EXPECT_THROW(ar >> b, DArchiveException);
}

TEST(Archive, LongOutside32BitsIsRefused)
{
    EXPECT_THROW(store([](DArchive& ar) { ar << 0x100000000L; }), DArchiveException);
}

TEST(Archive, TextLengthPrefixes)
{
    struct Case
    {
        int length;
        QByteArray prefix;
    } cases[] = {
        {0, hex("00")},
        {3, hex("03")},
        {254, hex("fe")},
        {255, hex("ffff00")},
        {65533, hex("fffdff")},
        {65534, hex("ffffff feff0000")},
        {70000, hex("ffffff 70110100")},
    };
    for (const Case& c : cases) {
        const QString text(c.length, u'a');
        const QByteArray bytes = store([&](DArchive& ar) { ar << text; });
        EXPECT_EQ(bytes.left(c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;

        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        QString back;
        ar >> back;
        EXPECT_EQ(back, text) << c.length;
    }
}

TEST(Archive, TextInCodePage1252)
{
    EXPECT_EQ(
        store([](DArchive& ar) { ar << QString::fromUtf8("però €"); }), hex("06 706572f2 2080"));
    QBuffer file;
    file.setData(hex("03 e0e8 80"));
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    EXPECT_EQ(ar.ReadString(), QString::fromUtf8("àè€"));
}

TEST(Archive, DamagedTextIsRefused)
{
    const char* damaged[] = {
        "05 6162", // shorter than its length
        "ff", // prefix cut
        "ffffff ffffffff", // four gigabytes announced
        "fffeff 0100 61", // wide-character marker
    };
    for (const char* bytes : damaged) {
        QBuffer file;
        file.setData(hex(bytes));
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        QString text;
        EXPECT_THROW(ar >> text, DArchiveException) << bytes;
    }
}

TEST(Archive, WrongDirectionRaises)
{
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    DArchive loading(&file, DArchive::load);
    EXPECT_THROW(loading << qint32(1), DArchiveException);
    try {
        loading.BeginSession();
        FAIL();
    } catch (const DArchiveException& e) {
        EXPECT_EQ(e.GetCause(), DArchiveException::wrongMode);
    }
    DArchive storing(&file, DArchive::store);
    qint32 v;
    EXPECT_THROW(storing >> v, DArchiveException);
    EXPECT_THROW(storing.ReadSession(), DArchiveException);
}

TEST(Archive, SessionsPatchTheirLength)
{
    const QByteArray bytes = store([](DArchive& ar) {
        ar << quint8(0xEE);
        const long empty = ar.BeginSession();
        EXPECT_EQ(empty, 1);
        ar.EndSession(empty);
        const long outer = ar.BeginSession();
        ar << quint8(1);
        const long inner = ar.BeginSession();
        ar.Write("0123456789", 10);
        ar.EndSession(inner);
        ar.EndSession(outer);
        ar << quint8(0xFF);
    });
    EXPECT_EQ(bytes,
        hex("ee"
            "00000000"
            "0f000000"
            "01"
            "0a000000 30313233343536373839"
            "ff"));
}

TEST(Archive, LongSessionInAFileAndSkip)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    const QByteArray content(100000, 'z');
    {
        DArchive ar(&file, DArchive::store);
        const long at = ar.BeginSession();
        ar.Write(content.constData(), content.size());
        ar.EndSession(at);
        ar << qint32(42);
        ar.Flush();
    }
    file.seek(0);
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 4 + 100000 + 4);
    EXPECT_EQ(bytes.left(4), hex("a0860100"));

    file.seek(0);
    DArchive ar(&file, DArchive::load);
    ar.SkipSession(ar.ReadSession());
    qint32 v = 0;
    ar >> v;
    EXPECT_EQ(v, 42);
}

TEST(Archive, SavedPositions)
{
    QBuffer file;
    file.setData(hex("01020304 05060708"));
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    quint8 b;
    ar >> b;
    const long at = ar.SavePosition();
    EXPECT_EQ(at, 1);
    quint32 first, again;
    ar >> first;
    ar.RestorePosition(at);
    ar >> again;
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, 0x05040302u);
}

TEST(Archive, EmbeddedFilesAndStates)
{
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    QBuffer source;
    source.setData("abc");
    source.open(QIODevice::ReadOnly);
    DState state;
    state.SetData("xy", 2);
    const QByteArray bytes = store([&](DArchive& ar) {
        ar.SaveFile(&empty);
        ar.SaveFile(&source);
        ar.SaveState(state);
    });
    EXPECT_EQ(bytes, hex("00000000 03000000616263 020000007879"));

    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    DArchive ar(&in, DArchive::load);
    QBuffer first, second;
    first.open(QIODevice::WriteOnly);
    second.open(QIODevice::WriteOnly);
    ar.LoadFile(&first);
    ar.LoadFile(&second);
    DState back;
    back.SetData("old", 3);
    ar.LoadState(back);
    EXPECT_TRUE(first.data().isEmpty());
    EXPECT_EQ(second.data(), "abc");
    EXPECT_EQ(back.data(), "xy");
}

TEST(Archive, VersionRecords)
{
    auto load = [](const QByteArray& bytes, quint8 lowest, quint8 current, quint8& version,
                    const QString& message = {}) {
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        DSerializeVersion(ar, version, lowest, current, message);
    };
    quint8 v = 0;
    try {
        load(hex("05"), 1, 4, v);
        FAIL();
    } catch (const DGenericException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "Versione sconosciuta");
    }
    try {
        load(hex("00"), 1, 4, v, "Formato non valido");
        FAIL();
    } catch (const DGenericException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "Formato non valido");
    }
    load(hex("05"), 1, 5, v);
    EXPECT_EQ(v, 5);

    quint8 mine = 2;
    unsigned wide = 2;
    EXPECT_EQ(store([&](DArchive& ar) {
        ar.SerializeVersion(mine, 1, 4);
        ar.SerializeVersion(wide, 1, 7);
    }),
        hex("04 07000000"));
    EXPECT_EQ(mine, 2);
    EXPECT_EQ(wide, 2u);
}

TEST(Archive, GuidAndFoundationValues)
{
    const QUuid guid("{01234567-89AB-CDEF-0123-456789ABCDEF}");
    DExist ids;
    ids.Set(7);
    DByteBuffer blob("hi");
    const QByteArray bytes = store([&](DArchive& ar) { ar << guid << ids << blob; });
    EXPECT_EQ(bytes,
        hex("67452301 ab89 efcd 0123456789abcdef"
            "01000000 07000000"
            "03000000 686900"));
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    QUuid back;
    DExist idsBack;
    DByteBuffer blobBack;
    ar >> back >> idsBack >> blobBack;
    EXPECT_EQ(back, guid);
    EXPECT_TRUE(idsBack.Get(7));
    EXPECT_EQ(blobBack.ToByteArray(), QByteArray("hi", 3));
}
