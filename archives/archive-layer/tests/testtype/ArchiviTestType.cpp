// Test archive types, registered by static objects when the library is loaded:
// a price list (0, "eln", print key "Elenco"), a bill of quantities (1, "cmp",
// "Computo") and a job (250, "lvr", "Lavoro"). Each keeps rows of its own in
// "ProvaDati"; importing a model file copies its text there, and a model whose
// text is "ERRORE" fails. The file form (export and import) is the texts, one
// a line.
//
// For template printing the bill of quantities offers one key list and one
// report: "Computo.Stampa" prints three rows of the report "Computo di prova"
// into the print run, "Computo.Nome" the archive's path, "Computo.Importo" a
// negative amount in red, "Computo.Spunta" a checked box. The open key of each
// type, "<print key>.Apri(...)", opens an archive of its own type; "Elenco.Nome"
// gives the name of the price list opened last.

#include "testtype/ArchiviTestType.h"

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviComponents.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviPrintProcess.h>
#include <archivi/DArchiviTable.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/FolionOption.h>

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>

#include <kernix/DArchive.h>
#include <kernix/DExist.h>
#include <kernix/DProgress.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexSchema.h>

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSqlQuery>

namespace {

ArchiviTestControl& control()
{
    static ArchiviTestControl c;
    return c;
}

const TabexFieldDef fields[]
    = {{"Id", TabexFieldDef::typeLong, 0, TabexFieldDef::flagIdentity, nullptr, nullptr, 0, 0},
        {"IdArchivio", TabexFieldDef::typeLong, 0,
            TabexFieldDef::flagArchive | TabexFieldDef::flagNullable, "Archivi", "Id", 1, 1},
        {"Testo", TabexFieldDef::typeMemo, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
        {nullptr, TabexFieldDef::typeNone, 0, 0, nullptr, nullptr, 0, 0}};
const TabexIndexDef indexes[]
    = {{0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}}, {0, nullptr, 0, 0, 0, 0, {}}};

struct ProvaDef : TabexArchiveDef
{
    ProvaDef()
        : TabexArchiveDef("ProvaArchivio", 1)
    {
        m_aTable = {{"ProvaDati", fields, indexes}};
    }
};

TabexArchiveDef& schema()
{
    static ProvaDef def;
    return def;
}

// The report of the bill of quantities: three rows of a description and an
// amount.
class ReportProva : public Folion
{
public:
    ReportProva()
        : Folion(2001, QStringLiteral("Computo di prova"))
    {
    }
    void Define() override
    {
        Folion::Define();
        SectionAdd(m_section, 10, QStringLiteral("Corpo"));
        m_section.RowAdd(m_row, 100, QStringLiteral("Voce"));
        m_row.RemoveAll();
        m_row.ColumnAdd(m_text, 1, QStringLiteral("Descrizione"), DPSize(-1));
        m_row.ColumnAdd(m_amount, 2, QStringLiteral("Importo"), DPSize(1800));
    }
    void OnProcess() override
    {
        SectionUse(&m_section);
        for (int i = 1; i <= 3; ++i) {
            m_text.SetData(QStringLiteral("Voce di computo %1").arg(i));
            m_amount.SetData(12.5 * i, QStringLiteral("#.##0,00"));
            RowPrint();
        }
    }

    DPSection m_section;
    DPRow m_row;
    DPColumnText m_text;
    DPColumnDouble m_amount;
};

ReportProva& report()
{
    static ReportProva r;
    return r;
}

// The windows of the test archives: two sections, "Voci" and "Capitoli", each
// a frame of two panes. A pane shows its name on a colour of its own; the main
// view of a frame records its end.
class ProvaView : public QLabel
{
public:
    ProvaView(QWidget* parent, const DDockingPaneCreateContext& context)
        : QLabel(parent)
        , m_bMain(context.pEntry && context.pEntry->bMainView)
    {
        const long id = context.pEntry ? context.pEntry->lPaneId : 0;
        setText(QStringLiteral("Riquadro %1").arg(id));
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor::fromHsv(int(id * 47) % 360, 60, 240));
        setPalette(colours);
    }
    ~ProvaView() override
    {
        if (m_bMain)
            control().events << QStringLiteral("frames");
    }

private:
    bool m_bMain;
};
const DDockingPaneClassRegistrar<ProvaView> provaView("ProvaView");

bool english()
{
    return DResourceLanguage::GetLanguage(false) == QLatin1String("EN");
}

QAction* addItem(QMenu* menu, const QString& text, unsigned id)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

