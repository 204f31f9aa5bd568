#pragma once

// A list that shows a tooltip of its own beside the mouse when the mouse rests on
// an item: the text comes from GetItemTip, which derived lists override (the
// archive chooser shows an archive's note, the model page a model's note).
// CToolTip2 is the small pop-up that draws a text of several lines.
// TreeFindData finds an item of a tree by its item data.

#include <archivi/archivi_export.h>

#include <QPoint>
#include <QString>
#include <QTreeWidget>
#include <QWidget>

class ARCHIVI_EXPORT CToolTip2 : public QWidget
{
    Q_OBJECT
public:
    explicit CToolTip2(QWidget* owner);
    ~CToolTip2() override;

    // Shows the text at the position (in the owner's coordinates); nothing when
    // it is shown already or the text is empty.
    void Show(const QString& text, const QPoint& position);
    void Hide();
    bool IsShown() const { return m_bShown; }
    QString GetText() const { return m_strText; }
    // The size the text needs: the widest line + 7, the lines' height + 2.
    QSize TextSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_pOwner;
    QString m_strText;
    bool m_bShown = false;
};

class ARCHIVI_EXPORT CTooltipListControl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CTooltipListControl(QWidget* parent = nullptr);
    ~CTooltipListControl() override;

    // The tooltip of an item (its index among the top-level items); none here.
    virtual QString GetItemTip(int item);

    // The hover of the mouse at a point of the viewport, and its leaving.
    void OnHover(const QPoint& position);
    void OnLeave();
    CToolTip2* GetToolTip() const { return m_pTip; }
    int GetHoverItem() const { return m_nHover; }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    CToolTip2* m_pTip;
    int m_nHover = -1;
};

// The first item below `item` (the invisible root when null) whose data in
// column 0, role Qt::UserRole, equals the value: each item's children are
// compared before anything below them. The item itself is not compared.
ARCHIVI_EXPORT QTreeWidgetItem* TreeFindData(
    QTreeWidget* tree, QTreeWidgetItem* item, qint64 value);
