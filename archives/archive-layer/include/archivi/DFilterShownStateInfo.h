#pragma once

// Two small records that modules keep in the saved view state of an archive:
// which filters of a pane the user chose to show (by filter key, so that it
// survives module versions that add, drop or reorder filters), and the column
// titles that users gave to grid columns (by column id).
//
// Stored form of both (little-endian): the version 101 as a 32-bit integer;
// per entry the marker 1, then for filters the id (32 bits), the caption, the
// key (absent in version 100), the can-hide and visible bytes, for columns the
// column id and the title; the end marker 0. The streams are outside input: a
// damaged one, a count or a text that cannot fit, an unknown version or a
// marker other than 0 and 1 leave the list empty (the default state).

#include <archivi/archivi_export.h>

#include <archivi/DFilterItem.h>

#include <QList>
#include <QString>

class DArchive;

class ARCHIVI_EXPORT DFilterShownStateInfo
{
public:
    void SetDefaultLoadFiltersVisibilityInfo(const QList<DFilterStatusInfo>& list)
    {
        m_aDefault = list;
    }
    void GetDefaultLoadFiltersVisibilityInfo(QList<DFilterStatusInfo>& list) const
    {
        list = m_aDefault;
    }
    // 1 when a version 100 or 101 list was read; 0 otherwise (list empty).
    int LoadFiltersVisibilityInfo(DArchive& ar);
    int SaveFiltersVisibilityInfo(DArchive& ar) const;
    // Takes the default list in its order, with the saved visibility of each
    // filter that may be hidden (matched by id, else by key).
    int ValidateLoadedOnDefault();
    bool IsFilterVisible(DFilterItem* item) const;
    int GetFilterPos(DFilterItem* item) const;
    int GetFilterPos(const QString& key) const;
    // Takes the pane's list after the user changed it.
    void SetShown(const QList<DFilterStatusInfo>& list) { m_aShown = list; }
    const QList<DFilterStatusInfo>& GetShown() const { return m_aShown; }

private:
    QList<DFilterStatusInfo> m_aShown;
    QList<DFilterStatusInfo> m_aDefault;
};

class ARCHIVI_EXPORT LattixStateInfo
{
public:
    struct GridColumnStatusInfo
    {
        int nColId = 0;
        QString strTitle;
    };

    QString GetColumnName(int id) const;
    void SetColumnName(int id, const QString& title);
    int Save(DArchive& ar) const;
    int Load(DArchive& ar);
    const QList<GridColumnStatusInfo>& GetColumns() const { return m_aColumns; }

private:
    QList<GridColumnStatusInfo> m_aColumns;
};
