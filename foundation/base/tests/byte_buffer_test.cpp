#include <kernix/DByteBuffer.h>
#include <kernix/DCompressFile.h>
#include <kernix/DState.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QtEndian>

#include <zlib.h>

namespace {

DByteBuffer patterned(unsigned size)
{
    DByteBuffer b;
    b.SetSize(size);
    for (unsigned i = 0; i < size; ++i)
        b.GetData()[i] = static_cast<unsigned char>((i * 7) % 13);
    return b;
}

QByteArray bytesOf(const DByteBuffer& b)
{
    return b.ToByteArray();
}

class ByteBuffer : public ::testing::Test
{
protected:
    void SetUp() override { DSetCompressLevel(6); }
    void TearDown() override { DSetCompressLevel(8); }
};

} // namespace

TEST_F(ByteBuffer, GrowsInWholeBlocksAndKeepsTheTailZero)
{
    DByteBuffer b;
    b.SetSize(1);
    EXPECT_EQ(b.GetCapacity(), 4096u);
    EXPECT_EQ(b.GetData()[0], 0);
    b.SetSize(4097);
    EXPECT_EQ(b.GetCapacity(), 8192u);

    b = patterned(100);
    b.SetSize(10);
    b.SetSize(100);
    for (unsigned i = 10; i < 100; ++i)
        ASSERT_EQ(b.GetData()[i], 0) << "byte " << i;

    b.SetSize(0);
    EXPECT_EQ(b.GetCapacity(), 0u);
    EXPECT_EQ(b.GetData(), nullptr);
}

TEST_F(ByteBuffer, TextAssignmentKeepsTheTerminatingZero)
{
    DByteBuffer b("abc");
    EXPECT_EQ(b.GetSize(), 4u);
    EXPECT_EQ(b.GetData()[3], 0);
    b = static_cast<const char*>(nullptr);
    EXPECT_EQ(b.GetSize(), 0u);
}

TEST_F(ByteBuffer, CompressedFormIsByteForByte)
{
    DByteBuffer small = patterned(200);
    small.Compress();
    EXPECT_FALSE(small.IsCompressed());
    EXPECT_EQ(bytesOf(small), bytesOf(patterned(200)));

    const DByteBuffer plain = patterned(201);
    DByteBuffer b = plain;
    b.Compress();
    ASSERT_TRUE(b.IsCompressed());
    const QByteArray header = QByteArray::fromHex("01434f4d505245535300"
                                                  "01"
                                                  "c9000000");
    EXPECT_EQ(bytesOf(b).left(15), header);

    // The rest is a plain zlib stream of the content.
    QByteArray inflated(201, '\0');
    uLongf length = 201;
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length, b.GetData() + 15,
                  b.GetSize() - 15),
        Z_OK);
    EXPECT_EQ(inflated, bytesOf(plain));
    EXPECT_EQ(b.GetCapacity() % 4096, 0u);
    for (unsigned i = b.GetSize(); i < b.GetCapacity(); ++i)
        ASSERT_EQ(b.GetData()[i], 0);
}

TEST_F(ByteBuffer, CompressAndDecompressAreIdempotentAndRoundTrip)
{
    const DByteBuffer plain = patterned(50000);
    DByteBuffer b = plain;
    b.Compress();
    const QByteArray once = bytesOf(b);
    b.Compress();
    EXPECT_EQ(bytesOf(b), once);

    b.Decompress();
    EXPECT_EQ(bytesOf(b), bytesOf(plain));
    b.Decompress();
    EXPECT_EQ(bytesOf(b), bytesOf(plain));

    DByteBuffer copy;
    copy.Compress(plain);
    EXPECT_TRUE(copy.IsCompressed());
    EXPECT_FALSE(plain.IsCompressed());
    DByteBuffer back;
    back.Decompress(copy);
    EXPECT_EQ(bytesOf(back), bytesOf(plain));
}

TEST_F(ByteBuffer, LevelZeroLeavesBuffersPlain)
{
    DSetCompressLevel(0);
    DByteBuffer b = patterned(5000);
    b.Compress();
    EXPECT_FALSE(b.IsCompressed());
    DByteBuffer copy;
    copy.Compress(b);
    EXPECT_EQ(bytesOf(copy), bytesOf(b));
}

TEST_F(ByteBuffer, InvalidLevelRaisesCodeFour)
{
    DSetCompressLevel(12);
    DByteBuffer b = patterned(5000);
    try {
        b.Compress();
        FAIL() << "no exception";
    } catch (const DCompressException& e) {
        EXPECT_EQ(e.GetCode(), 4);
        EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("Il livello di compressione non è valido"));
    }
    EXPECT_EQ(bytesOf(b), bytesOf(patterned(5000)));
}

