// GlobalAlloc and friends: blocks live in a table keyed by handle id. Ids are
// never reused, so a stale handle finds nothing and the call fails harmlessly.
#include "win16.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

// Windows 3.x in enhanced mode gives no block above 16 MB; larger requests
// fail instead of committing host memory the program would never get there.
constexpr DWORD kMaxBlock = 16u * 1024u * 1024u;

struct Block {
    std::unique_ptr<char[]> pData;
    DWORD cb = 0;
    bool bMoveable = false;
    int nLocks = 0;
};

struct Table {
    std::mutex mutex;
    std::map<uintptr_t, Block> blocks;
    std::map<const void*, uintptr_t> byAddress;
    uintptr_t idNext = 0x1000;
};

Table& GetTable() {
    static Table table;
    return table;
}

uintptr_t IdOf(HGLOBAL h) { return reinterpret_cast<uintptr_t>(h); }
HGLOBAL HandleOf(uintptr_t id) { return reinterpret_cast<HGLOBAL>(id); }

}  // namespace

HGLOBAL GlobalAlloc(UINT fuFlags, DWORD dwBytes) {
    if (dwBytes == 0 || dwBytes > kMaxBlock) return nullptr;
    Block block;
    block.pData.reset(fuFlags & GMEM_ZEROINIT ? new (std::nothrow) char[dwBytes]() : new (std::nothrow) char[dwBytes]);
    if (!block.pData) return nullptr;
    block.cb = dwBytes;
    block.bMoveable = (fuFlags & GMEM_MOVEABLE) != 0;
    Table& t = GetTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    uintptr_t id = t.idNext;
    t.idNext += 2;  // even ids: never mistaken for a small integer resource id
    t.byAddress[block.pData.get()] = id;
    t.blocks.emplace(id, std::move(block));
    return HandleOf(id);
}

void* GlobalLock(HGLOBAL hglb) {
    Table& t = GetTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.blocks.find(IdOf(hglb));
    if (it == t.blocks.end()) return nullptr;
    if (it->second.bMoveable) ++it->second.nLocks;
    return it->second.pData.get();
}

HGLOBAL GlobalHandle(const void* pvMem) {
    Table& t = GetTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.byAddress.find(pvMem);
    return it == t.byAddress.end() ? nullptr : HandleOf(it->second);
}

BOOL GlobalUnlock(HGLOBAL hglb) {
    Table& t = GetTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.blocks.find(IdOf(hglb));
    if (it == t.blocks.end() || it->second.nLocks == 0) return FALSE;
    --it->second.nLocks;
    return it->second.nLocks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hglb) {
    Table& t = GetTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.blocks.find(IdOf(hglb));
    if (it == t.blocks.end()) return hglb;
    t.byAddress.erase(it->second.pData.get());
    t.blocks.erase(it);
    return nullptr;
}
