#pragma once

// Typologies: user-defined trees of coded entries, each with a rich-text
// description and its plain view, that classify archives ("ArchiviTipologie",
// referred to by Archivi.IdTipologia) and jobs ("ArchiviTipologieLavoro",
// referred to by the job data LavoroDati.IdTipologia). Both tables are
// database-wide, with the delete check of their references and a recycle bin.
//
// A deleted entry goes to the recycle bin with its subtree as one record: the
// version 100, then the entry as a node (1, code, description, a children flag,
// its children from the last to the first, 0), then 0. A restore brings the
// subtree back under the chosen parent with new ids and every entry's children
// in their former order, in one transaction.
//
// Job typologies are merged from another database by code, level by level, when
// jobs are copied; the merge runs in one transaction.

#include <archivi/archivi_export.h>

#include <archivi/DFilter.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexListRecordset.h>

#include <QString>

class DByteBuffer;
class DProgress;
class ScribaDocument;
class TabexTableMaps;

struct ARCHIVI_EXPORT DArchiviTipologieTableItem_t
{
    quint32 m_dwFlags = 0;
    QString m_strCodice;
};

struct ARCHIVI_EXPORT DArchiviTipologieLavoroTableItem_t
{
    QString m_strCodice;
    quint32 m_dwFlags = 0;
    QString m_strView;
};

class ARCHIVI_EXPORT DArchiviTipologieTable
    : public TabexTreeRecordset<DArchiviTipologieTableItem_t>
{
public:
    using Item = TabexTreeRecordset<DArchiviTipologieTableItem_t>::Item_t;
    enum : int { viewLength = 250, recycledVersion = 100 };

    explicit DArchiviTipologieTable(TabexDatabase* database = nullptr);
    ~DArchiviTipologieTable() override;

    int Open(long archiveId = 0, DProgress* progress = nullptr) override;
    using TabexTreeRecordset<DArchiviTipologieTableItem_t>::Open;
    void OnItemGetData(Item* item) override;
    // The first entry with the code (ignoring case): the later top entries
    // first, and within a branch the later siblings first.
    Item* FindCodice(const QString& code);
    void GetDescrizione();
    void SetDescrizione();
    static QString AnalizeDescrizione(ScribaDocument& document);
    static QString AnalizeDescrizione(const DByteBuffer& richText);
    QString GetMessageName(TabexRecordset* recordset, long id, long archiveId) override;
    QString GetMessageDetail(TabexDatabase* database, long value, AddDelete_t& reference) override;
    void RecycledBackup() override;
    long RecycledRestore(long recycledId, long hook, long afterId, long parentId) override;
    // The bin record of the current row's subtree.
    void RecycledSave(Item* item);
    // The first restored id in `after`; 0 when nothing was restored.
    long RecycledLoad(long entry, long parent, long& after);

    TabexLongColumn m_Id;
    TabexLongColumn m_IdParent;
    TabexLongColumn m_IdOrder;
    TabexTextColumn m_Codice;
    TabexTextColumn m_DescrizioneView;
    TabexLongBinaryColumn m_Descrizione;
};

class ARCHIVI_EXPORT DArchiviTipologieLavoroTable
    : public TabexTreeRecordset<DArchiviTipologieLavoroTableItem_t>
{
public:
    using Item = TabexTreeRecordset<DArchiviTipologieLavoroTableItem_t>::Item_t;
    enum : int { viewLength = 255, recycledVersion = 100 };

    explicit DArchiviTipologieLavoroTable(TabexDatabase* database = nullptr);
    ~DArchiviTipologieLavoroTable() override;

    int Open(long archiveId = 0, DProgress* progress = nullptr) override;
    using TabexTreeRecordset<DArchiviTipologieLavoroTableItem_t>::Open;
    void OnItemGetData(Item* item) override;
    Item* FindCodice(const QString& code);
    void GetDescrizione();
    void SetDescrizione();
    static QString AnalizeDescrizione(ScribaDocument& document);
    static QString AnalizeDescrizione(const DByteBuffer& richText);
    QString GetMessageName(TabexRecordset* recordset, long id, long archiveId) override;
    QString GetMessageDetail(TabexDatabase* database, long value, AddDelete_t& reference) override;
    void RecycledBackup() override;
    long RecycledRestore(long recycledId, long hook, long afterId, long parentId) override;
    void RecycledSave(Item* item);
    long RecycledLoad(long entry, long parent, long& after);

    // The exchange record of a job's typologies: the id, the description, the
    // code.
    void OnExport(DArchive& archive, Item* item, long hook) override;
    void OnImport(unsigned version, DArchive& archive, long hook) override;
    // Merges another table's entries by code; ids of source entries to the
    // matching or new ones under "TipologieLavoro". 0 on a cancel or a failure,
    // which leaves this table as it was.
    int Copy(DArchiviTipologieLavoroTable* source, TabexTableMaps* maps, int onlySelected,
        DProgress* progress);
    using TabexTreeRecordset<DArchiviTipologieLavoroTableItem_t>::Copy;

    TabexLongColumn m_Id;
    TabexLongColumn m_IdParent;
    TabexLongColumn m_IdOrder;
    TabexLongBinaryColumn m_Descrizione;
    TabexTextColumn m_DescrizioneView;
    TabexTextColumn m_Codice;
};

// The typologies offered in filter trees.
class ARCHIVI_EXPORT DArchiviTipologieFilter : public DFilterDBTree
{
public:
    DArchiviTipologieFilter();
    ~DArchiviTipologieFilter() override;
    int OpenRecordset() override;
};

class ARCHIVI_EXPORT DArchiviTipologieLavoroFilter : public DFilterDBTree
{
public:
    DArchiviTipologieLavoroFilter();
    ~DArchiviTipologieLavoroFilter() override;
    int OpenRecordset() override;
};
