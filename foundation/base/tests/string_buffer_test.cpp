#include <kernix/DStringBuffer.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {
std::string textOf(DStringBuffer& b)
{
    const char* p = b;
    return p ? std::string(p) : std::string("<null>");
}
} // namespace

TEST(StringBuffer, EmptyBufferGivesNull)
{
    DStringBuffer b;
    EXPECT_EQ(static_cast<const char*>(b), nullptr);
    b = "abc";
    b.Begin();
    EXPECT_EQ(static_cast<const char*>(b), nullptr);
    EXPECT_TRUE(b.IsEmpty());
}

TEST(StringBuffer, GrowsInStepsOf4095)
{
    DStringBuffer b;
    b += 'x';
    EXPECT_EQ(b.GetCapacity(), 4095);
    b.Insert('y', 4094);
    EXPECT_EQ(b.GetCapacity(), 4095);
    b += 'z';
    EXPECT_EQ(b.GetCapacity(), 8190);
    EXPECT_EQ(b.GetLength(), 4096);
    EXPECT_EQ(textOf(b).back(), 'z');
}

TEST(StringBuffer, InsertsAnywhere)
{
    DStringBuffer b;
    b = "xyz";
    b.Insert("abc", -1, 0);
    EXPECT_EQ(textOf(b), "abcxyz");

    b = "ab";
    b.Insert('-', 3, 1);
    EXPECT_EQ(textOf(b), "a---b");

    b.Insert(static_cast<const char*>(nullptr), -1, 0);
    b.Insert("ignored", 0, 0);
    EXPECT_EQ(textOf(b), "a---b");

    // Inserting the buffer's own text while it grows.
    b = "ab";
    for (int i = 0; i < 12; ++i)
        b.Insert(static_cast<const char*>(b), b.GetLength(), 0);
    EXPECT_EQ(b.GetLength(), 2 << 12);
}

TEST(StringBuffer, Numbers)
{
    const struct
    {
        long value;
        int width;
        std::string text;
    } cases[] = {
        {-120, 0, "-120"},
        {0, 0, "0"},
        {5, 3, "005"},
        {7, 2, "07"},
        {2024, 2, "2024"},
        {LONG_MIN, 0, std::to_string(LONG_MIN)},
    };
    for (const auto& c : cases) {
        DStringBuffer b;
        b = "n=";
        if (c.width)
            b.InsertFormatNumber(c.value, c.width, -1);
        else
            b.InsertNumber(c.value, -1);
        EXPECT_EQ(textOf(b), std::string("n=") + c.text);
    }

    DStringBuffer middle;
    middle = "[]";
    middle.InsertNumber(-42, 1);
    EXPECT_EQ(textOf(middle), "[-42]");
}

TEST(StringBuffer, CopiesAreIndependent)
{
    DStringBuffer b;
    b = "uno";
    {
        DStringBuffer copy(b);
        copy += " due";
        EXPECT_EQ(textOf(copy), "uno due");
    }
    EXPECT_EQ(textOf(b), "uno");

    b += QStringLiteral(" è");
    EXPECT_EQ(b.ToString(), QStringLiteral("uno è"));
}
