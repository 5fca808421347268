/*
 * Builds the records a fresh synth image consists of and lays them out as a whole image, as a
 * slice of one, or as the preset program area. Functions returning a vector make one block each;
 * Once keeps that block, and the public template functions hand out pointers into it.
 * BuildInitialRange changes a few bytes in copies of the templates and writes them at their
 * absolute offsets through WindowWriter, which clips to the requested slice. MakePresets writes
 * straight into the caller's area and has to finish bank 0 before banks 1 to 9, which may copy
 * from it.
 */
#include "link/synth/ImageTemplates.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>
#include <vector>

#include "model/ArpPatternTable.h"
#include "model/BuiltInLists.h"
#include "model/DrumKitTable.h"
#include "model/GlobalTable.h"
#include "model/parts/SoundRecords.h"
#include "model/program/ProgramRecord.h"
#include "model/GmSoundTable.h"

namespace Q52730::templates {
namespace {

namespace img = image;

// GmCategory returns 0 to 10, so the program template's 11 never coincides with a GM program's
// category.
constexpr uint8_t kUserCategory = 11;
constexpr uint8_t kDrumCategory = 10;
constexpr int32_t kFavoriteMarkByte = 9;
constexpr uint8_t kFavoriteMark = 0xC8;
constexpr int32_t kSongHeaderBytes = 80;  // the song block: a header, then 16 track records
constexpr int32_t kTrackRecordSize = 360;
static_assert(kSongHeaderBytes + 16 * kTrackRecordSize == kSongBlockSize);

// Indexed by the GM program number counted from 0, in the same order that GmCategory divides into
// eights. An omitted entry would shift the later names and leave a null pointer at the end, which
// PutName cannot take.
const char* const kGmNames[128] = {
    "Acoustic Piano", "Bright Piano", "Electric Grand", "Honky-tonk Piano", "Electric Piano 1",
    "Electric Piano 2", "Harpsichord", "Clavinet", "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer", "Drawbar Organ", "Percussive Organ", "Rock Organ",
    "Church Organ", "Reed Organ", "Accordion", "Harmonica", "Tango Accordion", "Nylon Guitar", "Steel Guitar",
    "Jazz Guitar", "Clean Guitar", "Muted Guitar", "Overdriven Guitar", "Distortion Guitar",
    "Guitar Harmonics", "Acoustic Bass", "Finger Bass", "Pick Bass", "Fretless Bass", "Slap Bass 1",
    "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani", "String Ensemble 1",
    "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Choir Aahs", "Voice Oohs", "Synth Voice",
    "Orchestra Hit", "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section",
    "Synth Brass 1", "Synth Brass 2", "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe",
    "English Horn", "Bassoon", "Clarinet", "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle",
    "Shakuhachi", "Whistle", "Ocarina", "Square Lead", "Saw Lead", "Calliope Lead", "Chiff Lead",
    "Charang Lead", "Voice Lead", "Fifths Lead", "Bass & Lead", "New Age Pad", "Warm Pad", "Polysynth Pad",
    "Choir Pad", "Bowed Pad", "Metallic Pad", "Halo Pad", "Sweep Pad", "Rain FX", "Soundtrack FX",
    "Crystal FX", "Atmosphere FX", "Brightness FX", "Goblins FX", "Echoes FX", "Sci-fi FX", "Sitar", "Banjo",
    "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai", "Tinkle Bell", "Agogo", "Steel Drums",
    "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal", "Guitar Fret Noise",
    "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause", "Gunshot"};

// The category of a GM program by its family of eight.
uint8_t GmCategory(int32_t n) {
  // One entry for each eight programs: n = 24 gives 24 / 8 = 3 and so category 8. The mask keeps
  // the index within the 16 entries.
  static const uint8_t kFamily[16] = {0, 3, 2, 8, 9, 4, 4, 5, 5, 5, 6, 7, 7, 8, 10, 10};
  // Tested before the table, since 4 and 5 belong to the first family, whose entry is 0.
  if (n == 4 || n == 5) return 1;  // the electric pianos
  return kFamily[(n / 8) & 15];
}

// The sections' own init records where their classes give one.
std::vector<uint8_t> MakeGlobal() { return std::vector<uint8_t>(GlobalDefaultBlock(), GlobalDefaultBlock() + img::kGlobalSize); }

std::vector<uint8_t> MakeFavorite() {
  std::vector<uint8_t> favorite(img::kFavoriteSize, 0);
  favorite[kFavoriteMarkByte] = kFavoriteMark;
  return favorite;
}

std::vector<uint8_t> MakeProgram() {
  const uint8_t* init = program::InitProgRecord();
  std::vector<uint8_t> program(init, init + img::kProgramSize);
  // Replaces the first 24 bytes of the copied init record. GM, variation and drum programs all
  // start from this template, so what is set here stays in them unless they overwrite it.
  PutName(program.data(), "InitProg");
  program[img::kProgramCategoryByte] = kUserCategory;
  return program;
}

// "InitCombi" (category 11) and "NEW SONG", as the combination and multi sections give them.
std::vector<uint8_t> MakeCombination() {
  const uint8_t* init = parts::InitCombiRecord();
  return std::vector<uint8_t>(init, init + img::kCombinationSize);
}

std::vector<uint8_t> MakeMulti() {
  const uint8_t* init = parts::NewSongRecord();
  return std::vector<uint8_t>(init, init + img::kMultiSize);
}

// Everything but the track names stays zero, the 80-byte header included. Track t's record starts
// at 80 + 360 * t, so "TRACK 02" is written at byte 440.
std::vector<uint8_t> MakeSong() {
  std::vector<uint8_t> song(kSongBlockSize, 0);
  for (int t = 0; t < 16; ++t) {
    char name[16];
    std::snprintf(name, sizeof name, "TRACK %02d", t + 1);
    PutName(song.data() + kSongHeaderBytes + t * kTrackRecordSize, name);
  }
  return song;
}

// A GM program: the program template with the GM name and its family's category.
void MakeGmProgram(uint8_t* out, int32_t n) {
  // The full copy sets each byte of the program, so the destination need not be cleared first. n
  // must be 0 to 127, because it indexes kGmNames unchecked.
  std::memcpy(out, ProgramTemplate(), img::kProgramSize);
  PutName(out, kGmNames[n]);
  out[img::kProgramCategoryByte] = GmCategory(n);
}

// A variation of GM program n in g(row).
void MakeVariation(uint8_t* out, int32_t row, int32_t n) {
  MakeGmProgram(out, n);
  char name[32];
  // At most 20 characters of the name, " g" and one digit make 23, so PutName's limit of 24 cannot
  // cut off the row number. Row 3 of program 0 becomes "Acoustic Piano g3".
  std::snprintf(name, sizeof name, "%.20s g%d", kGmNames[n], row);
  PutName(out, name);
  out[img::kProgramOscModeByte] = static_cast<uint8_t>(row & 1);  // single or double
}

// The drum program of preset kit k.
void MakeDrumProgram(uint8_t* out, int32_t k) {
  std::memcpy(out, ProgramTemplate(), img::kProgramSize);
  // The kit's name is read as a fixed field of 24 bytes, with no reliance on a terminator. Its
  // padding has to go before " Kit" is added, or the suffix would land behind the spaces and be
  // cut by PutName.
  std::string name(reinterpret_cast<const char*>(GmDrumKits() + static_cast<size_t>(img::kDrumKitSize) * k), 24);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  name += " Kit";
  PutName(out, name.c_str());
  out[img::kProgramOscModeByte] = static_cast<uint8_t>(img::kOscModeDrums);
  out[img::kProgramCategoryByte] = kDrumCategory;
  // The number takes two bytes, low byte first: 300, which is 0x012C, would be stored as 0x2C,
  // 0x01.
  const int32_t number = img::kFirstPresetDrumKit + k;
  out[img::kProgramDrumKitNumberByte] = static_cast<uint8_t>(number & 0xFF);
  out[img::kProgramDrumKitNumberByte + 1] = static_cast<uint8_t>(number >> 8);
}

// Written straight into the area, each program once: no zero-fill, no copies.
void MakePresets(uint8_t* area) {
  // The area must hold 11 consecutive banks: 0 for the GM programs, 1 to 9 for the variation rows
  // and 10 for the drum programs.
  const auto program = [&](int32_t bank, int32_t n) {
    return area + static_cast<size_t>(bank) * img::kProgramBankSize + static_cast<size_t>(n) * img::kProgramSize;
  };
  // The variation pool, numbered as the GM table numbers it: by number, then by bank.
  struct Variation {
    int32_t row, n;
  };
  // An entry of the GM table is an index into this pool, so the nesting of the loops matters. If
  // number 0 has variations in rows 1 and 2 and number 1 has one in row 1, the pool is {1, 0}, {2,
  // 0}, {1, 1}, with indices 0, 1 and 2.
  std::vector<Variation> pool;
  for (int32_t n = 0; n < img::kSoundsPerBank; ++n)
    for (int32_t row = 1; row <= 9; ++row)
      if (GmVariationRow(row)[n] != kGmAbsent) pool.push_back({row, n});
  const uint8_t* drums = GmVariationRow(10);
  // Numbers before the first present one in the drum row use kit 0.
  int32_t drumProgram = 0;
  for (int32_t n = 0; n < img::kSoundsPerBank; ++n) {
    MakeGmProgram(program(0, n), n);
    if (drums[n] != kGmAbsent) drumProgram = drums[n];  // the kit of the last present number
    MakeDrumProgram(program(10, n), drumProgram);
  }
  for (int32_t row = 1; row <= 9; ++row) {
    for (int32_t n = 0; n < img::kSoundsPerBank; ++n) {
      uint8_t* out = program(row, n);
      const uint8_t entry = GmVariationRow(row)[n];
      // The table entry, not the position in the bank, decides which variation is written. An
      // index beyond the pool is treated like an absent one and takes the fallback below.
      if (entry != kGmAbsent && entry < pool.size()) {
        MakeVariation(out, pool[entry].row, pool[entry].n);
        continue;
      }
      // No variation: GM program n, its name shifted one place right behind a "*".
      std::memcpy(out, program(0, n), img::kProgramSize);
      // Source and destination overlap, hence memmove. Moving 23 bytes keeps the name inside its
      // 24-byte field at the cost of the last character, which is padding for the GM names.
      std::memmove(out + 1, out, 23);
      out[0] = '*';
    }
  }
}

// Each Make function gets its own instantiation and thus its own static vector, built at the first
// call and not changed afterwards. The returned pointer therefore stays valid between calls, and
// callers that need a variant must copy the bytes.
template <std::vector<uint8_t> (*Make)()>
const uint8_t* Once() {
  static const std::vector<uint8_t> bytes = Make();
  return bytes.data();
}

std::vector<uint8_t> MakeDrumKit() {
  std::vector<uint8_t> kit(DrumKitInitTemplate(), DrumKitInitTemplate() + img::kDrumKitSize);
  PutName(kit.data(), "InitDrumkit");
  return kit;
}
std::vector<uint8_t> MakeArpPattern() {
  std::vector<uint8_t> pattern(ArpPatternInitTemplate(), ArpPatternInitTemplate() + img::kArpPatternSize);
  PutName(pattern.data(), "InitArpPattern");
  return pattern;
}
std::vector<uint8_t> MakeSongHeader() {
  return {0x01, 0x00, 0x00, 0x13, 0x02, 0x00, 0x00, 0x00, 0x0B, 0x6B, 0x00, 0x80,
          0xE0, 0x2E, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
}

}  // namespace

// Writes exactly 24 bytes and no terminator: longer names are cut, shorter ones padded with
// spaces. Padding also removes the remains of a longer earlier name. name must not be null.
void PutName(uint8_t* record, const char* name) {
  const size_t n = std::min<size_t>(std::strlen(name), 24);
  std::memcpy(record, name, n);
  std::memset(record + n, ' ', 24 - n);
}

const uint8_t* GlobalTemplate() { return Once<MakeGlobal>(); }
const uint8_t* FavoriteTemplate() { return Once<MakeFavorite>(); }
const uint8_t* DrumKitTemplate() { return Once<MakeDrumKit>(); }
const uint8_t* ArpPatternTemplate() { return Once<MakeArpPattern>(); }
const uint8_t* ProgramTemplate() { return Once<MakeProgram>(); }
const uint8_t* CombinationTemplate() { return Once<MakeCombination>(); }
const uint8_t* MultiTemplate() { return Once<MakeMulti>(); }
const uint8_t* SongTemplate() { return Once<MakeSong>(); }
const uint8_t* SongHeader() { return Once<MakeSongHeader>(); }
void MakePresetArea(uint8_t* area) { MakePresets(area); }

// Numbers outside the table give an empty string, so the caller never receives null.
const char* GmProgramName(int32_t number) { return number >= 0 && number < 128 ? kGmNames[number] : ""; }

namespace {

// Copies into out what of [offset, offset + size) of the image falls inside the window
// [from, from + length) of it.
class WindowWriter {
 public:
  // Keeps the window half-open, from_ up to but not including to_. The buffer is borrowed and must
  // hold length bytes.
  WindowWriter(uint8_t* out, int32_t from, int32_t length) : out_(out), from_(from), to_(from + length) {}
  void Put(int32_t offset, const uint8_t* bytes, int32_t size) const {
    // Intersects the record with the window. With a window of 100 to 150, a record of 20 bytes at
    // 90 gives lo = 100 and hi = 110, so its bytes 10 to 19 go to the start of out. A record
    // wholly outside gives lo >= hi and writes nothing.
    const int32_t lo = std::max(offset, from_), hi = std::min(offset + size, to_);
    if (lo < hi) std::memcpy(out_ + (lo - from_), bytes + (lo - offset), static_cast<size_t>(hi - lo));
  }
  void Zero(int32_t offset, int32_t size) const {
    const int32_t lo = std::max(offset, from_), hi = std::min(offset + size, to_);
    if (lo < hi) std::memset(out_ + (lo - from_), 0, static_cast<size_t>(hi - lo));
  }

