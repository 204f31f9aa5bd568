#pragma once

// The engine of template printing. Printed documents are rich-text templates in
// which fields stand between braces, such as "{Computo.Stampa}" or "{Dati
// Generali.Opera.Nome}". The process walks the keys of its template from the
// start to the end, asks the owner of each key for a value and puts the value in
// place of the key; where a key asks for a module's report, the template text
// gathered so far is printed as one rich-text row, the report is printed into the
// same printer, and the walk goes on with the rest of the template.
//
// Keys. A key is the text between a "{" and the next "}" on one line. Its text is
// normalised (KeyTextTransform: lower case, no blanks) before any comparison, and
// cut into tokens by DPParseCommand: a run of letters, figures and underscores,
// or any other single character. The first token is the command name; for the
// base process it must be the print key of an archive type followed by ".", and
// the rest of the key belongs to that type (DArchiviCreate::PrintProcess), which
// answers with exactly one of the Command... operations. A first token that only
// begins with a print key (a blank where the point belongs, "{Computo Stampa}")
// is reported as a missing point rather than as an unknown command.
//
// Errors never stop the walk: the key in error stays in the template, its value
// has the error kind and Error receives the key text and the message. Derived
// processes (the documents component's) collect them, answer their own command
// names and use the block, variable and print-part services below.
//
// The process does not lay out pages: it records rows, parts and page breaks in a
// printer whose print model supplies one rich-text column for the template text
// and three head/foot objects for the page header, page footer and signatures.
// Interface thread only; the shared tables are reference-counted without locks.

#include <archivi/archivi_export.h>

#include <archivi/DArchiviPrintCommands.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DDate.h>

#include <scriba/ScribaDocument.h>

#include <QHash>
#include <QString>
#include <QStringList>

#include <exception>

class DArchivi;
class DAvedeer;
class DMultiTablePrintSection;
class DPColumnRtf;
class DPHeadFootDataRtf;
class DPRow;
class DProgress;
class FolionOption;

// The value of one key.
class ARCHIVI_EXPORT DArchiviPrintData
{
public:
    enum Kind : unsigned char {
        kindNone = 0, // every key starts with it
        kindSkip = 1, // the key is left for later
        kindNull = 2, // the key is removed
        kindError = 3, // an error, or a key met inside an open block
        kindRtf = 4, // rich text without accompanying string
        kindText = 5,
        kindRtfText = 6, // rich text with accompanying string
        kindDouble = 7,
        kindTime = 8,
        kindLong = 9,
    };

    DArchiviPrintData();
    // Kind and param always; then only what the kind uses.
    DArchiviPrintData(const DArchiviPrintData& other);
    DArchiviPrintData& operator=(const DArchiviPrintData& other);
    ~DArchiviPrintData();

    // Kind 0 and param 0.
    void Init();
    void SetNone() { m_nKind = kindNone; }
    void SetSkip() { m_nKind = kindSkip; }
    void SetNull() { m_nKind = kindNull; }
    void SetError() { m_nKind = kindError; }
    // Kind 6 with a text, kind 4 with a null text.
    void SetRtf(const DByteBuffer& rtf, const QString& text);
    void SetText(const QString& text);
    // Stores the value rounded by the number format.
    void SetDouble(double value, const QString& format);
    void SetTime(const DTime& time, const QString& format);
    void SetLong(long value);

    unsigned char GetKind() const { return m_nKind; }
    const DByteBuffer& GetRtf() const { return m_rtf; }
    // The text (5), the accompanying string (6) or the format (7, 8).
    const QString& GetText() const { return m_strText; }
    double GetDouble() const { return m_dValue; }
    const DTime& GetTime() const { return m_time; }
    long GetLong() const { return m_lValue; }
    long GetParam() const { return m_lParam; }
    void SetParam(long param) { m_lParam = param; }

private:
    unsigned char m_nKind = kindNone;
    DByteBuffer m_rtf;
    QString m_strText;
    double m_dValue = 0;
    DTime m_time;
    qint32 m_lValue = 0;
    qint32 m_lParam = 0;
};

// The variables of a print, shared by a process and the processes copied from
// it: names compared exactly, case included.
class ARCHIVI_EXPORT DArchiviPrintVariables
{
public:
    QHash<QString, DArchiviPrintData> m_map;
    int m_nRef = 0;
};

// The archives that a print opened, by catalogue id; the last process that lets
// go closes and deletes them.
class ARCHIVI_EXPORT DArchiviPrintArchives
{
public:
    DArchiviPrintArchives() = default;
    DArchiviPrintArchives(const DArchiviPrintArchives&) = delete;
    DArchiviPrintArchives& operator=(const DArchiviPrintArchives&) = delete;
    ~DArchiviPrintArchives();

