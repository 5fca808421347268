// The record a host chunk of one kind names, judged as that record: a preset's sound (the current
// program, combination or multi, or the favorite its record names) loads and goes out only when
// the project held it, and stays the instance's when the project never held it or when it was
// edited while the preset waited; such a preset loads nothing, the mode included. A chunk of one
// bank kind writes only the records it carries.
#include <cstring>
#include <string>
#include <vector>

#include "files/ChunkBuffer.h"
#include "files/ChunkOrigins.h"
#include "files/DataFileTypes.h"
#include "link/synth/ChunkRecords.h"
#include "link/synth/ImageTemplates.h"
#include "tests/plugin/SavedChunkImage.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;
using namespace Q52730;

constexpr int32_t kNamed = 5;      // the favorite a favorite preset names
constexpr int32_t kProgramMode = 2;

struct Target {
  int32_t offset;
  int32_t size;
};

class PresetRecordsTest : public SynthFixture {
 protected:
  // The instrument's memory in the image's layout: the source of valid records.
  Bytes SimImage() { return sim.Memory().ToImage(); }
  Bytes Saved(int32_t type, int32_t bank = 0) {
    Bytes out;
    CChunkOutBuffer buffer(out);
    std::ostream stream(&buffer);
    EXPECT_TRUE(Model().SaveToStream(stream, type, bank));
    return out;
  }
  bool Given(const Bytes& chunk, bool preset) {
    CSpanInBuffer buffer(chunk.data(), chunk.size());
    std::istream stream(&buffer);
    return Model().LoadFromStream(stream, preset, false);
  }
  // Until the chunk has loaded and what it sends has gone out.
  void Land() {
    for (int i = 0; i < 1000 && (Model().HasWaitingChunk() || Model().IsTransferring()); ++i) loop.RunFor(10);
    loop.RunUntilIdle();
    ASSERT_FALSE(Model().HasWaitingChunk());
    ASSERT_FALSE(Model().IsTransferring());
  }
  void FreshInstrument() {
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
  }
  // A new instance, connected to the instrument as it started and with its memory.
  void Reconnect() {
    model.reset();
    FreshInstrument();
    ASSERT_TRUE(Model().Connect(false, true));
    loop.RunUntilIdle();
  }
  // Into the saving instance's image at to: size bytes of the instrument's record at from, named.
  void Put(int32_t to, int32_t from, int32_t size, const char* name = nullptr) {
    const Bytes memory = SimImage();
    std::memcpy(Model().GetImage() + to, memory.data() + from, static_cast<size_t>(size));
    if (name) {
      std::string padded(name);
      padded.resize(24, ' ');
      std::memcpy(Model().GetImage() + to, padded.data(), 24);
    }
  }
  int32_t CurrentSong() { return Model().GetImage()[img::CurrentSoundRecordOffset(2) + 1]; }
  Target TargetOf(int32_t type) {
    switch (type) {
      case ft::kProgram: return {img::kCurrentProgramOffset, img::kProgramSize};
      case ft::kCombination: return {img::kCurrentCombinationOffset, img::kCombinationSize};
      case ft::kMulti: return {img::MultiRecordOffset(CurrentSong()), img::kMultiSize};
      default: return {img::FavoriteOffset(kNamed), img::kFavoriteSize};
    }
  }
  // What the instrument has of the preset's sound.
  Bytes SimTarget(int32_t type) {
    const plimb2sim::SimMemory memory = sim.Memory();
    switch (type) {
      case ft::kProgram: return memory.currentProgram;
      case ft::kCombination: return memory.currentCombination;
      case ft::kMulti: return memory.multis[static_cast<size_t>(CurrentSong())].data;
      default: {
        const Bytes image = memory.ToImage();
        return Bytes(image.begin() + img::FavoriteOffset(kNamed),
                     image.begin() + img::FavoriteOffset(kNamed) + img::kFavoriteSize);
      }
    }
  }
  // The saving instance's sound of the preset's kind, held (from the instrument's records, named).
  void HoldSound(int32_t type) {
    switch (type) {
      case ft::kProgram: Put(img::kCurrentProgramOffset, img::ProgramOffset(1, 7), img::kProgramSize, "Held Program"); break;
      case ft::kCombination:
        Put(img::kCurrentCombinationOffset, img::CombinationOffset(2, 3), img::kCombinationSize, "Held Combination");
        break;
      case ft::kMulti: Put(img::kCurrentMultiOffset, img::MultiRecordOffset(0), img::kMultiSize, "Held Song"); break;
      default: Put(img::FavoriteOffset(kNamed), img::FavoriteOffset(6), img::kFavoriteSize); break;
    }
  }
  // The saving instance's sound as the preset carries it.
  Bytes SavedSound(int32_t type) {
    const uint8_t* image = Model().GetImage();
    switch (type) {
      case ft::kProgram: return Bytes(image + img::kCurrentProgramOffset, image + img::kCurrentProgramOffset + img::kProgramSize);
      case ft::kCombination:
        return Bytes(image + img::kCurrentCombinationOffset, image + img::kCurrentCombinationOffset + img::kCombinationSize);
      case ft::kMulti: return Bytes(image + img::kCurrentMultiOffset, image + img::kCurrentMultiOffset + img::kMultiSize);
      default: return Bytes(image + img::FavoriteOffset(kNamed), image + img::FavoriteOffset(kNamed) + img::kFavoriteSize);
    }
  }
  // A favorite preset names favorite kNamed; the saving instance's favorite 0 is held or initial.
  void NameFavorite(bool holdFavoriteZero) {
    Model().GetImage()[img::CurrentSoundRecordOffset(3) + 1] = kNamed;
    if (holdFavoriteZero) Put(img::FavoriteOffset(0), img::FavoriteOffset(7), img::kFavoriteSize);
  }
  // The chunk type a host saves for a kind.
  static int32_t SaveType(int32_t type) { return type == ft::kFavorite ? ft::kWrappedFavorite : type; }
  static int32_t ModeOf(int32_t type) {
    switch (type) {
      case ft::kProgram: return 2;
      case ft::kCombination: return 0;
      case ft::kMulti: return 4;
      default: return 8;
    }
  }
};

