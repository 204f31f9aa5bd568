#pragma once

// What the number and date edit controls share in binding themselves: a value
// or format source given by the caller or made by the control for itself, and
// the list each class keeps of its live controls.

// Points slot at given or, when none is given, at storage of the control's own
// (made by make, unless the slot holds the control's own already). Storage of
// the control's own that is replaced is deleted. Returns whether the slot holds
// the control's own storage afterwards.
template <class T, class Make> bool DEditBindOwned(T*& slot, T* given, bool own, Make make)
{
    if (given) {
        if (own)
            delete slot;
        slot = given;
        return false;
    }
    if (!own)
        slot = make();
    return true;
}

inline void DEditSetFlag(unsigned char& flags, unsigned char flag, bool on)
{
    flags = static_cast<unsigned char>(on ? flags | flag : flags & ~flag);
}

// Takes control out of the list that starts at first and goes on through next.
template <class Control>
void DEditUnlink(Control*& first, Control* control, Control* Control::*next)
{
    for (Control** link = &first; *link; link = &((*link)->*next)) {
        if (*link == control) {
            *link = control->*next;
            break;
        }
    }
}

// Rewrites the text of every control in the list.
template <class Control> void DEditRefreshAll(Control* first, Control* Control::*next)
{
    for (Control* control = first; control; control = control->*next)
        control->SetCtrlText();
}
