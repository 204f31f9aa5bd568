#pragma once

// The controls of the suite's command bars: the buttons, pop-ups, check boxes,
// labels and edit boxes that stand in ribbon groups, in the pop-ups under them
// and on the ribbon's top row. A control is data, not a window: the ribbon's
// widgets (DRibbonBarWidget) show it and follow its changes, so ribbons can be
// built, changed and tested without a window.
//
// Every control carries a command number. What a control does goes to the
// owner of its ribbon (DRibbonBar::SetOwner) as a DMenuCommandEvent with the
// number and the control, the way menus send their commands; what it shows as
// state (enabled, checked) is asked of the same owner with a
// DCommandUpdateEvent. Captions and tooltips come from the string table of the
// resources current when the control is made ("tooltip\ncaption"), icons from
// DImageManager by the control's icon number.
//
// Command bars built from menus ask their owner, item by item, whether it wants
// to make a control of its own for a command: a DCreateControlEvent sent to the
// owner, which may answer with a control (DControlCreate makes the common
// pop-up kinds) or change the kind of control the bar makes.

#include <kernix/kernix_export.h>

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class DRibbonBar;
class DRibbonControls;
class DRibbonGroup;
class DRibbonPopupBar;
class QMenu;
class QWidget;

// Kinds of control, numbered as the command bars of the suite number them.
enum DControlType : int {
    DControlButton = 1,
    DControlPopup = 2, // opens its pop-up
    DControlButtonPopup = 3, // a button that opens its pop-up
    DControlSplitButtonPopup = 4, // a button with a pop-up part beside it
    DControlEdit = 6,
    DControlCustom = 7, // shows the widget the control makes (CreateWidget)
    DControlLabel = 8,
    DControlCheckBox = 9,
    DControlRadioButton = 11,
};

// How a button shows itself.
enum DButtonStyle : int {
    DButtonAutomatic = 0, // large with a large icon, else small with its caption
    DButtonCaption = 1,
    DButtonIcon = 2,
    DButtonIconAndCaption = 3,
    DButtonIconAndCaptionBelow = 4, // large
    DButtonCaptionAndDescription = 5,
};

// Control flags.
enum : int {
    // The update pass leaves the control's state as its maker set it.
    DControlFlagManualUpdate = 8,
};

// Reasons for hiding a control; a control shows when it has none.
enum : int {
    DHideGeneric = 1,
};

class KERNIX_EXPORT DRibbonControl : public QObject
{
    Q_OBJECT

public:
    DRibbonControl(int type = DControlButton, unsigned id = 0);
    ~DRibbonControl() override;

    int GetType() const { return m_nType; }
    unsigned GetID() const { return m_nId; }
    // A new number also becomes the icon number when the icon followed the old one.
    void SetID(unsigned id);

    QString GetCaption() const { return m_strCaption; }
    void SetCaption(const QString& caption);
    // The longer text shown in the tooltip and the status bar (the prompt).
    QString GetDescription() const { return m_strDescription; }
    void SetDescription(const QString& description);
    QString GetTooltip() const;
    void SetTooltip(const QString& tooltip);
    // Caption and prompt from a string-table text "prompt\ncaption" (the whole
    // text is both when it has no line feed).
    void SetPrompt(const QString& text);

    unsigned GetIconId() const { return m_nIconId; }
    void SetIconId(unsigned id);

