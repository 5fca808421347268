// The model as it is made: the initial image, the preset programs, the lists, the sinks and the
// notifications.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "link/synth/ImageTemplates.h"
#include "model/GmSoundTable.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using Q52730::CRemoteSynthImpl;

// Takes 24 bytes as they stand, since the name field is space-padded and not ended by a zero. The
// padding stays in the result, so compare it with Padded("...") and not with the bare name.
std::string Name(const uint8_t* record) { return std::string(reinterpret_cast<const char*>(record), 24); }
// The name must have at most 24 characters: a longer one makes the unsigned subtraction wrap, and
// the string constructor throws.
std::string Padded(const std::string& name) { return name + std::string(24 - name.size(), ' '); }

class ModelImageTest : public SynthFixture {};

// The file and the permissions of the mapping that holds address, from /proc/self/maps.
std::string MappingOf(const void* address) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  // An empty result matches no expected mapping, so a map that cannot be read fails the caller's
  // check.
  if (!maps) return "";
  char line[4096];
  std::string found;
  while (std::fgets(line, sizeof line, maps)) {
    unsigned long from = 0, to = 0;
    char perms[5] = {};
    int path = 0;
    // Only the two addresses and the permissions count towards the 3: the starred fields are
    // skipped and %n is not counted. The blank before %n consumes the padding, so path becomes the
    // index in line where the file name starts.
    if (std::sscanf(line, "%lx-%lx %4s %*x %*x:%*x %*u %n", &from, &to, perms, &path) < 3) continue;
    const auto at = reinterpret_cast<uintptr_t>(address);
    // The range is half open: an address equal to "to" belongs to the next mapping.
    if (at < from || at >= to) continue;
    found = std::string(perms) + " " + std::string(line + path);
    while (!found.empty() && found.back() == '\n') found.pop_back();
    break;
  }
  std::fclose(maps);
  return found;
}

