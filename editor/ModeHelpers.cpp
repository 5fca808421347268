/*
 * Turns the model's link mode into the section and parameter id that hold a setting, then reads or
 * writes it there. Tempo and switch lookups share that path, with link mode 8 going to the
 * favorite section instead of a play section. Drum key names take a longer one: program index,
 * stored program, kit number, key record, then a sample list. Internal helpers give null or -1 for
 * a missing step, which the public functions turn into their placeholder.
 */
#include "editor/ModeHelpers.h"

#include <algorithm>
#include <cstring>

#include "link/RemoteMIDI.h"
#include "model/ExBankSampleNames.h"
#include "model/FavoriteHelpers.h"
#include "model/ImageLayout.h"
#include "model/NamingHelpers.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "model/SoundLibrary.h"
#include "model/StringConverterEnumLists.h"
#include "model/ValueText.h"

using Q52730::IRemoteSynth;
using Q52730::ISection;

namespace image = Q52730::image;

namespace {

constexpr int32_t kArpPatternNames = 1285;
constexpr int32_t kFavoritesLinkMode = 8;
// Texts of the built-in sample lists start with their number: "0012:".
constexpr size_t kSampleNumberPrefix = 5;

Q52730::ISoundLibrary* Library(IRemoteSynth* model) { return dynamic_cast<Q52730::ISoundLibrary*>(model); }

// The play section that serves a link mode.
ISection* PlaySection(IRemoteSynth* model, int32_t linkMode) {
  if (!model) return nullptr;
  // Modes 1 and 3 borrow the sections of 0 and 2; other values pass unchanged, so the model
  // decides about unknown ones.
  const int32_t mode = linkMode == 1 ? 0 : linkMode == 3 ? 2 : linkMode;
  return model->GetSoundSection(mode);
}

// -1 stands for a missing section, so a caller's test for exactly 0 or for above 0 fails on it.
int32_t Value(ISection* section, int32_t id) { return section ? section->GetValue(id) : -1; }

// Needs a non-null model and an index of 0 or more; only the upper end is checked here.
ISection* Timbre(IRemoteSynth* model, int32_t mode, int32_t index) {
  auto* sound = dynamic_cast<Q52730::ISoundSection*>(model->GetSoundSection(mode));
  Q52730::ISectionList* list = sound ? sound->GetTimbreList() : nullptr;
  return list && index < list->GetCount() ? list->GetSection(index) : nullptr;
}

// The stored program of a flat index (bank list index x 128 + number).
Q52730::ISound* ProgramOfIndex(Q52730::ISoundLibrary* library, int32_t index) {
  Q52730::ProgramBankId bank;
  int32_t number = 0;
  if (!library || !SplitProgramIndex(index, &bank, &number)) return nullptr;
  const Q52730::ProgramBankIndex listIndex = Q52730::ToBankIndex(bank);
  Q52730::IBankList* list = library->GetBankList(2);
  Q52730::IBank* b = list && listIndex.IsBank() ? list->GetBank(listIndex.value) : nullptr;
  return b ? b->GetSound(number) : nullptr;
}

// The flat program index of the current drum program by link mode; -1 for none.
int32_t CurrentDrumProgramIndex(IRemoteSynth* model) {
  const int32_t linkMode = model->GetLinkMode();
  ISection* sound = PlaySection(model, linkMode);
  if (!sound) return -1;
  if (linkMode == 0 || linkMode == 4) {
    uint8_t flags = 0, number = 0, bank = 0;
    if (sound->ReadData(&flags, 1270, 1) != 1 || (flags & 0x20) != 0) return -1;
    if (sound->ReadData(&number, 1936, 1) != 1 || sound->ReadData(&bank, 1937, 1) != 1) return -1;
    // Bank 2 with number 5 gives 261, the form ProgramOfIndex splits again.
    return bank * 128 + number;
  }
  if (linkMode == 2) return sound->GetValue(2304);
  return -1;
}

std::string WithoutNumber(const std::string& text) {
  // "0012:Kick" becomes "Kick"; a text of five characters or fewer becomes empty, which the
  // key-name lookup turns into dashes.
  return text.size() > kSampleNumberPrefix ? text.substr(kSampleNumberPrefix) : std::string();
}

}  // namespace

