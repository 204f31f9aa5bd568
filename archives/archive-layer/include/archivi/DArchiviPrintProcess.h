#pragma once

// The template print process as far as the open archive drives it: the current
// archive, the key being evaluated, its leading command word and the whole key.
// The template language itself comes with the print process of the module-frame
// layer; its error texts are the statics below (read from the library's strings).

#include <archivi/archivi_export.h>

#include <QString>
#include <QStringList>

class DArchivi;

struct DArchiviPrintCommands_t
{
    QStringList commands;
};

class ARCHIVI_EXPORT DArchiviPrintProcess
{
public:
    DArchiviPrintProcess();
    virtual ~DArchiviPrintProcess();

    // Evaluates the key for the current archive; 0 here.
    virtual int Evaluate();

    DArchivi* m_pArchivio = nullptr;
    QString m_strKey;
    QString m_strCommand;
    QString m_strWholeKey;

    static QString s_lpszErrorCommandUnknown();
    static QString s_lpszErrorCommandUnaspected();
    static QString s_lpszErrorWaitOpenParenthesis();
    static QString s_lpszErrorWaitCloseParenthesis();
    static QString s_lpszErrorWaitPoint();
    static QString s_lpszErrorWaitVariableName();
    static QString s_lpszErrorCanDeclareVariable();
    static QString s_lpszErrorVariableNoDeclared();
    static QString s_lpszErrorWaitSemiColon();
    static QString s_lpszErrorCanOpenArchiveType();
    static QString s_lpszErrorWaitArchiveName();
    static QString s_lpszErrorArchiveNameUnknown();
    static QString s_lpszErrorArchiveType();
};
