#pragma once

// The user's models folder as a tree in memory: the folders below it and, in
// each, the model files it holds. A model is a file whose extension is the file
// extension of a registered archive type (the first registered match, ignoring
// case). The tree is loaded in one pass under a progress that can be cancelled,
// marks the folders that hold models of one type, and finds a folder again by
// the names on its path.

#include <archivi/archivi_export.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class DProgress;

struct ARCHIVI_EXPORT FSFileInfo_t
{
    QString strName; // without extension
    int nType = 0;
    QDateTime timeCreated;
    long lSize = 0; // kilobytes, rounded up
    QDateTime timeModified;
};

struct ARCHIVI_EXPORT FSFolderInfo_t
{
    QString strPath;
    QString strName;
    QDateTime timeCreated;
    QList<FSFileInfo_t> aFiles;
    int bMarked = 0;
    QDateTime timeModified;

    FSFolderInfo_t* pParent = nullptr;
    std::vector<std::unique_ptr<FSFolderInfo_t>> aChildren;
};

class ARCHIVI_EXPORT CFSFilesTree
{
public:
    CFSFilesTree();
    ~CFSFilesTree();

    // Loads the models folder of the settings (or `root` when given); false
    // when the user cancelled (what was found stays).
    bool LoadFiles(const QString& root = QString(), DProgress* progress = nullptr);
    int MarkFoldersWithFilesOf(FSFolderInfo_t* item, int type);
    int CountFordersOf(FSFolderInfo_t* item) const;
    // Finds the folder by the names below the root; true also when only the
    // last name is gone (then the folder of the one before it).
    int SearchFolder(const QStringList& names, FSFolderInfo_t*& found);
    FSFolderInfo_t* GetRootToShow() const { return m_pRoot.get(); }

    // The size in kilobytes of a file of that many bytes.
    static long SizeKB(qint64 bytes);

private:
    int LoadTreeFrom(FSFolderInfo_t* item, const QString& path, DProgress* progress);
    int HasFilesAssoced(FSFolderInfo_t* item) const;

    std::unique_ptr<FSFolderInfo_t> m_pRoot;
};
