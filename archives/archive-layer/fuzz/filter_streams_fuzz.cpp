// Reads damaged saved filter states: the first byte chooses the reader (a
// filter data object, the shown-filters list or the grid column titles), the
// rest is the stored form as a module's view state holds it. Every failure
// must be a DException that leaves the default state; nothing may crash, read
// past the input or allocate what the input merely claims.

#include <archivi/DFilterDBTree.h>
#include <archivi/DFilterDate.h>
#include <archivi/DFilterShownStateInfo.h>
#include <archivi/DFilterValue.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Reads one data object; a read that succeeds is written and read again to
// the same state.
template <typename T> void data(DArchive& ar)
{
    T read;
    try {
        ar >> read;
    } catch (const DException&) {
        T fresh;
        if (read.IsApplied() != fresh.IsApplied())
            std::abort();
        return;
    }
    QByteArray bytes;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive out(&file, DArchive::store);
        out << read;
        out.Flush();
    }
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    DArchive in(&file, DArchive::load);
    T again;
    in >> again;
    if (again.IsApplied() != read.IsApplied())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 1)
        return 0;
    QByteArray stored(reinterpret_cast<const char*>(bytes + 1), qsizetype(size - 1));
    QBuffer file(&stored);
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    switch (bytes[0] % 14) {
    case 0: {
        DFilterShownStateInfo info;
        if (!info.LoadFiltersVisibilityInfo(ar) && !info.GetShown().isEmpty())
            std::abort();
        break;
    }
    case 1: {
        LattixStateInfo info;
        if (!info.Load(ar) && !info.GetColumns().isEmpty())
            std::abort();
        break;
    }
    case 2:
        data<DFilterBoolData>(ar);
        break;
    case 3:
        data<DFilterBoolSimpleData>(ar);
        break;
    case 4:
        data<DFilterNumberData>(ar);
        break;
    case 5:
        data<DFilterNumberLongData>(ar);
        break;
    case 6:
        data<DFilterNumberRangeData>(ar);
        break;
    case 7:
        data<DFilterNumberLongRangeData>(ar);
        break;
    case 8:
        data<DFilterTextData>(ar);
        break;
    case 9:
        data<DFilterTreeData>(ar);
        break;
    case 10:
        data<DFilterDateData>(ar);
        break;
    case 11:
        data<DFilterDateRangeData>(ar);
        break;
    case 12:
        data<DFilterDateYearData>(ar);
        break;
    default:
        data<DFilterDBRadioData>(ar);
        break;
    }
    return 0;
}
