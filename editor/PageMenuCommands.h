#pragma once
// The commands of the edit pages' page menus: one constant table, built at load time. Pages list
// entries by their place in the table (kPageMenu... indexes below), not by searching ids.
#include <cstdint>

struct CPageMenuCommand {
  int32_t id;         // -1 for the separator
  const char* label;  // also the confirmation question (with "?") and the error boxes' text
};

inline constexpr int kPageMenuCommandCount = 80;
inline constexpr int32_t kPageMenuSeparatorId = -1;

// The table, in its fixed order.
const CPageMenuCommand* GetPageMenuCommands();
// The entry at a place of the table; null outside 0..79.
const CPageMenuCommand* GetPageMenuCommand(int index);
// The entry of a command id; null when no entry has it.
const CPageMenuCommand* FindPageMenuCommand(int32_t id);
