// GlobalAlloc and its family. Every block lives in one table keyed by its
// handle, so a handle that was never handed out (or was freed) is refused
// with ERROR_INVALID_HANDLE instead of being dereferenced. A fixed block's
// handle is the address of its bytes; a moveable block's handle is a key of
// its own, and its bytes may move on GlobalReAlloc while it is unlocked.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct CGlobalBlock {
    void* m_pBytes = nullptr;
    SIZE_T m_nBytes = 0;
    UINT m_nFlags = 0;
    UINT m_nLocks = 0;
};

struct CGlobalTable {
    std::mutex m_mutex;
    std::unordered_map<HGLOBAL, CGlobalBlock> m_blocks;
    uintptr_t m_nextMoveable = 0;   // moveable handles: odd keys that are no address
};

// Never destroyed: blocks still held at exit (the clipboard's) stay
// reachable, and a late GlobalFree from another static finds its table.
CGlobalTable& Table()
{
    static CGlobalTable* table = new CGlobalTable;
    return *table;
}

bool IsMoveable(UINT flags) { return (flags & GMEM_MOVEABLE) != 0; }

// At least one byte, so every block has an address of its own.
void* AllocateBytes(SIZE_T bytes, bool zero)
{
    void* memory = zero ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    return memory;
}

CGlobalBlock* FindLocked(CGlobalTable& table, HGLOBAL memory)
{
    auto found = table.m_blocks.find(memory);
    if (found == table.m_blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &found->second;
}

} // namespace

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes)
{
    void* pBytes = AllocateBytes(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!pBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    CGlobalTable& table = Table();
    std::lock_guard lock(table.m_mutex);
    HGLOBAL handle = pBytes;
    if (IsMoveable(flags)) {
        table.m_nextMoveable += 2;
        handle = reinterpret_cast<HGLOBAL>(table.m_nextMoveable | 1);
    }
    table.m_blocks[handle] = CGlobalBlock{pBytes, bytes, flags, 0};
    return handle;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags)
{
    CGlobalTable& table = Table();
    std::lock_guard lock(table.m_mutex);
    CGlobalBlock* block = FindLocked(table, memory);
    if (!block)
        return nullptr;
    // A fixed block's address is its handle, and a locked block's address
    // is in use: neither may move.
    if (!IsMoveable(block->m_nFlags) || block->m_nLocks > 0) {
        if (bytes > block->m_nBytes) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        block->m_nBytes = bytes;
        return memory;
    }
    void* pBytes = std::realloc(block->m_pBytes, bytes ? bytes : 1);
    if (!pBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if ((flags & GMEM_ZEROINIT) && bytes > block->m_nBytes)
        std::memset(static_cast<char*>(pBytes) + block->m_nBytes, 0, bytes - block->m_nBytes);
    block->m_pBytes = pBytes;
    block->m_nBytes = bytes;
    return memory;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory)
{
    if (!memory)
        return nullptr;
    CGlobalTable& table = Table();
    std::lock_guard lock(table.m_mutex);
    CGlobalBlock* block = FindLocked(table, memory);
    if (!block)
        return memory;
    std::free(block->m_pBytes);
    table.m_blocks.erase(memory);
    return nullptr;
}

LPVOID WINAPI GlobalLock(HGLOBAL memory)
{
    CGlobalTable& table = Table();
    std::lock_guard lock(table.m_mutex);
    CGlobalBlock* block = FindLocked(table, memory);
    if (!block)
        return nullptr;
    if (IsMoveable(block->m_nFlags) && block->m_nLocks < GMEM_LOCKCOUNT)
        ++block->m_nLocks;
    return block->m_pBytes;
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory)
{
    CGlobalTable& table = Table();
    std::lock_guard lock(table.m_mutex);
    CGlobalBlock* block = FindLocked(table, memory);
    if (!block)
        return FALSE;
    if (block->m_nLocks == 0) {
        SetLastError(IsMoveable(block->m_nFlags) ? ERROR_NOT_LOCKED : NO_ERROR);
        return FALSE;
    }
    if (--block->m_nLocks == 0) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory)
{
    CGlobalTable& table = Table();
    std::lock_guard lock(table.m_mutex);
    CGlobalBlock* block = FindLocked(table, memory);
    return block ? block->m_nBytes : 0;
}

UINT WINAPI GlobalFlags(HGLOBAL memory)
{
    CGlobalTable& table = Table();
    std::lock_guard lock(table.m_mutex);
    CGlobalBlock* block = FindLocked(table, memory);
    return block ? block->m_nLocks : GMEM_INVALID_HANDLE;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID memory)
{
    CGlobalTable& table = Table();
    std::lock_guard lock(table.m_mutex);
    for (const auto& [handle, block] : table.m_blocks) {
        if (block.m_pBytes == memory)
            return handle;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

} // extern "C"
