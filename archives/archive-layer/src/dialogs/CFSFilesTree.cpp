#include <archivi/CFSFilesTree.h>

#include "DialogsInternal.h"

#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviOptions.h>

#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <QDir>
#include <QFileInfo>

using archivi_dialogs::Txt;

CFSFilesTree::CFSFilesTree() = default;
CFSFilesTree::~CFSFilesTree() = default;

long CFSFilesTree::SizeKB(qint64 bytes)
{
    return long((bytes + 1023) / 1024);
}

bool CFSFilesTree::LoadFiles(const QString& root, DProgress* given)
{
    m_pRoot = std::make_unique<FSFolderInfo_t>();
    m_pRoot->strName = Txt(15464, "Modelli");
    std::unique_ptr<DProgress> own;
    DProgress* progress = given;
    if (!progress) {
        own = std::make_unique<DProgress>(nullptr, 0);
        progress = own.get();
    }
    progress->SetTitle(Txt(15466, "Selezione modello"));
    progress->SetStatus(Txt(15467, "Ricerca modelli in corso..."));
    progress->EnableCancel(1);
    const QString path = root.isEmpty() ? DArchiviGetModelsPath(0) : root;
    m_pRoot->strPath = path;
    if (path.isEmpty() || LoadTreeFrom(m_pRoot.get(), path, progress)) {
        if (!HasFilesAssoced(m_pRoot.get()))
            m_pRoot.reset();
        return true;
    }
    DResourceLanguage::MessageBoxA(
        Txt(15468, "Ricerca modelli interrotta dall'utente"), DMB::OK | DMB::ICONINFORMATION);
    return false;
}

int CFSFilesTree::LoadTreeFrom(FSFolderInfo_t* item, const QString& path, DProgress* progress)
{
    const QDir dir(path);
    if (!dir.exists())
        return 1;
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (progress && progress->CheckCancel())
            return 0;
        if (entry.isDir()) {
            // A link to a folder is not followed: the tree stays inside the
            // models folder and finite.
            if (entry.isSymLink())
                continue;
            auto child = std::make_unique<FSFolderInfo_t>();
            child->pParent = item;
            child->strName = entry.fileName();
            child->strPath = item->strPath
                + (item->strPath.endsWith(u'/') || item->strPath.endsWith(u'\\')
                        ? QString()
                        : QStringLiteral("/"))
                + entry.fileName();
            child->timeCreated
                = entry.birthTime().isValid() ? entry.birthTime() : entry.lastModified();
            child->timeModified = entry.lastModified();
            FSFolderInfo_t* raw = child.get();
            item->aChildren.push_back(std::move(child));
            if (progress)
                progress->SetStatus(Txt(15463, "Ricerca modelli in [%1]").arg(entry.fileName()));
            if (!LoadTreeFrom(raw, raw->strPath, progress))
                return 0;
            continue;
        }
        const QString suffix = entry.suffix();
        if (suffix.isEmpty() || entry.completeBaseName().isEmpty())
            continue;
        for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate()) {
            if (create->GetExtension().compare(suffix, Qt::CaseInsensitive) != 0)
                continue;
            FSFileInfo_t file;
            file.strName = entry.completeBaseName();
            file.nType = create->GetType();
            file.timeCreated
                = entry.birthTime().isValid() ? entry.birthTime() : entry.lastModified();
            file.timeModified = entry.lastModified();
            file.lSize = SizeKB(entry.size());
            item->aFiles << file;
            break;
        }
    }
    return 1;
}

int CFSFilesTree::MarkFoldersWithFilesOf(FSFolderInfo_t* item, int type)
{
    if (!item)
        return 0;
    int marked = 0;
    for (const auto& child : item->aChildren)
        marked |= MarkFoldersWithFilesOf(child.get(), type);
    if (!marked)
        for (const FSFileInfo_t& file : std::as_const(item->aFiles))
            if (type == DArchiviCreate::typeCartella || file.nType == type)
                marked = 1;
    item->bMarked = marked;
    return marked;
}

int CFSFilesTree::CountFordersOf(FSFolderInfo_t* item) const
{
    if (!item)
        return 0;
    int count = 0;
    for (const auto& child : item->aChildren)
        count += child->bMarked ? 1 : 0;
    return count;
}

int CFSFilesTree::HasFilesAssoced(FSFolderInfo_t* item) const
{
    if (!item)
        return 0;
    if (!item->aFiles.isEmpty())
        return 1;
    for (const auto& child : item->aChildren)
        if (HasFilesAssoced(child.get()))
            return 1;
    return 0;
}

int CFSFilesTree::SearchFolder(const QStringList& names, FSFolderInfo_t*& found)
{
    found = m_pRoot.get();
    if (!m_pRoot)
        return 0;
    FSFolderInfo_t* level = m_pRoot.get();
    for (int i = 0; i < names.size(); ++i) {
        FSFolderInfo_t* match = nullptr;
        for (const auto& child : level->aChildren)
            if (child->strName.compare(names.at(i), Qt::CaseInsensitive) == 0)
                match = child.get();
        if (!match)
            return i == names.size() - 1 ? 1 : 0;
        found = match;
        level = match;
    }
    return 1;
}
