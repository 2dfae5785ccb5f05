// Global memory blocks: allocation, locking, handles from addresses, and
// stale handles that fail harmlessly.
#include <gtest/gtest.h>

#include "win16.h"

TEST(GlobalMemory, FixedBlockIsZeroedAndUsable) {
    HGLOBAL h = GlobalAlloc(GPTR, 1000);
    ASSERT_NE(h, nullptr);
    BYTE* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0) << i;
    std::memset(p, 0xAB, 1000);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, ZeroBytesAndHugeRequestsGiveNull) {
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0xFFFFFFFFu), nullptr);
}

TEST(GlobalMemory, MoveableBlockCountsLocks) {
    HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_NE(h, nullptr);
    void* p1 = GlobalLock(h);
    void* p2 = GlobalLock(h);
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1, p2);
    EXPECT_TRUE(GlobalUnlock(h));   // still locked once
    EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
    EXPECT_FALSE(GlobalUnlock(h));  // not locked at all
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, StaleAndForeignHandlesFailHarmlessly) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 8);
    ASSERT_NE(h, nullptr);
    void* p = GlobalLock(h);
    ASSERT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalHandle(p), nullptr);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalFree(h), h);  // a second free fails and returns the handle

    HGLOBAL hForeign = reinterpret_cast<HGLOBAL>(uintptr_t(12345));
    EXPECT_EQ(GlobalLock(hForeign), nullptr);
    EXPECT_EQ(GlobalFree(hForeign), hForeign);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    int nLocal = 0;
    EXPECT_EQ(GlobalHandle(&nLocal), nullptr);

    // A new block never takes over the freed handle.
    HGLOBAL h2 = GlobalAlloc(GMEM_FIXED, 8);
    EXPECT_NE(h2, h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    GlobalFree(h2);
}
