#include <kernix/DGlobal.h>

#include <kernix/DException.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

// A handle is the address of a block header. Live handles are kept in a set, so a
// stale or foreign handle is refused with EINVAL instead of being followed.

namespace {

struct Block
{
    unsigned size = 0;
    unsigned flags = 0;
    unsigned locks = 0;
    unsigned char* data = nullptr;
};

thread_local unsigned long t_lastError = 0;

std::mutex& liveMutex()
{
    static std::mutex m;
    return m;
}

std::unordered_set<void*>& live()
{
    static std::unordered_set<void*> handles;
    return handles;
}

Block* blockOf(void* handle)
{
    std::lock_guard lock(liveMutex());
    if (!handle || live().find(handle) == live().end())
        return nullptr;
    return static_cast<Block*>(handle);
}

// Sets the last error and raises it.
[[noreturn]] void fail(unsigned long error)
{
    t_lastError = error;
    DThrowGlobalException();
    // DThrowGlobalException throws for every non-zero error.
    std::abort();
}

Block* checked(void* handle)
{
    Block* block = blockOf(handle);
    if (!block)
        fail(EINVAL);
    return block;
}

void* newBlock(unsigned size, unsigned flags)
{
    auto* data = static_cast<unsigned char*>(
        (flags & DGMEM_ZEROINIT) ? std::calloc(size, 1) : std::malloc(size));
    if (!data)
        fail(ENOMEM);
    auto* block = new Block {size, flags, 0, data};
    std::lock_guard lock(liveMutex());
    live().insert(block);
    return block;
}

void resize(Block* block, unsigned size, unsigned flags)
{
    if (block->locks > 0)
        fail(EBUSY);
    auto* data = static_cast<unsigned char*>(std::realloc(block->data, size));
    if (!data)
        fail(ENOMEM);
    if ((flags & DGMEM_ZEROINIT) && size > block->size)
        std::memset(data + block->size, 0, size - block->size);
    block->data = data;
    block->size = size;
    block->flags = flags;
}

void release(void* handle)
{
    Block* block = static_cast<Block*>(handle);
    {
        std::lock_guard lock(liveMutex());
        live().erase(handle);
    }
    std::free(block->data);
    delete block;
}

} // namespace

unsigned long DGlobalGetLastError()
{
    return t_lastError;
}

void DGlobalSetLastError(unsigned long error)
{
    t_lastError = error;
}

unsigned DGlobalSize(void* handle)
{
    const Block* block = checked(handle);
    t_lastError = 0;
    if (block->size == 0)
        fail(EINVAL);
    return block->size;
}

void DGlobalAlloc(void*& handle, int size, int exact, unsigned flags)
{
    t_lastError = 0;
    if (size > 0) {
        if (!handle) {
            handle = newBlock(unsigned(size), flags);
            return;
        }
        Block* block = checked(handle);
        if (DGlobalSize(handle) < unsigned(size) || exact)
            resize(block, unsigned(size), flags);
        return;
    }
    if (handle && exact) {
        checked(handle);
        release(handle);
        handle = nullptr;
    }
}

void DGlobalFree(void*& handle)
{
    if (!handle)
        return;
    checked(handle);
    t_lastError = 0;
    release(handle);
    handle = nullptr;
}

void* DGlobalLock(void* handle)
{
    if (!handle)
        return nullptr;
    Block* block = checked(handle);
    t_lastError = 0;
    ++block->locks;
    return block->data;
}

void DGlobalUnlock(void* handle)
{
    if (!handle)
        return;
    Block* block = checked(handle);
    t_lastError = 0;
    if (block->locks == 0)
        fail(EPERM);
    --block->locks;
}

unsigned DGlobalLockCount(void* handle)
{
    if (!handle)
        return 0;
    return checked(handle)->locks;
}

void DGlobalCopy(void*& target, void* source, int length)
{
    if (length < 0)
        length = int(DGlobalSize(source));
    DGlobalAlloc(target, length, 0, DGMEM_DDESHARE | DGMEM_MOVEABLE);
    if (length <= 0)
        return;
    if (unsigned(length) > DGlobalSize(source))
        fail(EINVAL);
    void* to = DGlobalLock(target);
    try {
        const void* from = DGlobalLock(source);
        std::memcpy(to, from, size_t(length));
        DGlobalUnlock(source);
    } catch (...) {
        DGlobalUnlock(target);
        throw;
    }
    DGlobalUnlock(target);
}

DGlobal::DGlobal(void* handle)
    : m_hGlobal(handle)
{
}

DGlobal::DGlobal(const DGlobal& other)
    : m_hGlobal(nullptr)
{
    *this = other;
}

DGlobal::~DGlobal()
{
    try {
        DGlobalFree(m_hGlobal);
    } catch (const DException&) {
        // A handle that was never a block has nothing to free.
    }
}

DGlobal& DGlobal::operator=(void* handle)
{
    if (handle != m_hGlobal) {
        DGlobalFree(m_hGlobal);
        m_hGlobal = handle;
    }
    return *this;
}

DGlobal& DGlobal::operator=(const DGlobal& other)
{
    if (&other == this)
        return *this;
    DGlobalFree(m_hGlobal);
    if (other.m_hGlobal)
        DGlobalCopy(m_hGlobal, other.m_hGlobal, -1);
    return *this;
}

void* DGlobal::Detach()
{
    void* handle = m_hGlobal;
    m_hGlobal = nullptr;
    return handle;
}

unsigned DGlobal::GetSize() const
{
    return m_hGlobal ? DGlobalSize(m_hGlobal) : 0;
}

void* DGlobal::Lock() const
{
    return DGlobalLock(m_hGlobal);
}

void DGlobal::Unlock() const
{
    DGlobalUnlock(m_hGlobal);
}
