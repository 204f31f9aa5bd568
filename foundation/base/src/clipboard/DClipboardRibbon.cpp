// The Paste split button of the ribbon's command bars, with the clipboard
// history in its pop-up.
//
// The history changes between showings, so the pop-up holds a hidden marker
// control that puts one temporary item per history element in front of itself
// each time the pop-up is laid out; controls added to the pop-up by its maker
// stay after them. Each item's state is asked of the owner as the Paste update
// with the item's probe position, and kept (manual update) so that the ribbon's
// own update pass does not ask again without that position.

#include <kernix/DClipboard.h>

#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonControl.h>

#include <QCoreApplication>
#include <QPointer>

namespace {

class PasteControl;

// Runs Paste with the probe position telling handlers that the clipboard's own
// contents count.
void runPaste(DRibbonControl* paste)
{
    DClipboard::SetProbePosition(-1);
    if (DRibbonBar* bar = paste->GetRibbonBar())
        bar->Execute(DClipboard::IdPaste, paste);
    DClipboard::SetProbePosition(0);
}

class HistoryItem : public DRibbonControl
{
public:
    HistoryItem(unsigned id, DRibbonControl* paste)
        : DRibbonControl(DControlButton, id)
        , m_pPaste(paste)
    {
    }

protected:
    void OnExecute() override
    {
        if (DClipboard::Command(nullptr, GetID()) && m_pPaste)
            runPaste(m_pPaste);
    }

private:
    QPointer<DRibbonControl> m_pPaste;
};

class HistoryMarker : public DRibbonControl
{
public:
    explicit HistoryMarker(DRibbonControl* paste)
        : DRibbonControl(DControlButton, 0)
        , m_pPaste(paste)
    {
        SetVisible(false);
    }

    void OnCalcDynamicSize() override
    {
        DRibbonControls* controls = GetControls();
        if (!controls || !m_pPaste)
            return;
        for (DRibbonControl* control : QList<DRibbonControl*>(controls->GetList())) {
            if (control->IsTemporary())
                controls->Remove(control);
        }
        DRibbonBar* bar = controls->GetRibbonBar();
        const auto& list = DClipboard::GetList();
        for (int n = 1; n <= list.size(); ++n) {
            auto* item = new HistoryItem(DClipboard::IdFirstItem + unsigned(n) - 1, m_pPaste);
            item->SetCaption(list.at(n - 1).m_strDescription);
            item->SetTemporary(true);
            item->SetFlags(item->GetFlags() | DControlFlagManualUpdate);
            bool enabled = false;
            if (bar && bar->GetOwner()) {
                DClipboard::SetProbePosition(n);
                DCommandUpdateEvent update(DClipboard::IdPaste, item, bar);
                QCoreApplication::sendEvent(bar->GetOwner(), &update);
                enabled = update.IsEnabled();
                DClipboard::SetProbePosition(0);
            }
            item->SetEnabled(enabled);
            controls->Add(item, GetIndex());
        }
    }

private:
    QPointer<DRibbonControl> m_pPaste;
};

class PasteControl : public DRibbonControl
{
public:
    explicit PasteControl(DRibbonBar* bar)
        : DRibbonControl(DControlSplitButtonPopup, DClipboard::IdPaste)
    {
        auto* popup = new DRibbonPopupBar(bar);
        popup->Add(new HistoryMarker(this));
        SetCommandBar(popup);
    }

protected:
    void OnExecute() override { runPaste(this); }
};

} // namespace

DRibbonControl* DClipboard::CreatePopupControl(DRibbonBar* bar)
{
    return new PasteControl(bar);
}
