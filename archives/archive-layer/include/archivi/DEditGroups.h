#pragma once

// The editing commands that many module views share (insert, delete, move,
// change level, expand, search, select, cut, copy, paste) and the groups in which
// the module frames place them, with the captions and texts of the archive
// library's strings; and the find box, an edit control of command bars.
//
// A group is described as data (its caption, its controls in order, which of
// them begin a sub-group, the popups of the split buttons); the ribbon of the
// module frames makes its controls from the description. The commands themselves
// are handled by the views and grids that receive them.
//
// The find box: when the user confirms its text, it first notifies its owner
// site (notification 100, execute); a site that does not handle it receives the
// box's command at once, as a DEditCommandEvent. The box's own signal of
// execution carries no command (its id is cleared meanwhile), so the command is
// never sent twice.

#include <archivi/archivi_export.h>

#include <QEvent>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>

class DRibbonGroup;
class DRibbonTab;
class QAction;

struct DEditControl_t
{
    enum Kind : int { button = 1, splitButton = 4 };
    int nKind;
    unsigned nId;
    bool bBeginGroup;
    QList<unsigned> popup; // split buttons: the commands of the popup
};

struct DEditGroup_t
{
    unsigned nCaption; // the string of the group's caption
    bool bControlsGrouping;
    QList<DEditControl_t> controls;
};

// "Aggiorna" and "Elementi" (the item group, the last one returned).
ARCHIVI_EXPORT QList<DEditGroup_t> DEditGroupItem();
// "Modifica": find with repeat and replace.
ARCHIVI_EXPORT QList<DEditGroup_t> DEditGroupModify();
// "Appunti": paste (with the paste special of its popup in a group of its own),
// cut and copy.
ARCHIVI_EXPORT QList<DEditGroup_t> DEditGroupClipboard();

// The same groups built on a ribbon tab, with the archive library's strings as
// the current resources; each returns the last group it added. The clipboard
// group's paste control is the foundation's Paste split button, with paste
// special at the head of a group of its own after the history.
ARCHIVI_EXPORT DRibbonGroup* DEditCreateGroupItem(DRibbonTab* tab);
ARCHIVI_EXPORT DRibbonGroup* DEditCreateGroupModify(DRibbonTab* tab);
ARCHIVI_EXPORT DRibbonGroup* DEditCreateGroupClipboard(DRibbonTab* tab);

// The tooltip and the caption of a command (the text before and after "\n"; a
// text without "\n" is both).
ARCHIVI_EXPORT QString DEditCommandTooltip(unsigned id);
ARCHIVI_EXPORT QString DEditCommandCaption(unsigned id);
// An action of the command: its caption, tooltip and id (data).
ARCHIVI_EXPORT QAction* DEditCreateAction(unsigned id, QObject* parent);

// The command a find box sends to a site that does not handle its notice.
class ARCHIVI_EXPORT DEditCommandEvent : public QEvent
{
public:
    explicit DEditCommandEvent(unsigned id);
    ~DEditCommandEvent() override;
    static QEvent::Type EventType();
    unsigned GetId() const { return m_nId; }

private:
    unsigned m_nId;
};

class DEditControlFind;

// An owner site that handles the find box's notifications.
class ARCHIVI_EXPORT DEditControlFindSite
{
public:
    enum : int { notifyExecute = 100 };
    virtual ~DEditControlFindSite();
    // True when handled.
    virtual bool OnFindNotify(DEditControlFind* control, int code) = 0;
};

class ARCHIVI_EXPORT DEditControlFind : public QLineEdit
{
    Q_OBJECT
public:
    explicit DEditControlFind(unsigned id = 57636, QWidget* parent = nullptr);
    ~DEditControlFind() override;

    static DEditControlFind* CreateObject();
    // A new box with this one's settings (id, site, text and its placeholder).
    DEditControlFind* Clone(bool recursive) const;

    unsigned GetId() const { return m_nId; }
    void SetId(unsigned id) { m_nId = id; }
    // The site told about the box: a widget, which receives the command, that
    // may also be a DEditControlFindSite.
    void SetSite(QWidget* site) { m_pSite = site; }
    QWidget* GetSite() const { return m_pSite; }

    virtual void OnExecute();

Q_SIGNALS:
    void Executed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    unsigned m_nId;
    QPointer<QWidget> m_pSite;
};
