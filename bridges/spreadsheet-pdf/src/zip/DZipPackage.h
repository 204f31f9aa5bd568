#pragma once

// The zip container of a workbook package, read and written in memory: nothing is
// ever extracted to disk, and a package from outside is accepted only within fixed
// bounds (entries, sizes, names that stay inside the package).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class DZipReader
{
public:
    static constexpr int kMaxEntries = 10000;
    static constexpr qint64 kMaxEntryBytes = qint64(256) << 20;
    static constexpr qint64 kMaxTotalBytes = qint64(1) << 30;

    DZipReader();
    ~DZipReader();
    DZipReader(const DZipReader&) = delete;
    DZipReader& operator=(const DZipReader&) = delete;

    // False for bytes that are not a zip within the bounds, or whose entry names are
    // absolute, climb out with "..", repeat or hold a backslash.
    bool Open(const QByteArray& bytes);
    // Entry names in the order of the package.
    const QStringList& Names() const { return m_names; }
    bool Contains(const QString& name) const { return m_sizes.contains(name); }
    // The entry's bytes; false when it is missing, damaged or larger than it says.
    bool Read(const QString& name, QByteArray& out);

private:
    struct Data;
    std::unique_ptr<Data> m_data;
    QStringList m_names;
    QHash<QString, qint64> m_sizes;
};

class DZipWriter
{
public:
    DZipWriter();
    ~DZipWriter();
    DZipWriter(const DZipWriter&) = delete;
    DZipWriter& operator=(const DZipWriter&) = delete;

    bool Add(const QString& name, const QByteArray& bytes);
    // The package's bytes; empty when anything failed.
    QByteArray Finish();

private:
    struct Data;
    std::unique_ptr<Data> m_data;
    bool m_failed = false;
};

// True for a name that stays inside the package: relative, no "." or ".." segment,
// no empty segment, no backslash or control character.
bool DZipIsSafeName(const QString& name);