std::string GetArpPatternName(IRemoteSynth* model, int32_t pattern) {
  if (!model || pattern < 0 || pattern >= kArpPatternNames) return std::string();
  auto* section = dynamic_cast<Q52730::IGlobalArraySection*>(model->GetArpPatternSection());
  Q52730::IBank* bank = section ? section->GetBank() : nullptr;
  Q52730::ISound* sound = bank ? bank->GetSound(pattern) : nullptr;
  return sound ? sound->GetName() : std::string();
}

// With a model, the id depends on the link mode alone and comes back even when the section is
// null, so callers must check both.
int32_t FindTempoParam(IRemoteSynth* model, ISection** section) {
  if (section) *section = nullptr;
  if (!model) return -1;
  const int32_t linkMode = model->GetLinkMode();
  ISection* play = linkMode == kFavoritesLinkMode ? model->GetFavoriteSection() : PlaySection(model, linkMode);
  if (section) *section = play;
  switch (linkMode) {
    case 0: case 1: return 0x200;
    case 2: case 3: return 0x600;
    case 4: return 0x2301;
    case kFavoritesLinkMode: return 0xB;
    default: return -1;
  }
}

int32_t GetTempo(IRemoteSynth* model) {
  ISection* section = nullptr;
  const int32_t id = FindTempoParam(model, &section);
  return id == -1 || !section ? -1 : section->GetValue(id);
}

void SetTempo(IRemoteSynth* model, int32_t tempo) {
  ISection* section = nullptr;
  const int32_t id = FindTempoParam(model, &section);
  if (id != -1 && section) section->SetValue(id, std::clamp(tempo, 4000, 30000));
}

int32_t GetMiniSwitch1Param(IRemoteSynth* model, ISection** section) {
  if (section) *section = nullptr;
  if (!model) return -1;
  const int32_t linkMode = model->GetLinkMode();
  ISection* play = linkMode == kFavoritesLinkMode ? model->GetFavoriteSection() : PlaySection(model, linkMode);
  if (section) *section = play;
  // Unlike the tempo lookup, a missing section gives -1 here. So do link modes 1 and 3, though
  // they still hand back their section.
  if (!play) return -1;
  switch (linkMode) {
    case 0: return 1290;
    case 2: return 522;
    case 4: return 1034;
    case kFavoritesLinkMode: return 13;
    default: return -1;
  }
}

bool IsMiniSwitch1Enabled(IRemoteSynth* model, ISection** section) {
  if (section) *section = nullptr;
  if (!model) return false;
  const int32_t linkMode = model->GetLinkMode();
  ISection* play = linkMode == kFavoritesLinkMode ? model->GetFavoriteSection() : PlaySection(model, linkMode);
  if (section) *section = play;
  switch (linkMode) {
    case 0: return Value(play, 1281) > 0;
    case 2: return Value(play, 513) > 0;
    case 4: return Value(play, 1025) > 0;
    case kFavoritesLinkMode: return IsFavoriteMiniSwitch1Enabled(Library(model));
    // Link modes without a case here, 1 and 3 among them, count as enabled even when the section
    // is null.
    default: return true;
  }
}

bool GetDrumTrackProgramRef(uint8_t out[2], IRemoteSynth* model, int32_t mode) {
  // Set before any check so that every failing return leaves the placeholder; out must have room
  // for two bytes.
  out[0] = out[1] = 0xFF;
  if (!model) return false;
  int32_t value = -1;
  if (mode == 0 || mode == 4) {
    // The drum track counts as present only while this value is 0; a missing section reads as -1
    // and fails too. Its program is then read from timbre index 15, the sixteenth.
    if (Value(model->GetSoundSection(mode), mode == 0 ? 270 : 11) != 0) return false;
    value = Value(Timbre(model, mode, 15), mode == 0 ? 6144 : 5888);
  } else if (mode == 2) {
    value = Value(model->GetSoundSection(2), 2304);
    if (!ProgramOfIndex(Library(model), value)) return false;
  }
  if (value < 0) return false;
  MakeSoundRefFromIndex(out, value);
  return true;
}

