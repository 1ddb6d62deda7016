// The transposition table: four-entry buckets on 64-byte boundaries, age
// based replacement, and the killer slots that live beside it.
#include "search/hash.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "search/search.h"

namespace {

constexpr int MinBuckets = 65535;
constexpr int BucketBytes = 64;
constexpr int EntriesPerBucket = 4;

int EntryAge(const HashEntry& e) { return (int)(((uint32_t)e.Data >> 28) & 15); }
uint32_t EntryDepth(uint32_t data) { return (data >> 20) & 255; }

// Allocates room for `buckets` aligned buckets; null when it cannot.
char* AllocateBuckets(int buckets) {
  uint64_t bytes = ((uint64_t)buckets + 2) * BucketBytes;
  if (bytes > (uint64_t)SIZE_MAX) return nullptr;
  return new (std::nothrow) char[(size_t)bytes];
}

}  // namespace

CHash::CHash() : Size(0), Buckets(nullptr), Raw(nullptr), KillerSlot(0), Age(0) {
  // Every creator resizes a new table to the minimum at once, so the table is
  // built at that size directly instead of at a transient two-million buckets.
  Size = MinBuckets;
  Clear();
}

CHash::~CHash() { delete[] Raw; }

void CHash::Clear() {
  delete[] Raw;
  Raw = AllocateBuckets(Size);
  if (!Raw && Size != MinBuckets) {
    // A size that does not fit in memory falls back to the minimum table.
    Size = MinBuckets;
    Raw = AllocateBuckets(Size);
  }
  if (!Raw) {
    // No memory at all: a table of no buckets, which finds and keeps nothing.
    Size = 0;
    Buckets = nullptr;
  } else {
    uintptr_t p = (uintptr_t)Raw;
    p = (p + BucketBytes - 1) & ~(uintptr_t)(BucketBytes - 1);
    Buckets = (HashEntry*)p;
    memset(Buckets, 0, (size_t)Size * BucketBytes);
  }
  memset(Killers, 0, sizeof Killers);
  Age = 0;
}

void CHash::Resize(int mb) {
  // The byte count is formed in 32 unsigned bits, so only mb modulo 4096 counts.
  uint32_t bytes = (uint32_t)mb * 1048576u;
  uint32_t n = bytes / BucketBytes;
  Size = n > (uint32_t)MinBuckets ? (int)(n - 1) : MinBuckets;
  Clear();
}

void CHash::NewSearch() {
  Age = Age + 1;
  if (Age > 6) Age = 1;
}

HashEntry* CHash::FindSlot(u64 key) {
  if (Size <= 0 || !Buckets) return nullptr;
  HashEntry* bucket = Buckets + (key % (u64)Size) * EntriesPerBucket;
  HashEntry* candidate = nullptr;
  int candidateAge = -1;
  for (int i = 0; i < EntriesPerBucket; i++) {
    HashEntry& e = bucket[i];
    if (e.Key == key) return &e;
    int age = EntryAge(e);
    if (age != Age && age > candidateAge) {
      candidate = &e;
      candidateAge = age;
    }
  }
  if (!candidate) return nullptr;
  candidate->Key = key;
  candidate->Data = 0;
  candidate->Move = 0;
  return candidate;
}

void CHash::Probe(u64 key, int& data, int& move) {
  HashEntry* e = FindSlot(key);
  if (!e) return;
  data = (int)((uint32_t)e->Data & 0x0FFFFFFFu);
  move = e->Move;
}

void CHash::Store(u64 key, int data, int move) {
  HashEntry* e = FindSlot(key);
  if (!e) return;
  e->Key = key;
  e->Move = move;
  if (EntryDepth((uint32_t)data) >= EntryDepth((uint32_t)e->Data)) {
    uint32_t word = ((uint32_t)data & 0x0FFFFFFFu) | ((uint32_t)Age << 28);
    e->Data = (int32_t)word;
  }
}

void CHash::StoreKiller(int ply, int side, int move) {
  if (ply < 0 || ply >= 100 || side < 1 || side > 2) return;
  int* slots = Killers[ply][side - 1];
  if (move == slots[0] || move == slots[1]) return;
  KillerSlot = KillerSlot + 1;
  if (KillerSlot > 1) KillerSlot = 0;
  slots[KillerSlot] = move;
}

int CHash::GetKiller(int ply, int side, int slot) const {
  if (ply < 0 || ply >= 100 || side < 1 || side > 2 || slot < 0 || slot > 1) return 0;
  return Killers[ply][side - 1][slot];
}

void CSearch::CreateHash(int mb) {
  Hash = new CHash();
  Hash->Resize(mb);
}
