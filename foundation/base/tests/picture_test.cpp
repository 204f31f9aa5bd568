// Input pictures: finished inputs, inputs being typed and the automatic fill.

#include <kernix/DPicture.h>

#include <gtest/gtest.h>

namespace {

struct PictureCase
{
    const char* picture;
    const char* input;
    bool complete; // DPicture
    bool possible; // DPictureInput without fill
    const char* rewritten; // the input afterwards
};

TEST(Picture, Cases)
{
    const PictureCase cases[] = {
        {"###-####", "555-1234", true, true, "555-1234"},
        {"###-####", "555 1234", true, true, "555-1234"},
        {"###-####", "5551234", false, false, "5551234"},
        {"###-####", "555", false, true, "555"},
        {"&&##", "ab12", true, true, "AB12"},
        {"&&##", "a1", false, false, "a1"},
        {"*#", "", true, true, ""},
        {"*#", "0123", true, true, "0123"},
        {"*#", "12a", false, false, "12a"},
        {"#[#]", "1", true, true, "1"},
        {"#[#]", "12", true, true, "12"},
        {"#[#]", "123", false, false, "123"},
        {"{Si,No}", "s", false, true, "S"},
        {"{Si,No}", "no", true, true, "No"},
        {"{Si,No}", "x", false, false, "x"},
        {";*#", "*5", true, true, "*5"},
        {";*#", "55", false, false, "55"},
        {"*3#-?", "123-a", true, true, "123-a"},
        {"*3#-?", "12", false, true, "12"},
        {"!@", "ab", true, true, "Ab"},
        {"??,##", "12", true, true, "12"},
        // Invalid pictures: DPicture false, DPictureInput true.
        {"##;", "12", false, true, "12"},
        {"#*", "1", false, true, "1"},
        {"{#", "1", false, true, "1"},
        {"#]", "1", false, true, "1"},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " / " + c.input);
        QString a = QString::fromLatin1(c.input);
        EXPECT_EQ(DPicture(a, QString::fromLatin1(c.picture)), c.complete);
        QString b = QString::fromLatin1(c.input);
        EXPECT_EQ(DPictureInput(b, QString::fromLatin1(c.picture), 0), c.possible);
        if (c.possible && QString::fromLatin1(c.picture) != QStringLiteral("##;")) {
            EXPECT_EQ(b, QString::fromLatin1(c.rewritten));
        }
    }
}

TEST(Picture, EmptyInputsAndPictures)
{
    for (const char* picture : {"#", "&&##", "{Si,No}", "[#]"}) {
        QString empty;
        EXPECT_TRUE(DPicture(empty, QString::fromLatin1(picture))) << picture;
    }
    QString text = QStringLiteral("qualsiasi");
    EXPECT_TRUE(DPicture(text, QString()));
    EXPECT_TRUE(DPictureInput(text, QString(), 1));
}

TEST(Picture, AutomaticFill)
{
    struct FillCase
    {
        const char* picture;
        const char* input;
        const char* filled;
    };
    const FillCase cases[] = {
        {"###-####", "555", "555-"},
        {"{Si,No}", "s", "Si"},
        {"(###) ###", "(12", "(12"},
        {"(###) ###", "(123", "(123) "},
        {"##;##", "12", "12#"},
    };
    for (const FillCase& c : cases) {
        QString input = QString::fromLatin1(c.input);
        EXPECT_TRUE(DPictureInput(input, QString::fromLatin1(c.picture), 1)) << c.picture;
        EXPECT_EQ(input, QString::fromLatin1(c.filled)) << c.picture;
    }
    // A repetition that swallows what is filled in ends the fill.
    QString swallowed = QStringLiteral(";**");
    EXPECT_TRUE(DPictureInput(swallowed, QStringLiteral("*!;*xp"), 1));
    EXPECT_EQ(swallowed, QStringLiteral(";**"));

    // Filled to the end, the input is complete.
    QString yes = QStringLiteral("s");
    DPictureInput(yes, QStringLiteral("{Si,No}"), 1);
    EXPECT_TRUE(DPicture(yes, QStringLiteral("{Si,No}")));
}

} // namespace