// readlink does not terminate what it writes, so the string is built from the returned length. A
// failure gives an empty string.
std::string ThisProgram() {
  char path[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : "";
}

TEST_F(ModelImageTest, AModelStartsFromTheBuiltImageMappedCopyOnWriteFromTheProgramsFile) {
  const uint8_t* image = Model().GetImage();
  EXPECT_EQ(std::memcmp(image, Q52730::templates::InitialImage(), img::kImageSize), 0);
  // The "p" marks a private mapping: a write copies the page for this model and reaches neither
  // the file nor another mapping of it.
  EXPECT_EQ(MappingOf(image), "rw-p " + ThisProgram());
  // Each model writes only its own image.
  std::unique_ptr<CRemoteSynthImpl> other = NewModel();
  // XOR with a nonzero value changes each byte whatever it held, so a page shared with the other
  // model would show up in the comparison below.
  for (int32_t at : {0, img::ProgramOffset(4, 9), img::kModeByteOffset}) Model().GetImage()[at] ^= 0x5A;
  EXPECT_EQ(std::memcmp(other->GetImage(), Q52730::templates::InitialImage(), img::kImageSize), 0);
  // Also proves that the template kept its value: had the write gone through to it, both sides
  // would read the same byte and differ by the 0x5A.
  EXPECT_EQ(Model().GetImage()[img::ProgramOffset(4, 9)],
            Q52730::templates::InitialImage()[img::ProgramOffset(4, 9)] ^ 0x5A);
}

TEST_F(ModelImageTest, WhatWasWrittenBeforeAConnectThatLoadsNothingIsTheInitialImageAgain) {
  uint8_t* image = Model().GetImage();
  struct Block {
    const char* what;
    int32_t offset, size;
  };
  const Block blocks[] = {
      {"drum kits", img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize},
      {"arpeggio patterns", img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize},
      {"program banks", img::kProgramBanksOffset, img::kUserProgramBankCount * img::kProgramBankSize},
      {"combination banks", img::kCombinationBanksOffset, img::kCombinationBankCount * img::kCombinationBankSize},
      {"songs", img::kMultiBankOffset, img::kMultiRecordCount * img::kMultiRecordSize},
  };
  // One byte in 997 is inverted, so damage is spread over the whole of each block and restoring
  // only its start would not be enough.
  for (const Block& b : blocks)
    for (int32_t i = 0; i < b.size; i += 997) image[b.offset + i] ^= 0xFF;
  ASSERT_TRUE(Model().Connect(false, false));  // the instrument's global data only, no sync
  // The image is restored in place: pointers taken before the connect stay valid, and the checks
  // below rely on that.
  EXPECT_EQ(Model().GetImage(), image);
  for (const Block& b : blocks)
    EXPECT_EQ(std::memcmp(image + b.offset, Q52730::templates::InitialImage() + b.offset, static_cast<size_t>(b.size)), 0)
        << b.what;
}

TEST_F(ModelImageTest, TheInitialImageIsLaidOutBlockByBlock) {
  const uint8_t* image = Model().GetImage();
  EXPECT_EQ(image[img::kModeByteOffset], 2);
  for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(image[img::kCurrentSoundRecordsOffset + i], 0) << i;
  // Category byte 0 in program banks A to F and combination banks A to C, 11 in the user banks.
  for (int32_t b = 0; b < 10; ++b)
    for (int32_t n : {0, 77, 127}) {
      const uint8_t* p = image + img::ProgramOffset(b, n);
      EXPECT_EQ(Name(p), Padded("InitProg"));
      EXPECT_EQ(p[img::kProgramCategoryByte], b <= 5 ? 0 : 11) << b;
    }
  for (int32_t b = 0; b < 7; ++b) {
    const uint8_t* c = image + img::CombinationOffset(b, 5);
    EXPECT_EQ(Name(c), Padded("InitCombi"));
    EXPECT_EQ(c[img::kCombinationCategoryByte], b <= 2 ? 0 : 11) << b;
  }
  // Multi record 0 exists, the others are empty; the current multi is record 0.
  for (int32_t m = 0; m < 128; ++m) {
    const uint8_t* r = image + img::MultiRecordOffset(m);
    EXPECT_EQ(r[img::kMultiEmptyFlagByte], m == 0 ? 0 : 1) << m;
    EXPECT_EQ(Name(r), Padded("NEW SONG"));
  }
  // Compares kMultiSize bytes, the extent of the current multi, and not the stored record's own
  // kMultiRecordSize.
  EXPECT_EQ(0, std::memcmp(image + img::kCurrentMultiOffset, image + img::MultiRecordOffset(0), img::kMultiSize));
  EXPECT_EQ(image[img::kCurrentProgramOffset + img::kProgramCategoryByte], 0);
  EXPECT_EQ(image[img::kCurrentCombinationOffset + img::kCombinationCategoryByte], 0);
  EXPECT_EQ(Name(image + img::UserDrumKitOffset(57)), Padded("InitDrumkit"));
  // A high index exposes a wrong record size: a stride one byte off would land 1279 bytes away
  // from this name.
  EXPECT_EQ(Name(image + img::ArpPatternOffset(1279)), Padded("InitArpPattern"));
  const uint8_t favorite[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC8, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(image + img::FavoriteOffset(127), favorite, 16));
  EXPECT_EQ(Model().GetMode(), 2);
  EXPECT_EQ(Model().GetSoundMode(), 2);
  EXPECT_EQ(Model().GetLinkMode(), 2);
}

TEST_F(ModelImageTest, PresetBanksFollowTheGmTables) {
  auto& m = Model();
  Q52730::IBankList* programs = m.GetBankList(2);
  ASSERT_NE(programs, nullptr);
  // List positions run from 0 to 20 without a gap, while the bank ids of GetProgramData skip 10.
  // From GM on, the id is therefore the position plus one: GM is position 10 and id 11.
  ASSERT_EQ(programs->GetCount(), 21);
  EXPECT_EQ(programs->GetBank(0)->GetName(), "A");
  EXPECT_EQ(programs->GetBank(9)->GetName(), "UD");
  EXPECT_EQ(programs->GetBank(10)->GetName(), "GM");
  EXPECT_EQ(programs->GetBank(20)->GetName(), "g(d)");
  EXPECT_EQ(programs->GetBank(10)->GetSound(0)->GetName(), Padded("Acoustic Piano"));
  // A g(n) slot without a variation is the GM program with a leading "*".
  int starred = 0;
  for (int32_t b = 11; b <= 19; ++b)
    for (int32_t n = 0; n < 128; ++n) {
      // b is a list position, so b + 1 is the id: positions 11 to 19 read ids 12 to 20. The
      // reference below takes b itself.
      const uint8_t* p = m.GetProgramData(b + 1, n);
      const uint8_t* gm = m.GetProgramData(11, n);
      const uint8_t ref[2] = {static_cast<uint8_t>(b), static_cast<uint8_t>(n)};
      if (IsGmSoundRef(ref)) {
        ++starred;
        EXPECT_EQ(p[0], '*');
        // The star shifts the name by one place, so only the first 23 of the GM name's 24
        // characters still fit.
        EXPECT_EQ(0, std::memcmp(p + 1, gm, 23)) << b << " " << n;
      } else {
        EXPECT_NE(p[0], '*');
      }
    }
  // There are 9 * 128 = 1152 slots. Without this bound the loop would also pass if no slot were
  // ever taken from GM.
  EXPECT_GT(starred, 1000);
  // g(d): programs 0-7 use the first drum program, 8-15 the second.
  const uint8_t* d0 = m.GetProgramData(21, 0);
  EXPECT_TRUE(img::IsDrumProgram(d0));
  EXPECT_EQ(img::ProgramDrumKitNumber(d0), img::kFirstPresetDrumKit);
  EXPECT_EQ(img::ProgramDrumKitNumber(m.GetProgramData(21, 7)), img::kFirstPresetDrumKit);
  // Programs 7 and 8 lie on either side of the change of kit, so a boundary that is one off fails
  // here.
  EXPECT_EQ(img::ProgramDrumKitNumber(m.GetProgramData(21, 8)), img::kFirstPresetDrumKit + 1);
  EXPECT_EQ(Name(d0), Padded("STANDARD Kit"));
  ASSERT_EQ(m.GetBankList(4)->GetCount(), 1);
  EXPECT_EQ(m.GetBankList(4)->GetBank(0)->GetName(), "S");
  EXPECT_EQ(m.GetBankList(4)->GetBank(0)->GetCount(), 128);
  EXPECT_EQ(m.GetBankList(0)->GetCount(), 7);
  EXPECT_EQ(m.GetBankList(8)->GetCount(), 7);
  EXPECT_EQ(m.GetBankList(6), nullptr);
}

TEST_F(ModelImageTest, ProgramDataAndValidity) {
  auto& m = Model();
  // Id 10 is the gap between the user banks 0 to 9 and the preset banks 11 to 21.
  EXPECT_EQ(m.GetProgramData(10, 3), nullptr);
  EXPECT_EQ(m.GetProgramData(22, 0), nullptr);
  EXPECT_EQ(m.GetProgramData(-1, 0), nullptr);
  EXPECT_EQ(m.GetProgramData(11, 4), m.GetPresetPrograms() + 4 * img::kProgramSize);
  // Numbers wrap at 128: 130 becomes 2, and -1 below becomes 127. A plain % would leave -1
  // negative.
  EXPECT_EQ(m.GetProgramData(5, 130), m.GetImage() + img::ProgramOffset(5, 2));
  // A negative number never reads before the bank.
  EXPECT_EQ(m.GetProgramData(5, -1), m.GetImage() + img::ProgramOffset(5, 127));
  struct Case {
    int32_t mode, bank;
    bool valid;
  };
  // The highest valid bank differs by mode: 21 for mode 2, 6 for mode 0 and 0 for mode 8. Mode 4
  // accepts even 99.
  for (const Case& c : {Case{2, 21, true}, Case{2, 22, false}, Case{0, 7, false}, Case{0, 6, true},
                        Case{8, 0, true}, Case{8, 1, false}, Case{4, 99, true}})
    EXPECT_EQ(m.IsValidBank(c.mode, c.bank), c.valid) << c.mode << " " << c.bank;
  EXPECT_TRUE(m.IsValidIndex(4, 0));
  EXPECT_FALSE(m.IsValidIndex(4, 1));  // an empty song
  EXPECT_FALSE(m.IsValidIndex(8, 128));
}

TEST_F(ModelImageTest, SinksAreCalledOnceEachWithTheNotificationsDecoded) {
  auto& m = Model();
  RecordingSink sink;
  EXPECT_TRUE(m.AddSink(&sink));
  EXPECT_FALSE(m.AddSink(&sink));
  EXPECT_FALSE(m.AddSink(nullptr));
  // The same object is accepted here although AddSink already holds it, so the two registrations
  // are independent and each needs its own removal.
  EXPECT_TRUE(m.AddMIDISink(&sink));
  // The bank is in the second byte and the number in the lowest: 0x305 arrives as 3 and 5.
  m.OnAsyncEvent(CRemoteSynthImpl::kNotifyCurrentSound, 0x305);
  m.OnAsyncEvent(CRemoteSynthImpl::kNotifyDataReceived, 0x2FFFF);
  // Shifts bind tighter than |, so the status is the lowest byte, followed by the two data bytes.
  // The 3 in the top byte is not handed to the sink.
  m.OnAsyncEvent(CRemoteSynthImpl::kNotifyShortMessage, 0x90 | 0x3C << 8 | 0x64 << 16 | 3 << 24);
  m.OnAsyncEvent(CRemoteSynthImpl::kNotifyConnection, 0x101);
  m.OnAsyncEvent(CRemoteSynthImpl::kNotifyPreviewEvent, 0x10305);  // no preview: nothing
  m.OnAsyncEvent(99, 0);
  EXPECT_EQ(sink.Of("sound"), (std::vector<std::vector<int32_t>>{{3, 5}}));
  EXPECT_EQ(sink.Of("data"), (std::vector<std::vector<int32_t>>{{2, 0xFF, 0xFF}}));
  EXPECT_EQ(sink.Of("midi"), (std::vector<std::vector<int32_t>>{{0x90, 0x3C, 0x64}}));
  EXPECT_EQ(sink.Of("connection"), (std::vector<std::vector<int32_t>>{{1, 1}}));
  // Four calls for six events: the preview event and the unknown code 99 add none.
  EXPECT_EQ(sink.calls.size(), 4u);
  // The sink is a local while the model belongs to the fixture, so it must be taken out before the
  // test returns.
  EXPECT_TRUE(m.RemoveSink(&sink));
  EXPECT_FALSE(m.RemoveSink(&sink));
  EXPECT_TRUE(m.RemoveMIDISink(&sink));
}

TEST_F(ModelImageTest, ANeverConnectedModelSendsNothingWhenDestroyed) {
  Model();
  // The destructor runs here, so whatever it sent would be in the transcript read next.
  model.reset();
  EXPECT_TRUE(FromEditor(sim).empty());
}

TEST_F(ModelImageTest, TheKnobsStampOnTheClockOfTheTimedOutput) {
  auto& m = Model();
  // Checked first because two null clocks would also compare equal below.
  ASSERT_NE(m.Link()->GetStampClock(), nullptr);
  EXPECT_EQ(m.RealtimeControl().StampClock(), m.Link()->GetStampClock());
}

}  // namespace
}  // namespace synthtest
