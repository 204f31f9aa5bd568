#pragma once

// A module grid for the tests: text columns over a row store whose rows carry
// an index into a table of strings, as a module grid over its own data would.

#include <lattix/Lattix.h>

#include <QSet>
#include <QStringList>

#include <new>
#include <vector>

// A text column: its slice holds a QString.
class TestTextColumn : public LattixDataColumn
{
public:
    int constructs = 0;

    void DataExchange(LattixData& data) override
    {
        void* record = data.GetRecord();
        const QString* value = record && !IsNull(record) ? Value(record) : nullptr;
        switch (data.GetType()) {
        case LattixData::typePaint:
            DGCtrlEdit::EditPaint(data, value);
            break;
        case LattixData::typeEditBegin:
            DGCtrlEdit::Get(data.GetGrid())->SetText(data, value ? *value : QString());
            break;
        case LattixData::typeEditSave: {
            const QString text = DGCtrlEdit::Get(data.GetGrid())->GetText();
            if (text == QLatin1String("rifiuta"))
                data.Fail(QStringLiteral("Valore non ammesso"));
            if (record && (!value || *value != text)) {
                *Value(record) = text;
                ModifyState(record, stateNull, text.isEmpty() ? stateNull : 0);
                SetModified(record, true);
                data.SetModify(1);
            }
            break;
        }
        case LattixData::typeClipboardWrite:
            data.ClipboardWrite(value);
            break;
        case LattixData::typeTooltipHitTest:
            if (value && value->size() > 10)
                data.ShowTooltip();
            break;
        case LattixData::typeTooltipText:
            if (value)
                data.SetTooltipText(*value);
            break;
        case LattixData::typeOrderValue:
            if (value)
                data.SetOrderValue(*value);
            break;
        default:
            break;
        }
    }
    void ConstructRecord(void* record) override
    {
        ++constructs;
        new (GetValue(record)) QString;
    }
    void DestructRecord(void* record) override { Value(record)->~QString(); }
    int GetRecordSize() override { return sizeof(QString); }
    void NewRecord(void* record) override
    {
        Value(record)->clear();
        ModifyState(record, stateModified | stateNotLoaded, stateNull);
    }
    QString* Value(void* record) const { return static_cast<QString*>(GetValue(record)); }
    void Set(void* record, const QString& text)
    {
        *Value(record) = text;
        ModifyState(
            record, stateModified | stateNull | stateNotLoaded, text.isEmpty() ? stateNull : 0);
    }
};

class TestGrid : public Lattix
{
public:
    std::vector<QStringList> table;
    std::vector<TestTextColumn*> columns;
    QSet<long> failingIds;
    int deletes = 0;
    int removes = 0;
    bool refuseSave = false;
    bool refuseKillRow = false;
    int saves = 0;

    explicit TestGrid(int columnCount = 3, QWidget* parent = nullptr)
        : Lattix(parent)
    {
        for (int c = 0; c < columnCount; ++c) {
            auto* data = new TestTextColumn;
            data->SetAutoDelete();
            columns.push_back(data);
            ColAdd(c + 1, data, QStringLiteral("Colonna %1").arg(c + 1), 80);
        }
    }

    // Fills the table and the row store with rows of "r<row>c<col>" texts.
    void Fill(int rows)
    {
        LattixDataRow* after = DataRowGetLast();
        for (int r = 0; r < rows; ++r) {
            QStringList cells;
            for (size_t c = 0; c < columns.size(); ++c)
                cells << QStringLiteral("r%1c%2").arg(table.size() + 1).arg(c + 1);
            table.push_back(cells);
            after = DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(table.size()) - 1);
        }
    }

    void Load(unsigned attrib = rowRemove | rowInsert | rowAppend | rowEdit)
    {
        DataRowLoad(attrib, 1);
    }

    QString Text(int row, int col)
    {
        LattixDataRow* dataRow = DataRowGet(row);
        return dataRow ? table[dataRow->GetId()][col] : QString();
    }

    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record)
            return 1;
        if (failingIds.contains(dataRow->GetId()))
            return 0;
        const QStringList& cells = table[dataRow->GetId()];
        for (size_t c = 0; c < columns.size(); ++c)
            columns[c]->Set(record, cells[c]);
        return 1;
    }

    int OnRecordSave(LattixDataRow* dataRow, int, void* record) override
    {
        if (refuseSave)
            return 0;
        if (!dataRow || !record)
            return 1;
        if (dataRow->IsNull()) {
            table.push_back(QStringList());
            dataRow->SetId(static_cast<long>(table.size()) - 1);
        }
        QStringList cells;
        for (TestTextColumn* column : columns)
            cells << *column->Value(record);
        table[dataRow->GetId()] = cells;
        ++saves;
        return 1;
    }

    void OnRowRemove(int) override { ++removes; }
    int OnKillRow(int) override { return !refuseKillRow; }

    int OnDataRowDeleteData(LattixDataRow*) override
    {
        ++deletes;
        return 1;
    }
};
