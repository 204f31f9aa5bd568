#pragma once

// Blocks of memory held by handle, as the clipboard and drag-and-drop data of the
// suite pass them around: a block has a size, flags and a lock count, is reached
// through Lock/Unlock, and may be grown or shrunk while no one holds it locked.
// Every failure sets the thread's last global-memory error and raises
// DGlobalException (through DThrowGlobalException), so callers never test results.
//
// Errors are the C library's numbers: ENOMEM when memory is short, EINVAL for a
// handle that is not a live block or a negative size, EBUSY for a resize of a
// locked block, EPERM for an unlock of a block that is not locked.

#include <kernix/kernix_export.h>

// Allocation flags (the values of the classic global-memory calls).
constexpr unsigned DGMEM_MOVEABLE = 0x0002;
constexpr unsigned DGMEM_ZEROINIT = 0x0040;
constexpr unsigned DGMEM_DDESHARE = 0x2000;

// The thread's last global-memory error (0 after a call that succeeded).
KERNIX_EXPORT unsigned long DGlobalGetLastError();
KERNIX_EXPORT void DGlobalSetLastError(unsigned long error);

// The block's size; 0 raises.
KERNIX_EXPORT unsigned DGlobalSize(void* handle);
// With size > 0: a new block when the handle is null; otherwise the block is
// resized when it is smaller than the size or exact is non-zero (a larger block
// stays). On failure the handle keeps its old value. With size <= 0: frees the block
// and nulls the handle when exact is non-zero, otherwise nothing.
KERNIX_EXPORT void DGlobalAlloc(void*& handle, int size, int exact, unsigned flags);
// Unlocks the block as often as it is locked, frees it and nulls the handle.
KERNIX_EXPORT void DGlobalFree(void*& handle);
// Null for a null handle; otherwise the block's bytes, locked once more.
KERNIX_EXPORT void* DGlobalLock(void* handle);
// Releases one lock; nothing for a null handle.
KERNIX_EXPORT void DGlobalUnlock(void* handle);
// The block's lock count (0 for a null handle).
KERNIX_EXPORT unsigned DGlobalLockCount(void* handle);
// Copies length bytes (the source's whole size when negative) into the target,
// allocated or grown as needed (DGMEM_DDESHARE | DGMEM_MOVEABLE).
KERNIX_EXPORT void DGlobalCopy(void*& target, void* source, int length);

// Owns one block.
class KERNIX_EXPORT DGlobal
{
public:
    DGlobal(void* handle = nullptr);
    DGlobal(const DGlobal& other);
    ~DGlobal();

    DGlobal& operator=(void* handle);
    // Frees the held block and takes a copy of the other's (never the same handle).
    DGlobal& operator=(const DGlobal& other);

    void* Detach();
    unsigned GetSize() const;
    void* Lock() const;
    void Unlock() const;
    bool IsNull() const { return m_hGlobal == nullptr; }
    operator void*() const { return m_hGlobal; }

private:
    void* m_hGlobal;
};
