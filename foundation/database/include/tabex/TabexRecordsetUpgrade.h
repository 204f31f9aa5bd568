#pragma once

// Matching imported records with the rows already there: shared reference
// tables imported into a database that holds some of their rows update the
// matching row (same code, compared exactly) instead of adding a duplicate. The
// upgrade object reads each record itself, so it also reads records written by
// older versions of a module, and then writes it into the current row.

#include <tabex/tabex_export.h>

#include <tabex/TabexBookmark.h>

#include <QString>

class DArchive;
class TabexRecordset;

class TABEX_EXPORT TabexRecordsetUpgrade
{
public:
    TabexRecordsetUpgrade() = default;
    TabexRecordsetUpgrade(const TabexRecordsetUpgrade&) = default;
    TabexRecordsetUpgrade& operator=(const TabexRecordsetUpgrade&) = default;
    virtual ~TabexRecordsetUpgrade();

    // Reads one record of that version into the object's own storage.
    virtual void Load(unsigned version, DArchive& archive, long hook) = 0;
    // The code of the record read; `underParent` when searched under a parent.
    virtual QString GetCode(int underParent) = 0;
    // Writes the record read into the current row and saves it.
    virtual void Save(unsigned version, DArchive& archive, long hook) = 0;
    virtual QString GetSearchCode(const TabexBookmark& bookmark) = 0;
    // The first existing row whose code equals the record's, or a null bookmark.
    virtual TabexBookmark ImportSearch(const TabexBookmark& parent);

    void SetRecordset(TabexRecordset* recordset) { m_pRecordset = recordset; }
    TabexRecordset* GetRecordset() const { return m_pRecordset; }
    // A tree searched without a parent: only its top level.
    void SetTopLevelOnly(int only) { m_bTopLevelOnly = only; }
    int IsTopLevelOnly() const { return m_bTopLevelOnly; }

protected:
    TabexRecordset* m_pRecordset = nullptr;
    int m_bTopLevelOnly = 0;
};
