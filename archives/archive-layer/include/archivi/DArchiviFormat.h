#pragma once

// The display formats of a root archive: one format text per format type (0 to
// 33, named by GetFormatName), with the rounding and separators parsed from each
// number format. Grids, edit controls and prints of the archive write values
// through it; the number and date edit controls ask it for their format through
// KernixEditControlFormat. The formats live in "ArchiviFormati", one row per
// archive and type, travel in the archive's export files and copies, and are
// edited in "Definizione Formati". Every operation works on a set of allowed
// types (those of the archive type): other types are never read, written or
// shown.

#include <archivi/archivi_export.h>

#include <kernix/DEdit.h>
#include <kernix/DSinkServer.h>

#include <QString>

#include <array>

class CDate;
class DArchive;
class DExist;
class DProgress;
class DTime;
class QWidget;
class TabexDatabase;

class ARCHIVI_EXPORT DArchiviFormat : public KernixEditControlFormat, public DSinkServer
{
public:
    enum : int { formatTypes = 34, exportVersion = 100 };

    // One section of a number format as rounding needs it.
    struct Section_t
    {
        int nDecimals = 0;
        int nRound = 5;
        QString strThousand;
        QString strDecimal;
    };
    // Positive values, negative values and those in between.
    struct NumberInfo_t
    {
        Section_t sections[3];
    };

    DArchiviFormat();
    ~DArchiviFormat() override;

    // Every type back to its default built from the regional settings; marks the
    // set modified.
    void Init();

    // The name of a format type; empty outside 0..33.
    static QString GetFormatName(int type);
    static QString s_TipiName(int type) { return GetFormatName(type); }
    // Types 14 (date) and 26 (time) are not numbers.
    static bool IsFormatNumber(int type);
    // The default format of a type; empty outside 0..33.
    static QString GetDefault(int type);

    // std::out_of_range outside 0..33.
    QString Get(int type) const;
    const QString& GetRef(int type) const;
    // Stores the text and parses its rounding; leaves the modified flag alone.
    void Set(int type, const QString& format);
    // As Set, marking the set modified when the text changed.
    void SetFormat(int type, const QString& format);
    QString GetFormat(int type) const { return Get(type); }
    const NumberInfo_t& GetNumberInfo(int type) const;

    QString GetControlFormat(int type) override { return Get(type); }
    void SetControlFormat(int, const QString&) override { }

    int IsModified() const { return m_bModified; }
    // A set flag refreshes every number and date edit control.
    void SetModified(int modified);

    QString Format(double value, int type) const;
    QString Format(const DTime& value, int type) const;
    QString Format(const CDate& value, int type) const;
    double Round(double value, int type) const;
    // A neutral formula text under the type's separators, for editing or
    // printing.
    QString ParserConvert(const QString& expression, int type) const;
    QString ParserPrint(const QString& expression, int type) const;

    // Defaults first; then the stored rows of the allowed types. Failures are
    // reported and leave the types not read at their defaults.
    void Load(TabexDatabase* database, long id, DExist& types);
    // Writes every allowed type and deletes the rows of the others, in one
    // transaction; only when modified. A failure is reported, nothing is
    // written and the set stays modified.
    void Save(TabexDatabase* database, long id, DExist& types);
    // The export section: version, type and text pairs, -1. 0 on a failure.
    int Export(DArchive& archive, DProgress* progress, DExist& types);
    // 0 for a section older than version 100 or a damaged one.
    int Import(DArchive& archive, DProgress* progress, DExist& types);
    static void Copy(TabexDatabase* from, long fromId, TabexDatabase* to, long toId, DExist& types);
    // "Definizione Formati": 1 after OK (the changed types set and the set
    // marked modified), 0 after Annulla.
    int Show(DExist& types, QWidget* parent);

private:
    void ClearAllFormats();

    std::array<QString, formatTypes> m_formats;
    std::array<NumberInfo_t, formatTypes> m_info;
    int m_bModified = 0;
};
