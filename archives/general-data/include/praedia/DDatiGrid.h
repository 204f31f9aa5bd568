#pragma once

// The grid that edits one table item of the general data. The user defines the
// columns (name, kind, format); rows and cells live in the data tree as children
// of the table item, so that every cell can be cited by its path: row items
// (kind 255) named "1", "2", ... in tree order, and under each the non-empty
// cells, named after their column and of the column's kind.
//
// What the grid writes, and when:
// - Load only reads. Row items whose names no longer match their positions and
//   cells that match no column stay as they are, so that showing an item of
//   another kind, a column list that cannot be read whole, or a read-only
//   archive never costs a stored cell.
// - Save (an explicit save of the item in a writable archive whose column list
//   was read whole) writes the column list and the layout, renumbers the row
//   items and removes the cells that match no column.
// - A row's cells are written when the engine saves the row, and only the cells
//   the user changed. A cell that cannot be written is reported, and the row
//   stays modified (the focus does not leave it) until it is written or undone.
// - Adding and removing rows, and removing a column, write at once.

#include <praedia/praedia_export.h>

#include <praedia/DDatiTable.h>

#include <lattix/Lattix.h>
#include <lattix/LattixEdit.h>

#include <scriba/ScribaFrameEdit.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DDate.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <vector>

class DPraedia;

class PRAEDIA_EXPORT DDatiGrid : public Lattix
{
    Q_OBJECT

public:
    // Commands of the heading and column menus.
    enum : unsigned {
        cmdInsertColumn = 9045,
        cmdDeleteColumn = 9049,
        cmdColumnProperty = 9050,
        cmdLanguage = 9071,
        cmdSaveElement = 49108,
    };

    struct Column_t
    {
        QString Name;
        int Type = DDatiTable::typeNum;
        QString Format;
        int Id = 0;
        // Place of the column's cell in a row record.
        int Offset = 0;
    };
    // One cell of a row record; which members hold the value depends on the
    // column's kind. changed: the user changed it since the row was loaded.
    struct Cell_t
    {
        QString text;
        DByteBuffer rtf;
        double value = 0;
        CDate date;
        qint32 check = 0;
        bool null = true;
        bool changed = false;
    };
    struct Record_t
    {
        std::vector<Cell_t> cells;
    };

    explicit DDatiGrid(QWidget* parent = nullptr);
    ~DDatiGrid() override;

    // The component of the archive (read-only test, modified mark); set before
    // the grid is shown.
    void SetPraedia(DPraedia* praedia);
    DPraedia* GetPraedia() const { return m_pPraedia; }

    void Load(DDatiTable::DataEditTable& value, DDatiTable* tree, long tableId);
    void Save(DDatiTable::DataEditTable& value);
    // After the item was stored: renumbers the row items and removes the cells
    // that match no column (nothing while writing is locked or there are no
    // columns). Call it outside any edit of the tree.
    void Tidy();
    // Appends a column and returns its list index.
    int AddColumn(const QString& name, int kind, const QString& format);
    void RemoveColumn(int index);

    const QList<Column_t>& GetColumns() const { return m_columns; }
    int GetNextColumnId() const { return m_nNextId; }
    long GetTableId() const { return m_lTableId; }
    // The row item of a grid row (1-based); 0 for a row not stored yet.
    long GetRowItem(int row) const;
    // The column list could not be read whole: the grid only shows.
    bool IsDamaged() const { return m_bDamaged; }
    // Nothing may be written: the archive is read-only or the column list is
    // damaged.
    bool IsWriteLocked() const;
    // The list index of the column shown by an engine column, or -1.
    int ColumnIndexFromEngine(int col) const;

    static int GetColumnSize(int kind);
    static bool IsCellEmpty(const Cell_t& cell, int kind);
    Cell_t* GetCell(void* record, int index) const;

    // Asks the tree view of the archive's other-data frame to save its item.
    void NotifySave();

    // Engine hooks.
    using Lattix::RecordDestroy;
    using Lattix::RecordLoad;
    using Lattix::RecordSave;
    void* RecordLoad(int row) override;
    int RecordSave(int row, void* record) override;
    void RecordDestroy(int row, void* record) override;
    void DataExchange(LattixData& data) override;
    int RowAdd(int row, int count, int how) override;
    int RowRemove(int first, int count, int redraw) override;
    int OnRowRemoveConfirm() override;
    void OnStateChange() override;
    int OnEditContextMenu(QWidget* window, QPoint point) override;
    void OnColTrackMenuLoad(QMenu& menu, int col) override;
    int OnColCanCommand(unsigned id, int col, LattixCmdState& state) override;
    int OnColCommand(unsigned id, int col) override;
    void OnHeadTrackMenuLoad(QMenu& menu) override;
    int OnHeadCanCommand(unsigned id, LattixCmdState& state) override;
    int OnHeadCommand(unsigned id) override;
    int RowDragDrop(QMimeData* data, Qt::DropActions allowed) override;
    int CellDragDrop(DDataSource& source, Qt::DropActions allowed) override;

    // Wraps the selection of a text editor in the language markers; the new
    // selection covers the wrapped text with both markers.
    static void WrapLanguage(QWidget* editor, const QString& language);

    // The data tree edited; the grid does not own it.
    DDatiTable* m_pTable = nullptr;

private:
    bool IsArchiveReadOnly() const;
    // Drops the records without saving them (unsaved edits go).
    void ReleaseRecords();
    bool CanModifyStructure() const;
    void ApplyEditBits();
    void SetModifyMark();
    // Every record the grid holds, once each.
    std::vector<Record_t*> HeldRecords() const;
    DDatiTable::Item_t* FindCell(long rowId, const QString& name) const;
    long AddRowItem(long afterId, int number);
    void Renumber(int fromRow);
    long PreviousRowItem(int row) const;
    bool WriteCell(long rowId, const Column_t& column, const Cell_t& cell);
    void CleanStrayCells();
    QString FieldPath(long itemId) const;
    QByteArray FieldDragBytes(const QString& text) const;
    int ColumnDialog(int index);

    DPraedia* m_pPraedia = nullptr;
    QList<Column_t> m_columns;
    std::vector<long> m_rows;
    int m_nNextId = 100;
    long m_lTableId = 0;
    bool m_bDamaged = false;
    DGEditStyle m_textStyle;
    ScribaRuntime m_runtime;
    QPointer<QWidget> m_pMenuEditor;
};
