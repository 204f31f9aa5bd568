#include <archivi/DArchiviLookup.h>

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviCreate.h>

#include <folion/DPHeadFoot.h>
#include <scriba/Scriba.h>

QString DArchiviExtension(int type)
{
    DArchiviCreate* create = DArchiviCreate::Find(type);
    return create ? create->GetExtension() : QString();
}

QString DArchiviType(int type)
{
    DArchiviCreate* create = DArchiviCreate::Find(type);
    return create ? create->GetName() : QString();
}

QString DArchiviProgramName(int number)
{
    static const unsigned ids[] = {15272, 15273, 15237, 15037, 15274, 15275, 15524, 15525, 15276};
    if (unsigned(number) >= std::size(ids))
        return QString();
    return ArchiviLoadString(ids[number]);
}

int DArchiviPrintExist(const QString& key)
{
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate())
        if (KeyTextTransform(create->GetPrint(), -1).compare(key, Qt::CaseInsensitive) == 0)
            return 1;
    return 0;
}

void DArchiviPrintOption(DArchivi* archive, const QString& key, FolionOption* option)
{
    QString normal = KeyTextTransform(key, -1);
    if (normal.isEmpty())
        return;
    const QString command = DPParseCommand(normal);
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate()) {
        if (KeyTextTransform(create->GetPrint(), -1).compare(command, Qt::CaseInsensitive) != 0)
            continue;
        create->PrintOption(
            archive && archive->GetType() == create->GetType() ? archive : nullptr, key, option);
        return;
    }
}

void DArchiviPrintAdd(DAvedeer& printer)
{
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate())
        create->PrintAdd(printer);
}
