#pragma once

// The library's own strings, from its string table.

#include <QString>

QString ScribaLoadString(unsigned id);

namespace ScribaString {
enum : unsigned {
    Format = 100,
    FontName = 101,
    FontSize = 102,
    Bold = 103,
    Italic = 104,
    Underline = 105,
    ForeColor = 106,
    HilightColor = 107,
    AlignLeft = 108,
    AlignCenter = 109,
    AlignRight = 110,
    AlignJustify = 111,
    ListBullet = 112,
    ListNumber = 113,
    BoldShort = 114,
    ItalicShort = 115,
    UnderlineShort = 116,
    Ok = 120,
    Cancel = 121,
    Unreadable = 122,
    EditTitle = 123,
    Paragraph = 130,
    Alignment = 131,
    LeftIndent = 132,
    RightIndent = 133,
    FirstIndent = 134,
    SpaceBefore = 135,
    SpaceAfter = 136,
    JustifyLeft = 137,
    JustifyRight = 138,
    JustifyCenter = 139,
    JustifyFull = 140,
    Language = 141,
    LanguagePrompt = 142,
    FontMore = 150,
    ParagraphMore = 151,
    FontDefault = 152,
    Spelling = 160,
    SpellAsYouType = 161,
    SpellIgnoreUpper = 162,
    SpellIgnoreNumbers = 163,
    SpellDictionary = 164,
    SpellNoDictionary = 165,
};
}
