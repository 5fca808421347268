#pragma once
// The process-wide holder of the bitmap fonts, shared by every editor of the process.

class CFontRegistry {
 public:
  // Creates the holder on first use and counts one more user; true when it exists.
  static bool Acquire();
  // Drops one user and deletes the holder with the last one; nothing when there is none.
  static void Release();
  static int UserCount();
  static CFontRegistry* Instance();

 private:
  CFontRegistry() = default;
  ~CFontRegistry() = default;
};
