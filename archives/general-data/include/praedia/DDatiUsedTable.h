#pragma once

// The usage lines of general-data items ("PraediaUsed"): where the documents
// module used an item. Opening for an archive and an item filters by both (0:
// that id unfiltered) and makes both the defaults of new rows, for that
// opening only.

#include <praedia/praedia_export.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexRecordset.h>

class PRAEDIA_EXPORT DDatiUsedTable : public TabexRecordset
{
public:
    explicit DDatiUsedTable(TabexDatabase* database = nullptr);
    ~DDatiUsedTable() override;

    virtual void Open(long archiveId, long itemId);
    using TabexRecordset::Open;
    // Deletes every line of an archive.
    static void Empty(TabexDatabase* database, long archiveId);

    TabexLongColumn m_Id;
    TabexLongColumn m_IdArchivio;
    TabexLongColumn m_IdPraedium;
    TabexTextColumn m_Used;
};
