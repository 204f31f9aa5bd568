#pragma once

// The process-wide number settings shared by the files of the number formats.

#include <kernix/DNumber.h>

struct NumberSettings
{
    DNumberInternationalInfo info;
    QString currencyFormat;
    QString numberFormat;
    QString generalFormat;
    QStringList predefined;
    bool predefinedBuilt = false;
    bool formatsBuilt = false;
};

NumberSettings& NumberIntl();

class QFontMetrics;

// Inserts fill characters at a position of a formatted text until it fills the
// width (in pixels, measured with the font).
void DNumberInsertFill(
    QString& text, qsizetype at, QChar fill, const QFontMetrics& metrics, int width);