 private:
  uint8_t* out_;
  int32_t from_, to_;
};

}  // namespace

// Each record is offered at its absolute offset whatever the window, so an image built in pieces
// has the same bytes as one built at once. The buffer is not cleared first: a byte that no Put or
// Zero reaches keeps its previous content.
void BuildInitialRange(uint8_t* out, int32_t from, int32_t length) {
  const WindowWriter w(out, from, length);
  w.Put(img::kGlobalOffset, GlobalTemplate(), img::kGlobalSize);
  for (int32_t i = 0; i < img::kFavoriteCount; ++i) w.Put(img::FavoriteOffset(i), FavoriteTemplate(), img::kFavoriteSize);
  for (int32_t k = 0; k < img::kUserDrumKitCount; ++k)
    w.Put(img::UserDrumKitOffset(k), DrumKitTemplate(), img::kDrumKitSize);
  for (int32_t p = 0; p < img::kArpPatternCount; ++p)
    w.Put(img::ArpPatternOffset(p), ArpPatternTemplate(), img::kArpPatternSize);
  // Programs of banks A to F and combinations of banks A to C have no category.
  std::vector<uint8_t> program(ProgramTemplate(), ProgramTemplate() + img::kProgramSize);
  std::vector<uint8_t> uncategorisedProgram = program;
  uncategorisedProgram[img::kProgramCategoryByte] = 0;
  for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
    for (int32_t n = 0; n < img::kSoundsPerBank; ++n)
      w.Put(img::ProgramOffset(b, n), (b <= 5 ? uncategorisedProgram : program).data(), img::kProgramSize);
  std::vector<uint8_t> combination(CombinationTemplate(), CombinationTemplate() + img::kCombinationSize);
  std::vector<uint8_t> uncategorisedCombination = combination;
  uncategorisedCombination[img::kCombinationCategoryByte] = 0;
  for (int32_t b = 0; b < img::kCombinationBankCount; ++b)
    for (int32_t n = 0; n < img::kSoundsPerBank; ++n)
      w.Put(img::CombinationOffset(b, n), (b <= 2 ? uncategorisedCombination : combination).data(),
            img::kCombinationSize);
  // Song 0 "NEW SONG" exists, the others are empty.
  std::vector<uint8_t> song(img::kMultiRecordSize, 0);
  std::memcpy(song.data(), MultiTemplate(), img::kMultiSize);
  // Copied before the name is set, so the other songs hold the same template data and differ by
  // the flag byte. The part of the record beyond kMultiSize is zero in both, apart from that flag
  // should it lie there.
  std::vector<uint8_t> empty = song;
  empty[img::kMultiEmptyFlagByte] = 1;
  PutName(song.data(), "NEW SONG");
  for (int32_t m = 0; m < img::kMultiRecordCount; ++m)
    w.Put(img::MultiRecordOffset(m), (m == 0 ? song : empty).data(), img::kMultiRecordSize);
  // The current program, combination and song match the first record of their first bank or list,
  // which is why the uncategorised copies are used here. The current song takes only the first
  // kMultiSize bytes of its record.
  w.Put(img::kCurrentProgramOffset, uncategorisedProgram.data(), img::kProgramSize);
  w.Put(img::kCurrentCombinationOffset, uncategorisedCombination.data(), img::kCombinationSize);
  w.Put(img::kCurrentMultiOffset, song.data(), img::kMultiSize);
  w.Zero(img::kCurrentSoundRecordsOffset, img::kCurrentSoundRecordCount * img::kCurrentSoundRecordSize);
  const uint8_t mode = 2;
  w.Put(img::kModeByteOffset, &mode, 1);
}

void BuildInitialImage(uint8_t* image) { BuildInitialRange(image, 0, img::kImageSize); }

}  // namespace Q52730::templates
