// Spreadsheet bridges for the tests: one that lacks one of the functions the
// print library binds (it loads, but the binding must not take it), and one that
// records the cells it is given (FakeBridgeCalls), built with FAKE_RECORDING.

#include <QByteArray>
#include <QStringList>
#include <QVariant>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

#ifdef FAKE_RECORDING
namespace {
QStringList& Calls()
{
    static QStringList calls;
    return calls;
}
} // namespace

// One line per cell written: the range, the value, then the width, the
// horizontal and vertical codes, bold, italic, colour and merge.
FAKE_EXPORT QStringList* FakeBridgeCalls()
{
    return &Calls();
}

FAKE_EXPORT int XLSGetValue2Text(int, int, int, QByteArray*, bool)
{
    return 1;
}
#endif

FAKE_EXPORT int XLSCreateNew()
{
    return 1;
}
FAKE_EXPORT int XLSCreateNewWorkbook(int)
{
    return 1;
}
// A workbook whose name says so cannot be saved.
FAKE_EXPORT int XLSSave(const char* path)
{
    return QByteArray(path).contains("non-salvabile") ? 0 : 1;
}
FAKE_EXPORT int XLSSetValue22(int, const char* range, const QVariant* value, int width,
    int horizontal, int vertical, int bold, int italic, int colour, bool merge)
{
#ifdef FAKE_RECORDING
    QStringList line {QString::fromUtf8(range), value->toString()};
    for (int n : {width, horizontal, vertical, bold, italic, colour, int(merge)})
        line.append(QString::number(n));
    Calls().append(line.join(QLatin1Char(' ')));
#else
    (void)range, (void)value, (void)width, (void)horizontal, (void)vertical, (void)bold;
    (void)italic, (void)colour, (void)merge;
#endif
    return 1;
}
FAKE_EXPORT int XLSSetText2(int, const char*, const char*, int, int, int, int, int, int, bool)
{
    return 1;
}
FAKE_EXPORT int XLSOpen(const char*)
{
    return 1;
}
FAKE_EXPORT int XLSWorksheetCount()
{
    return 1;
}
FAKE_EXPORT int XLSGetWorksheetName(int, QByteArray*)
{
    return 1;
}
FAKE_EXPORT int XLSGetUsedRangeNumRows(int)
{
    return 1;
}