QMenu* frameMenu(
    QWidget* parent, const QString& title, unsigned first, const QString& a, const QString& b)
{
    auto* top = new QMenu(parent);
    QMenu* popup = top->addMenu(title);
    QMenu* panes = popup->addMenu(english() ? QStringLiteral("Panes") : QStringLiteral("Riquadri"));
    addItem(panes, a, first);
    addItem(panes, b, first + 1);
    panes->addSeparator();
    addItem(panes, QStringLiteral("Ripristina riquadri"), 49503);
    addItem(popup, QStringLiteral("Comando riservato"), first + 5);
    return top;
}

struct ProvaMenus
{
    ProvaMenus()
    {
        DMenu::RegisterMenu(7100, [](QWidget* parent) {
            auto* top = new QMenu(parent);
            QMenu* popup = top->addMenu(QStringLiteral("Sezioni"));
            popup->addAction(english() ? QStringLiteral("Items\\nItems of the list")
                                       : QStringLiteral("Voci\\nVoci dell'elenco"));
            popup->addAction(english() ? QStringLiteral("Chapters") : QStringLiteral("Capitoli"));
            return top;
        });
        DMenu::RegisterMenu(7101, [](QWidget* parent) {
            return frameMenu(parent, QStringLiteral("Voci\tProva Voci"), 7111,
                english() ? QStringLiteral("List") : QStringLiteral("Elenco"),
                english() ? QStringLiteral("Detail") : QStringLiteral("Dettaglio"));
        });
        DMenu::RegisterMenu(7102, [](QWidget* parent) {
            return frameMenu(parent, QStringLiteral("Capitoli\tProva Capitoli"), 7121,
                english() ? QStringLiteral("Tree") : QStringLiteral("Albero"),
                english() ? QStringLiteral("Notes") : QStringLiteral("Note"));
        });
    }
    // The menus' code goes with the library: they are taken back before.
    ~ProvaMenus()
    {
        for (unsigned id : {7100u, 7101u, 7102u})
            DMenu::RegisterMenu(id, nullptr);
    }
};
const ProvaMenus provaMenus;

// Component 20 grants the reserved command and the notes pane.
const int permissionNote[] = {20, 0};
const DDockingPaneFramePaneInfo panesVoci[]
    = {{1, 0, nullptr, 2, 0, 0, 0, 0, 0, 0, 7101, 0, nullptr, nullptr},
        {2, 101, "ProvaView", 0, 0, 260, 300, 0, 0, 1, 7111, 1, nullptr, nullptr},
        {2, 102, "ProvaView", 0, 0, 300, 160, 3, 0, 1, 7112, 0, nullptr, nullptr},
        {0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr}};
const DDockingPaneFramePaneInfo panesCapitoli[]
    = {{1, 0, nullptr, 1, 0, 0, 0, 0, 0, 0, 7102, 0, nullptr, nullptr},
        {2, 201, "ProvaView", 0, 0, 200, 300, 0, 0, 1, 7121, 1, nullptr, nullptr},
        {2, 202, "ProvaView", 0, 0, 300, 200, 1, 0, 1, 7122, 0, permissionNote, nullptr},
        {0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr}};
const DDockingPaneFrameInfoComponentMenu menuVoci[] = {{7116, 20}, {0, 0}};
const DDockingPaneFrameInfo frameVoci {&ArchiviResourceLanguage(), panesVoci, menuVoci};
const DDockingPaneFrameInfo frameCapitoli {&ArchiviResourceLanguage(), panesCapitoli, nullptr};
DDockingPaneFrameManagerInfo frameTable[] = {
    {-1, 0, &ArchiviResourceLanguage(), 7100, nullptr, 0, 1}, {1, 0, nullptr, 0, &frameVoci, 0, 1},
    {2, 0, nullptr, 0, &frameCapitoli, 0, 1}, {-2, 0, nullptr, 0, nullptr, 0, 0}};

