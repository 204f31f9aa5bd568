#pragma once

// A set of record ids: the rows that are selected, expanded, marked or already
// processed. Besides membership it supports a mark-and-sweep pass that prunes a
// remembered selection after the data changed (BeginCheck, IsCheck for every id
// that still exists, EndCheck), and translation of its ids through an old-to-new
// map when records are copied between databases.
//
// Stored form: a 32-bit little-endian member count, then each id as a 32-bit
// little-endian integer. Iteration follows the hash order, not numeric order.

#include <kernix/kernix_export.h>

#include <QHash>

class DByteBuffer;
class QDataStream;

class KERNIX_EXPORT DExist
{
public:
    using Position = QHash<long, bool>::const_iterator;

    explicit DExist(int hashSize = 97);
    DExist(const DExist& other);
    DExist& operator=(const DExist& other);
    ~DExist();

    void Set(long id);
    // Adds the id when set is true, removes it otherwise.
    void Set(long id, bool set);
    void Remove(long id);
    void RemoveAll();

    // Whether the id is a member, also while its check is pending.
    bool Get(long id) const;
    bool IsEmpty() const { return m_map.isEmpty(); }
    int GetCount() const { return static_cast<int>(m_map.size()); }

    // Walk: Start gives the first position; Next reads the id there and moves on.
    // IsEnd tells when the walk is over.
    Position Start() const { return m_map.cbegin(); }
    bool IsEnd(const Position& position) const { return position == m_map.cend(); }
    void Next(Position& position, long& id) const;

    // The single member of a one-member set, otherwise 0.
    long GetDefault() const;

    void BeginCheck();
    // Confirms a member; an id that is not a member is not added.
    bool IsCheck(long id);
    // Drops every member not confirmed since BeginCheck.
    void EndCheck();

    // Empties this set, then takes every confirmed member of the other.
    void Copy(const DExist& other);
    // Replaces every confirmed member by its image in the map; members the map
    // does not hold are dropped. A null map leaves the set alone.
    void Mapping(const QHash<long, long>& map);
    void Mapping(const QHash<long, long>* map);

    void Save(QDataStream& ar) const;
    void Load(QDataStream& ar);
    void Save(DByteBuffer& buffer) const;
    void Load(const DByteBuffer& buffer);

private:
    QHash<long, bool> m_map;
};

KERNIX_EXPORT QDataStream& operator<<(QDataStream& ar, const DExist& set);
KERNIX_EXPORT QDataStream& operator>>(QDataStream& ar, DExist& set);

// A walk of a set: call next() until it returns false and read id() after each
// true result.
class KERNIX_EXPORT DExistForEach
{
public:
    DExistForEach() = default;
    explicit DExistForEach(const DExist& set) { start(set); }
    explicit DExistForEach(const DExist* set) { start(set); }

    void start(const DExist& set) { start(&set); }
    void start(const DExist* set);

    bool next();
    bool operator++() { return next(); }
    bool operator++(int) { return next(); }

    long id() const { return m_nId; }

private:
    const DExist* m_pSet = nullptr;
    DExist::Position m_position;
    long m_nId = 0;
};
