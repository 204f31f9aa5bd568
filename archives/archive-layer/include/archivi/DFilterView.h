#pragma once

// The filter pane beside a module grid: a tree whose top-level items are the
// filters and whose children are their choices (check boxes, radio buttons, a
// text typed in place, a value picked in a combo box). The pane keeps per item
// only what its drawing and in-place controls need, calls the filter items
// when the user acts, and tells the window that owns the grid (its site; the
// window of the pane when none is set) with frame commands: 49132 ("Modifica
// filtro") after a filter changed, once per change even when the site changes
// a filter while it handles the command; 1027 after the user changed which
// filters are shown. It handles 49133 ("Annulla filtro") and 31898
// ("Mostra/Nascondi filtri...") itself.
//
// Items are QTreeWidgetItem pointers; each carries the 32-bit id of the choice
// it stands for (its data value). In-place controls (DFilterEdit, DFilterComboBox)
// apply on Enter or Tab, or when the focus leaves them; a value the filter
// refuses is restored and keeps the user in the control.

#include <archivi/archivi_export.h>

#include <archivi/DFilterItem.h>

#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QTreeWidget>

class LattixCore;
class QPushButton;

class ARCHIVI_EXPORT DFilterEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DFilterEdit(QWidget* parent = nullptr);
    ~DFilterEdit() override;

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class ARCHIVI_EXPORT DFilterComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DFilterComboBox(QWidget* parent = nullptr);
    ~DFilterComboBox() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class ARCHIVI_EXPORT DFilterView : public QTreeWidget
{
    Q_OBJECT
public:
    enum ButtonType { btNone = 0, btCheckBox = 1, btRadioButton = 2 };
    enum EditType { etNone = 0, etEdit = 1, etComboBox = 2, etComboBoxList = 3 };
    enum : unsigned {
        cmdFilterChange = 49132,
        cmdFilterReset = 49133,
        cmdShowHide = 31898,
        cmdShownChanged = 1027,
        cmdExpandAll = 49113,
        cmdExpandItem = 49114,
        cmdCollapseAll = 49115,
        cmdCollapseItem = 49116,
        menuPane = 9020,
    };
    using TFilterStatusInfo = DFilterStatusInfo;

    struct ItemData
    {
        QFont font;
        bool bOwnFont = false;
        QColor clrText;
        QColor clrBack;
        EditType nEditType = etNone;
        ButtonType nButtonType = btNone;
        unsigned nCommand = 0;
        int bEnable = 1;
        int bCheck = 0;
        int nImage = -1;
        int nTextWidth = 0;
        QString strComboStrings;
        QString strText;
        int nComboSelect = -1;
        QString strExtraText;
    };

    // Insertion marks for the `after` arguments.
    static QTreeWidgetItem* const ItemFirst;
    static QTreeWidgetItem* const ItemLast;

    explicit DFilterView(QWidget* parent = nullptr);
    ~DFilterView() override;

    // ---- filters ----
    QTreeWidgetItem* Add(unsigned id, DFilterItem* item, const QString& name, int image = -1,
        bool canHide = true, bool visible = true, const QString& key = QString());
    QTreeWidgetItem* Add(DFilterItem* item, const QString& name, int image = -1,
        bool canHide = true, bool visible = true, const QString& key = QString());
    static void AddStatusInfoToArray(DFilterItem* item, const QString& name,
        QList<TFilterStatusInfo>& list, int image = -1, bool canHide = true, bool visible = true,
        const QString& key = QString());
    const QList<TFilterStatusInfo>& GetStatusInfo() const { return m_aStatusInfo; }
    // Forgets a filter item that goes before the pane, with its root.
    void DetachFilter(DFilterItem* item);
    // Every pane forgets the item (shown or only listed).
    static void DetachFromAll(DFilterItem* item);
    DFilterItem* GetFilterItem(QTreeWidgetItem* item) const;
    bool IsFilterItem(QTreeWidgetItem* item) const;
    int IsApplied() const;
    bool IsFilterItemVisible(DFilterItem* item) const;
    void GetTooltip(DStringBuffer& text) const;
    // Marks the grid's columns of applied filters and hands the grid the
    // tooltip of the filters; whether any filter is applied.
    bool SetGridProperty(LattixCore* grid);
    void SetSite(QWidget* site) { m_pSite = site; }
    QWidget* GetSite() const;
    void SetInDialog() { m_bInDialog = true; }
    void SetMsgFilterApplied(bool show) { m_bMsgFilterApplied = show; }
    bool GetMsgFilterApplied() const { return m_bMsgFilterApplied; }
    QTreeWidgetItem* GetCommandItem() const;
    void SetEnableShowHide(bool enable) { m_bEnableShowHide = enable; }

    virtual void OnFilterReset();
    virtual void OnFilterChange();
    virtual void OnAskedChangeShowHideFiltersStatus(const QList<TFilterStatusInfo>& list);
    void OnCmdShowHideFilters();
    bool OnUpdateShowHideFilters() const { return m_bEnableShowHide; }

    // ---- items ----
    QTreeWidgetItem* InsertItem(const QString& text, QTreeWidgetItem* parent, long data,
        int image = -1, ButtonType button = btNone, EditType edit = etNone,
        QTreeWidgetItem* after = ItemLast);
    QTreeWidgetItem* InsertItemCheckBox(const QString& text, QTreeWidgetItem* parent, int check,
        long data = 0, int image = -1, QTreeWidgetItem* after = ItemLast);
    QTreeWidgetItem* InsertItemRadioButton(const QString& text, QTreeWidgetItem* parent, int check,
        long data = 0, int image = -1, QTreeWidgetItem* after = ItemLast);
    QTreeWidgetItem* InsertItemEdit(const QString& text, QTreeWidgetItem* parent,
        const QString& value, long data = 0, int image = -1, QTreeWidgetItem* after = ItemLast);
    QTreeWidgetItem* InsertItemComboBox(const QString& text, QTreeWidgetItem* parent, long data = 0,
        int image = -1, QTreeWidgetItem* after = ItemLast);
    QTreeWidgetItem* InsertItemComboBoxList(const QString& text, QTreeWidgetItem* parent,
        long data = 0, int image = -1, QTreeWidgetItem* after = ItemLast);
    // Deletes the item with its subtree and their state.
    void DeleteItem(QTreeWidgetItem* item);
    static long GetItemData(QTreeWidgetItem* item);
    static void SetItemData(QTreeWidgetItem* item, long data);
    QTreeWidgetItem* GetParentItem(QTreeWidgetItem* item) const
    {
        return item ? item->parent() : nullptr;
    }
    QList<QTreeWidgetItem*> GetChildren(QTreeWidgetItem* parent) const;
    QTreeWidgetItem* GetChildItem(QTreeWidgetItem* parent) const;
    QTreeWidgetItem* GetNextSiblingItem(QTreeWidgetItem* item) const;
    QTreeWidgetItem* GetPrevSiblingItem(QTreeWidgetItem* item) const;
    bool ItemHasChildren(QTreeWidgetItem* item) const { return item && item->childCount() > 0; }
    QString GetItemText(QTreeWidgetItem* item) const { return item ? item->text(0) : QString(); }
    void SetItemText(QTreeWidgetItem* item, const QString& text);
    void SelectItem(QTreeWidgetItem* item);
    QTreeWidgetItem* GetSelectedItem() const { return currentItem(); }
    void Expand(QTreeWidgetItem* item, bool all, bool expand);

    // ---- item state ----
    const ItemData* GetState(QTreeWidgetItem* item) const;
    void SetItemFont(QTreeWidgetItem* item, const QFont& font);
    bool GetItemFont(QTreeWidgetItem* item, QFont* font) const;
    void SetItemBold(QTreeWidgetItem* item, int bold);
    int GetItemBold(QTreeWidgetItem* item) const;
    void SetItemColor(QTreeWidgetItem* item, const QColor& color);
    QColor GetItemColor(QTreeWidgetItem* item) const;
    void SetItemBackColor(QTreeWidgetItem* item, const QColor& color);
    QColor GetItemBackColor(QTreeWidgetItem* item) const;
    int SetItemEnable(QTreeWidgetItem* item, int enable, int children = 0);
    int GetItemEnable(QTreeWidgetItem* item) const;
    int SetCheck(QTreeWidgetItem* item, int check);
    int GetCheck(QTreeWidgetItem* item) const;
    // Checks the radio item; with a root, only it stays checked in the root's
    // whole subtree, else among its siblings. The item checked before, or null.
    QTreeWidgetItem* SetRadioButton(QTreeWidgetItem* item, QTreeWidgetItem* root);
    QTreeWidgetItem* SetRadioButton(QTreeWidgetItem* parent, int index);
    int GetRadioButton(QTreeWidgetItem* item) const;
    bool GetRadioButton(QTreeWidgetItem* parent, int& index, QTreeWidgetItem*& item) const;
    void SetItemImage(QTreeWidgetItem* item, int image);
    int GetItemImage(QTreeWidgetItem* item) const;
    int SetItemExtraText(QTreeWidgetItem* item, const QString& text);
    QString GetItemExtraText(QTreeWidgetItem* item) const;
    void SetItemCommand(QTreeWidgetItem* item, unsigned command);
    unsigned GetItemCommand(QTreeWidgetItem* item) const;
    void SetItemButtonType(QTreeWidgetItem* item, ButtonType type, int check = 0);
    void SetItemEditType(QTreeWidgetItem* item, EditType type);
    EditType GetItemEditType(QTreeWidgetItem* item) const;
    ButtonType GetItemButtonType(QTreeWidgetItem* item) const;
    bool IsItemEditType(QTreeWidgetItem* item, EditType type) const
    {
        return GetItemEditType(item) == type;
    }
    bool IsItemButtonType(QTreeWidgetItem* item, ButtonType type) const
    {
        return GetItemButtonType(item) == type;
    }
    void SetEditText(QTreeWidgetItem* item, const QString& text);
    QString GetEditText(QTreeWidgetItem* item) const;
    void SetComboBoxStrings(QTreeWidgetItem* item, const QString& strings);
    void SetComboBoxText(QTreeWidgetItem* item, const QString& text);
    void SetComboBoxSelect(QTreeWidgetItem* item, int index);
    QString GetComboBoxText(QTreeWidgetItem* item) const;
    int GetComboBoxSelected(QTreeWidgetItem* item) const;
    static QString ComboChoice(const QString& strings, int index);
    // The label as drawn: the name, and ": value" for an item with a value in
    // place that is not being edited.
    QString GetDisplayText(QTreeWidgetItem* item) const;

    // ---- images ----
    void SetImageList(const QList<QPixmap>& images);
    const QList<QPixmap>& GetImageList() const { return m_images; }
    static const QList<QPixmap>& SharedImages();

    // ---- in-place controls ----
    void CreateControl(QTreeWidgetItem* item, int labelEdit = 0);
    void MoveControl(int ensureVisible, int repaint);
    int UpdateControlValue(int force);
    QWidget* GetControl() const { return m_pControl; }
    QTreeWidgetItem* GetControlItem() const { return m_hControlItem; }
    bool EditLabel(QTreeWidgetItem* item);
    void ControlFocusLost(QWidget* next);

    // Asks the filter item of the item.
    virtual int OnEditChanged(QTreeWidgetItem* item);
    virtual int OnButtonChanged(QTreeWidgetItem* item);
    virtual int OnDragOver(const QMimeData* data, QTreeWidgetItem* item);
    virtual int OnDropEx(
        const QMimeData* data, int defaultEffect, int allowed, QTreeWidgetItem* item);

    // The user's acts, also for tests: a press on the item's button (check box
    // or radio), a command of the item (its menu when it has one).
    void PressButton(QTreeWidgetItem* item);
    void DoCommandAction(QTreeWidgetItem* item, const QPoint& point);
    // Runs one of the pane's commands; false when the pane does not handle it.
    bool OnCommand(unsigned id);
    // The rectangle of a zone of an item in viewport coordinates: 0 button,
    // 1 image, 2 label, 3 command icon.
    QRect ZoneRect(QTreeWidgetItem* item, int zone) const;

    void InvalidateItem(QTreeWidgetItem* item);
    QTreeWidgetItem* GetHotItem() const { return m_hHotItem; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions actions) override;

private:
    friend class DFilterViewDelegate;
    ItemData& State(QTreeWidgetItem* item);
    void PutFilter(DFilterStatusInfo& info);
    void ShowAppliedNotice(DFilterItem* item);
    void SendToSite(unsigned id);
    void OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void OnExpandedChanged(QTreeWidgetItem* item, bool expanded);
    void ForgetSubtree(QTreeWidgetItem* item);
    QList<QTreeWidgetItem*> RadioGroup(QTreeWidgetItem* item, QTreeWidgetItem* root) const;

    bool m_bEnableShowHide = true;
    QList<TFilterStatusInfo> m_aStatusInfo;
    QHash<QTreeWidgetItem*, DFilterItem*> m_mapFilterItem;
    bool m_bInDialog = false;
    QHash<QTreeWidgetItem*, ItemData> m_mapItemData;
    QList<QPixmap> m_images;
    QTreeWidgetItem* m_hHotItem = nullptr;
    QTreeWidgetItem* m_hCommandItem = nullptr;
    bool m_bInFilterChange = false;
    bool m_bInFilterReset = false;
    bool m_bMsgFilterApplied = true;
    bool m_bInUpdateControl = false;
    QPointer<QWidget> m_pSite;
    QPointer<QWidget> m_pControl;
    QTreeWidgetItem* m_hControlItem = nullptr;
    bool m_bLabelEdit = false;
};

// A small dialog that hosts a pane: "Chiudi", and "Reset" that resets every
// filter.
class ARCHIVI_EXPORT DFilterViewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DFilterViewDialog(QWidget* parent = nullptr);
    ~DFilterViewDialog() override;
    DFilterView* GetView() const { return m_pView; }

private:
    QPointer<DFilterView> m_pView;
};

// Which filters the pane shows: the filters the user may hide, each a check
// box; "Seleziona/Deseleziona tutti" gives all the opposite of the first.
class ARCHIVI_EXPORT DFilterShowHideFiltersDlg : public QDialog
{
    Q_OBJECT
public:
    explicit DFilterShowHideFiltersDlg(QWidget* parent = nullptr);
    ~DFilterShowHideFiltersDlg() override;
    // Fills the tree from m_aList; called when shown.
    void Init();
    void OnSelectAll();
    void accept() override;
    QTreeWidget* GetTree() const { return m_pTree; }

    QList<DFilterStatusInfo> m_aList;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* m_pTree;
    bool m_bInit = false;
};
