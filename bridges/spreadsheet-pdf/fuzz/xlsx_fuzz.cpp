// A workbook from outside, whatever its bytes: opening it either fails cleanly or
// gives a workbook whose cells can all be read, that can be filled and saved, and
// whose saved package opens again.

#include <quarnet/QuarNet.h>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir* s_folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    static QTemporaryDir folder;
    s_folder = &folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray input = s_folder->filePath(QStringLiteral("in.xlsx")).toLocal8Bit();
    const QByteArray output = s_folder->filePath(QStringLiteral("out.xlsx")).toLocal8Bit();
    {
        QFile file(QString::fromLocal8Bit(input));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(bytes), qint64(size));
    }
    if (!XLSOpen(input.constData()))
        return 0;
    const int sheets = XLSWorksheetCount();
    if (sheets < 1)
        std::abort();
    QByteArray text;
    for (int s = 0; s < sheets && s < 8; ++s) {
        XLSGetWorksheetName(s, &text);
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        if (!XLSGetUsedRangeRC(s, &r1, &c1, &r2, &c2))
            std::abort();
        int read = 0;
        for (int r = r1; r <= r2 && read < 2000; ++r) {
            for (int c = c1; c <= c2 && read < 2000; ++c, ++read) {
                double value = 0;
                QByteArray format;
                QByteArray formula;
                XLSGetDisplayText(s, r, c, &text, false);
                XLSGetValueText(s, r, c, &text, false);
                XLSGetFormula(s, r, c, &text, false);
                XLSGetValueDouble(s, r, c, &value, &format, &formula, false);
            }
        }
    }
    XLSSetText(0, 1, 1, "Prova", 12, 1, 0, 1, 0, 0x00FFFF, false);
    XLSSetDouble(0, 2, 1, 5600.0, "#,##0.00", -1, -1, -1, -1, -1, -1, false);
    XLSAppendRowsAfter(0, 1, 2, true, false);
    if (XLSSave(output.constData()) && !XLSOpen(output.constData()))
        std::abort();
    return 0;
}
