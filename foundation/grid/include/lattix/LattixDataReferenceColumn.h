#pragma once

// A column whose cells hold the id of a row of another table and show that
// row's code and text. The column keeps a lookup list of the referenced rows,
// loaded from rows in memory, from a query or from an SQL text of the program
// (values go only as bound parameters), and reloaded by a change notice of the
// referenced data (OnLoad). The user types a code, which is looked up in the
// list, or, without code input, picks an entry from the grid's combo box; a
// tree or list view mode adds a drop-down box to the cell. A code that is not
// in the list empties a nullable cell and is refused by any other, leaving the
// row as it was. Bound, the cell's field is an integer holding the id.

#include <lattix/LattixDataColumn.h>
#include <lattix/lattix_export.h>

#include <kernix/DSinkServer.h>

#include <QString>
#include <QVariantList>
#include <QVector>

class DExist;
class QWidget;
struct LattixCmdState;
class TabexColumn;
class TabexDatabase;
class TabexRecordset;
class TabexRecordsetBase;

class LATTIX_EXPORT LattixDataReferenceColumn : public LattixDataColumn, public DSinkClient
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

    // Commands of the column head menu that sort by code or by text.
    enum : unsigned {
        cmdOrderCodeAsc = 49138,
        cmdOrderCodeDesc = 49139,
        cmdOrderTextAsc = 15075,
        cmdOrderTextDesc = 15076,
    };
    // The view modes: a plain cell, or one with a drop-down tree or list.
    enum : unsigned char { viewPlain = 0, viewTree = 1, viewList = 2 };

    LattixDataReferenceColumn();
    ~LattixDataReferenceColumn() override;

    void DataExchange(LattixData& data) override;
    long OnEditEvent(LattixCore* grid, unsigned code, unsigned wparam, long lparam) override;
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;
    int dbIsBind() override { return m_pColumn != nullptr; }
    // The field must be a 4-byte integer or an unsigned byte; anything else is
    // refused with the database layer's column-type error. Loads the list.
    int dbBind() override;
    void dbUnbind() override;
    void TrackMenuLoad(QMenu& menu, int column) override;
    int CanCommand(unsigned id, int column, LattixCmdState& state) override;
    int Command(unsigned id, int column) override;

    // Reloads the list (OnLoad) and then every row of the grid; an item notice
    // reloads with hint 0.
    void OnSinkUpdate(DSinkServer* server, long hint) override;
    // OnLoad with the database of the bound field's recordset (none unbound).
    void LoadEvent(long hint);
    // A derived column fills its list here.
    virtual void OnLoad(TabexDatabase* database, long hint);
    // The id a request's cell stands for; -1 for a cell of several values.
    virtual long GetMultiValue(LattixData& data);

    // The list from rows in memory, in the recordset's order (tree levels in
    // tree view mode); code and extra fields may be empty names. A text becomes
    // "text - extra" with an extra field. An error while reading keeps the
    // entries read before it.
    void Load(TabexRecordset* recordset, const QString& idField, const QString& codeField,
        const QString& textField, const QString& extraField = QString());
    // The same from a query, from its first row to its end.
    void Load(TabexRecordsetBase* recordset, const QString& idField, const QString& codeField,
        const QString& textField, const QString& extraField = QString());
    // The same from an SQL text of the program run on the database, its values
    // as bound parameters. A query that cannot be opened loads nothing more.
    void Load(TabexDatabase* database, const QString& sql, const QString& idField,
        const QString& codeField, const QString& textField,
        const QVariantList& parameters = QVariantList());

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

    // The text of the null entry, first in the list at every load; empty for
    // no null entry.
    void SetNull(const QString& text) { m_strNull = text; }
    const QString& GetNullText() const { return m_strNull; }
    void SetNull(void* record);
    void SetValue(void* record, long id);
    long GetValue(void* record) const { return Slot(record)->id; }
    const QString& GetValueText(void* record) const { return Slot(record)->text; }
    void SetText(void* record, long id);
    void SetText(void* record, long id, const QString& text);
    long GetTextID(void* record) const { return Slot(record)->textId; }
    void SetDefaultValue(long id)
    {
        m_nDefault = id;
        ResetDefaultNull();
    }
    long GetDefaultValue() const { return m_nDefault; }
    // One id in the set becomes the default; any other set makes it null.
    void SetDefault(const DExist& ids);
    // The user picks entries from the grid's combo box instead of typing codes.
    void SetNoCodeInput() { m_bCodeInput = 0; }
    int IsCodeInput() const { return m_bCodeInput; }
    void SetViewComboTree() { m_bViewMode = viewTree; }
    void SetViewComboList() { m_bViewMode = viewList; }
    int GetViewMode() const { return m_bViewMode; }
    TabexColumn* GetBoundColumn() const { return m_pColumn; }

protected:
    // Handed to the combo box as its number of visible items when positive.
    int m_nMinVisibleItems = -1;

private:
    struct Slot_t
    {
        long id = 0;
        QString text;
        long textId = -1;
        unsigned generation = 0; // of the list the text was made from
    };
    // The last entry picked from a drop-down box while a cell is edited.
    struct Pick_t
    {
        void* record = nullptr;
        long id = 0;
        QString text;
    };
    // The sort key of the id under the column's order: by code for +1 and -1,
    // by text for +2 and -2.
    QString OrderKey(const LattixData& data, long id) const;
    void ComboExchange(LattixData& data, void* record);
    void CodeExchange(LattixData& data, void* record);
    // The record of the grid's focus row; null when there is none.
    void* FocusRecord(LattixCore* grid) const;
    // Starts a load: the list emptied, the null entry first when there is one.
    void LoadBegin();
    // Applies an entry picked from a drop-down box to the focus row.
    long Pick(LattixCore* grid, unsigned index, QWidget* box);
    Slot_t* Slot(void* record) const
    {
        return static_cast<Slot_t*>(LattixDataColumn::GetValue(record));
    }

    long m_nDefault = 0;
    unsigned char m_bViewMode = viewPlain;
    unsigned char m_bCodeInput = 1;
    unsigned char m_nContent = 0;
    QString m_strNull;
    QVector<ItemData_t> m_items;
    unsigned m_nGeneration = 1;
    Pick_t m_pick;
    TabexColumn* m_pColumn = nullptr;
};
