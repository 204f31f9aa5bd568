#pragma once

// The usage pane of the other-data frame: the lines of the item selected in the
// tree, where the documents module recorded that it used the item.

#include <praedia/praedia_export.h>

#include <praedia/DDatiUsedTable.h>

#include <lattix/LattixDb.h>

#include <QWidget>

class DPraedia;
struct DDockingPaneCreateContext;

class PRAEDIA_EXPORT DDatiUsedGrid : public LattixDb
{
    Q_OBJECT

public:
    explicit DDatiUsedGrid(QWidget* parent = nullptr);
    ~DDatiUsedGrid() override;

    // Shows the lines of one archive and one item (0: that id unfiltered).
    int Load(long archiveId, long itemId);
    DDatiUsedTable& GetTable() { return m_table; }

private:
    DDatiUsedTable m_table;
};

class PRAEDIA_EXPORT DDatiUsedView : public QWidget
{
    Q_OBJECT

public:
    enum : int { idGrid = 100 };

    DDatiUsedView(QWidget* parent, const DDockingPaneCreateContext& context);
    DDatiUsedView(QWidget* parent, DPraedia* praedia);
    ~DDatiUsedView() override;

    DDatiUsedGrid* GetGrid() const { return m_pGrid; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DPraedia* m_pPraedia = nullptr;
    DDatiUsedGrid* m_pGrid = nullptr;
};