// group and flag may be null. They are written only once the kit is found, so earlier returns
// leave the caller's values, and they can be set while the name is still dashes.
std::string GetDrumKitKeySampleName(IRemoteSynth* model, int32_t key, int32_t* group, int32_t* flag) {
  const std::string none = kNoSoundName;
  Q52730::ISoundLibrary* library = Library(model);
  // A null model casts to a null library, so this check also covers the later uses of model.
  if (!library || key < 0 || key >= image::kDrumKitKeyCount) return none;
  Q52730::ISound* program = ProgramOfIndex(library, CurrentDrumProgramIndex(model));
  uint8_t oscMode = 0, kitBytes[2];
  if (!program || program->Read(&oscMode, image::kProgramOscModeByte, 1) != 1 ||
      image::OscModeOf(oscMode) != image::kOscModeDrums)
    return none;
  if (program->Read(kitBytes, image::kProgramDrumKitNumberByte, 2) != 2) return none;
  const uint8_t* kit =
      image::DrumKitData(library->GetImage(), library->GetPresetDrumKits(), kitBytes[0] | (kitBytes[1] << 8));
  if (!kit) return none;
  // Records are 68 bytes apart. For key 2 the base is 136, which puts the bank at 161, the number
  // at 162 and 163, the flag at 225 and the group at 226.
  const uint8_t* k = kit + 68 * key;
  if (group) *group = k[90];
  if (flag) *flag = k[89] & 1;
  const int32_t bank = k[25];
  int16_t number = 0;
  std::memcpy(&number, k + 26, sizeof number);
  std::string name;
  // Banks 1 and 0 use the built-in lists up to 48 and 1013; higher numbers fall through to the
  // ex-bank lists, as do all other banks.
  if (bank == 1 && number <= 48) {
    CStringConverterEnumMSDSROMStereo stereo;
    stereo.Init(1);
    name = WithoutNumber(std::string(ValueTextLong(stereo.ValueToText(number))));
  } else if (bank == 0 && number <= 1013) {
    CStringConverterEnumMSDSROMMono mono;
    mono.Init(1);
    name = WithoutNumber(std::string(ValueTextLong(mono.ValueToText(number))));
  } else if (const CExBankSampleNameLists* lists = model->GetExBankSampleLists()) {
    const CExBank* ex = FindExBankInRange(lists->List(CExBankSampleNameLists::kDrumSamples), bank);
    const CExBankSample* sample = ex ? ex->FindSample(number) : nullptr;
    if (sample) name = sample->name;
  }
  return name.empty() ? none : name;
}

bool IsExternalClock(IRemoteSynth* model) {
  uint8_t status[3] = {};
  if (!model || !model->GetClockStatus(status)) return false;
  return status[2] == 1 || status[2] == 2;
}

int32_t GetMidiInputPortCount(Q52730::IRemoteMIDI* link) {
  return link ? static_cast<int32_t>(link->GetInputPorts().size()) : 0;
}

int32_t GetMidiOutputPortCount(Q52730::IRemoteMIDI* link) {
  return link ? static_cast<int32_t>(link->GetOutputPorts().size()) : 0;
}

std::string GetMidiInputPortName(Q52730::IRemoteMIDI* link, int32_t n) {
  if (!link) return std::string();
  // One fetch serves both the range check and the read, so the two agree. An n based on an earlier
  // count may be out of range by now and then gives an empty name.
  const std::vector<CMidiPortRecord> ports = link->GetInputPorts();
  return n >= 0 && n < static_cast<int32_t>(ports.size()) ? std::string(ports[n].name) : std::string();
}

std::string GetMidiOutputPortName(Q52730::IRemoteMIDI* link, int32_t n) {
  if (!link) return std::string();
  const std::vector<CMidiPortRecord> ports = link->GetOutputPorts();
  return n >= 0 && n < static_cast<int32_t>(ports.size()) ? std::string(ports[n].name) : std::string();
}
