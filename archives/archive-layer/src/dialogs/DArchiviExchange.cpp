#include <archivi/DArchiviExchange.h>

#include "ArchiviInternal.h"
#include "DialogsInternal.h"

#include <archivi/Archivi.h>
#include <archivi/CConfSostArchivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DException.h>
#include <kernix/DPath.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQueue>

#include <algorithm>
#include <memory>

using archivi_dialogs::Permitted;
using archivi_dialogs::Txt;

namespace {

void report(const QString& text)
{
    DResourceLanguage::MessageBoxA(text, DMB::OK | DMB::ICONWARNING);
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

bool inside(const QString& root, const QString& path)
{
    const QString r = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return p == r || p.startsWith(r.endsWith(u'/') ? r : r + u'/');
}

DArchiviCreate* createOf(int type, TabexDatabase* database)
{
    DArchiviCreate* create = DArchiviCreate::Find(type);
    return create && create->IsSupported(database) ? create : nullptr;
}

} // namespace

// ---- export ----

struct DArchiviExporter::Impl
{
    explicit Impl(TabexDatabase* database)
        : table(database)
    {
    }
    DArchiviTable table;
    bool open = false;
};

DArchiviExporter::DArchiviExporter(TabexDatabase* database)
    : m_pDatabase(database)
    , d(new Impl(database))
{
    d->table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    d->open = d->table.IsOpen();
}

DArchiviExporter::~DArchiviExporter()
{
    delete d;
}

QString DArchiviExporter::SafeName(const QString& name)
{
    QString safe = DPathRemoveInvalidChars(name);
    for (QChar& c : safe)
        if (c.unicode() < 0x20)
            c = u' ';
    // Trailing dots and blanks vanish from names on some file systems: two
    // archives would meet in one file.
    for (qsizetype i = safe.size() - 1; i >= 0 && (safe.at(i) == u'.' || safe.at(i) == u' '); --i)
        safe[i] = u'_';
    if (safe.trimmed().isEmpty())
        safe = QStringLiteral("_");
    return safe;
}

void DArchiviExporter::Mark(long id)
{
    m_marked.insert(id);
}

void DArchiviExporter::Prepare()
{
    if (!m_bLinked || !d->open)
        return;
    QQueue<long> queue;
    std::function<void(DArchiviTable::Item*, bool)> walk
        = [&](DArchiviTable::Item* row, bool below) {
              for (; row; row = row->GetNext()) {
                  const bool marked = m_marked.contains(row->GetId());
                  if (marked || (m_nMode == 1 && below))
                      queue.enqueue(row->GetId());
                  walk(row->GetFirstChild(), below || marked);
              }
          };
    walk(d->table.GetFirst(), false);
    while (!queue.isEmpty()) {
        const long id = queue.dequeue();
        DArchiviTable::Item* row = d->table.Get(id);
        DArchiviCreate* create = row ? DArchiviCreate::Find(int(row->m_lType)) : nullptr;
        if (!create)
            continue;
        QList<long> links;
        create->Link(m_pDatabase, id, links);
        for (long link : std::as_const(links))
            if (d->table.Get(link) && !m_marked.contains(link)) {
                m_marked.insert(link);
                queue.enqueue(link);
            }
    }
}

QStringList DArchiviExporter::Listed()
{
    QStringList paths;
    std::function<void(DArchiviTable::Item*)> walk = [&](DArchiviTable::Item* row) {
        for (; row; row = row->GetNext()) {
            if (m_marked.contains(row->GetId()))
                paths << d->table.GetPath(row, 1);
            walk(row->GetFirstChild());
        }
    };
    if (d->open)
        walk(d->table.GetFirst());
    return paths;
}

int DArchiviExporter::Run(DProgress* progress)
{
    m_aWritten.clear();
    m_aFailed.clear();
    if (!d->open || m_strDest.isEmpty())
        return 0;
    const std::function<bool(DArchiviTable::Item*)> hasMarked = [&](DArchiviTable::Item* row) {
        for (DArchiviTable::Item* c = row->GetFirstChild(); c; c = c->GetNext())
            if (m_marked.contains(c->GetId()) || hasMarked(c))
                return true;
        return false;
    };
    bool stopped = false;
    std::function<void(DArchiviTable::Item*, const QString&)> walk
        = [&](DArchiviTable::Item* row, const QString& path) {
              for (; row && !stopped; row = row->GetNext()) {
                  if (progress) {
                      progress->StepIt();
                      if (progress->CheckCancel()) {
                          stopped = true;
                          return;
                      }
                  }
                  const bool marked = m_marked.contains(row->GetId());
                  if (!marked && !hasMarked(row))
                      continue;
                  const int type = int(row->m_lType);
                  if (marked && (type < 17 || m_nMode == 1)) {
                      DArchiviCreate* create = createOf(type, m_pDatabase);
                      QString file = joinPath(path, SafeName(row->m_strName)) + u'.'
                          + (create ? create->GetExtension() : QString());
                      if (m_aWritten.contains(file, Qt::CaseInsensitive))
                          file = DFileNameUnique(file);
                      bool ok = create && inside(m_strDest, file);
                      if (ok) {
                          try {
                              std::unique_ptr<DArchivi> archive(
                                  DArchiviOpen(m_pDatabase, row->GetId(), 1));
                              ok = archive && archive->Export(file, nullptr, 0, nullptr);
                              if (archive)
                                  archive->Close();
                          } catch (const DException&) {
                              ok = false;
                          }
                      }
                      if (ok)
                          m_aWritten << file;
                      else {
                          m_aFailed << d->table.GetPath(row, 1);
                          if (create && inside(m_strDest, file)
                              && !m_aWritten.contains(file, Qt::CaseInsensitive))
                              QFile::remove(file);
                      }
                      continue;
                  }
                  QString sub = path;
                  if (m_bStructure) {
                      sub = joinPath(path, SafeName(row->m_strName));
                      QDir().mkpath(sub);
                  }
                  walk(row->GetFirstChild(), sub);
              }
          };
    walk(d->table.GetFirst(), m_strDest);
    return int(m_aWritten.size());
}

// ---- import ----

struct DArchiviImporter::Impl
{
    explicit Impl(TabexDatabase* database)
        : table(database)
    {
    }
    DArchiviTable table;
};

DArchiviImporter::DArchiviImporter(TabexDatabase* destination, long folder, int bank)
    : m_pDatabase(destination)
    , m_lFolder(folder)
    , m_bBank(bank)
    , d(new Impl(destination))
{
    m_fnAsk = [](const QString& name, int type) {
        CConfSostArchivi dialog;
        dialog.m_strName = name;
        QPixmap image;
        if (DArchiviCreate* create = DArchiviCreate::Find(type))
            create->Image(image);
        dialog.m_pImage = &image;
        switch (dialog.DoModal()) {
        case QDialog::Accepted:
            return int(yes);
        case CConfSostArchivi::resultYesAll:
            return int(yesAll);
        case CConfSostArchivi::resultNo:
            return int(no);
        default:
            return int(cancel);
        }
    };
}

DArchiviImporter::~DArchiviImporter()
{
    delete d;
}

int DArchiviImporter::TypeOfFile(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.isEmpty())
        return -1;
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate())
        if (suffix.compare(create->GetExtension(), Qt::CaseInsensitive) == 0)
            return create->GetType();
    return -1;
}

