#pragma once

// The enabled components of one archive: optional parts of a module's archive
// (the analysis of a price list, the Gantt chart of an estimate, ...), numbered
// 20 to 59, kept in insertion order without duplicates and stored one row per
// component in the table "ArchiviComponent". A stored component 0 stands for
// every component the archive's type supports; the first load turns it into
// explicit rows.
//
// Exchange form inside an archive export: 32-bit numbers, the version 100, every
// component in set order, then 0.
//
// The components of a type include those of the types it refers to (a job refers
// to the types it contains); references are followed once per type, so a cycle
// among types cannot make the loading run for ever.

#include <archivi/archivi_export.h>

#include <QList>
#include <QString>

class DArchive;
class DArchiviCreate;
class TabexDatabase;

class ARCHIVI_EXPORT DArchiviComponents : public QList<int>
{
public:
    enum : int { firstComponent = 20, lastComponent = 59, exchangeVersion = 100 };

    DArchiviComponents();
    DArchiviComponents(const DArchiviComponents&);
    DArchiviComponents& operator=(const DArchiviComponents&);
    ~DArchiviComponents();

    // The display name of a component 20 to 59; empty for any other number.
    static QString GetName(int component);

    int GetSize() const { return int(size()); }
    // Throws std::out_of_range for an index outside the set.
    int operator[](int index) const;
    bool IsEmpty() const { return isEmpty(); }
    void RemoveAll() { clear(); }
    void Copy(const DArchiviComponents& other) { *this = other; }

    int IsComponent(int component) const;
    void Add(int component);
    void Remove(int component);
    void Change(int component);

    void Load(TabexDatabase* database, long idArchivio);
    // In one transaction; an error rolls back and reaches the caller.
    void Save(TabexDatabase* database, long idArchivio);
    void LoadAllComponent(DArchiviCreate* type);
    void LoadAllComponent(int archiveType);

    void Export(DArchive& archive) const;
    void Import(DArchive& archive, int replace);

    static int Copy(TabexDatabase* target, long targetId, TabexDatabase* source, long sourceId);

private:
    void LoadAllComponent(int archiveType, QList<int>& visited);
};
