#pragma once

// Amounts in words for the prints of the whole suite: the integer part spelled
// out in Italian, English, French or German with the words run together, then a
// slash and the decimal figures as the number format gives them
// ("milleduecentotrentaquattro/50"). For Italian a second set of word forms puts
// "~" before every syllable, for texts that are to be broken at syllables.
//
// Only the number of decimals of the number format is used; the figures are
// written with "." as separator and no thousands separator, so the words never
// depend on the user's regional settings.

#include <archivi/archivi_export.h>

#include <QString>
#include <QStringList>

// Languages: 0 Italian, 1 English, 2 French, 3 German (any other: Italian).
// `marks` non-zero: the syllable-marked Italian forms and the marked minus word.
ARCHIVI_EXPORT QString DDoubleLettersMultiLanguage(
    double value, const QString& format, unsigned char language, int marks);
ARCHIVI_EXPORT QString DDoubleLetters(double value, const QString& format, int marks);
// One text per language name, joined by "\r\n": "Tedesco" German, "Inglese"
// English, "Francese" French (ignoring case), any other name Italian; with no
// names the Italian text alone.
ARCHIVI_EXPORT QString DDoubleLetters(
    double value, const QString& format, const QStringList& languages, int marks);