template <int Type> class DArchiviProva : public DArchivi
{
public:
    ~DArchiviProva() override { Close(); }
    int GetType() override { return Type; }
    int OnOpenArchive() override
    {
        control().events << QStringLiteral("OnOpenArchive");
        if (control().refuseOpen)
            return 0;
        DArchivi::InitFrameManager(nullptr, nullptr, nullptr, nullptr);
        CreateFrame(1);
        return 1;
    }
    void OnOpen(int asReference) override
    {
        control().events << QStringLiteral("OnOpen %1").arg(asReference);
    }
    void OnPreCloseArchive() override
    {
        control().events << QStringLiteral("OnPreCloseArchive %1").arg(CountFrame());
    }
    void OnCloseArchive() override
    {
        bool listed = false;
        for (const auto& item : DArchiviAperti::s_listArchivi())
            listed = listed || item.pArchivio == this;
        control().events << QStringLiteral("OnCloseArchive %1").arg(listed ? 1 : 0);
    }
    void OnNew() override { control().events << QStringLiteral("OnNew"); }
    // The stream form: the number of texts, the texts, and a marker that a
    // reader that stops early leaves unread.
    int Export(DArchive& archive, DProgress*) override
    {
        QStringList texts;
        QSqlQuery q = GetDatabase()->Query(
            QStringLiteral("SELECT [Testo] FROM [ProvaDati] WHERE [IdArchivio]=? ORDER BY [Id]"),
            {qlonglong(GetId())});
        while (q.next())
            texts << q.value(0).toString();
        archive << qint32(texts.size());
        for (const QString& t : std::as_const(texts))
            archive << t;
        archive << QStringLiteral("fine");
        control().events << QStringLiteral("Export %1").arg(GetPath());
        return 1;
    }
    int Import(DArchive& archive, TabexTableMaps*, DProgress*) override
    {
        qint32 count = 0;
        archive >> count;
        QString name;
        DArchiviSplitPath(GetPath(), nullptr, &name, nullptr);
        if (control().refuseImport.contains(name))
            return 0;
        for (qint32 i = 0; i < count; ++i) {
            QString text;
            archive >> text;
            GetDatabase()->Execute(
                QStringLiteral("INSERT INTO [ProvaDati] ([IdArchivio], [Testo]) VALUES (?, ?)"),
                {qlonglong(GetId()), text});
        }
        return 1;
    }
    // The file form: the texts, one a line; a line "ERRORE" fails the import
    // after the rows are written.
    int Import(const QString& file, DArchiviImportExport*, int, QWidget*) override
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        const QStringList texts = QString::fromUtf8(f.readAll()).trimmed().split(u'\n');
        for (const QString& text : texts)
            GetDatabase()->Execute(
                QStringLiteral("INSERT INTO [ProvaDati] ([IdArchivio], [Testo]) VALUES (?, ?)"),
                {qlonglong(GetId()), text});
        return texts.contains(QLatin1String("ERRORE")) ? 0 : 1;
    }
    int Export(const QString& file, DArchiviImportExport*, int, QWidget*) override
    {
        QStringList texts;
        QSqlQuery q = GetDatabase()->Query(
            QStringLiteral("SELECT [Testo] FROM [ProvaDati] WHERE [IdArchivio]=? ORDER BY [Id]"),
            {qlonglong(GetId())});
        while (q.next())
            texts << q.value(0).toString();
        if (texts.contains(QLatin1String("ERRORE")))
            return 0;
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(texts.join(u'\n').toUtf8());
        return 1;
    }
};