    QHash<long, DArchivi*> m_map;
    int m_nRef = 0;
};

class ARCHIVI_EXPORT DArchiviPrintProcess
{
public:
    DArchiviPrintProcess();
    DArchiviPrintProcess(const DArchiviPrintProcess&) = delete;
    DArchiviPrintProcess& operator=(const DArchiviPrintProcess&) = delete;
    // Lets go of the shared tables (the last process closes and deletes the
    // archives the print opened) and deletes owned print options.
    virtual ~DArchiviPrintProcess();

    // ---- virtual operations ----
    // Answers the current key.
    virtual void Evaluate();
    // Empty here.
    virtual void Begin();
    // Receives every error; empty here.
    virtual void Error(const QString& key, const QString& message);
    // 0 here.
    virtual int IsControlError();

    // ---- setting up ----
    // The template becomes a copy of the document (copy non-zero) or takes its
    // content. A non-zero id stores the info and id for error reports.
    void SetDocument(ScribaDocument& document, const QString& info, long id, int copy);
    void SetDocument(const DByteBuffer& rtf, const QString& info, long id);
    void SetDocument(const QString& rtf, const QString& info, long id);
    // Signatures before footer.
    void SetPrintInfo(DPColumnRtf* column, DPHeadFootDataRtf* header, DPHeadFootDataRtf* signatures,
        DPHeadFootDataRtf* footer);
    void SetParserCommandAvede(int allowed) { m_bCommandAvede = allowed; }
    int CanCommandAvede() const { return m_bCommandAvede; }
    void SetParserReplaceCommandDato(int replace) { m_bReplaceCommandDato = replace; }
    int CanCommandDatoReplace() const { return m_bReplaceCommandDato; }
    // Takes printer, progress, current archive, replace mode, print-commands flag,
    // param, error info and id, shares variables and archives and uses the print
    // options of the other process; with full also its template column, head and
    // foot objects, multi-table section and page texts.
    void Copy(DArchiviPrintProcess& from, int full);
    void SetVariables(DArchiviPrintProcess* from);
    void SetArchives(DArchiviPrintProcess* from);

    // ---- running ----
    void Parser();
    // The next key: fills key text, remaining command and command name; 0 none.
    int Scan();
    void ResetPositionParser();
    // Hands the process to the archive type whose print key is the command name.
    void PrintProcess();
    // 0 while a block is being scanned, or after SetError.
    int CanEvaluate() const { return m_nBlockDepth == 0 && !m_bErrorPending; }
    // An error that ends evaluation for this process: the error info and id
    // become the given ones.
    void SetError(long id, const QString& info)
    {
        m_lErrorId = id;
        m_strErrorInfo = info;
        m_bErrorPending = 1;
    }
    // The block that the current key opens, up to the key that closes it; the
    // text between them moves into the document when one is given. 0 when the
    // keys run out first, or the block would leave the main text.
    int ParserBlockIf(ScribaDocument* document);
    int ParserBlockRepeat(ScribaDocument* document);
    void CommandEndParserBlock();

    ScribaDocument& GetDocument() { return m_docTemplate; }
    ScribaKey& GetKeyInfo() { return m_keyCurrent; }
    DArchiviPrintData& GetDatoReplace() { return m_datoReplace; }
    const QString& GetErrorInfo() const { return m_strErrorInfo; }
    long GetErrorId() const { return m_lErrorId; }
    long GetParam() const { return m_lParam; }
    void SetParam(long param) { m_lParam = param; }
    void SetAnalizie(int handled) { m_bAnalize = handled; }
    int IsAnalize() const { return m_bAnalize; }
    // The printer's print languages.
    QStringList GetPrintLingua() const;

    // ---- answering a key ----
    void CommandText(const QString& text);
    void CommandNull();
    void CommandError(const QString& message);
    // The exception's own message, at most 128 characters; empty for null.
    void CommandError(const std::exception* e);
    void CommandEvaluate();
    void CommandTime(const DTime& time, const QString& format);
    void CommandDouble(double value, const QString& format);
    void CommandRtf(ScribaDocument& document, const QString& text);
    void CommandRtf(const DByteBuffer& rtf, const QString& text);
    void CommandCheck(int state);

