#pragma once
// The process-wide holder of the skin's bitmaps, shared by every editor of the process.

class CBitmapRepository {
 public:
  // Creates the holder on first use and counts one more user; true when it exists.
  static bool Acquire();
  // Drops one user and deletes the holder with the last one; nothing when there is none.
  static void Release();
  static int UserCount();
  static CBitmapRepository* Instance();

 private:
  CBitmapRepository() = default;
  ~CBitmapRepository() = default;
};
