#pragma once

// The data of a row or column copy, offered to the clipboard (or a drag) with
// its forms named but not yet written: a form is written from the grid only
// when a program asks for it. The rows it stands for carry the grid's copied
// mark, so that the grid writes exactly those rows later.

#include <lattix/lattix_export.h>

#include <QHash>
#include <QMimeData>
#include <QStringList>

class LattixCore;

class LATTIX_EXPORT LattixOleDataSource : public QMimeData
{
public:
    // A column source: the selected rows, or every row but the append row.
    LattixOleDataSource(LattixCore* grid, int column, int clipboard);
    // A row source: rows first to last when both exist, the selected rows
    // otherwise; rowRender is handed unchanged to the grid's row rendering.
    LattixOleDataSource(LattixCore* grid, int first, int last, int clipboard, int rowRender);
    ~LattixOleDataSource() override;

    LattixCore* GetGrid() const { return m_pGrid; }
    int GetColId() const { return m_nColId; }
    int IsClipboard() const { return m_bClipboard; }
    int GetRowRender() const { return m_nRowRender; }

    // The forms offered; none is written until it is asked for.
    void Offer(const QStringList& formats) { m_formats = formats; }
    QStringList formats() const override { return m_formats; }
    bool hasFormat(const QString& format) const override;

    // Writes every offered form at once: the grid calls it before its rows
    // change, so that a later paste still finds the rows as they were copied.
    void Flush();
    // The grid is going away: what was not written by now is lost.
    void DetachGrid() { m_pGrid = nullptr; }

    // The source that a grid last placed on the clipboard (null: none).
    static LattixOleDataSource* GetClipboardSource();
    static void SetClipboardSource(LattixOleDataSource* source);

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    bool Render(const QString& format) const;

    LattixCore* m_pGrid = nullptr;
    int m_nColId = 0;
    int m_bClipboard = 0;
    int m_nRowRender = 0;
    QStringList m_formats;
    mutable QHash<QString, QByteArray> m_rendered;
    mutable bool m_bRendered = false;
    mutable bool m_bRendering = false;
};