    // ---- print parts ----
    // Prints the template before the current key as one row and keeps the rest.
    void PrintPart();
    // Prepares the printer for a module's report at the current key; 0 when no
    // report may start here.
    int CommandAvedeNew();
    // Makes the template's print model current again after the report.
    void CommandAvedeRestore();
    void SetHeadFootData();
    // Hands the remaining command to an archive that the current one contains.
    void CommandAvede(DArchivi* archive, const QString& command);
    // Applies the pending page texts, makes the template column's row the
    // printer's current row and gives the column the text.
    void SetColTextData(ScribaDocument& document, int copy);
    void SetColTextData(const QString& text);
    void SetColTextData(const DByteBuffer& rtf);
    // The printer prints its current row.
    void RowPrint();

    // ---- multi-table section ----
    void SetMultiTable(DMultiTablePrintSection* section) { m_pMultiTable = section; }
    DMultiTablePrintSection* GetMultiTable() const { return m_pMultiTable; }
    // Adds a table row to the section with the page header on top and the
    // signatures and footer at its end, and gives the three texts.
    void MultiRowAdd(DPRow* row, const QString& name);
    // The page header, or the signatures and footer, alone.
    void MultiAddHead(DPRow* row);
    void MultiAddFoot(DPRow* row);
    void MultiSetHeadFootData(DPRow* row);

    // ---- other archives ----
    // The open key "{<print key>.Apri(...)}": the command starts with the
    // argument list. The archive of that type, or null after an error.
    DArchivi* ParserOpenArchive(QString& command, int type);
    // The archive of that name and type (255: any) of the current archive's
    // database: from the print's table, open in the program, or opened now.
    DArchivi* GetArchive(const QString& name, int type);

    // ---- variables ----
    int AddVariable(const QString& name);
    int IsVariable(const QString& name) const;
    int GetVariable(const QString& name, DArchiviPrintData& value) const;
    int SetVariable(const QString& name, const DArchiviPrintData& value);
    int SetVariableRtf(const QString& name, const DByteBuffer& rtf, const QString& text);
    int SetVariableText(const QString& name, const QString& text);
    int SetVariableDouble(const QString& name, double value, const QString& format);
    int SetVariableLong(const QString& name, long value);
    int SetVariableTime(const QString& name, const DTime& time, const QString& format);
    int SetVariableNull(const QString& name);
    void RemoveVariable(const QString& name);

    // ---- print options ----
    // Created, and owned, on first use.
    FolionOption* GetPrintOption();
    void SetPrintOption(DArchiviPrintProcess* from);
    void EmptyPrintOption();
    void LoadAvedeOption(const DByteBuffer& buffer);
    void SavePrintOption(DByteBuffer& buffer);

    // ---- fields, read and written directly by owners and derived processes ----
    DAvedeer* m_pPrinter = nullptr;
    DArchivi* m_pArchivio = nullptr;
    DMultiTablePrintSection* m_pMultiTable = nullptr;
    DProgress* m_pProgress = nullptr;
    int m_bHeaderPending = 1;
    int m_bHeaderText = 0;
    ScribaDocument m_docHeader;
    int m_bFooterPending = 1;
    int m_bFooterText = 0;
    ScribaDocument m_docFooter;
    int m_bSignaturesPending = 1;
    int m_bSignaturesText = 0;
    ScribaDocument m_docSignatures;
    // The remaining command: the key text after the tokens taken so far.
    QString m_strKey;
    // The command name: the first token of the key.
    QString m_strCommand;
    // The whole normalised key text.
    QString m_strWholeKey;
    long m_lParam = 0;
    DArchiviPrintVariables* m_pVariables = nullptr;
    DArchiviPrintArchives* m_pArchives = nullptr;
    ScribaDocument m_docTemplate;
    QString m_strErrorInfo;
    long m_lErrorId = 0;
    int m_bErrorPending = 0;
    int m_nBlockDepth = 0;
    ScribaKey m_keyCurrent;
    DArchiviPrintData m_datoReplace;
    DPColumnRtf* m_pColTemplate = nullptr;
    DPHeadFootDataRtf* m_pHeaderData = nullptr;
    DPHeadFootDataRtf* m_pFooterData = nullptr;
    DPHeadFootDataRtf* m_pSignaturesData = nullptr;
    FolionOption* m_pPrintOption = nullptr;
    int m_bOwnPrintOption = 0;
    int m_bCommandAvede = 1;
    int m_bReplaceCommandDato = 1;
    int m_bAnalize = 0;

    // The messages of the process, in the interface language.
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

protected:
    // Whether an answer may change the template now.
    bool CanReplace() const { return m_bReplaceCommandDato && !m_bAnalize; }
    int ParserBlock(ScribaDocument* document, bool repeat);
    // The left, first-line and right indents of the current key's paragraph,
    // in twips.
    void KeyIndents(int& left, int& first, int& right);
};