// A favorite chunk's favorite stands where the load put it (favorite 0 of its data), and is judged
// as the favorite it names, whatever the saving instance's favorite 0 was.
TEST(PlacedRecord, AFavoriteIsJudgedAsTheOneItsRecordNames) {
  Bytes loaded(img::kImageSize);
  templates::BuildInitialImage(loaded.data());
  const ImageRecord at = RecordOf(kSliceFavorites, 0), named = RecordOf(kSliceFavorites, kNamed);
  const std::vector<CImageRegion> regions = {{img::FavoriteOffset(0), img::kFavoriteSize}};
  struct Case {
    const char* what;
    bool tail;                 // the chunk carries a version 2 record
    RecordOrigin zero, named;  // in it, of the saving instance's favorite 0 and the named one
    bool initialBytes;         // the chunk's favorite has the initial bytes
    bool carried;              // the chunk carries the named favorite
  };
  const Case cases[] = {
      {"named favorite edited, favorite 0 initial", true, RecordOrigin::kInitial, RecordOrigin::kEdit, false, true},
      {"named favorite initial, favorite 0 edited", true, RecordOrigin::kEdit, RecordOrigin::kInitial, true, false},
      {"no record, initial bytes", false, RecordOrigin::kInitial, RecordOrigin::kInitial, true, false},
      {"no record, other bytes", false, RecordOrigin::kInitial, RecordOrigin::kInitial, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes image = loaded;
    if (!c.initialBytes) image[static_cast<size_t>(img::FavoriteOffset(0))] = 0x11;
    ft::ChunkTail tail;
    if (c.tail) {
      tail.kind = ft::ChunkTail::Kind::kRecord;
      tail.version = 2;
      tail.origins.assign(static_cast<size_t>(kRecordCount), 0);
      tail.origins[static_cast<size_t>(at.Number())] = static_cast<uint8_t>(c.zero);
      tail.origins[static_cast<size_t>(named.Number())] = static_cast<uint8_t>(c.named);
    }
    const CChunkRecords records(tail, image.data(), regions, PlacedRecord{at, named});
    EXPECT_EQ(records.Carries(named), c.carried);
    EXPECT_EQ(records.Keeps(named), !c.carried);
    EXPECT_FALSE(records.Carries(at) || records.Keeps(at)) << "favorite 0 was judged, not the one named";
  }
}

struct Kind {
  const char* what;
  int32_t type;
};
const Kind kKinds[] = {
    {"program", ft::kProgram},
    {"combination", ft::kCombination},
    {"multi", ft::kMulti},
    {"favorite", ft::kFavorite},
};

// Saved from an instance that never had the preset's sound: the favorite preset's favorite 0 is
// held, the favorite it names is not. Nothing goes to the instrument, nothing of the preset loads
// (neither the sound nor its mode), and the host's call still takes the chunk.
TEST_F(PresetRecordsTest, APresetOfASoundTheProjectNeverHadLoadsAndSendsNothing) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    model.reset();
    if (kind.type == ft::kFavorite) NameFavorite(true);
    const Bytes preset = Saved(SaveType(kind.type));
    Reconnect();
    const Bytes instrument = SimImage();
    const Target target = TargetOf(kind.type);
    const Bytes before = Slice(target.offset, target.size);
    const int32_t mode = Model().GetMode();
    ASSERT_EQ(mode, kProgramMode);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Given(preset, true));
    Land();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the project never had: nothing of it loads"), std::string::npos) << said;
    EXPECT_TRUE(SimImage() == instrument) << "the instrument got the initial sound or the preset's mode";
    EXPECT_EQ(Slice(target.offset, target.size), before) << "the initial sound loaded";
    EXPECT_EQ(Model().GetMode(), mode) << "the mode of a preset that carries nothing was taken";
  }
}

