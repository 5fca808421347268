#pragma once
// What the category browser lists: the banks of the link mode in list order, the category byte of
// each sound, the filters a sound must pass and the text of its item. Pure rules over the model's
// bank lists and the naming helpers, apart from the page that shows them.
//
// Main thread only (the naming helpers read the model's image).
#include <cstdint>
#include <string>
#include <vector>

#include "link/RemoteSynth.h"

namespace Q52730 {
class ISound;
}

namespace bluebrowser {

inline constexpr Q52730::SoundRef kNoSound{};
inline constexpr int kAll = -1;
inline constexpr int kUserCategory = 11;

// A list item's data value: bank index << 8 | number; -1 (all bits) for no sound.
uint32_t Pack(Q52730::SoundRef sound);
Q52730::SoundRef Unpack(uint32_t data);

// The i-th bank of a link mode in list order: its index in the mode's bank list and its bank id
// for the model and the naming helpers. Programs: A-F, G, g(1)-g(9), g(d), then UA-UD;
// combinations: A-C, then UA-UD; other modes: the list's own order.
struct BankSlot {
  int index = -1;
  int id = -1;
};
BankSlot BankAt(int32_t linkMode, int i);
bool IsUserBankId(int32_t linkMode, int id);

// The category (0-11, every value above 11 counting as USER) and sub-category (0-7) a program
// (mode 2) or combination (mode 0) stores; category -1 in other modes or for an unreadable sound.
struct SoundCategory {
  int category = -1;
  int subCategory = -1;
};
SoundCategory CategoryOfSound(int32_t linkMode, Q52730::ISound* sound);

struct Filters {
  int bank = kAll;
  int category = kAll;
  int subCategory = kAll;
};
// Whether a sound of bank slot passes the filters; with USER chosen every sound of the user banks
// passes, whatever its own category.
bool Passes(const Filters& filters, int32_t linkMode, const BankSlot& slot, const SoundCategory& sound);
// Whether the items show the sound's number (true) or its position in its category (false).
bool ShowsSoundNumber(int32_t linkMode, const Filters& filters);

struct Item {
  uint32_t data = 0;
  std::string text;
};
// The items of the model's current link mode under the filters, in list order; false (out left
// empty) when the model has no bank list for that mode.
bool ListItems(Q52730::IRemoteSynth* model, const Filters& filters, std::vector<Item>* out);

// The scroll bar's maximum for n items in a grid of rows x columns filled column by column.
int ScrollMaximum(int items, int rows, int columns);

}  // namespace bluebrowser
