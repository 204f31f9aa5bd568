#pragma once

// What the print tests share: a print process that stands in for the documents
// component's (a few "stampa." keys, if and repeat blocks, errors collected), the
// template's print model with its rich-text column and page texts, a printer
// that processes only the template, and an archive object that is never opened.

#include <archivi/DArchivi.h>
#include <archivi/DArchiviPrintProcess.h>

#include <folion/DAvedeer.h>
#include <folion/DPColumnRtf.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootRtf.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <QFontDatabase>
#include <QStringList>

#include <memory>

// A bill of quantities object that is never opened: enough to be a process's
// current archive.
class ArchiviProvaComputo : public DArchivi
{
public:
    int GetType() override { return 1; }
    int Import(DArchive&, TabexTableMaps*, DProgress*) override { return 1; }
};

// The documents component's process as far as the tests need it:
//   {Stampa.Nome Lavoro}           a fixed text
//   {Stampa.Valore(name)}          the value of a variable
//   {Stampa.Se(n)} ... {Stampa.Fine Se}          the body when n is not 0
//   {Stampa.Ripeti(n)} ... {Stampa.Fine Ripeti}  the body n times, variable i
class ArchiviProvaProcess : public DArchiviPrintProcess
{
public:
    QStringList* errors = &m_ownErrors;

    void Error(const QString& key, const QString& message) override
    {
        *errors << key + QStringLiteral(": ") + message;
    }

    void Evaluate() override
    {
        if (m_strCommand != QLatin1String("stampa")) {
            if (CanEvaluate())
                DArchiviPrintProcess::Evaluate();
            else
                CommandEvaluate();
            return;
        }
        QString rest = m_strKey;
        if (DPParseCommand(rest) != QLatin1String(".")) {
            CommandError(s_lpszErrorWaitPoint());
            return;
        }
        const QString word = DPParseCommand(rest);
        if (!CanEvaluate()) {
            if (word == QLatin1String("se"))
                ParserBlockIf(nullptr);
            else if (word == QLatin1String("ripeti"))
                ParserBlockRepeat(nullptr);
            else if (word == QLatin1String("finese") || word == QLatin1String("fineripeti"))
                CommandEndParserBlock();
            else
                CommandEvaluate();
            return;
        }
        if (word == QLatin1String("nomelavoro")) {
            CommandText(QStringLiteral("Scuola media \"Dante\""));
        } else if (word == QLatin1String("valore")) {
            DPParseCommand(rest);
            const QString name = DPParseCommand(rest);
            DArchiviPrintData value;
            if (!GetVariable(name, value))
                CommandError(s_lpszErrorVariableNoDeclared());
            else
                CommandText(QString::number(value.GetLong()));
        } else if (word == QLatin1String("se")) {
            DPParseCommand(rest);
            const bool condition = DPParseCommand(rest).toInt() != 0;
            ScribaDocument body;
            const ScribaKey open = m_keyCurrent;
            if (!ParserBlockIf(&body) || m_strWholeKey != QLatin1String("stampa.finese")) {
                m_keyCurrent = open;
                CommandError(s_lpszErrorCommandUnaspected());
                return;
            }
            if (!condition) {
                CommandNull();
                return;
            }
            ArchiviProvaProcess inner;
            inner.errors = errors;
            inner.Copy(*this, 0);
            inner.SetParserCommandAvede(0);
            inner.SetDocument(body, QString(), 0, 0);
            inner.Parser();
            CommandRtf(inner.GetDocument(), QString());
        } else if (word == QLatin1String("ripeti")) {
            DPParseCommand(rest);
            const int times = DPParseCommand(rest).toInt();
            CommandNull();
            ScribaDocument body;
            if (!ParserBlockRepeat(&body) || m_strWholeKey != QLatin1String("stampa.fineripeti")) {
                CommandError(s_lpszErrorCommandUnaspected());
                return;
            }
            PrintPart();
            ScribaDocument rest;
            rest.Move(m_docTemplate);
            AddVariable(QStringLiteral("i"));
            for (int i = 1; i <= times; ++i) {
                SetVariableLong(QStringLiteral("i"), i);
                m_docTemplate.Copy(&body);
                Parser();
            }
            m_docTemplate.Move(rest);
            ResetPositionParser();
            m_bAnalize = 1;
        } else if (word == QLatin1String("finese") || word == QLatin1String("fineripeti")) {
            CommandEndParserBlock();
        } else {
            CommandError(s_lpszErrorCommandUnknown());
        }
    }

private:
    QStringList m_ownErrors;
};

// The template's print model: one rich-text column, a page header and a page
// footer given while printing.
class ArchiviProvaTemplate : public Folion
{
public:
    ArchiviProvaProcess* process = nullptr;

    ArchiviProvaTemplate()
        : Folion(1, QStringLiteral("Documento di prova"))
    {
    }
    void Define() override
    {
        Folion::Define();
        SectionAdd(m_section, 1, QStringLiteral("Documento"));
        m_section.RowAdd(m_row, 1, QStringLiteral("Testo"));
        m_row.RemoveAll();
        m_row.ColumnAdd(m_column, 1, QStringLiteral("Testo"), DPSize(-1));
        HeadFootAdd(m_header, 30000, QStringLiteral("Intestazione"), DPSize(-1));
        m_footer.SetFoot(true);
        HeadFootAdd(m_footer, 30001, QStringLiteral("Piede"), DPSize(-1));
    }
    void OnProcess() override
    {
        SectionUse(&m_section);
        RowUse(&m_row);
        if (process) {
            process->SetHeadFootData();
            process->Parser();
        }
    }

    DPSection m_section;
    DPRow m_row;
    DPColumnRtf m_column;
    DPHeadFootDataRtf m_header;
    DPHeadFootDataRtf m_footer;
};

// A printer that processes the template only: the reports come in through its
// keys.
class ArchiviProvaPrinter : public DAvedeer
{
public:
    Folion* main = nullptr;
    void OnProcess() override { PrintUse(main, 1); }
};

// The bundled DejaVu Sans, so that every run measures with the same font.
inline QString ArchiviTestFont()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        const QStringList families
            = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.value(0, QStringLiteral("DejaVu Sans"));
    }();
    return family;
}

inline void ArchiviSetupTestPrinter(DAvedeer& printer)
{
    const QString family = ArchiviTestFont();
    printer.SetResolution(150);
    printer.SetHeadFont(DPFont(100, family, DPFont::styleBold));
    printer.SetDefaultFont(DPFont(100, family));
}
