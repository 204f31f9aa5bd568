#pragma once

// Compression: the error raised when data cannot be compressed or expanded, and
// the two user settings that govern it (section "Program"): "Compress", the zlib
// level from 0 (none) to 9, and "CompressExport", whether export files are
// written compressed.

#include <kernix/DException.h>

class KERNIX_EXPORT DCompressException : public DException
{
public:
    // 1 none, 2 out of memory, 3 output buffer too small, 4 invalid level,
    // 5 corrupt data, 6 any other failure.
    explicit DCompressException(long code);
    ~DCompressException() override;

    long GetCode() const { return m_nCode; }

    // The message of the code; empty for codes without a text.
    QString GetErrorMessage() const override;

private:
    long m_nCode;
};

[[noreturn]] KERNIX_EXPORT void DCompressThrowException(long code);

// Reads both settings; a stored level outside 0..9 gives 8.
KERNIX_EXPORT void DInitCompress();

KERNIX_EXPORT short DGetCompressLevel();
KERNIX_EXPORT void DSetCompressLevel(short level);
KERNIX_EXPORT int DGetCompressExport();
KERNIX_EXPORT void DSetCompressExport(int compress);
