#include <kernix/DByteBuffer.h>
#include <kernix/DState.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>

TEST(State, TextAndBytes)
{
    DState state;
    EXPECT_EQ(state.IsEmpty(), 1);

    state.SetText(QStringLiteral("abc"));
    EXPECT_EQ(state.size(), 4);
    std::unique_ptr<unsigned char[]> bytes;
    unsigned size = 0;
    state.GetData(bytes, size);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.get()), 4), QByteArray("abc", 4));
    EXPECT_EQ(state.GetText(), QString::fromLatin1("abc", 4));
    EXPECT_EQ(state.GetText().size(), 4);

    // Code page 1252 both ways.
    state.SetText(QStringLiteral("€ è"));
    EXPECT_EQ(state.data(), QByteArray("\x80 \xe8", 4));
    EXPECT_EQ(state.GetText(), QString(QStringLiteral("€ è") + QChar(0)));

    state.SetText(QString());
    EXPECT_EQ(state.IsEmpty(), 1);
    state.SetData("x", 1);
    state.SetData(nullptr, 0);
    EXPECT_EQ(state.IsEmpty(), 1);
    state.GetData(bytes, size);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(State, StoreAndLoadAsAFile)
{
    DState state;
    QDataStream(state.OpenToStore()) << qint32(7) << QStringLiteral("colonne");
    qint32 number = 0;
    QString text;
    QDataStream(state.OpenToLoad()) >> number >> text;
    EXPECT_EQ(number, 7);
    EXPECT_EQ(text, QStringLiteral("colonne"));

    // Storing again starts from an empty state.
    QDataStream(state.OpenToStore()) << qint8(1);
    EXPECT_EQ(state.size(), 1);
}

TEST(State, CopiesInPieces)
{
    QByteArray big(10000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i % 251);
    DState source;
    source.SetData(big.constData(), unsigned(big.size()));
    DState copy;
    copy.SetText(QStringLiteral("vecchio"));
    copy = source;
    EXPECT_EQ(copy.data(), big);

    DByteBuffer buffer;
    buffer = source;
    DState fromBuffer;
    fromBuffer = buffer;
    EXPECT_EQ(fromBuffer.data(), big);
}

TEST(State, StreamForm)
{
    DState state;
    state.SetText(QStringLiteral("ab"));
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    QDataStream ar(&file);
    ar << state;
    EXPECT_EQ(file.data(), QByteArray::fromHex("03000000616200"));

    file.seek(0);
    DState back;
    ar >> back;
    EXPECT_EQ(back.data(), state.data());

    // A stored empty state leaves the target as it was.
    QBuffer empty;
    empty.setData(QByteArray(4, '\0'));
    empty.open(QIODevice::ReadOnly);
    QDataStream in(&empty);
    in >> back;
    EXPECT_EQ(back.data(), state.data());
}
