// The transposition table: sizes, age-based replacement, the depth rule of
// stores, and the killer slots with their shared toggle.
#include <gtest/gtest.h>

#include "search/hash.h"
#include "search/search.h"

namespace {

// Owns a table for one test.
struct TableTest : ::testing::Test {
  CHash* h = nullptr;
  void SetUp() override { h = new CHash(); }
  void TearDown() override { delete h; }
  HashEntry* BucketOf(u64 key) { return h->Buckets + (key % (u64)h->Size) * 4; }
  // The n-th key (n = 0, 1, ...) that falls into the bucket of key 7.
  u64 SameBucket(int n) { return 7 + (u64)n * (u64)h->Size; }
};

TEST_F(TableTest, SizeFromMegabytes) {
  struct Case {
    int mb;
    int size;
  } cases[] = {{4096, 65535}, {4, 65535}, {1, 65535}, {8, 131071}, {4097, 65535}, {0, 65535}};
  for (const Case& c : cases) {
    h->Resize(c.mb);
    EXPECT_EQ(h->Size, c.size) << c.mb << " MB";
    EXPECT_EQ((uintptr_t)h->Buckets % 64, 0u);
    EXPECT_GE((char*)h->Buckets, h->Raw);
  }
  CSearch s;
  s.CreateHash(s.HashMb);
  EXPECT_EQ(s.Hash->Size, 65535);
  EXPECT_EQ(s.Hash->Age, 0);
  delete s.Hash;
}

TEST_F(TableTest, ResizeClearsEntriesKillersAndAgeButKeepsTheToggle) {
  h->NewSearch();
  h->Store(SameBucket(0), 5 << 20 | 3 << 16 | 42, 99);
  h->StoreKiller(3, 1, 1234);
  EXPECT_EQ(h->KillerSlot, 1);
  h->Resize(4);
  EXPECT_EQ(h->Age, 0);
  EXPECT_EQ(h->KillerSlot, 1);
  EXPECT_EQ(h->GetKiller(3, 1, 1), 0);
  h->NewSearch();
  int data = 0, move = 0;
  h->Probe(SameBucket(0), data, move);
  EXPECT_EQ(data, 0);
  EXPECT_EQ(move, 0);
}

TEST_F(TableTest, AgeZeroProtectsEveryEntry) {
  int data = 77, move = 88;
  h->Probe(SameBucket(0), data, move);
  EXPECT_EQ(data, 77);
  EXPECT_EQ(move, 88);
  h->Store(SameBucket(0), 4 << 20 | 3 << 16 | 10, 5);
  for (int i = 0; i < 4; i++) EXPECT_EQ(BucketOf(SameBucket(0))[i].Key, 0u);

  h->NewSearch();
  h->Probe(SameBucket(0), data, move);
  EXPECT_EQ(data, 0);  // claimed: data and move 0
  EXPECT_EQ(move, 0);
  EXPECT_EQ(BucketOf(SameBucket(0))[0].Key, SameBucket(0));
}

TEST_F(TableTest, AgeCyclesFromSixToOne) {
  int ages[8];
  for (int i = 0; i < 8; i++) {
    h->NewSearch();
    ages[i] = h->Age;
  }
  int expected[8] = {1, 2, 3, 4, 5, 6, 1, 2};
  for (int i = 0; i < 8; i++) EXPECT_EQ(ages[i], expected[i]);
}

TEST_F(TableTest, ReplacesTheOldestOtherAgeNotTheEmptySlot) {
  h->Age = 2;
  HashEntry* b = BucketOf(SameBucket(0));
  int ages[4] = {2, 0, 5, 1};
  for (int i = 0; i < 4; i++) {
    b[i].Key = SameBucket(i + 1);
    b[i].Data = ages[i] << 28 | 3 << 20;
    b[i].Move = 100 + i;
  }
  int data = 0, move = 0;
  h->Probe(SameBucket(9), data, move);
  EXPECT_EQ(b[2].Key, SameBucket(9));
  EXPECT_EQ(b[2].Data, 0);
  EXPECT_EQ(b[1].Key, SameBucket(2));
  // Between equal ages the lower slot goes first.
  b[2].Data = 1 << 28;
  b[2].Key = SameBucket(3);
  h->Probe(SameBucket(10), data, move);
  EXPECT_EQ(b[2].Key, SameBucket(10));
  EXPECT_EQ(b[3].Key, SameBucket(4));
}

TEST_F(TableTest, FullCurrentBucketTakesNoNewKey) {
  h->NewSearch();
  for (int i = 0; i < 4; i++) h->Store(SameBucket(i), 2 << 20 | 3 << 16 | i, 10 + i);
  int data = 55, move = 66;
  h->Probe(SameBucket(7), data, move);
  EXPECT_EQ(data, 55);
  EXPECT_EQ(move, 66);
  h->Store(SameBucket(7), 9 << 20 | 3 << 16 | 1, 1);
  HashEntry* b = BucketOf(SameBucket(0));
  for (int i = 0; i < 4; i++) EXPECT_EQ(b[i].Key, SameBucket(i));
  // A key already there is still updated.
  h->Store(SameBucket(2), 3 << 20 | 2 << 16 | 500, 77);
  h->Probe(SameBucket(2), data, move);
  EXPECT_EQ(data, 3 << 20 | 2 << 16 | 500);
  EXPECT_EQ(move, 77);
}

TEST_F(TableTest, ProbeMissClaimsAndLosesTheOldEntry) {
  h->NewSearch();
  h->Store(SameBucket(1), 4 << 20 | 3 << 16 | 30, 9);
  h->NewSearch();  // the entry is now of another age
  int data = 0, move = 0;
  h->Probe(SameBucket(2), data, move);
  HashEntry* b = BucketOf(SameBucket(0));
  EXPECT_EQ(b[0].Key, SameBucket(2));  // key 1's result is gone
  EXPECT_EQ(b[0].Data, 0);
  // The claimed entry is found again without claiming another slot.
  data = 5;
  move = 5;
  h->Probe(SameBucket(2), data, move);
  EXPECT_EQ(data, 0);
  EXPECT_EQ(move, 0);
  for (int i = 1; i < 4; i++) EXPECT_EQ(b[i].Key, 0u);
}

TEST_F(TableTest, DepthRuleOfStores) {
  h->NewSearch();  // age 1
  u64 k = SameBucket(0);
  h->Store(k, 5 << 20 | 3 << 16 | 100, 11);
  h->NewSearch();  // age 2
  h->Store(k, 3 << 20 | 2 << 16 | 200, 22);
  HashEntry* e = BucketOf(k);
  EXPECT_EQ(e->Move, 22);
  EXPECT_EQ(e->Data, 1 << 28 | 5 << 20 | 3 << 16 | 100);  // old word and old age kept
  h->Store(k, 5 << 20 | 1 << 16 | 300, 33);
  EXPECT_EQ(e->Data, 2 << 28 | 5 << 20 | 1 << 16 | 300);
  for (int i = 0; i < 5; i++) h->NewSearch();  // age 1 again: six searches on
  h->Store(k, 5 << 20 | 3 << 16 | 400, 44);
  int data = 0, move = 0;
  h->Probe(k, data, move);
  EXPECT_EQ(data, 5 << 20 | 3 << 16 | 400);  // no age bits in what Probe returns
  EXPECT_EQ(move, 44);
  // Negative scores travel in the low 16 bits.
  h->Store(k, 6 << 20 | 3 << 16 | (-31990 & 0xFFFF), 1);
  h->Probe(k, data, move);
  int s = data & 0xFFFF;
  EXPECT_EQ(s > 32000 ? s - 65536 : s, -31990);
}

TEST_F(TableTest, KillerSlotsAlternateAcrossPlies) {
  h->StoreKiller(4, 1, 101);
  EXPECT_EQ(h->GetKiller(4, 1, 1), 101);  // the first new killer goes to slot 1
  h->StoreKiller(4, 1, 101);              // already there: nothing changes
  EXPECT_EQ(h->KillerSlot, 1);
  h->StoreKiller(4, 1, 102);
  h->StoreKiller(4, 1, 103);
  EXPECT_EQ(h->GetKiller(4, 1, 0), 102);
  EXPECT_EQ(h->GetKiller(4, 1, 1), 103);
  EXPECT_EQ(h->GetKiller(4, 2, 1), 0);  // sides are apart

  // A store elsewhere in between sends both to the same slot.
  h->StoreKiller(6, 2, 201);  // slot 0
  h->StoreKiller(7, 2, 301);  // slot 1
  h->StoreKiller(6, 2, 202);  // slot 0 again: overwrites 201
  EXPECT_EQ(h->GetKiller(6, 2, 0), 202);
  EXPECT_EQ(h->GetKiller(6, 2, 1), 0);

  // Out-of-range plies and sides are ignored, not written past the table.
  h->StoreKiller(100, 1, 5);
  h->StoreKiller(-1, 1, 5);
  h->StoreKiller(3, 0, 5);
  EXPECT_EQ(h->GetKiller(100, 1, 0), 0);
  EXPECT_EQ(h->GetKiller(3, 3, 0), 0);
}

}  // namespace
