#pragma once

// DComboBox: a drop-down selection control drawn by the library. Its items are
// texts with a number attached; the closed control shows the selected item and
// the open list is a list or a tree whose levels come from leading tabs in the
// item texts (only the text up to the first line break is shown). The list can be
// resized by the user, its size remembered in the user's settings. Towards its
// owner it behaves like a drop-down list combo box: the notifications (drop-down,
// selection change, focus gained and lost) come as the signal Notified with the
// classic codes, and the item operations answer as a combo box does.
//
// DComboFile: a combo box that lists the files of one folder with one
// extension, with an optional entry for no file and one for choosing another.

#include <kernix/kernix_export.h>

#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QTreeWidget;

class KERNIX_EXPORT DComboBox : public QWidget
{
    Q_OBJECT

public:
    // Notification codes, as combo boxes send them.
    enum : int { CBN_SELCHANGE = 1, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_DROPDOWN = 7 };

    struct Item_t
    {
        QString m_strText;
        long m_nData = 0;
    };

    explicit DComboBox(QWidget* parent = nullptr);
    ~DComboBox() override;

    int AddString(const QString& text);
    int InsertString(int index, const QString& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return int(m_items.size()); }
    int GetCurSel() const { return m_nCurSel; }
    int SetCurSel(int index);
    QString GetText(int index) const;
    int GetLBText(int index, QString& text) const;
    int GetLBTextLen(int index) const;
    void SetItemData(int index, long data);
    long GetItemData(int index) const;
    void SetStringList(const QStringList& texts);
    void SetTreeList() { m_nFlags |= FlagTree; }
    void SetList() { m_nFlags &= ~FlagTree; }
    bool IsTreeList() const { return m_nFlags & FlagTree; }
    void SetBackColor(const QColor& color) { m_backColor = color; }
    void SetForeColor(const QColor& color) { m_foreColor = color; }
    void SetMinVisibleItems(int count) { m_nMinVisible = count; }
    int GetMinVisibleItems() const { return m_nMinVisible; }
    void AutosaveListSize(const QString& section, const QString& entry);

    virtual bool GetListSize(QSize& size);
    virtual void SetListSize(const QSize& size);
    // Escape and Space close an open list; true for those two keys.
    virtual bool MessageKey(QEvent::Type type, int key);

    void ViewList();
    void HideList();
    void SetListPos();
    void Apply(int index);
    void Cancel();
    void Notify(int code);
    // The open list's screen rectangle; false (and nothing set) while closed.
    bool GetDroppedControlRect(QRect& rect) const;
    // Nonzero while the list is closed, 0 while it is open.
    int GetDroppedState() const { return m_pList ? 0 : 1; }
    // The open list (a QListWidget or a QTreeWidget), null while closed.
    QWidget* GetList() const;
    // The text the closed control shows for an item.
    QString ShownText(int index) const;
    int GetItemHeight() const { return m_nItemHeight; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void Notified(int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum : unsigned { FlagTree = 1, FlagBorder = 2 };

    void MeasureFont();
    void ChooseFromList();

    QPointer<QWidget> m_pList; // the popup holding the list or tree
    QListWidget* m_pListBox = nullptr;
    QTreeWidget* m_pTree = nullptr;
    QString m_strSection;
    QString m_strEntry;
    QColor m_backColor;
    QColor m_foreColor;
    int m_nCurSel = -1;
    int m_nItemHeight = 0;
    unsigned m_nFlags = FlagBorder;
    int m_nMinVisible = 5;
    QList<Item_t> m_items;
};

class KERNIX_EXPORT DComboFile : public QComboBox
{
    Q_OBJECT

public:
    explicit DComboFile(QWidget* parent = nullptr);
    ~DComboFile() override;

    int m_bWithNone = 1;
    int m_bWithOther = 1;
    QString m_strExt; // without the dot
    QString m_strFolder; // ending with a separator
    QString m_strFile; // the chosen file, full path; empty for none
    QString m_strDescription;

    // Fills the list from the fields (none, the files, other) and selects the
    // first entry.
    void Fill();

protected:
    // Lets the user choose another file; empty when cancelled.
    virtual QString ChooseOther();

private:
    void OnSelchange(int index);
};