template <int Type> class DArchiviCreateProva : public DArchiviCreate
{
public:
    DArchiviCreateProva(
        const char* name, const char* extension, const char* print, QList<long> references)
        : m_strName(QString::fromUtf8(name))
        , m_strExtension(QString::fromLatin1(extension))
        , m_strPrint(QString::fromLatin1(print))
        , m_references(std::move(references))
    {
    }
    TabexArchiveDef* GetDatabaseSchema() override { return &schema(); }
    int DatabaseCheck(TabexDatabase* database, DProgress& progress) override
    {
        return database->CheckSchema(schema(), &progress);
    }
    void Delete(TabexDatabase* database, long id) override
    {
        database->ArchiveDelete(schema(), id, nullptr);
    }
    void ImageSmall(QPixmap&) override { }
    void Image(QPixmap&) override { }
    int Copy(TabexDatabase* from, long fromId, TabexDatabase* to, long toId, DByteBuffer&,
        DArchiviCopyMap&, DProgress&) override
    {
        if (control().refuseCopy.contains(fromId))
            return 0;
        QStringList texts;
        QSqlQuery q = from->Query(
            QStringLiteral("SELECT [Testo] FROM [ProvaDati] WHERE [IdArchivio]=? ORDER BY [Id]"),
            {qlonglong(fromId)});
        while (q.next())
            texts << q.value(0).toString();
        for (const QString& t : std::as_const(texts))
            to->Execute(
                QStringLiteral("INSERT INTO [ProvaDati] ([IdArchivio], [Testo]) VALUES (?, ?)"),
                {qlonglong(toId), t});
        return 1;
    }
    void PrintAdd(DAvedeer& printer) override
    {
        if (Type == 1)
            printer.PrintAdd(&report());
    }
    void GetVersion(QString& version) override { version = QStringLiteral("1.0"); }
    void GetModuleVersion(int& a, int& b, int& c) override { a = 1, b = c = 0; }
    void PrintProcess(DArchiviPrintProcess& process) override
    {
        const QString command = DPParseCommand(process.m_strKey);
        control().events << QStringLiteral("PrintProcess %1.%2").arg(Type).arg(command);
        if (command == QLatin1String("apri")) {
            if (DArchivi* opened = process.ParserOpenArchive(process.m_strKey, Type)) {
                control().events << QStringLiteral("aperto %1").arg(opened->GetPath());
                m_lastOpened = opened->GetPath();
            }
        } else if (Type == 0 && command == QLatin1String("nome")) {
            process.CommandText(m_lastOpened);
        } else if (Type != 1) {
            process.CommandError(DArchiviPrintProcess::s_lpszErrorCommandUnknown());
        } else if (command == QLatin1String("stampa")) {
            if (process.CommandAvedeNew()) {
                process.m_pPrinter->PrintUse(&report(), 1);
                process.CommandAvedeRestore();
            }
        } else if (command == QLatin1String("nome")) {
            process.CommandText(process.m_pArchivio->GetPath());
        } else if (command == QLatin1String("importo")) {
            process.CommandDouble(-1234.567, QStringLiteral("#.##0,00;[Rosso]-#.##0,00"));
        } else if (command == QLatin1String("spunta")) {
            process.CommandCheck(1);
        } else {
            process.CommandError(DArchiviPrintProcess::s_lpszErrorCommandUnknown());
        }
    }
    void PrintCommand(
        DArchivi* archive, DArchiviPrintCommands_t& commands, const QString& prefix) override
    {
        if (Type != 1)
            return;
        const int depth = DArchiviPrintCommands_t::Depth(prefix);
        const QString key = DArchiviPrintCommands_t::Untabbed(prefix);
        if (commands.CanInsertOpenArchive() && archive && archive->GetType() != Type)
            commands.Add(0, key + QStringLiteral(".Apri()"), DArchiviPrintCommand_t::kindOpen);
        commands.Add(depth, m_strName, DArchiviPrintCommand_t::kindGroup);
        commands.Add(depth + 1, key + QStringLiteral(".Stampa"), DArchiviPrintCommand_t::kindPrint);
        commands.Add(
            depth + 1, key + QStringLiteral(".Opzioni"), DArchiviPrintCommand_t::kindOption);
        commands.Add(depth + 1, key + QStringLiteral(".Nome"), DArchiviPrintCommand_t::kindValue);
        commands.Add(
            depth + 1, key + QStringLiteral(".Importo"), DArchiviPrintCommand_t::kindValue);
    }
    void PrintOption(DArchivi* archive, const QString& key, FolionOption* options) override
    {
        control().events << QStringLiteral("PrintOption %1 %2 %3")
                                .arg(key)
                                .arg(archive ? 1 : 0)
                                .arg(options ? options->GetSize() : -1);
    }
    DArchivi* Create() override { return new DArchiviProva<Type>; }
    QString GetName() override { return m_strName; }
    DDockingPaneFrameManagerInfo* GetFrameManagerInfo() override { return frameTable; }
    QString GetExtensionIO() override { return m_strExtension; }
    QString GetExtension() override { return m_strExtension; }
    QString GetPrint() override { return m_strPrint; }
    QString GetHelpName() override { return m_strName; }
    QString GetXMLName() override { return m_strName; }
    int GetProgram() override { return 0; }
    int GetType() override { return Type; }
    void GetSupportedComponents(DArchiviComponents& components) override
    {
        if (Type == 0)
            components << 20;
        if (Type == 1)
            components << 25 << 26;
    }
    void GetSupportedFormat(DExist& formats, DArchiviComponents*) override
    {
        formats.Set(0);
        formats.Set(1);
    }
    void ArchiveTypeReference(QList<long>& types) override { types << m_references; }
    void Link(TabexDatabase*, long id, QList<long>& links) override
    {
        links << control().links.value(id);
    }
    void GetRecycledList(DRecycledList& list) override
    {
        list << qMakePair(QStringLiteral("ProvaDati"), QStringLiteral("IdArchivio"));
    }

private:
    QString m_strName;
    QString m_strExtension;
    QString m_strPrint;
    QList<long> m_references;
    QString m_lastOpened;
};

// The price list and the estimate refer to each other, as no real type does,
// so that the loading of all components meets a cycle.
DArchiviCreateProva<0> elenco("Elenco di prova", "eln", "Elenco", {1});
DArchiviCreateProva<1> computo("Computo di prova", "cmp", "Computo", {1, 0});
DArchiviCreateProva<250> lavoro("Lavoro di prova", "lvr", "Lavoro", {0, 1});

} // namespace

extern "C" Q_DECL_EXPORT ArchiviTestControl* archivi_test_control()
{
    return &control();
}
