// The base of the print engine of archives.

#include <archivi/Archivi.h>
#include <archivi/DArchiviPrintProcess.h>

DArchiviPrintProcess::DArchiviPrintProcess() = default;
DArchiviPrintProcess::~DArchiviPrintProcess() = default;

int DArchiviPrintProcess::Evaluate()
{
    return 0;
}

#define PRINT_ERROR(function, id)                                                                  \
    QString DArchiviPrintProcess::function()                                                       \
    {                                                                                              \
        return ArchiviLoadString(id);                                                              \
    }
PRINT_ERROR(s_lpszErrorCommandUnknown, 15214)
PRINT_ERROR(s_lpszErrorCommandUnaspected, 15215)
PRINT_ERROR(s_lpszErrorWaitOpenParenthesis, 15216)
PRINT_ERROR(s_lpszErrorWaitCloseParenthesis, 15217)
PRINT_ERROR(s_lpszErrorWaitPoint, 15218)
PRINT_ERROR(s_lpszErrorWaitVariableName, 15219)
PRINT_ERROR(s_lpszErrorCanDeclareVariable, 15220)
PRINT_ERROR(s_lpszErrorVariableNoDeclared, 15221)
PRINT_ERROR(s_lpszErrorWaitSemiColon, 15222)
PRINT_ERROR(s_lpszErrorCanOpenArchiveType, 15223)
PRINT_ERROR(s_lpszErrorWaitArchiveName, 15225)
PRINT_ERROR(s_lpszErrorArchiveNameUnknown, 15224)
PRINT_ERROR(s_lpszErrorArchiveType, 15226)
#undef PRINT_ERROR