    bool GetBeginGroup() const { return m_bBeginGroup; }
    void SetBeginGroup(bool begin);
    int GetStyle() const { return m_nStyle; }
    void SetStyle(int style);
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int width);
    // Drawn as the default item (bold).
    bool IsItemDefault() const { return m_bDefault; }
    void SetItemDefault(bool isDefault);

    qintptr GetTag() const { return m_nTag; }
    void SetTag(qintptr tag) { m_nTag = tag; }
    int GetFlags() const { return m_nFlags; }
    void SetFlags(int flags) { m_nFlags = flags; }
    // Made for one showing only: rebuilt by the control that placed it.
    bool IsTemporary() const { return m_bTemporary; }
    void SetTemporary(bool temporary) { m_bTemporary = temporary; }

    int GetHideFlags() const { return m_nHideFlags; }
    void SetHideFlags(int flags);
    bool IsVisible() const { return m_nHideFlags == 0; }
    void SetVisible(bool visible);

    bool GetEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled);
    // 0 unchecked, 1 checked, 2 neither.
    int GetChecked() const { return m_nChecked; }
    void SetChecked(int checked);

    // The text of an edit control.
    QString GetEditText() const { return m_strEditText; }
    void SetEditText(const QString& text);

    // The pop-up of a pop-up kind (null for the others); SetCommandBar adopts it.
    DRibbonPopupBar* GetCommandBar() const { return m_pPopup; }
    void SetCommandBar(DRibbonPopupBar* popup);

    // The bar that holds the control (a group, a pop-up, a row of the ribbon).
    DRibbonControls* GetControls() const { return m_pControls; }
    // The ribbon the control belongs to; null while it stands alone.
    DRibbonBar* GetRibbonBar() const;
    int GetIndex() const;

    // Runs the control's command (OnExecute).
    void Execute();

    // Called each time the bar that holds the control is laid out, before it
    // is shown; a control that stands for a changing list puts its entries
    // beside itself here.
    virtual void OnCalcDynamicSize();
    // A widget of the control's own (custom kinds, combo boxes); null to be
    // shown as its kind says.
    virtual QWidget* CreateWidget(QWidget* parent);

Q_SIGNALS:
    // Caption, texts, icon, enabled or checked state changed.
    void changed();

protected:
    // Sends the command with the control to the ribbon's owner.
    virtual void OnExecute();

private:
    friend class DRibbonControls;
    void LayoutChanged();
    void SetRibbonBar(DRibbonBar* bar);

    int m_nType;
    unsigned m_nId;
    unsigned m_nIconId;
    QString m_strCaption;
    QString m_strDescription;
    QString m_strTooltip;
    QString m_strEditText;
    bool m_bBeginGroup = false;
    int m_nStyle = DButtonAutomatic;
    int m_nWidth = 0;
    bool m_bDefault = false;
    qintptr m_nTag = 0;
    int m_nFlags = 0;
    bool m_bTemporary = false;
    int m_nHideFlags = 0;
    bool m_bEnabled = true;
    int m_nChecked = 0;
    DRibbonPopupBar* m_pPopup = nullptr;
    DRibbonControls* m_pControls = nullptr;
};

// An ordered list of controls: the content of a ribbon group, of a pop-up, of
// the ribbon's quick-access and tab rows. It owns its controls.
class KERNIX_EXPORT DRibbonControls : public QObject
{
    Q_OBJECT

public:
    explicit DRibbonControls(DRibbonBar* bar, QObject* parent = nullptr);
    ~DRibbonControls() override;

    // A new control of that kind for the command, before the control at
    // `before` (at the end when negative). Without a caption, caption and prompt
    // come from the string with the command's number in the current resources.
    DRibbonControl* Add(int type, unsigned id, const QString& caption = QString(), int before = -1,
        bool temporary = false);
    // Adopts a control made elsewhere.
    DRibbonControl* Add(DRibbonControl* control, int before = -1);
    // Takes the control out and deletes it once the events under way are done.
    void Remove(DRibbonControl* control);
    void Remove(int index);
    void RemoveAll();

    int GetCount() const { return int(m_controls.size()); }
    DRibbonControl* GetAt(int index) const;
    int IndexOf(const DRibbonControl* control) const;
    // The first control with the number, looking into pop-ups too when recursive.
    DRibbonControl* FindControl(unsigned id, bool recursive = false) const;
    const QList<DRibbonControl*>& GetList() const { return m_controls; }

    DRibbonBar* GetRibbonBar() const { return m_pBar; }
    // The window asked for controls and sent the commands: the ribbon's owner.
    QObject* GetOwner() const;

