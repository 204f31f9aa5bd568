#pragma once

// An INI file read and written with the rules of the classic profile functions, so
// that the per-computer configuration file, saved layouts and import settings read
// back exactly what was written and what other programs put there:
//
// - "[name]" opens a section; section and key names compare without regard to case;
// - a line whose first non-blank character is ';' is a comment (a ';' elsewhere is
//   part of the value: "0;15" reads as "0;15");
// - "key=value": blanks around the key and the value are dropped, the value is
//   otherwise taken as it stands, with no quoting and no escapes;
// - writing changes only the line of the key (or adds it at the end of its section,
//   or adds the section at the end of the file), so comments and the order of the
//   other lines stay; the file is replaced whole only once it is written completely.
//
// Files are read as UTF-8, or as code page 1252 when they are not valid UTF-8 (files
// written by older programs); they are written as UTF-8.

#include <kernix/kernix_export.h>

#include <QString>
#include <QStringList>

class KERNIX_EXPORT DIniFile
{
public:
    explicit DIniFile(QString path);
    ~DIniFile();

    const QString& GetPath() const { return m_strPath; }

    // Whether the key is present in the section (with any value, also empty).
    bool Contains(const QString& section, const QString& key) const;

    // The value, or the default when the file, the section or the key is missing.
    QString GetString(
        const QString& section, const QString& key, const QString& defaultValue = QString()) const;

    // The integer at the start of the value (an optional sign, then decimal
    // figures; 0 when the value starts with none), or the default when the key is
    // missing.
    int GetInt(const QString& section, const QString& key, int defaultValue) const;

    // Writes the value; false when the file cannot be written. A line break in the
    // value cannot be stored in a line of its own and makes the write fail.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool DeleteKey(const QString& section, const QString& key);
    bool DeleteSection(const QString& section);

    QStringList GetSections() const;
    QStringList GetKeys(const QString& section) const;

private:
    QString m_strPath;
};
