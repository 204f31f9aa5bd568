#include <kernix/DCompressFile.h>

#include "library/KernixStrings.h"

#include <QSettings>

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

const QString kLevelKey = QStringLiteral("Program/Compress");
const QString kExportKey = QStringLiteral("Program/CompressExport");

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
    QSettings store;
    const short level = static_cast<short>(store.value(kLevelKey, 8).toInt());
    settings().level = (level < 0 || level > 9) ? short(8) : level;
    settings().exportCompressed = store.value(kExportKey, 1).toInt();
}

short DGetCompressLevel()
{
    return settings().level;
}

void DSetCompressLevel(short level)
{
    settings().level = level;
    QSettings().setValue(kLevelKey, int(level));
}

int DGetCompressExport()
{
    return settings().exportCompressed;
}

void DSetCompressExport(int compress)
{
    settings().exportCompressed = compress;
    QSettings().setValue(kExportKey, compress);
}
