#pragma once

// One column of a grid: its id, place, width, titles, state bits and the data
// object that serves its cells. Every operation may be called on a null column
// (the grid's null column, which ColFromId returns for an id that no column
// has): it then does nothing and returns the null column again, so calls can be
// chained: grid.ColFromId(id)->SetTitle(...)->SetSortable().

#include <lattix/lattix_export.h>

#include <QString>

class DFilterItemBase;
class DResourceHandle;
class LattixCore;
class LattixDataColumn;

class LATTIX_EXPORT LattixColumn
{
public:
    enum : unsigned {
        stateOrderAsc = 0x01,
        stateOrderDesc = 0x02,
        stateFiltered = 0x04,
        stateNoRowData = 0x08,
        stateStatusCustom = 0x10,
        stateSortable = 0x20,
        stateButtonHead = 0x40,
    };

    LattixColumn() = default;
    ~LattixColumn();
    LattixColumn(const LattixColumn&) = default;
    LattixColumn& operator=(const LattixColumn&) = default;

    LattixColumn* SetData(LattixDataColumn* data);
    LattixDataColumn* GetData() const { return m_pData; }
    bool IsNullColumn() const { return m_pGrid == nullptr; }
    LattixColumn* SetTitle(const QString& title);
    // Lets the user rename the column in the column-name dialog.
    LattixColumn* AskTitle();
    LattixColumn* SetDefaultTitle(const QString& title);
    LattixColumn* ModifyState(unsigned set, unsigned reset);
    LattixColumn* SetSortable();
    LattixColumn* SetInfoHead(const QString& info);
    LattixColumn* SetXMLNodeName(const QString& name);
    LattixColumn* SetParserName(const QString& name);
    // The module's menu of the column's head button (the menu resource of the
    // module, or a menu registered under the number when the module has none):
    // the head shows the button from now on. The button's menu offers the
    // column's sorting and then these items.
    LattixColumn* SetButtonHeadMenu(const DResourceHandle* module, unsigned menuId);
    const DResourceHandle* GetButtonHeadModule() const { return m_hButtonHeadModule; }
    unsigned GetButtonHeadMenu() const { return m_nButtonHeadMenu; }

    int GetId() const { return m_nId; }
    int GetIndex() const { return m_nIndex; }
    int GetWidth() const { return m_nWidth; }
    int GetDefaultWidth() const { return m_nDefaultWidth; }
    int GetLeft() const { return m_nLeft; }
    const QString& GetTitle() const { return m_strTitle; }
    // The name part of the title (before a TAB) and the tooltip part (after it).
    QString GetTitleName() const;
    QString GetTitleTooltip() const;
    const QString& GetDefaultTitle() const { return m_strDefaultTitle; }
    const QString& GetInfo() const { return m_strInfo; }
    const QString& GetXMLNodeName() const { return m_strXMLNodeName; }
    const QString& GetParserName() const { return m_strParserName; }
    unsigned GetState() const { return m_nState; }
    int IsSortable() const { return (m_nState & stateSortable) != 0; }
    int HasButtonHead() const { return (m_nState & stateButtonHead) != 0; }
    int GetInsertOrder() const { return m_nInsertOrder; }
    // The column's item in the grid's filter pane (not owned; null: none).
    void SetFilterItem(DFilterItemBase* item) { m_pFilterItem = item; }
    DFilterItemBase* GetFilterItem() const { return m_pFilterItem; }

private:
    friend class LattixCore;

    int m_nWidth = 0;
    int m_nDefaultWidth = 0;
    int m_nLeft = 0;
    int m_nId = 0;
    int m_nIndex = -1;
    QString m_strTitle;
    QString m_strDefaultTitle;
    QString m_strParserName;
    QString m_strXMLNodeName;
    int m_nInsertOrder = 0;
    QString m_strInfo;
    DFilterItemBase* m_pFilterItem = nullptr;
    unsigned m_nState = stateNoRowData;
    LattixDataColumn* m_pData = nullptr;
    LattixCore* m_pGrid = nullptr;
    const DResourceHandle* m_hButtonHeadModule = nullptr;
    unsigned m_nButtonHeadMenu = 0;
};
