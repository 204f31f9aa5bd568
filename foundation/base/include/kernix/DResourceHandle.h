#pragma once

// The resources of one library in one language: its string table and its custom
// resources (print layouts, templates, rich texts), looked up by number.
//
// Each library keeps its resources under a root of its own: a Qt resource path
// such as ":/kernix" for the built-in Italian set, or a folder on disk. Under the
// root, "strings.txt" is the string table and "<type>/<id>" holds the custom
// resource <id> of the given type (for instance "RTF/1201").
//
// String table format, one string per line, UTF-8:
//     <id><TAB><text>
// The text runs to the end of the line as it stands (leading and trailing blanks
// are part of it); "\n", "\t" and "\\" stand for a line feed, a tab and a
// backslash. Empty lines and lines starting with '#' are ignored.

#include <kernix/kernix_export.h>

#include <QByteArray>
#include <QHash>
#include <QString>

#include <mutex>

class KERNIX_EXPORT DResourceHandle
{
public:
    explicit DResourceHandle(QString root);
    virtual ~DResourceHandle();

    DResourceHandle(const DResourceHandle&) = delete;
    DResourceHandle& operator=(const DResourceHandle&) = delete;

    const QString& GetRoot() const { return m_strRoot; }

    // The string with that number; empty when the table does not hold it.
    QString LoadString(unsigned id) const;
    bool HasString(unsigned id) const;

    // The custom resource of that type and number; empty when there is none.
    QByteArray LoadResource(const QString& type, unsigned id) const;
    bool HasResource(const QString& type, unsigned id) const;

private:
    const QHash<unsigned, QString>& Strings() const;

    QString m_strRoot;
    mutable std::once_flag m_loaded;
    mutable QHash<unsigned, QString> m_strings;
};

// The resources that dialogs, menus and strings are loaded from when no library
// is named: the program's, unless a DUseResource scope has made another current.
KERNIX_EXPORT const DResourceHandle* DGetResourceHandle();
KERNIX_EXPORT void DSetResourceHandle(const DResourceHandle* handle);

// Makes a library's resources current for the length of a scope.
class KERNIX_EXPORT DUseResource
{
public:
    explicit DUseResource(const DResourceHandle* handle);
    ~DUseResource();

    DUseResource(const DUseResource&) = delete;
    DUseResource& operator=(const DUseResource&) = delete;

private:
    const DResourceHandle* m_hPrevious;
};