QList<int> DArchiviImporter::Order(const QList<int>& types)
{
    static const int sequence[] = {0, 6, 1, 2, 3, 4, 5, 250};
    const auto rank = [](int type) {
        for (int k = 0; k < 8; ++k)
            if (sequence[k] == type)
                return k;
        return -1;
    };
    QList<int> order; // indexes into types
    for (int i = 0; i < types.size(); ++i) {
        const int type = types.at(i);
        qsizetype at = -1;
        // After the last of its own type.
        for (qsizetype k = order.size() - 1; k >= 0 && at < 0; --k)
            if (types.at(order.at(k)) == type)
                at = k + 1;
        // Else after the last of the nearest type before it.
        for (int r = rank(type) - 1; at < 0 && r >= 0; --r)
            for (qsizetype k = order.size() - 1; k >= 0 && at < 0; --k)
                if (types.at(order.at(k)) == sequence[r])
                    at = k + 1;
        if (at < 0 || (type != 7 && rank(type) < 0))
            at = 0;
        order.insert(at, i);
    }
    return order;
}

QStringList DArchiviImporter::FindFiles(const QString& folder, int limit)
{
    QStringList files;
    QQueue<QString> queue;
    queue.enqueue(folder);
    while (!queue.isEmpty() && files.size() < limit) {
        const QDir dir(queue.dequeue());
        const QFileInfoList entries = dir.entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            if (entry.isSymLink())
                continue;
            if (entry.isDir())
                queue.enqueue(entry.filePath());
            else if (TypeOfFile(entry.fileName()) >= 0 && files.size() < limit)
                files << entry.filePath();
        }
    }
    return files;
}

long DArchiviImporter::TargetFolder(const QString& relative)
{
    long current = m_lFolder;
    const QStringList parts
        = relative.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == u'.' || part == QLatin1String(".."))
            return -1;
        DArchiviTable::Item* found = d->table.Find(part, current, DArchiviCreate::typeLavoro);
        long next = found ? found->GetId() : 0;
        if (!next) {
            if (!Permitted(m_pDatabase, DArchiviCreate::typeLavoro, 2, current))
                return -1;
            next = DArchiviCreateFolder(&d->table, current, part);
        }
        if (!next)
            return -1;
        current = next;
    }
    return current;
}

