#pragma once

// Text helpers used everywhere: strings from a library's string table, cutting
// and tokenising texts, printf-style formatting and the libraries' version texts.

#include <kernix/kernix_export.h>

#include <QString>
#include <QStringList>

class DResourceHandle;

// The string with that number from a library's string table; empty when missing.
KERNIX_EXPORT QString DLoadString(const DResourceHandle* module, unsigned id);

// Cuts the text in place: without keepLines, before its first line end; then to
// at most max characters.
KERNIX_EXPORT void DLimitString(QString& text, unsigned max, int keepLines);

// Takes the next token off the front of the text: the part before the first
// separator, or the whole text when there is none (the default for an empty
// text). Blanks, tabs and line ends around the token are trimmed.
KERNIX_EXPORT QString DTokenString(QString& text, const QString& defaultToken, QChar separator);

// The same for an integer token: the integer at the start of the token, 0 when it
// starts with no figures.
KERNIX_EXPORT int DTokenInt(QString& text, int defaultValue, QChar separator);

// printf-style formatting; the format and %s arguments are UTF-8.
KERNIX_EXPORT QString DFormatString(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The first count elements joined; the separator (CR LF when null) goes before
// every element once the result is not empty.
KERNIX_EXPORT QString DFormatString(const QStringList& items, int count, const char* separator);

// A version text from a build time stamp in the C library's time layout
// ("Mon Sep 16 13:16:35 2013"): prefix, the date as the foundation's string 15000
// (" del %d/%d/%d ") fills it with day, month and year, then the suffix.
KERNIX_EXPORT QString DCreateTextVersion(const char* stamp, const char* prefix, const char* suffix);
