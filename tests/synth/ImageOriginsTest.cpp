// The image's records and where each came from: every byte of a slice lies in one record; the one
// table of (origin, event) steps; a changed byte makes only its own record an edit; records
// received one at a time are each the instrument's while the rest of their bank stays initial;
// what the model writes itself is no edit; a record never had whose bytes change beside the
// instrument is held only in part; a change keeps the context it was made in, and a read changes
// nothing; a slice's state comes back whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "link/synth/ImageOrigins.h"
#include "link/synth/ImageTemplates.h"
#include "model/ImageLayout.h"

namespace {

namespace img = Q52730::image;
using Q52730::CImageOrigins;
using Q52730::ImageRecord;
using Q52730::ImageSlice;
using Q52730::Newness;
using Q52730::OriginEvent;
using Q52730::OriginEventKind;
using Q52730::RecordOrigin;
using Q52730::kRecordCount;
using Q52730::kSliceCount;

std::vector<uint8_t> InitialImage() {
  std::vector<uint8_t> image(img::kImageSize, 0);
  Q52730::templates::BuildInitialImage(image.data());
  return image;
}

// The first, a middle and the last record of every slice.
std::vector<ImageRecord> SomeRecords() {
  std::vector<ImageRecord> out;
  for (int32_t s = 0; s < kSliceCount; ++s) {
    const auto slice = static_cast<ImageSlice>(s);
    const int32_t count = Q52730::RecordCountOf(slice);
    for (int32_t i : {0, count / 2, count - 1}) out.push_back(Q52730::RecordOf(slice, i));
  }
  return out;
}

TEST(ImageRecordsTest, EveryByteOfASliceLiesInOneRecordOfIt) {
  int32_t number = 0;
  for (int32_t s = 0; s < kSliceCount; ++s) {
    const auto slice = static_cast<ImageSlice>(s);
    const Q52730::SliceRange range = Q52730::RangeOf(slice);
    int32_t at = range.offset;
    Q52730::ForEachRecordOf(slice, [&](ImageRecord record) {
      EXPECT_EQ(record.Number(), number++);
      EXPECT_EQ(Q52730::SliceOf(record), slice);
      EXPECT_EQ(Q52730::RecordOf(slice, Q52730::IndexInSlice(record)), record);
      const Q52730::SliceRange r = Q52730::RangeOf(record);
      EXPECT_EQ(r.offset, at) << "record " << record.Number();
      at += r.size;
    });
    EXPECT_EQ(at, range.offset + range.size) << "slice " << s;
  }
  EXPECT_EQ(number, kRecordCount);
}

TEST(ImageRecordsTest, ARangeTouchesTheRecordsItOverlaps) {
  struct Case {
    std::string what;
    int32_t offset, size;
    std::vector<ImageRecord> records;
  };
  const auto program = [](int32_t bank, int32_t n) {
    return Q52730::RecordOf(static_cast<ImageSlice>(Q52730::kSliceProgramBank + bank), n);
  };
  const Case cases[] = {
      {"one byte of a program", img::ProgramOffset(3, 5) + 7, 1, {program(3, 5)}},
      {"a whole program", img::ProgramOffset(3, 5), img::kProgramSize, {program(3, 5)}},
      {"across two programs", img::ProgramOffset(3, 5) + img::kProgramSize - 1, 2, {program(3, 5), program(3, 6)}},
      {"across two banks", img::ProgramOffset(3, 127) + 1, img::kProgramSize, {program(3, 127), program(4, 0)}},
      {"the 1,980 bytes of a song's settings", img::MultiRecordOffset(2), img::kMultiSize,
       {Q52730::RecordOf(Q52730::kSliceMultiBank, 2)}},
      {"the global data and the first favorite", img::kGlobalOffset + img::kGlobalSize - 1, 2,
       {Q52730::RecordOf(Q52730::kSliceFavorites, 0), Q52730::RecordOf(Q52730::kSliceGlobal, 0)}},
      {"the mode byte: no record", img::kModeByteOffset, 1, {}},
  };
  for (const Case& c : cases) {
    std::vector<ImageRecord> got;
    Q52730::ForEachRecordIn(c.offset, c.size, [&](ImageRecord r) { got.push_back(r); });
    EXPECT_EQ(got, c.records) << c.what;
  }
}

// The origins in table order, and their letters in the rows below.
constexpr RecordOrigin kOrigins[] = {RecordOrigin::kInitial, RecordOrigin::kInstrument, RecordOrigin::kFile,
                                     RecordOrigin::kChunk,   RecordOrigin::kEdit,       RecordOrigin::kPartEdit};
static_assert(std::size(kOrigins) == Q52730::kOriginCount);
RecordOrigin Letter(char c) {
  switch (c) {
    case 'I': return RecordOrigin::kInitial;
    case 'S': return RecordOrigin::kInstrument;
    case 'F': return RecordOrigin::kFile;
    case 'C': return RecordOrigin::kChunk;
    case 'E': return RecordOrigin::kEdit;
    default: return RecordOrigin::kPartEdit;
  }
}
const char* NameOf(RecordOrigin o) {
  static const char* const names[] = {"initial", "instrument", "file", "chunk", "edit", "held in part"};
  return names[static_cast<size_t>(o)];
}

// Every step of the table: for each event, what each origin becomes (initial, instrument, file,
// chunk, edit, held in part: I S F C E P) and whether the record is newer than a waiting chunk
// after it.
TEST(OriginTableTest, EveryOriginAndEventHasItsStep) {
  struct Row {
    const char* what;
    OriginEvent event;
    const char* next;  // one letter an origin, in kOrigins' order
    Newness newness;   // for kCopied: kNewest where the copy is an edit, else kNone
  };
  using K = OriginEventKind;
  const auto copied = [](RecordOrigin source, bool kept) { return OriginEvent::Copied(source, kept); };
  const Row rows[] = {
      {"received: asked for by the musician, or sent from the panel", {K::kReceived}, "SSSSSS", Newness::kNewest},
      {"received for the connect's sync or a restore's fill", {K::kSynced}, "SSSSSS", Newness::kNone},
      {"sent and taken", {K::kTaken}, "SSSSSS", Newness::kAsBefore},
      {"written by the musician", {K::kWritten}, "SSSSSS", Newness::kNewest},
      {"loaded from a file", {K::kLoadedFromFile}, "FFFFFF", Newness::kNone},
      {"loaded from the chunk that carries it", {K::kLoadedFromChunk}, "CCCCCC", Newness::kNone},
      {"loaded with the initial image's bytes", {K::kLoadedNeverHad}, "IIIIII", Newness::kNone},
      {"reset", {K::kReset}, "IIIIII", Newness::kNone},
      {"lost: the instrument may hold other bytes", {K::kLost}, "IIIIII", Newness::kNone},
      {"changed beside the instrument", {K::kChangedBeside}, "PEEEEP", Newness::kNewest},
      {"changed offline or over a waiting chunk", {K::kChangedOffline}, "EEEEEP", Newness::kNewest},
      {"made whole here by the musician", {K::kMadeWhole}, "EEEEEE", Newness::kNewest},
      // A copy that keeps none of the record's own bytes is its source's whatever the record was.
      {"copied from initial", copied(RecordOrigin::kInitial, false), "IIIIII", Newness::kNone},
      {"copied from the instrument's", copied(RecordOrigin::kInstrument, false), "SSSSSS", Newness::kNone},
      {"copied from a file's", copied(RecordOrigin::kFile, false), "FFFFFF", Newness::kNone},
      {"copied from a chunk's", copied(RecordOrigin::kChunk, false), "CCCCCC", Newness::kNone},
      {"copied from an edit", copied(RecordOrigin::kEdit, false), "EEEEEE", Newness::kNewest},
      {"copied from one held in part", copied(RecordOrigin::kPartEdit, false), "PPPPPP", Newness::kNone},
      // One that keeps bytes of its own that differ holds both: the origin both have, else initial
      // where either is, else held in part where either is, else an edit.
      {"copied from initial, own bytes kept", copied(RecordOrigin::kInitial, true), "IIIIII", Newness::kNone},
      {"copied from the instrument's, own bytes kept", copied(RecordOrigin::kInstrument, true), "ISEEEP",
       Newness::kNone},
      {"copied from a file's, own bytes kept", copied(RecordOrigin::kFile, true), "IEFEEP", Newness::kNone},
      {"copied from a chunk's, own bytes kept", copied(RecordOrigin::kChunk, true), "IEECEP", Newness::kNone},
      {"copied from an edit, own bytes kept", copied(RecordOrigin::kEdit, true), "IEEEEP", Newness::kNone},
      {"copied from one held in part, own bytes kept", copied(RecordOrigin::kPartEdit, true), "IPPPPP",
       Newness::kNone},
  };
  bool kinds[Q52730::kOriginEventKindCount] = {};
  for (const Row& row : rows) {
    kinds[static_cast<size_t>(row.event.kind)] = true;
    for (size_t o = 0; o < std::size(kOrigins); ++o) {
      const RecordOrigin next = Letter(row.next[o]);
      Newness newness = row.newness;
      if (row.event.kind == K::kCopied) newness = next == RecordOrigin::kEdit ? Newness::kNewest : Newness::kNone;
      const Q52730::OriginStep step = Q52730::StepOf(kOrigins[o], row.event);
      EXPECT_STREQ(NameOf(step.origin), NameOf(next)) << row.what << ", from " << NameOf(kOrigins[o]);
      EXPECT_EQ(static_cast<int>(step.newness), static_cast<int>(newness))
          << row.what << ", from " << NameOf(kOrigins[o]);
      EXPECT_EQ(Q52730::NextOrigin(kOrigins[o], row.event), step.origin);
    }
  }
  for (int k = 0; k < Q52730::kOriginEventKindCount; ++k) EXPECT_TRUE(kinds[k]) << "no row for event kind " << k;
}

TEST(ImageOriginsTest, OnlyTheRecordAByteChangedInIsAnEdit) {
  std::vector<uint8_t> image = InitialImage();
  CImageOrigins fresh;
  EXPECT_TRUE(fresh.AllInitial(image.data())) << "the initial image";
  for (const ImageRecord changed : SomeRecords()) {
    SCOPED_TRACE("a byte of record " + std::to_string(changed.Number()));
    const Q52730::SliceRange r = Q52730::RangeOf(changed);
    const size_t at = static_cast<size_t>(r.offset + r.size / 2);
    image[at] ^= 0x01;
    CImageOrigins origins;
    for (int32_t n : {changed.Number() - 1, changed.Number(), changed.Number() + 1}) {
      if (n < 0 || n >= kRecordCount) continue;
      EXPECT_EQ(origins.Of(ImageRecord(n), image.data()), n == changed.Number() ? RecordOrigin::kEdit : RecordOrigin::kInitial)
          << "record " << n;
    }
    EXPECT_EQ(origins.PendingCount(image.data()), 1);
    image[at] ^= 0x01;
  }
}

// A bank the instrument sends one record at a time, an edit among it, and what a chunk carries.
TEST(ImageOriginsTest, EachRecordKeepsItsOwnOrigin) {
  const auto bankD = static_cast<ImageSlice>(Q52730::kSliceProgramBank + 3);
  const auto record = [&](int32_t n) { return Q52730::RecordOf(bankD, n); };
  struct Case {
    std::string what;
    RecordOrigin before;           // the bank's records before the dumps
    std::vector<int32_t> received; // the programs the instrument sends, one at a time
    int32_t editedAfter;           // a program whose byte changes after them (-1: none)
  };
  const Case cases[] = {
      {"one program into an untouched bank", RecordOrigin::kInitial, {5}, -1},
      {"then an edit of another program", RecordOrigin::kInitial, {5}, 100},
      {"an edit of the program received", RecordOrigin::kInitial, {5}, 5},
      {"every program but one", RecordOrigin::kInitial, [] {
         std::vector<int32_t> v;
         for (int32_t n = 0; n < 127; ++n) v.push_back(n);
         return v;
       }(), -1},
      {"one program into a chunk's bank", RecordOrigin::kChunk, {5}, -1},
      {"one program into a file's bank", RecordOrigin::kFile, {5}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image = InitialImage();
    CImageOrigins origins;
    const OriginEvent loaded{c.before == RecordOrigin::kChunk ? OriginEventKind::kLoadedFromChunk
                                                              : OriginEventKind::kLoadedFromFile};
    if (c.before != RecordOrigin::kInitial)
      Q52730::ForEachRecordOf(bankD, [&](ImageRecord r) { origins.Apply(r, loaded, image.data()); });
    for (int32_t n : c.received) {
      const int32_t at = img::ProgramOffset(3, n);
      std::fill(image.begin() + at, image.begin() + at + 24, static_cast<uint8_t>('a' + n % 26));
      origins.ApplyIn(at, img::kProgramSize, {OriginEventKind::kReceived}, image.data());
    }
    if (c.editedAfter >= 0) image[static_cast<size_t>(img::ProgramOffset(3, c.editedAfter) + 30)] ^= 0x01;
    const std::vector<uint8_t> encoded = origins.Encode(image.data());
    ASSERT_EQ(encoded.size(), static_cast<size_t>(kRecordCount));
    for (int32_t n = 0; n < 128; ++n) {
      RecordOrigin expected = c.before;
      for (int32_t r : c.received) expected = r == n ? RecordOrigin::kInstrument : expected;
      if (n == c.editedAfter) expected = RecordOrigin::kEdit;
      EXPECT_EQ(origins.Of(record(n), image.data()), expected) << "program " << n;
      EXPECT_EQ(encoded[static_cast<size_t>(record(n).Number())], static_cast<uint8_t>(expected)) << "program " << n;
    }
    // Its neighbours are untouched.
    EXPECT_EQ(origins.Of(Q52730::RecordOf(static_cast<ImageSlice>(bankD + 1), 0), image.data()), RecordOrigin::kInitial);
  }
}

// A byte the model keeps in step is no edit, and leaves a change of another byte of its record
// a change; a change after a count is newer than it, one before is not; so are what the musician
// wrote (a Write) and what the musician received, but not what a sync received.
TEST(ImageOriginsTest, WhatTheModelWritesItselfIsNoEditAndEditsWritesAndReceivesAreCounted) {
  std::vector<uint8_t> image = InitialImage();
  CImageOrigins origins;
  const ImageRecord global = Q52730::RecordOf(Q52730::kSliceGlobal, 0);
  const ImageRecord program = Q52730::RecordOf(Q52730::kSliceProgramBank, 9);
  const int32_t kept = img::kGlobalOffset + 4949;
  origins.Apply(global, {OriginEventKind::kSynced}, image.data());
  image[static_cast<size_t>(kept)] ^= 0x02;
  origins.KeepInStep(kept, 1, image.data());
  EXPECT_EQ(origins.Of(global, image.data()), RecordOrigin::kInstrument);
  image[static_cast<size_t>(img::kGlobalOffset + 10)] ^= 0x01;
  image[static_cast<size_t>(kept)] ^= 0x04;
  origins.KeepInStep(kept, 1, image.data());
  EXPECT_EQ(origins.Of(global, image.data()), RecordOrigin::kEdit) << "an edit beside a byte kept in step";
  image[static_cast<size_t>(img::kGlobalOffset + 10)] ^= 0x01;

  image[static_cast<size_t>(img::ProgramOffset(0, 9))] ^= 0x01;
  EXPECT_EQ(origins.Of(program, image.data()), RecordOrigin::kEdit);
  const uint64_t since = origins.ChangeCountNow(image.data());
  EXPECT_FALSE(origins.ChangedSince(program, since, image.data())) << "edited before the count was taken";
  image[static_cast<size_t>(img::ProgramOffset(0, 9))] ^= 0x04;
  EXPECT_TRUE(origins.ChangedSince(program, since, image.data())) << "edited after, not noted yet";
  origins.NoteChanges(image.data());
  EXPECT_TRUE(origins.ChangedSince(program, since, image.data())) << "edited after, noted";
  EXPECT_FALSE(origins.ChangedSince(global, since, image.data()));

  // What the musician wrote or received counts as a change made now, whatever its origin; what a
  // sync received over it does not.
  struct Case {
    const char* what;
    OriginEventKind event;
    bool newer;
  };
  const Case cases[] = {
      {"a Write", OriginEventKind::kWritten, true},
      {"the musician's receive", OriginEventKind::kReceived, true},
      {"a sync's receive", OriginEventKind::kSynced, false},
      {"a load of a file", OriginEventKind::kLoadedFromFile, false},
      {"a load of the host's chunk", OriginEventKind::kLoadedFromChunk, false},
  };
  const ImageRecord slot = Q52730::RecordOf(Q52730::kSliceProgramBank, 10);
  for (const Case& c : cases) {
    origins.ApplyIn(img::ProgramOffset(0, 10), img::kProgramSize, {c.event}, image.data());
    EXPECT_EQ(origins.ChangedSince(slot, since, image.data()), c.newer) << c.what;
  }
  // A send the instrument took leaves the record as new as it was, counting a change before it.
  origins.ApplyIn(img::ProgramOffset(0, 10), img::kProgramSize, {OriginEventKind::kSynced}, image.data());
  origins.ApplyIn(img::ProgramOffset(0, 10), img::kProgramSize, {OriginEventKind::kTaken}, image.data());
  EXPECT_FALSE(origins.ChangedSince(slot, since, image.data())) << "taken after a sync";
  image[static_cast<size_t>(img::ProgramOffset(0, 10) + 30)] ^= 0x08;
  origins.ApplyIn(img::ProgramOffset(0, 10), img::kProgramSize, {OriginEventKind::kTaken}, image.data());
  EXPECT_TRUE(origins.ChangedSince(slot, since, image.data())) << "taken after an edit";
  EXPECT_EQ(origins.Of(slot, image.data()), RecordOrigin::kInstrument);
}

// A change of bytes of a record the editor never had, made beside the instrument, leaves it held
// in part, through later changes too: never pending, never held, saved as initial; one that
// changes nothing leaves it initial; one made offline (or over a waiting chunk) makes it the
// musician's; one into a record held whole is an edit wherever it is made. A receive over it
// makes it the instrument's.
TEST(ImageOriginsTest, AChangeBesideTheInstrumentOfARecordNeverHadLeavesItHeldInPart) {
  const ImageRecord current = Q52730::RecordOf(Q52730::kSliceCurrentProgram, 0);
  const size_t level = static_cast<size_t>(img::kCurrentProgramOffset + 40);
  constexpr OriginEventKind kBeside = OriginEventKind::kChangedBeside, kOffline = OriginEventKind::kChangedOffline;
  struct Case {
    std::string what;
    OriginEventKind before;  // the event that gave the record its origin (kReset: initial)
    OriginEventKind context;  // where the changes are made
    int32_t writes;         // how many times its byte changes
    bool receivedAfter;     // the instrument's copy arrives over it after the writes
    RecordOrigin after;
  };
  const Case cases[] = {
      {"a change beside the instrument of a record never had", OriginEventKind::kReset, kBeside, 1, false,
       RecordOrigin::kPartEdit},
      {"and more changes after it", OriginEventKind::kReset, kBeside, 3, false, RecordOrigin::kPartEdit},
      {"a change that changes nothing", OriginEventKind::kReset, kBeside, 0, false, RecordOrigin::kInitial},
      {"then the instrument's copy", OriginEventKind::kReset, kBeside, 2, true, RecordOrigin::kInstrument},
      {"a change offline", OriginEventKind::kReset, kOffline, 1, false, RecordOrigin::kEdit},
      {"a change beside the instrument of the instrument's", OriginEventKind::kSynced, kBeside, 1, false,
       RecordOrigin::kEdit},
      {"a change beside the instrument of a chunk's", OriginEventKind::kLoadedFromChunk, kBeside, 1, false,
       RecordOrigin::kEdit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image = InitialImage();
    CImageOrigins origins;
    origins.Apply(current, {c.before}, image.data());
    origins.SetChangeEvent(c.context, image.data());
    for (int32_t n = 0; n < c.writes; ++n) {
      image[level] = static_cast<uint8_t>(image[level] + 1);
      EXPECT_EQ(origins.Of(current, image.data()), c.after == RecordOrigin::kInstrument ? RecordOrigin::kPartEdit : c.after);
      if (n % 2 == 1) origins.NoteChanges(image.data());
    }
    if (c.receivedAfter) {
      image[level] ^= 0x40;
      origins.ApplyIn(img::kCurrentProgramOffset, img::kProgramSize, {OriginEventKind::kReceived}, image.data());
    }
    const RecordOrigin origin = origins.Of(current, image.data());
    EXPECT_EQ(origin, c.after);
    const bool held = c.after != RecordOrigin::kPartEdit && c.after != RecordOrigin::kInitial;
    EXPECT_EQ(Q52730::IsHeld(origin), held);
    EXPECT_EQ(origins.PendingCount(image.data()), Q52730::IsPending(c.after) ? 1 : 0);
    EXPECT_EQ(origins.AnyUnheld(Q52730::kSliceCurrentProgram, image.data()), !held);
    const uint8_t saved = origins.Encode(image.data())[static_cast<size_t>(current.Number())];
    EXPECT_EQ(saved, static_cast<uint8_t>(c.after == RecordOrigin::kPartEdit ? RecordOrigin::kInitial : c.after));
  }
}

// A change keeps the context it was made in, whenever it is noted or read; reading it (of one
// record, of a slice, of all) changes nothing.
TEST(ImageOriginsTest, AChangeKeepsTheContextItWasMadeInAndAReadChangesNothing) {
  const ImageRecord kit = Q52730::RecordOf(Q52730::kSliceDrumKits, 44);
  const size_t at = static_cast<size_t>(img::UserDrumKitOffset(44) + 100);
  constexpr OriginEventKind kBeside = OriginEventKind::kChangedBeside, kOffline = OriginEventKind::kChangedOffline;
  struct Case {
    const char* what;
    OriginEventKind made, later;  // the context of the change, and the one that follows it
    RecordOrigin origin;
  };
  const Case cases[] = {
      {"made beside the instrument, then offline", kBeside, kOffline, RecordOrigin::kPartEdit},
      {"made offline, then beside the instrument", kOffline, kBeside, RecordOrigin::kEdit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image = InitialImage();
    CImageOrigins origins;
    origins.SetChangeEvent(c.made, image.data());
    image[at] ^= 0x10;
    const CImageOrigins& reader = origins;
    for (int read = 0; read < 2; ++read) {
      EXPECT_EQ(reader.Of(kit, image.data()), c.origin) << "read " << read;
      EXPECT_EQ(reader.Get(kit), RecordOrigin::kInitial) << "a read noted the change";
      EXPECT_EQ(reader.PendingCount(image.data()), Q52730::IsPending(c.origin) ? 1 : 0);
      EXPECT_FALSE(reader.AllInitial(image.data()));
      EXPECT_EQ(reader.Encode(image.data())[static_cast<size_t>(kit.Number())],
                static_cast<uint8_t>(c.origin == RecordOrigin::kPartEdit ? RecordOrigin::kInitial : c.origin));
    }
    origins.SetChangeEvent(c.later, image.data());
    EXPECT_EQ(origins.Get(kit), c.origin) << "noted as the context changed";
    EXPECT_EQ(origins.Of(kit, image.data()), c.origin);
    image[at] ^= 0x01;  // a second change, in the new context, changes no held-in-part record into an edit
    EXPECT_EQ(origins.Of(kit, image.data()), c.origin);
  }
}

// A receive that fails puts back what was known of the slice's records.
TEST(ImageOriginsTest, AKeptStateOfASliceComesBackWhole) {
  std::vector<uint8_t> image = InitialImage();
  const auto songs = Q52730::kSliceMultiBank;
  const int32_t at = img::MultiRecordOffset(2);
  CImageOrigins origins;
  image[static_cast<size_t>(at)] ^= 0x01;
  origins.ApplyIn(at, img::kMultiSize, {OriginEventKind::kReceived}, image.data());
  const std::vector<uint8_t> keptBytes = image;
  const CImageOrigins::SliceState kept = origins.State(songs);
  image[static_cast<size_t>(img::MultiRecordOffset(3))] ^= 0x01;
  Q52730::ForEachRecordOf(songs,
                          [&](ImageRecord r) { origins.Apply(r, {OriginEventKind::kLoadedFromChunk}, image.data()); });
  image = keptBytes;
  origins.Restore(songs, kept);
  EXPECT_EQ(origins.Of(Q52730::RecordOf(songs, 2), image.data()), RecordOrigin::kInstrument);
  EXPECT_EQ(origins.Of(Q52730::RecordOf(songs, 3), image.data()), RecordOrigin::kInitial);
  EXPECT_TRUE(origins.ChangedSince(Q52730::RecordOf(songs, 2), 0, image.data())) << "the receive's count";
}

}  // namespace