// The same preset offline: it loads nothing either, and nothing of it goes out at the connect.
TEST_F(PresetRecordsTest, APresetOfASoundTheProjectNeverHadLoadsNothingOffline) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    model.reset();
    if (kind.type == ft::kFavorite) NameFavorite(true);
    const Bytes preset = Saved(SaveType(kind.type));
    model.reset();
    const Target target = TargetOf(kind.type);
    const Bytes before = Slice(target.offset, target.size);
    const int32_t mode = Model().GetMode();
    EXPECT_TRUE(Given(preset, true));
    EXPECT_EQ(Slice(target.offset, target.size), before) << "the initial sound loaded";
    EXPECT_EQ(Model().GetMode(), mode) << "the mode of a preset that carries nothing was taken";
    FreshInstrument();
    const Bytes instrument = SimImage();
    ASSERT_TRUE(Model().Connect(false, true));
    Land();
    EXPECT_EQ(SimTarget(kind.type), Bytes(instrument.begin() + TargetOf(kind.type).offset,
                                          instrument.begin() + TargetOf(kind.type).offset + target.size))
        << "the connect sent the initial sound";
  }
}

// Saved from an instance that had the sound (the favorite preset's favorite 0 initial): the sound
// loads, goes to the instrument and plays in its mode.
TEST_F(PresetRecordsTest, APresetOfASoundTheProjectHadLoadsAndGoesOut) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    model.reset();
    if (kind.type == ft::kFavorite) NameFavorite(false);
    HoldSound(kind.type);
    const Bytes sound = SavedSound(kind.type);
    const Bytes preset = Saved(SaveType(kind.type));
    Reconnect();
    ASSERT_NE(SimTarget(kind.type), sound);
    EXPECT_TRUE(Given(preset, true));
    Land();
    const Target target = TargetOf(kind.type);
    EXPECT_EQ(Slice(target.offset, target.size), sound) << "the preset did not load";
    EXPECT_EQ(SimTarget(kind.type), sound) << "the preset did not reach the instrument";
    EXPECT_EQ(Model().GetMode() <= 1 ? 0 : Model().GetMode() <= 3 ? 2 : Model().GetMode(), ModeOf(kind.type));
  }
}