    // Lets the controls put their changing entries in place (OnCalcDynamicSize).
    void CalcDynamicSize();
    bool IsLayingOut() const { return m_bLayingOut; }

Q_SIGNALS:
    // A control came, went, or changed how it takes its place.
    void controlsChanged();

protected:
    virtual void NotifyChanged();

private:
    friend class DRibbonControl;
    friend class DRibbonPopupBar;
    void SetRibbonBar(DRibbonBar* bar);

    DRibbonBar* m_pBar;
    QList<DRibbonControl*> m_controls;
    bool m_bLayingOut = false;
    bool m_bChangedWhileLayingOut = false;
};

// The pop-up of a pop-up control: a list of controls, commonly filled from a
// menu.
class KERNIX_EXPORT DRibbonPopupBar : public DRibbonControls
{
    Q_OBJECT

public:
    explicit DRibbonPopupBar(DRibbonBar* bar);
    ~DRibbonPopupBar() override;

    // Replaces the controls by the items of the menu: each command item is
    // offered to the owner first (DCreateControlEvent) and is otherwise a button
    // with the item's text; a separator makes the next control begin a group; a
    // submenu becomes a pop-up control holding its items.
    void LoadMenu(const QMenu* menu);
};

// A command bar asking the window it serves for the control of one of its
// commands. The window that makes one puts it in `control` and answers the
// event (event() returns true); the bar then adopts it. A window may also only
// change `type`: the bar then makes a control of that kind.
class KERNIX_EXPORT DCreateControlEvent : public QEvent
{
public:
    // Registered once per process.
    static QEvent::Type EventType();
    DCreateControlEvent(QObject* bar, unsigned id);
    ~DCreateControlEvent() override;

    unsigned id = 0;
    DRibbonControl* control = nullptr;
    // The request comes from a tool bar.
    bool toolBar = false;
    // The menu being made into controls, and the item's place in it.
    const QMenu* menu = nullptr;
    int index = -1;
    // The bar that asks (a DRibbonControls for the ribbon's bars).
    QObject* bar = nullptr;
    QString caption;
    int type = DControlButton;
    int buttonStyle = DButtonAutomatic;
};

// The owner asked for the state of a command shown by a control. An owner that
// does not answer leaves the control enabled.
class KERNIX_EXPORT DCommandUpdateEvent : public QEvent
{
public:
    static QEvent::Type EventType();
    DCommandUpdateEvent(unsigned id, DRibbonControl* control, DRibbonBar* bar);
    ~DCommandUpdateEvent() override;

    unsigned GetId() const { return m_nId; }
    // The control being updated; null for the ribbon's own parts (the tab row).
    DRibbonControl* GetControl() const { return m_pControl; }
    DRibbonBar* GetRibbonBar() const { return m_pBar; }

    void Enable(bool enable = true);
    void SetCheck(int check = 1);
    void SetText(const QString& text);

    bool IsEnabled() const { return m_bEnabled; }
    int GetCheck() const { return m_nCheck; }
    bool IsCheckSet() const { return m_bCheckSet; }
    bool IsTextSet() const { return m_bTextSet; }
    const QString& GetText() const { return m_strText; }

private:
    unsigned m_nId;
    DRibbonControl* m_pControl;
    DRibbonBar* m_pBar;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bCheckSet = false;
    bool m_bTextSet = false;
    QString m_strText;
};

// Adds the control of a command to a ribbon group, at its end. The owner is
// asked first (DCreateControlEvent, a button by default); the control it makes
// is adopted, otherwise a control of the kind the request holds after its
// answer is made. With a menu number the prompt is the command's string and the
// caption the text of the menu's item with the command. Null without a group.
KERNIX_EXPORT DRibbonControl* DControlAdd(
    QObject* owner, DRibbonGroup* group, unsigned id, unsigned menuId);

// Answers a create-control request with a pop-up control of the kind: its
// pop-up is the first submenu of the menu (menuId, or the request's command
// when 0) and its caption the text of the menu's first item; its command and
// icon number are `id` (the request's command when 0). The control is put in
// the request and returned; the bar that adopts it owns it.
KERNIX_EXPORT DRibbonControl* DControlCreate(
    DCreateControlEvent* request, int type, unsigned menuId, unsigned id);