long DArchiviImporter::ImportFile(const QString& file)
{
    const int type = TypeOfFile(file);
    DArchiviCreate* create = createOf(type, m_pDatabase);
    if (!create)
        return 0;
    QString name = QFileInfo(file).completeBaseName().trimmed();
    if (!DArchiviIsValidName(name))
        return 0;
    QString relative;
    if (m_bStructure && !m_strSource.isEmpty() && inside(m_strSource, file))
        relative = QDir(m_strSource).relativeFilePath(QFileInfo(file).absolutePath());
    if (relative == u'.')
        relative.clear();
    const long target = TargetFolder(relative);
    if (target < 0)
        return 0;
    if (!Permitted(m_pDatabase, type, 2, target)) {
        report(
            Txt(15864, "Non si hanno sufficienti permessi per creare l'archivio '") + name + u'\'');
        return 0;
    }
    if (d->table.Find(name, target, type)) {
        int decision = m_nDecision == yesAll ? int(yesAll) : m_fnAsk(name, type);
        if (decision == yesAll)
            m_nDecision = yesAll;
        if (decision == no)
            return 0;
        if (decision == cancel) {
            m_bStopped = true;
            return 0;
        }
        name = archivi_dialogs::CopyName(d->table, target, type, name);
    }
    bool ok = false;
    long id = 0;
    TabexTransaction transaction(m_pDatabase, 0, 1);
    try {
        if (target && d->table.Get(target))
            d->table.AddNewLast(target);
        else {
            DArchiviTable::Item* last = d->table.GetLast();
            d->table.AddNewAfter(last ? last->GetId() : 0);
            d->table.m_IdParent = 0;
        }
        d->table.m_Name = name;
        d->table.m_Type = type;
        d->table.m_Creation = QDateTime::currentDateTime();
        if (type == DArchiviCreate::typeLavoro)
            d->table.m_Lavoro = 1;
        d->table.Update();
        id = d->table.GetIdValue();
        if (m_pDatabase->IsSQLServer())
            m_pDatabase->Update(m_pDatabase->GetUser(), QStringLiteral("Owner"),
                QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(id)});
        std::unique_ptr<DArchivi> archive(create->Create());
        ok = archive && archive->Open(m_pDatabase, id, 1);
        ok = ok && archive->Import(file, nullptr, 0, nullptr);
        if (archive)
            archive->Close();
        if (ok && m_bBank)
            m_pDatabase->Execute(QStringLiteral("UPDATE [Archivi] SET [BancaDati]=? WHERE [Id]=?"),
                {true, qlonglong(id)});
    } catch (const DException& e) {
        archivi_internal::Report(e);
        ok = false;
    }
    if (ok) {
        transaction.CommitTrans();
        return id;
    }
    // Nothing of the failed archive stays: its row and what its module wrote.
    transaction.RollbackTrans();
    try {
        d->table.Requery();
    } catch (const DException&) {
    }
    report(Txt(15865, "Importazione non riuscita: ") + QFileInfo(file).fileName());
    m_bStopped = true;
    return 0;
}

int DArchiviImporter::ImportFiles(const QStringList& files, DProgress* progress)
{
    m_aImported.clear();
    m_bStopped = false;
    if (!m_pDatabase || m_pDatabase->IsReadOnly())
        return 0;
    std::unique_ptr<DArchivi> registry(
        DArchiviOpenUnique(m_pDatabase, 1, QStringLiteral("Rarozavavo"), 8));
    if (!registry) {
        report(Txt(15866,
            "Manca l'anagrafica (archivio di tipo 8) del database di destinazione: nessun "
            "archivio è stato importato."));
        return 0;
    }
    try {
        d->table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return 0;
    }
    QList<int> types;
    for (const QString& file : files)
        types << TypeOfFile(file);
    if (progress)
        progress->SetRange(0, int(files.size()));
    for (int index : Order(types)) {
        if (progress) {
            progress->StepIt();
            progress->SetStatus(files.at(index));
            if (progress->CheckCancel())
                break;
        }
        if (const long id = ImportFile(files.at(index)))
            m_aImported << id;
        if (m_bStopped)
            break;
    }
    registry->Close();
    return int(m_aImported.size());
}

int DArchiviImporter::ImportRows(TabexDatabase* origin, const QList<long>& ids, DProgress* progress)
{
    m_aImported.clear();
    m_bStopped = false;
    if (!m_pDatabase || !origin || m_pDatabase->IsReadOnly())
        return 0;
    DArchiviTable from(origin);
    try {
        from.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
        d->table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return 0;
    }
    DArchiviCopyMap map(1, &d->table, &from);
    for (long id : ids) {
        if (progress) {
            progress->StepIt();
            if (progress->CheckCancel())
                break;
        }
        DArchiviTable::Item* row = from.Get(id);
        if (!row)
            continue;
        QString folder;
        DArchiviSplitPath(from.GetPath(row, 1), &folder, nullptr, nullptr);
        const long target = m_bStructure ? TargetFolder(folder) : m_lFolder;
        long copied = target < 0 ? 0 : DArchiviCopy(&from, id, &d->table, target, &map, 0, nullptr);
        if (!copied) {
            m_bStopped = true;
            break;
        }
        if (m_bBank)
            m_pDatabase->Execute(QStringLiteral("UPDATE [Archivi] SET [BancaDati]=? WHERE [Id]=?"),
                {true, qlonglong(copied)});
        m_aImported << copied;
        d->table.Requery();
    }
    return int(m_aImported.size());
}
