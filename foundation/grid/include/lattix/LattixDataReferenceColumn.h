#pragma once

// A column whose cells hold the id of a row of another table and show that
// row's code and text. The column keeps a lookup list of the referenced rows;
// the user types a code, which is looked up in the list. A code that is not in
// the list empties a nullable cell and is refused by any other, leaving the
// row as it was.

#include <lattix/LattixDataColumn.h>
#include <lattix/lattix_export.h>

#include <QString>
#include <QVector>

class LATTIX_EXPORT LattixDataReferenceColumn : public LattixDataColumn
{
public:
    struct ItemData_t
    {
        long id = 0;
        QString code;
        QString text;
        unsigned char level = 0;
        // The code alone, the text alone, or both joined by " - ".
        QString GetText() const;
    };

    LattixDataReferenceColumn();
    ~LattixDataReferenceColumn() override;

    void DataExchange(LattixData& data) override;
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;

    // Leading tabs of the text each add one to the level.
    void Add(long id, const QString& text, int level = 0);
    void Add(long id, const QString& code, const QString& text, int level);
    void Reset();
    int FindItemData(long id) const;
    bool FindID(long id) const { return FindItemData(id) >= 0; }
    // Ignores case, unlike FindId.
    bool FindCodice(const QString& code) const;
    // The id of the first entry whose code is exactly the text; 0 when none.
    long FindId(const QString& code) const;
    QString GetText(long id) const;
    QString GetCodice(long id) const;
    const QVector<ItemData_t>& GetItems() const { return m_items; }

    void SetNull(void* record);
    void SetValue(void* record, long id);
    long GetValue(void* record) const { return Slot(record)->id; }
    const QString& GetValueText(void* record) const { return Slot(record)->text; }
    void SetText(void* record, long id);
    void SetDefaultValue(long id) { m_nDefault = id; }

private:
    struct Slot_t
    {
        long id = 0;
        QString text;
        long textId = -1;
    };
    // The sort key of the id under the column's order: by code for +1 and -1,
    // by text for +2 and -2.
    QString OrderKey(const LattixData& data, long id) const;
    Slot_t* Slot(void* record) const
    {
        return static_cast<Slot_t*>(LattixDataColumn::GetValue(record));
    }

    long m_nDefault = 0;
    unsigned char m_nContent = 0;
    QVector<ItemData_t> m_items;
};