// Every way a stored compressed buffer can be damaged raises the compression
// error; the in-place form keeps the damaged bytes, the copying form is emptied.
TEST_F(ByteBuffer, DamagedCompressedBuffersRaiseTheError)
{
    DByteBuffer good = patterned(30000);
    good.Compress();
    const QByteArray valid = bytesOf(good);

    auto withLength = [&](quint32 length) {
        QByteArray b = valid;
        qToLittleEndian<quint32>(length, b.data() + 11);
        return b;
    };
    QByteArray flipped = valid;
    flipped[valid.size() / 2] = char(flipped[valid.size() / 2] ^ 0x5A);
    QByteArray badChecksum = valid;
    badChecksum[valid.size() - 1] = char(badChecksum[valid.size() - 1] ^ 0x01);

    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"header cut inside the length", valid.left(13)},
        {"header without stream", valid.left(15)},
        {"stream cut in the middle", valid.left(valid.size() / 2)},
        {"stream without its checksum", valid.left(valid.size() - 4)},
        {"damaged stream", flipped},
        {"wrong checksum", badChecksum},
        {"length shorter than the content", withLength(100)},
        {"length longer than the content", withLength(30001)},
        {"absurd length", withLength(0xFFFFFFF0u)},
        // Long enough for a ratio of compression that would give that length.
        {"length near 4 GB", withLength(0xFFFFFFF0u).left(15) + QByteArray(4200000, 'x')},
        {"zero length", withLength(0)},
    };
    for (const auto& c : cases) {
        DByteBuffer damaged;
        damaged.SetData(c.bytes.constData(), unsigned(c.bytes.size()));
        ASSERT_TRUE(damaged.IsCompressed()) << c.what;
        EXPECT_THROW(damaged.Decompress(), DCompressException) << c.what;
        EXPECT_EQ(bytesOf(damaged), c.bytes) << c.what;

        DByteBuffer target = patterned(10);
        EXPECT_THROW(target.Decompress(damaged), DCompressException) << c.what;
        EXPECT_EQ(target.GetSize(), 0u) << c.what;
    }

    // A length that no buffer can hold is damaged data, not a want of memory.
    DByteBuffer huge;
    const QByteArray& nearFourGB = cases[std::size(cases) - 2].bytes;
    huge.SetData(nearFourGB.constData(), unsigned(nearFourGB.size()));
    try {
        huge.Decompress();
        ADD_FAILURE();
    } catch (const DCompressException& e) {
        EXPECT_EQ(e.GetCode(), 5);
    }
}

TEST_F(ByteBuffer, StreamsAlwaysHoldThePlainBytes)
{
    const DByteBuffer plain = patterned(3000);
    DByteBuffer compressed = plain;
    compressed.Compress();
    ASSERT_TRUE(compressed.IsCompressed());

    QBuffer file;
    file.open(QIODevice::ReadWrite);
    QDataStream out(&file);
    out << compressed;
    EXPECT_EQ(file.data().left(4), QByteArray::fromHex("b80b0000"));
    EXPECT_EQ(file.data().mid(4), bytesOf(plain));

    file.seek(0);
    QDataStream in(&file);
    DByteBuffer read;
    in >> read;
    EXPECT_EQ(bytesOf(read), bytesOf(plain));
}

TEST_F(ByteBuffer, ReadingACutStreamRaisesWithoutAllocatingForIt)
{
    for (const QByteArray& bytes : {QByteArray::fromHex("0a000000616263"),
             QByteArray::fromHex("ffffffff00"), QByteArray::fromHex("0100")}) {
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        QDataStream in(&file);
        DByteBuffer read;
        try {
            in >> read;
            FAIL() << bytes.toHex().constData();
        } catch (const DArchiveException& e) {
            EXPECT_EQ(e.GetCause(), DArchiveException::endOfFile);
            EXPECT_FALSE(e.GetErrorMessage().isEmpty());
        }
        EXPECT_LT(read.GetCapacity(), 4096u * 2);
    }
}

TEST_F(ByteBuffer, HexText)
{
    DByteBuffer b;
    b.SetData("\x0a\xff", 2);
    EXPECT_EQ(b.GetHexString(), QStringLiteral("0aff"));
    EXPECT_EQ(DByteBuffer().GetHexString(), QString());

    EXPECT_EQ(b.SetHexString("0AfF"), 1);
    EXPECT_EQ(bytesOf(b), QByteArray("\x0a\xff", 2));
    EXPECT_EQ(b.SetHexString("0G"), 0);
    EXPECT_EQ(b.SetHexString("abc"), 1);
    EXPECT_EQ(bytesOf(b), QByteArray("\xab", 1));
    EXPECT_EQ(b.SetHexString(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(b.GetSize(), 0u);
}

TEST_F(ByteBuffer, FilesAndStatesAreReadWhole)
{
    DState state;
    state.SetText(QStringLiteral("stato"));
    DByteBuffer b;
    b = state;
    EXPECT_EQ(bytesOf(b), QByteArray("stato", 6));

    QBuffer memory;
    b.GetData(memory);
    EXPECT_EQ(memory.pos(), 0);
    EXPECT_EQ(memory.data(), QByteArray("stato", 6));
}

TEST(CompressException, MessagesByCode)
{
    EXPECT_EQ(DCompressException(2).GetErrorMessage(),
        QStringLiteral("Memoria insufficiente per operare la (de)compressione"));
    EXPECT_EQ(DCompressException(5).GetErrorMessage(),
        QStringLiteral("I dati non possono essere decompressi perchè corrotti"));
    EXPECT_TRUE(DCompressException(1).GetErrorMessage().isEmpty());
    EXPECT_TRUE(DCompressException(7).GetErrorMessage().isEmpty());
}

TEST(CompressSettings, OutOfRangeStoredLevelReadsAsEight)
{
    QSettings store;
    for (int stored : {12, -1}) {
        store.setValue(QStringLiteral("Program/Compress"), stored);
        store.sync();
        DInitCompress();
        EXPECT_EQ(DGetCompressLevel(), 8) << stored;
    }
    store.setValue(QStringLiteral("Program/Compress"), 3);
    store.setValue(QStringLiteral("Program/CompressExport"), 0);
    DInitCompress();
    EXPECT_EQ(DGetCompressLevel(), 3);
    EXPECT_EQ(DGetCompressExport(), 0);
    DSetCompressLevel(8);
    DSetCompressExport(1);
    EXPECT_EQ(store.value(QStringLiteral("Program/Compress")).toInt(), 8);
}
