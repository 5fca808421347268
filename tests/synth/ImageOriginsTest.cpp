// The image's records and where each came from: every byte of a slice lies in one record; a changed
// byte makes only its own record an edit; records received one at a time are each the
// instrument's while the rest of their bank stays initial; what the model writes itself is no
// edit; a record never had that a section writes into is held only in part; a slice's state
// comes back whole.
#include <gtest/gtest.h>

#include <cstdint>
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
    if (c.before != RecordOrigin::kInitial)
      Q52730::ForEachRecordOf(bankD, [&](ImageRecord r) { origins.Set(r, c.before, image.data()); });
    for (int32_t n : c.received) {
      const int32_t at = img::ProgramOffset(3, n);
      std::fill(image.begin() + at, image.begin() + at + 24, static_cast<uint8_t>('a' + n % 26));
      origins.Mark(at, img::kProgramSize, RecordOrigin::kInstrument, image.data());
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

// A byte the model keeps in step, or a copy it makes, is no edit; an edit after a point is seen
// as such, one before it is not.
TEST(ImageOriginsTest, WhatTheModelWritesItselfIsNoEditAndEditsAndWritesAreCounted) {
  std::vector<uint8_t> image = InitialImage();
  CImageOrigins origins;
  const ImageRecord global = Q52730::RecordOf(Q52730::kSliceGlobal, 0);
  const ImageRecord program = Q52730::RecordOf(Q52730::kSliceProgramBank, 9);
  origins.Set(global, RecordOrigin::kInstrument, image.data());
  image[static_cast<size_t>(img::kGlobalOffset + 4949)] ^= 0x02;
  origins.Touch(global, image.data());
  EXPECT_EQ(origins.Of(global, image.data()), RecordOrigin::kInstrument);

  image[static_cast<size_t>(img::ProgramOffset(0, 9))] ^= 0x01;
  EXPECT_EQ(origins.Of(program, image.data()), RecordOrigin::kEdit);
  const uint64_t since = origins.EditCount();
  EXPECT_FALSE(origins.EditedSince(program, since, image.data())) << "edited before the count was taken";
  image[static_cast<size_t>(img::ProgramOffset(0, 9))] ^= 0x04;
  EXPECT_TRUE(origins.EditedSince(program, since, image.data()));
  EXPECT_FALSE(origins.EditedSince(global, since, image.data()));

  // What the musician wrote counts as an edit made now, whatever its origin; a later receive
  // over it does not.
  const ImageRecord slot = Q52730::RecordOf(Q52730::kSliceProgramBank, 10);
  origins.MarkWritten(img::ProgramOffset(0, 10), img::kProgramSize, RecordOrigin::kInstrument, image.data());
  EXPECT_EQ(origins.Of(slot, image.data()), RecordOrigin::kInstrument);
  EXPECT_TRUE(origins.EditedSince(slot, since, image.data()));
  origins.Mark(img::ProgramOffset(0, 10), img::kProgramSize, RecordOrigin::kInstrument, image.data());
  EXPECT_FALSE(origins.EditedSince(slot, since, image.data()));
}

// A write announced into a record the editor never had leaves it held in part once its bytes
// change, through later writes too: never pending, never held, saved as initial; one that changes
// nothing leaves it initial; one into a record held whole is an edit as any change is. A receive
// over it makes it the instrument's.
TEST(ImageOriginsTest, AWriteIntoARecordNeverHadLeavesItHeldInPart) {
  const ImageRecord current = Q52730::RecordOf(Q52730::kSliceCurrentProgram, 0);
  const size_t level = static_cast<size_t>(img::kCurrentProgramOffset + 40);
  struct Case {
    std::string what;
    RecordOrigin before;   // the record's origin before the write
    bool announced;        // the write is announced (a section's, beside the instrument)
    int32_t writes;        // how many times its byte changes
    bool receivedAfter;    // the instrument's copy arrives over it after the writes
    RecordOrigin after;
  };
  const Case cases[] = {
      {"an announced write into a record never had", RecordOrigin::kInitial, true, 1, false, RecordOrigin::kPartEdit},
      {"and more writes after it", RecordOrigin::kInitial, true, 3, false, RecordOrigin::kPartEdit},
      {"an announced write that changes nothing", RecordOrigin::kInitial, true, 0, false, RecordOrigin::kInitial},
      {"then the instrument's copy", RecordOrigin::kInitial, true, 2, true, RecordOrigin::kInstrument},
      {"a write nobody announced", RecordOrigin::kInitial, false, 1, false, RecordOrigin::kEdit},
      {"an announced write into the instrument's", RecordOrigin::kInstrument, true, 1, false, RecordOrigin::kEdit},
      {"an announced write into a chunk's", RecordOrigin::kChunk, true, 1, false, RecordOrigin::kEdit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image = InitialImage();
    CImageOrigins origins;
    if (c.before != RecordOrigin::kInitial) origins.Set(current, c.before, image.data());
    if (c.announced) origins.WillWriteInto(current, image.data());
    for (int32_t n = 0; n < c.writes; ++n) {
      image[level] = static_cast<uint8_t>(image[level] + 1);
      EXPECT_EQ(origins.Of(current, image.data()), c.after == RecordOrigin::kInstrument ? RecordOrigin::kPartEdit : c.after);
    }
    if (c.receivedAfter) {
      image[level] ^= 0x40;
      origins.Mark(img::kCurrentProgramOffset, img::kProgramSize, RecordOrigin::kInstrument, image.data());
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

// A receive that fails puts back what was known of the slice's records.
TEST(ImageOriginsTest, AKeptStateOfASliceComesBackWhole) {
  std::vector<uint8_t> image = InitialImage();
  const auto songs = Q52730::kSliceMultiBank;
  const int32_t at = img::MultiRecordOffset(2);
  CImageOrigins origins;
  image[static_cast<size_t>(at)] ^= 0x01;
  origins.Mark(at, img::kMultiSize, RecordOrigin::kInstrument, image.data());
  const CImageOrigins::SliceState kept = origins.State(songs);
  Q52730::ForEachRecordOf(songs, [&](ImageRecord r) { origins.Set(r, RecordOrigin::kChunk, image.data()); });
  origins.Restore(songs, kept);
  EXPECT_EQ(origins.Of(Q52730::RecordOf(songs, 2), image.data()), RecordOrigin::kInstrument);
  EXPECT_EQ(origins.Of(Q52730::RecordOf(songs, 3), image.data()), RecordOrigin::kInitial);
}

}  // namespace
