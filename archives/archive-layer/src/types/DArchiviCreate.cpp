#include <archivi/DArchiviCreate.h>

#include <archivi/DArchiviComponents.h>
#include <archivi/DArchiviRegisteredNames.h>

#include <tabex/TabexDatabase.h>

QList<DArchiviCreate*>& DArchiviCreate::s_aArchiviCreate()
{
    static QList<DArchiviCreate*> registry;
    return registry;
}

QEvent::Type DArchiviCreate::s_nMsgSearchNotify()
{
    static const QEvent::Type type = DRegisterWindowMessage(QStringLiteral("BrontelSearchNotify"));
    return type;
}

DArchiviCreate::DArchiviCreate()
{
    s_aArchiviCreate().append(this);
}

DArchiviCreate::DArchiviCreate(const DArchiviCreate&)
{
    s_aArchiviCreate().append(this);
}

DArchiviCreate::~DArchiviCreate()
{
    s_aArchiviCreate().removeOne(this);
}

DArchiviCreate* DArchiviCreate::Find(int type)
{
    for (DArchiviCreate* create : s_aArchiviCreate())
        if (create->GetType() == type)
            return create;
    return nullptr;
}

bool DArchiviCreate::IsSupported(TabexDatabase* database)
{
    return database && !database->GetProperty(GetSupportedDatabaseProperty()).isEmpty();
}

QString DArchiviCreate::GetSupportedDatabaseProperty()
{
    return QStringLiteral("archive-") + GetExtensionIO();
}

int DArchiviCreate::PreCopy(
    TabexDatabase*, long, TabexDatabase*, long, DByteBuffer&, DArchiviCopyMap&, DProgress&)
{
    return 1;
}

int DArchiviCreate::PostCopy(
    TabexDatabase*, long, TabexDatabase*, long, DByteBuffer&, DArchiviCopyMap&, DProgress&)
{
    return 1;
}

int DArchiviCreate::Move(TabexDatabase*, long, DArchiviTable*, long, long)
{
    return 1;
}

void DArchiviCreate::Link(TabexDatabase*, long, QList<long>&)
{
}

void DArchiviCreate::PrintOption(DArchivi*, const QString&, FolionOption*)
{
}

void DArchiviCreate::PrintCommand(DArchivi*, DArchiviPrintCommands_t&, const QString&)
{
}

void DArchiviCreate::PrintOutput(DArchivi*, DAvedeer*)
{
}

void DArchiviCreate::ArchiveTypeReference(QList<long>&)
{
}

QString DArchiviCreate::GetExtensionFile()
{
    return QString(QStringLiteral("d") + GetExtension()).left(3);
}

QString DArchiviCreate::GetXMLName()
{
    return QString();
}

int DArchiviCreate::GetType()
{
    return 0;
}

int DArchiviCreate::IsMultiArchive()
{
    return 1;
}

DDockingPaneFrameManagerInfo* DArchiviCreate::GetFrameManagerInfo()
{
    return nullptr;
}

int DArchiviCreate::GetShellInfo(QString&, int)
{
    return 0;
}

void DArchiviCreate::GetBancadatiType(QList<int>& types)
{
    types.append(GetType());
}

void DArchiviCreate::GetSupportedComponents(DArchiviComponents&)
{
}

void DArchiviCreate::GetSupportedFormatLT(DExist&, DArchiviComponents*)
{
}

void DArchiviCreate::GetSearchType(QStringList&)
{
}

QWidget* DArchiviCreate::GetSearchWnd(int, QWidget*, QAbstractItemView*)
{
    return nullptr;
}

void DArchiviCreate::GetRecycledList(DRecycledList&)
{
}
