// Reads damaged stored forms of the print library: the first byte chooses (by its
// remainder by 3) the saved layout state of a document, a view file or the records
// of a process file, which are paginated; the rest is the data. Every failure
// must be a DException or a refusal (a failed pagination); nothing may crash, hang
// or allocate more than the input could hold.

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>
#include <folion/FolionOutput.h>

#include <kernix/DException.h>
#include <kernix/DState.h>

#include <QApplication>
#include <QTemporaryFile>

#include <cstdlib>

#include <cstddef>
#include <cstdint>

namespace {

class Document : public Folion
{
public:
    Document()
        : Folion(1, QStringLiteral("Prova"))
    {
    }
    void Define() override
    {
        Folion::Define();
        SectionAdd(m_section, 10);
        m_row.RemoveAll();
        m_section.RowAdd(m_row, 100);
        m_row.ColumnAdd(m_text, 1, DPSize());
        m_row.ColumnAdd(m_total, 3, DPSize(1800));
        HeadFootAdd(m_head, 20000, DPSize());
    }
    DPSection m_section;
    DPRow m_row;
    DPColumnText m_text;
    DPColumnTotal m_total;
    DPHeadFoot m_head;
};

} // namespace

// The system's font configuration library keeps caches that the leak checker
// cannot see through; what it holds is not this library's to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Pagination measures and draws text.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] % 3 == 2) {
        Document document;
        DAvedeer printer;
        printer.SetResolution(96);
        printer.PrintAdd(&document);
        try {
            printer.ReplayProcess(bytes);
        } catch (const DException&) {
        }
        printer.EndAvedeing();
        printer.PrintRemoveAll();
    } else if (data[0] % 3 == 0) {
        Document document;
        DAvedeer printer;
        printer.PrintAdd(&document);
        document.Define();
        DState state;
        state.SetData(bytes.constData(), static_cast<unsigned>(bytes.size()));
        try {
            printer.LoadState(state);
        } catch (const DException&) {
        }
        printer.PrintRemoveAll();
    } else {
        QTemporaryFile file;
        if (!file.open())
            return 0;
        file.write(bytes);
        file.close();
        QList<DPMemPage> pages;
        DViewFolionPagesIterator::Read(file.fileName(), pages);
    }
    return 0;
}
