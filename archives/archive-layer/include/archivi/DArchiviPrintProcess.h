#pragma once

// The template print process as far as the open archive drives it: the current
// archive, the key being evaluated, its leading command word and the whole key.
// The template language itself comes with the print process of the module-frame
// layer; its error texts are the statics below (read from the library's strings).

#include <archivi/archivi_export.h>

#include <QString>
#include <QStringList>

class DArchivi;

struct ARCHIVI_EXPORT DArchiviPrintCommands_t
{
    QStringList commands;

    // The nesting level of the commands being read.
    void SetLevel(int level) { m_nLevel = level; }
    void AddLevel(int levels) { m_nLevel += levels; }
    void RemoveLevel(int levels) { m_nLevel -= levels; }
    int GetLevel() const { return m_nLevel; }
    // The names of the open blocks, innermost last.
    void AddName(const QString& name) { m_names << name; }
    void RemoveName()
    {
        if (!m_names.isEmpty())
            m_names.removeLast();
    }
    const QStringList& GetNames() const { return m_names; }
    // Whether a command may open another archive.
    void SetInsertOpenArchive(int allow) { m_bInsertOpenArchive = allow; }
    int CanInsertOpenArchive() const { return m_bInsertOpenArchive; }

private:
    int m_nLevel = 0;
    QStringList m_names;
    int m_bInsertOpenArchive = 0;
};

class ARCHIVI_EXPORT DArchiviPrintProcess
{
public:
    DArchiviPrintProcess();
    virtual ~DArchiviPrintProcess();

    // Evaluates the key for the current archive; 0 here.
    virtual int Evaluate();

    // The error of the last evaluation; evaluating goes on while none is pending.
    QString GetErrorInfo() const { return m_strErrorInfo; }
    long GetErrorId() const { return m_lErrorId; }
    int CanEvaluate() const { return m_strErrorInfo.isEmpty() && m_lErrorId == 0; }
    void SetError(long id, const QString& info)
    {
        m_lErrorId = id;
        m_strErrorInfo = info;
    }
    void SetParserCommandAvede(int allow) { m_bCommandAvede = allow; }
    int CanCommandAvede() const { return m_bCommandAvede; }
    void SetParserReplaceCommandDato(int allow) { m_bReplaceCommandDato = allow; }
    int CanCommandDatoReplace() const { return m_bReplaceCommandDato; }
    // Only analysing the template, without printing.
    void SetAnalizie(int analize) { m_bAnalize = analize; }
    int IsAnalize() const { return m_bAnalize; }
    long GetParam() const { return m_lParam; }
    void SetParam(long param) { m_lParam = param; }
    virtual void Begin() { }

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

private:
    QString m_strErrorInfo;
    long m_lErrorId = 0;
    int m_bCommandAvede = 0;
    int m_bReplaceCommandDato = 0;
    int m_bAnalize = 0;
    long m_lParam = 0;
};
