#pragma once
// The bodies of the native types with a fixed layout (all but the selected-parts file), as lists
// of pieces in file order. Built once; read-only afterwards, any thread.
#include <cstdint>
#include <vector>

namespace Q52730::datafile {

enum class Piece : uint8_t {
  kImage,    // size bytes of the image at offset (plus the record's index times size)
  kZeros,    // size zero bytes
  kTrailer,  // the 128 real-time control values; only in files of version 1 and later
};

// Which record index addresses an image piece.
enum class Indexed : uint8_t { kNo, kProgramBank, kCombinationBank, kDrumKit, kArpPattern, kFavorite };

// What a change in a piece marks in CModifiedFlags.
enum class Change : uint8_t { kNone, kProgramBank, kCombinationBank, kMulti, kDrumKits, kGlobal, kArpPatterns, kFavorites, kOther };

struct BodyPiece {
  Piece piece;
  int32_t offset;
  int32_t size;
  Change change = Change::kNone;
  int32_t bank = 0;  // the bank bit for kProgramBank and kCombinationBank changes
  Indexed indexed = Indexed::kNo;
  bool optional = false;  // present only when the size field is the type's full size
};

// The pieces of type 1 or 3 to 16; empty for any other type.
const std::vector<BodyPiece>& BodyLayout(int32_t type);

// The index a piece of this kind accepts (program bank 0-9, combination bank 0-6, kit 0-57,
// pattern 5-1284, favorite 0-127), as the position of the record it names; -1 when out of range.
int32_t RecordPosition(Indexed indexed, int32_t index);

}  // namespace Q52730::datafile