// An edit made to the sound while the preset waits is newer than the preset: it stays, and the
// preset's sound does not go out. The favorite preset's favorite 0 is held too, so that the
// favorite it names is the one judged.
TEST_F(PresetRecordsTest, AnEditMadeWhileAPresetWaitsStays) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    model.reset();
    if (kind.type == ft::kFavorite) NameFavorite(true);
    HoldSound(kind.type);
    const Bytes preset = Saved(SaveType(kind.type));
    Reconnect();
    const Bytes instrument = SimImage();
    // Given to a connected instance, a preset waits for the host's call to return.
    EXPECT_TRUE(Given(preset, true));
    ASSERT_TRUE(Model().HasWaitingChunk());
    // A multi is edited in the current multi; the others where the preset would load.
    const Target target = kind.type == ft::kMulti ? Target{img::kCurrentMultiOffset, img::kMultiSize} : TargetOf(kind.type);
    Model().GetImage()[target.offset + 3] ^= 0x01;
    const Bytes edit = Slice(target.offset, target.size);
    Land();
    EXPECT_EQ(Slice(target.offset, target.size), edit) << "the edit was lost";
    EXPECT_TRUE(SimImage() == instrument) << "the preset went out over the edit";
  }
}

// The host's project saved while a preset waits contains what the preset will load: its sound when
// the project had it, the instance's own when it never had it (the favorite preset's favorite 0
// held then, initial else, so that the favorite it names is the one judged).
TEST_F(PresetRecordsTest, AProjectSavedWhileAPresetWaitsContainsWhatItWillLoad) {
  for (const bool had : {true, false})
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(kind.what) + (had ? ", had" : ", never had"));
      model.reset();
      if (kind.type == ft::kFavorite) NameFavorite(!had);
      if (had) HoldSound(kind.type);
      const Bytes sound = SavedSound(kind.type);
      const Bytes preset = Saved(SaveType(kind.type));
      Reconnect();
      const Target target = TargetOf(kind.type);
      const Bytes ours = Slice(target.offset, target.size);
      ASSERT_NE(ours, sound);
      EXPECT_TRUE(Given(preset, true));
      ASSERT_TRUE(Model().HasWaitingChunk());
      const Bytes project = Saved(ft::kSelectedParts);
      const SavedChunk saved = ReadSavedChunk(Model(), project, Slice(0, img::kImageSize));
      ASSERT_TRUE(saved.read);
      const Bytes inSave(saved.image.begin() + target.offset, saved.image.begin() + target.offset + target.size);
      EXPECT_EQ(inSave, had ? sound : ours);
      Land();
      EXPECT_EQ(Slice(target.offset, target.size), had ? sound : ours) << "the load differs from the project saved";
    }
}

