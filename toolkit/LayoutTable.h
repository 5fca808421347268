#pragma once
// The process-wide holder of the layout table, shared by every editor of the process.

class CLayoutTable {
 public:
  // Creates the holder on first use and counts one more user; true when it exists.
  static bool Acquire();
  // Drops one user and deletes the holder with the last one; nothing when there is none.
  static void Release();
  static int UserCount();
  static CLayoutTable* Instance();

 private:
  CLayoutTable() = default;
  ~CLayoutTable() = default;
};
