#include <kernix/DCompressFile.h>

#include "library/KernixStrings.h"

#include <kernix/DRegistry.h>

namespace {

struct CompressSettings
{
    short level = 8;
    int exportCompressed = 1;
};

CompressSettings& settings()
{
    static CompressSettings s;
    return s;
}

const QString kSection = QStringLiteral("Program");
const QString kLevel = QStringLiteral("Compress");
const QString kExport = QStringLiteral("CompressExport");

} // namespace

DCompressException::DCompressException(long code)
    : m_nCode(code)
{
}

DCompressException::~DCompressException() = default;

QString DCompressException::GetErrorMessage() const
{
    switch (m_nCode) {
    case 2:
        return KernixLoadString(KernixString::CompressMemory);
    case 3:
        return KernixLoadString(KernixString::CompressBuffer);
    case 4:
        return KernixLoadString(KernixString::CompressLevel);
    case 5:
        return KernixLoadString(KernixString::CompressCorrupt);
    case 6:
        return KernixLoadString(KernixString::CompressGeneral);
    default:
        return {};
    }
}

void DCompressThrowException(long code)
{
    throw DCompressException(code);
}

void DInitCompress()
{
    DRegistry store;
    const short level = static_cast<short>(store.GetProfileIntA(kSection, kLevel, 8));
    settings().level = (level < 0 || level > 9) ? short(8) : level;
    settings().exportCompressed = int(store.GetProfileIntA(kSection, kExport, 1));
}

short DGetCompressLevel()
{
    return settings().level;
}

void DSetCompressLevel(short level)
{
    settings().level = level;
    DRegistry().WriteProfileInt(kSection, kLevel, level);
}

int DGetCompressExport()
{
    return settings().exportCompressed;
}

void DSetCompressExport(int compress)
{
    settings().exportCompressed = compress;
    DRegistry().WriteProfileInt(kSection, kExport, compress);
}
