#pragma once

// The registry of archive types. Every kind of archive (price list, estimate,
// folder, ...) is described by one object of a class derived from
// DArchiviCreate: the factory of the module's archive object, the description of
// the kind (number, names, extensions, versions, formats, components, recycle
// tables) and the entry point for work on stored archives that needs no open
// archive (database check, delete, copy, links, printing).
//
// A module registers its types by defining one static instance of each type
// class: the base constructor appends the object to the registry when the module
// is loaded, the base destructor removes it when the module is unloaded. Every
// lookup by number is a linear search in registration order; the first match
// wins.
//
// Type numbers: 0 price list "eln", 1 bill of quantities "cmp", 2 works accounting
// "cnt", 3 appraisal "prz", 4 specifications "cpt", 5 safety plan "sic", 7
// maintenance plan "man", 8 contacts register, 9 site costs "cst", 10 register of
// jobs "uff", 12 equipment "att", 13 file reference "cf", 14 forms "mdl", 15
// professional fees "prc", 16 deadlines "scd", 250 job "lvr", 255 folder "crt". In
// catalogue operations 255 also stands for no type or any type.

#include <archivi/archivi_export.h>

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <QEvent>

class DArchivi;
class DArchiviComponents;
class DArchiviCopyMap;
class DArchiviPrintProcess;
class DArchiviTable;
class DAvedeer;
class DByteBuffer;
class DDockingPaneFrameManagerInfo;
class DExist;
class DProgress;
class FolionOption;
class QAbstractItemView;
class QWidget;
class TabexArchiveDef;
class TabexDatabase;
struct DArchiviPrintCommands_t;

// The recycle tables of a type: pairs of table name and archive-id column (an
// empty column: the table is purged whole).
using DRecycledList = QList<QPair<QString, QString>>;

class ARCHIVI_EXPORT DArchiviCreate
{
public:
    enum : int {
        typeElenco = 0,
        typeComputo = 1,
        typeCantiere = 2,
        typePerizia = 3,
        typeCapitolati = 4,
        typeSicurezza = 5,
        typeManutenzione = 7,
        typeAnagrafica = 8,
        typeSpesario = 9,
        typeUfficio = 10,
        typeAttrezzatura = 12,
        typeFileReference = 13,
        typeModulistica = 14,
        typeParcelle = 15,
        typeScadenzario = 16,
        typeLavoro = 250,
        typeAccount = 251,
        typeCartella = 255,
    };

    DArchiviCreate();
    virtual ~DArchiviCreate();

    // A type object has no state: a copy is set up (registered) as any other,
    // and an assignment changes nothing.
    DArchiviCreate(const DArchiviCreate& other);
    DArchiviCreate& operator=(const DArchiviCreate&) { return *this; }

    virtual TabexArchiveDef* GetDatabaseSchema() = 0;
    // Brings the type's tables up to date; 0 when the database holds them.
    virtual int DatabaseCheck(TabexDatabase* database, DProgress& progress) = 0;
    // Deletes every row of the archive in the type's tables.
    virtual void Delete(TabexDatabase* database, long id) = 0;
    virtual void ImageSmall(QPixmap& image) = 0;
    virtual void Image(QPixmap& image) = 0;
    virtual int PreCopy(TabexDatabase* from, long fromId, TabexDatabase* to, long toId,
        DByteBuffer& data, DArchiviCopyMap& map, DProgress& progress);
    virtual int Copy(TabexDatabase* from, long fromId, TabexDatabase* to, long toId,
        DByteBuffer& data, DArchiviCopyMap& map, DProgress& progress)
        = 0;
    virtual int PostCopy(TabexDatabase* from, long fromId, TabexDatabase* to, long toId,
        DByteBuffer& data, DArchiviCopyMap& map, DProgress& progress);
    virtual int Move(
        TabexDatabase* database, long id, DArchiviTable* table, long parent, long after);
    virtual void PrintAdd(DAvedeer& printer) = 0;
    virtual void GetVersion(QString& version) = 0;
    virtual void GetModuleVersion(int& major, int& minor, int& build) = 0;
    // Appends the ids of the archives that this archive refers to.
    virtual void Link(TabexDatabase* database, long id, QList<long>& links);
    virtual void PrintProcess(DArchiviPrintProcess& process) = 0;
    virtual void PrintOption(DArchivi* archive, const QString& key, FolionOption* option);
    virtual void PrintCommand(
        DArchivi* archive, DArchiviPrintCommands_t& commands, const QString& key);
    virtual void PrintOutput(DArchivi* archive, DAvedeer* printer);
    // Appends the archive types that this type refers to.
    virtual void ArchiveTypeReference(QList<long>& types);
    // A new, closed archive object of the module's class; the caller owns it.
    virtual DArchivi* Create() = 0;
    virtual QString GetName() = 0;
    virtual QString GetExtensionIO() = 0;
    virtual QString GetExtension() = 0;
    // The first three characters of "d" followed by the extension.
    virtual QString GetExtensionFile();
    virtual QString GetPrint() = 0;
    virtual QString GetHelpName() = 0;
    virtual QString GetXMLName();
    virtual int GetProgram() = 0;
    virtual int GetType();
    virtual int IsMultiArchive();
    virtual DDockingPaneFrameManagerInfo* GetFrameManagerInfo();
    // Writes the file name of the module that provides the type; 0 when none.
    virtual int GetShellInfo(QString& file, int language);
    virtual void GetBancadatiType(QList<int>& types);
    virtual void GetSupportedComponents(DArchiviComponents& components);
    virtual void GetSupportedFormat(DExist& formats, DArchiviComponents* components) = 0;
    virtual void GetSupportedFormatLT(DExist& formats, DArchiviComponents* components);
    virtual void GetSearchType(QStringList& names);
    virtual QWidget* GetSearchWnd(int index, QWidget* parent, QAbstractItemView* list);
    virtual void GetRecycledList(DRecycledList& list);

    // The first registered type with that number, or null.
    static DArchiviCreate* Find(int type);
    // Whether the database's check marked the type as supported.
    bool IsSupported(TabexDatabase* database);
    // "archive-" followed by the exchange extension.
    QString GetSupportedDatabaseProperty();

    // The registered types in registration order.
    static QList<DArchiviCreate*>& s_aArchiviCreate();
    // The event type named "BrontelSearchNotify".
    static QEvent::Type s_nMsgSearchNotify();
};
