#pragma once

// One paste or drop onto a grid: the data read through the foundation's data
// object (a drop's data, or the clipboard when none is given), the grid, the
// target row and column (NoIndex for a whole-row drop), the key state and the
// drop's default and allowed effects (1 copy, 2 move).
//
// The grid and its columns say which formats they take by offering them in
// their order of preference (RowHasData, CellHasData): the first offer whose
// format the data holds becomes the object's format, with its effect, and ends
// the search by throwing DataAvailableException; whoever asked catches it and
// reads the object. An offer with effect 0 ends the search too, refusing the
// drop. Formats are known by their MIME names; an empty name is no format.

#include <lattix/lattix_export.h>

#include <kernix/DDataSource.h>

#include <QString>

class LattixCore;
class QMimeData;

class LATTIX_EXPORT LattixDataObject : public DDataObject
{
public:
    // Thrown by an offer the data can satisfy; it carries nothing.
    class DataAvailableException
    {
    };

    // What a drop that may move does with the target (AskDropType).
    enum dropType { dropNone = 0, dropInsert = 1, dropReplace = 2, dropNoChoice = 3 };

    // Commands of the "Drop" menu.
    enum : unsigned { cmdDropInsert = 15021, cmdDropReplace = 15022 };

    LattixDataObject(LattixCore* grid, int row, int column, const QMimeData* data,
        unsigned keyState, int dropDefault, int dropList);
    ~LattixDataObject();

    LattixCore* GetGrid() const { return m_pGrid; }
    // The data read: the drop's, or what the clipboard holds now.
    const QMimeData* GetMimeData() const;
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    unsigned GetKeyState() const { return m_nKeyState; }
    int GetDropDefault() const { return m_nDropDefault; }
    int GetDropList() const { return m_nDropList; }
    int GetEffect() const { return m_nEffect; }
    const QString& GetFormat() const { return m_strFormat; }
    int IsFormat(const QString& format) const
    {
        return !m_strFormat.isEmpty() && m_strFormat == format;
    }
    // A format and an effect were chosen.
    int IsDataFormatAvailable() const { return !m_strFormat.isEmpty() && m_nEffect != 0; }
    // The target row is no row of the grid.
    int RowIsNull() const;

    int IsTEXTFormat() const;
    int IsRTFFormat() const;
    int IsNUMBERFormat() const;
    int IsDATEFormat() const;

    // The offers. Each returns when the data does not hold the format and
    // otherwise ends the search (EndDataAvailable); accept 0 takes the format
    // with effect 0.
    void SetDataAvailable(const QString& format, int accept, int effect);
    void SetTEXTDataAvailable(int accept, int effect);
    void SetRTFDataAvailable(int accept, int effect);
    void SetNUMBERDataAvailable(int accept, int effect);
    void SetDATEDataAvailable(int accept, int effect);
    // Records the format and the effect (no format with effect 0) and throws.
    [[noreturn]] void EndDataAvailable(const QString& format, int effect);

    // The offers of rows. An insertion is taken with the effect when the grid
    // lets a row be added at the target (the append row when the target is
    // it, a new row otherwise) and allow is non-zero; otherwise with effect 0.
    void SetInsertDataAvailable(const QString& format, int effect, int allow);
    // Entries of a recycle bin go back in as inserted rows.
    void SetRecycledDataAvailable(const QString& format, int effect);
    // A link to the target row: copy when the grid's rows may be changed, the
    // target is a row above an append row and allow is non-zero.
    void SetLinkDataAvailable(const QString& format, int allow);

    // Opens the chosen format for reading through the archive; 0 when none.
    int OpenData();
    using DDataObject::OpenData;

    // Lets the user choose among the allowed effects (copy alone gives copy,
    // copy and move ask); the choice is kept, and 0 drops the format.
    int AskDropEffect();
    // Whether a drop that may move inserts or replaces: 3 when moving is not
    // allowed (no question); else the "Drop" menu at the mouse: 1 insert, 2
    // replace, 0 when dismissed.
    dropType AskDropType();

private:
    const QMimeData* m_pData = nullptr;
    LattixCore* m_pGrid = nullptr;
    int m_nRow = 0;
    int m_nColumn = 0;
    unsigned m_nKeyState = 0;
    int m_nEffect = 0;
    QString m_strFormat;
    int m_nDropDefault = 1;
    int m_nDropList = 1;
};
