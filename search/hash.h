// The transposition table with its killer slots and search age; one per
// search object, used by that object's thread only.
#pragma once

#include <cstdint>

#include "board/board.h"

struct HashEntry {
  u64 Key;
  int32_t Data;
  int32_t Move;
};
static_assert(sizeof(HashEntry) == 16, "four entries make one 64-byte bucket");

class CHash {
 public:
  int Size;
  HashEntry* Buckets;  // Size buckets of four entries, 64-byte aligned inside Raw
  char* Raw;
  int Killers[100][2][2];
  int KillerSlot;
  int Age;

  CHash();
  // The engine keeps every table for the life of the process; the destructor
  // serves owners that do end (tests, tools).
  ~CHash();
  CHash(const CHash&) = delete;
  CHash& operator=(const CHash&) = delete;
  void Clear();
  void Resize(int mb);
  void NewSearch();
  HashEntry* FindSlot(u64 key);
  void Probe(u64 key, int& data, int& move);
  void Store(u64 key, int data, int move);
  void StoreKiller(int ply, int side, int move);
  int GetKiller(int ply, int side, int slot) const;
};
