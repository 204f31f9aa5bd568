#pragma once

// Conversion between the program's Unicode text and the 8-bit code page 1252 in
// which the stored formats (serialization streams, export files, clipboard
// formats, foreign files) hold their texts. Every such format converts through
// these two functions, so that the same text always gives the same bytes.

#include <kernix/kernix_export.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Bytes in code page 1252 to text. The five byte values that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the
// same value, so that every byte sequence reads back unchanged.
KERNIX_EXPORT QString DFromAnsi(QByteArrayView bytes);

// Text to bytes in code page 1252; characters the code page cannot hold become '?'.
KERNIX_EXPORT QByteArray DToAnsi(QStringView text);
