#include "DialogsInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviImages.h>
#include <archivi/DArchiviOptions.h>
#include <archivi/DArchiviPermission.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DException.h>

#include <tabex/TabexDatabase.h>

namespace archivi_dialogs {

QString Txt(unsigned id, const char* italian)
{
    const QString text = ArchiviLoadString(id);
    return text.isEmpty() ? QString::fromUtf8(italian) : text;
}

bool Permitted(TabexDatabase* database, long type, long code, long id)
{
    try {
        return DArchiviPermission(database, type, code, id, 0) != 0;
    } catch (const DException&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

QIcon RowIcon(int type, bool lavoro)
{
    if (type == DArchiviCreate::typeLavoro) {
        if (lavoro)
            return DArchiviGetIcon(DArchiviCreate::typeLavoro);
        return DArchiviGetIcon(DArchiviCreate::typeCartella);
    }
    return DArchiviGetIcon(type);
}

QIcon DatabaseIcon()
{
    const DArchiviImageList strip = DArchiviBitmap(8071);
    return strip.size() > 2 ? QIcon(strip.at(2)) : QIcon();
}

TabexDatabase* OpenDatabaseLike(const TabexDatabase& identity, TabexDatabase* preferred)
{
    if (preferred && preferred->IsOpen() && preferred->IsSame(identity))
        return preferred;
    TabexDatabase* current = DArchiviGetCurDatabase(0);
    if (current && current->IsOpen() && current->IsSame(identity))
        return current;
    for (unsigned char i = 0; i < DArchiviGetMaxBancheDati(); ++i) {
        TabexDatabase* bank = DArchiviGetBancaDatiDatabase(i);
        if (bank && bank->IsOpen() && bank->IsSame(identity))
            return bank;
    }
    return nullptr;
}

QString TypeName(int type, bool lavoro)
{
    if (type == DArchiviCreate::typeLavoro && !lavoro)
        return Txt(15186, "Cartella");
    if (DArchiviCreate* create = DArchiviCreate::Find(type))
        return create->GetName();
    return Txt(15485, "Lavoro");
}

QString CopyName(DArchiviTable& table, long parent, int type, const QString& name)
{
    if (!table.Find(name, parent, type))
        return name;
    QString candidate = Txt(15940, "Copia di %1").arg(name);
    for (int n = 1; table.Find(candidate, parent, type); ++n)
        candidate = Txt(15941, "Copia (%1) di %2").arg(n).arg(name);
    return candidate;
}

} // namespace archivi_dialogs
