// Any bytes given to the RTF reader end in a document or a refusal, never in a
// crash, a hang or unbounded memory; what it reads must also write and read back.

#include <scriba/ScribaRtf.h>

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QByteArrayView rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    if (!ScribaReadRtf(document, rtf))
        return 0;
    const QByteArray written = ScribaWriteRtf(document);
    QTextDocument again;
    if (!ScribaReadRtf(again, written))
        abort();
    if (again.toPlainText() != document.toPlainText()) {
        if (const char* dump = getenv("SCRIBA_FUZZ_DUMP"))
            if (FILE* f = fopen(dump, "wb")) {
                fwrite(data, 1, size, f);
                fclose(f);
            }
        abort();
    }
    return 0;
}
