#pragma once

// The progress bar a walk reports to: either one the caller lent (pushed on
// taking it, popped on giving it back, so the caller's own state comes back) or
// one the walk made and deletes. Every walk keeps the pointer and the ownership
// flag in its own members; these functions are the one place that handles them.

#include <kernix/DProgress.h>

namespace tabex_progress {

// Gives the bar back: deleted when the walk made it, popped when it was lent.
inline void Release(DProgress*& progress, bool& owned)
{
    if (!progress)
        return;
    if (owned)
        delete progress;
    else
        progress->Pop();
    progress = nullptr;
    owned = false;
}

// Takes a lent bar (none when `lent` is null), giving back the previous one.
inline void Borrow(DProgress*& progress, bool& owned, DProgress* lent)
{
    Release(progress, owned);
    progress = lent;
    owned = false;
    if (progress)
        progress->Push();
}

// Makes a bar of the walk's own, giving back the previous one.
inline void Own(DProgress*& progress, bool& owned)
{
    Release(progress, owned);
    progress = new DProgress(nullptr);
    owned = true;
}

} // namespace tabex_progress