// A chunk of one kind, saved from an instance that held one record of it (or none). Given as a
// bank, the record it carries goes out, and a record it does not carry stays as the instrument has
// it, in the image and on the instrument. Given as a preset, it waits for the host's call to
// return: the project saved meanwhile contains what it will load, and it loads only the record it
// carries.
TEST_F(PresetRecordsTest, AChunkOfOneKindWritesOnlyTheRecordsItCarries) {
  struct Case {
    const char* what;
    int32_t type;
    int32_t bank;
    Target held;     // the record the saving instance held (size 0: none)
    int32_t from;    // the instrument's record it has a renamed copy of
    Target initial;  // a record the chunk writes but does not carry (size 0: none)
  };
  const Case cases[] = {
      {"all drum kits", ft::kAllDrumKits, 0, {img::UserDrumKitOffset(3), img::kDrumKitSize}, img::UserDrumKitOffset(7),
       {img::UserDrumKitOffset(10), img::kDrumKitSize}},
      {"one drum kit never held", ft::kDrumKit, 0, {0, 0}, 0, {img::UserDrumKitOffset(0), img::kDrumKitSize}},
      {"one drum kit held", ft::kDrumKit, 0, {img::UserDrumKitOffset(0), img::kDrumKitSize}, img::UserDrumKitOffset(7),
       {0, 0}},
      {"all programs", ft::kAllPrograms, 0, {img::ProgramOffset(2, 4), img::kProgramSize}, img::ProgramOffset(1, 9),
       {img::ProgramOffset(2, 5), img::kProgramSize}},
      {"a program bank", ft::kProgramBank, 0, {img::ProgramOffset(0, 4), img::kProgramSize}, img::ProgramOffset(1, 9),
       {img::ProgramOffset(0, 5), img::kProgramSize}},
      {"all arpeggio patterns", ft::kAllArpPatterns, 0, {img::ArpPatternOffset(3), img::kArpPatternSize},
       img::ArpPatternOffset(8), {img::ArpPatternOffset(11), img::kArpPatternSize}},
      {"all favorites", ft::kAllFavorites, 0, {img::FavoriteOffset(3), img::kFavoriteSize}, img::FavoriteOffset(6),
       {img::FavoriteOffset(11), img::kFavoriteSize}},
  };
  const auto bytesOf = [](const Bytes& image, Target t) {
    return Bytes(image.begin() + t.offset, image.begin() + t.offset + t.size);
  };
  for (const bool asPreset : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (asPreset ? ", as a preset" : ", as a bank"));
      model.reset();
      if (c.held.size > 0)
        Put(c.held.offset, c.from, c.held.size, c.held.size > img::kFavoriteSize ? "Held Record" : nullptr);
      const Bytes held = Slice(c.held.offset, c.held.size);
      const Bytes chunk = Saved(c.type, c.bank);
      Reconnect();
      const Bytes instrument = SimImage();
      ASSERT_EQ(Slice(c.initial.offset, c.initial.size), bytesOf(instrument, c.initial));
      EXPECT_TRUE(Given(chunk, asPreset));
      if (asPreset) {
        ASSERT_TRUE(Model().HasWaitingChunk());
        const SavedChunk saved = ReadSavedChunk(Model(), Saved(ft::kSelectedParts), Slice(0, img::kImageSize));
        ASSERT_TRUE(saved.read);
        EXPECT_TRUE(bytesOf(saved.image, c.initial) == bytesOf(instrument, c.initial))
            << "the project saved while the chunk waits contains a record the chunk does not carry";
        EXPECT_TRUE(bytesOf(saved.image, c.held) == held) << "the project saved while the chunk waits lacks its record";
      }
      Land();
      const Bytes after = SimImage();
      EXPECT_EQ(Slice(c.initial.offset, c.initial.size), bytesOf(instrument, c.initial))
          << "the image took a record the chunk does not carry";
      EXPECT_TRUE(bytesOf(after, c.initial) == bytesOf(instrument, c.initial))
          << "the instrument got a record the chunk does not carry";
      EXPECT_EQ(Slice(c.held.offset, c.held.size), held) << "the chunk's record did not load";
      // A preset of no sound kind does not go out on its own: it is the project's, for the next
      // transmission.
      if (!asPreset) EXPECT_TRUE(bytesOf(after, c.held) == held) << "the chunk's record did not reach the instrument";
    }
  }
}

}  // namespace
}  // namespace synthtest
