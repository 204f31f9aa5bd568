// A spreadsheet bridge that lacks one of the functions the print library binds:
// it loads, but the binding must not take it.

#include <QByteArray>
#include <QVariant>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT int XLSCreateNew()
{
    return 1;
}
FAKE_EXPORT int XLSCreateNewWorkbook(int)
{
    return 1;
}
FAKE_EXPORT int XLSSave(const char*)
{
    return 1;
}
FAKE_EXPORT int XLSSetValue22(int, const char*, const QVariant*, int, int, int, int, int, int, bool)
{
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
