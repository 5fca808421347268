// The native header's version: files of versions 0 and 1 load, any other version is refused with
// its number and changes nothing, the same for a file on its own, inside a host chunk and through
// the model's service. Version 0 files carry no real-time control values: the caller keeps its
// own, unless the file's size field and its bytes both hold them, and then they are taken.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "files/ByteOrder.h"
#include "files/ChunkBuffer.h"
#include "files/DataFileService.h"
#include "tests/files/FileTestSupport.h"

namespace {

using namespace filetest;
namespace fl = Q52730::image;
using Q52730::bytes::GetBE32;
using Q52730::bytes::PutBE32;

constexpr uint8_t kFileSeed = 5;  // the file's trailer holds 5 * i
constexpr uint8_t kOurs = 0x33;   // the caller's real-time control values before the load

struct Kind {
  const char* name;
  int32_t type;
  int32_t loadsAs;  // the native type a load reports
  int32_t index;
  size_t native;  // where the native header starts: after the chunk header of a wrapped file
  bool trailer;   // the file ends with the 128 real-time control values and 4 zero bytes
  const char* failure;
};

const Kind kKinds[] = {
    {"program", 8, 8, 0, 0, false, "load native failed"},
    {"favorite", 16, 16, 3, 0, false, "load native failed"},
    {"program bank", 6, 6, 2, 0, false, "load native failed"},
    {"all data", 1, 1, 0, 0, true, "load native failed"},
    {"selected parts", 2, 2, 0, 0, true, "load native failed"},
    {"bank chunk", 17, 2, 0, 192, true, "load VST failed"},
    {"favorite chunk", 24, 16, 3, 96, false, "load VST failed"},
};

// A few banks and the favorites: enough for the blocks of a selected-parts file.
constexpr uint8_t kSomeParts[12] = {0x01, 0, 3, 255, 0, 0x02, 0, 2, 0, 0, 0, 128};

// The file of kind as the writer writes it (saved once per kind).
const std::vector<uint8_t>& SavedFile(const Kind& k) {
  static std::map<int32_t, std::vector<uint8_t>> files;
  auto it = files.find(k.type);
  if (it != files.end()) return it->second;
  static std::vector<uint8_t> source = MakeImage(1);
  const Saved s = Save(source, k.type, k.index, kSomeParts, kFileSeed);
  EXPECT_TRUE(s.ok) << s.message;
  EXPECT_EQ(GetBE32(s.bytes.data() + k.native + 8), 1u) << "the writer's version";
  return files[k.type] = s.bytes;
}

// The file of kind with version written into its native header; without its trailer when
// dropTrailer, both size fields following unless sizeAsWritten.
std::vector<uint8_t> FileOf(const Kind& k, uint32_t version, bool dropTrailer, bool sizeAsWritten = false) {
  std::vector<uint8_t> b = SavedFile(k);
  PutBE32(b.data() + k.native + 8, version);
  if (dropTrailer) b.erase(b.end() - 4 - 128, b.end() - 4);
  if (dropTrailer && !sizeAsWritten) {
    PutBE32(b.data() + k.native + 4, static_cast<uint32_t>(b.size() - k.native - 8));
    if (k.native != 0) PutBE32(b.data() + 4, static_cast<uint32_t>(b.size() - 8));
  }
  return b;
}

struct Outcome {
  bool loaded;      // else refused with this failure and detail, and nothing changed
  bool takesTheirs;  // the record's real-time control values are the file's afterwards
  std::string failure = {};
  std::string detail = {};
};

std::string Refusal(uint32_t version) {
  return "its version " + std::to_string(version) + " is unknown: this editor reads versions 0 and 1";
}

TEST(FileVersions, VersionsZeroAndOneLoadAndAnyOtherIsRefusedWithNothingChanged) {
  struct Case {
    uint32_t version;
    bool dropTrailer;
    bool sizeAsWritten = false;  // a size field that still counts the dropped trailer
  };
  const Case cases[] = {{0, false},          {0, true}, {0, true, true}, {1, false}, {2, false}, {7, false},
                        {0x80000000u, false}, {0xFFFFFFFFu, false}};
  const std::vector<uint8_t> before = MakeImage(2);
  for (const Kind& k : kKinds) {
    for (const Case& c : cases) {
      if (c.dropTrailer && !k.trailer) continue;
      SCOPED_TRACE(std::string(k.name) + ", version " + std::to_string(c.version) +
                   (c.dropTrailer ? " without its trailer" : "") + (c.sizeAsWritten ? " but its size" : ""));
      Outcome want{true, k.trailer && !c.dropTrailer};
      if (c.version > 1) want = {false, false, k.failure, Refusal(c.version)};
      // An all-data file without its trailer is shorter than the least the type allows.
      if (k.type == 1 && c.dropTrailer && !c.sizeAsWritten) want = {false, false, "unknown format", ""};

      const std::vector<uint8_t> file = FileOf(k, c.version, c.dropTrailer, c.sizeAsWritten);
      std::vector<uint8_t> image = before;
      CDataFileRecord record;
      record.fileType = 77;
      record.bankOrIndex = k.index;
      record.image = image.data();
      std::memcpy(record.transferSelection, kAllSelected, 12);
      std::memset(record.rtcValues, kOurs, 128);
      CModifiedFlags flags;
      CDataFileLoadInfo info;
      Q52730::CSpanInBuffer buffer(file.data(), file.size());
      std::istream in(&buffer);
      ASSERT_EQ(LoadDataFile(in, 0, record, flags, info), want.loaded) << info.message << ": " << info.detail;
      for (int i = 0; i < 128; ++i)
        ASSERT_EQ(record.rtcValues[i], want.takesTheirs ? static_cast<uint8_t>(kFileSeed * i) : kOurs) << i;
      if (want.loaded) {
        EXPECT_EQ(record.fileType, k.loadsAs);
        EXPECT_EQ(info.version, c.version);
        EXPECT_EQ(static_cast<size_t>(in.tellg()), file.size()) << "the whole file was read";
        EXPECT_TRUE(flags.IsAnyModified());
        continue;
      }
      EXPECT_EQ(info.message, want.failure);
      EXPECT_EQ(info.detail, want.detail);
      EXPECT_TRUE(image == before) << "the image changed";
      EXPECT_EQ(record.fileType, 77);
      EXPECT_FALSE(flags.IsAnyModified());
      EXPECT_TRUE(info.regions.empty());
      EXPECT_EQ(in.tellg(), 0);
    }
  }
}

// The model's service, which the host's chunks and the file commands go through: a refused
// version never reaches the model, and a version 0 file leaves the model's own values.
TEST(FileVersions, TheServiceRefusesAChunkOrFileOfAnUnknownVersionBeforeTheModelSeesIt) {
  struct Case {
    const char* kind;
    uint32_t version;
    bool dropTrailer;
    bool applied;
    bool takesTheirs;
  };
  const Case cases[] = {
      {"bank chunk", 1, false, true, true},     {"bank chunk", 0, true, true, false},
      {"bank chunk", 0, false, true, true},     {"bank chunk", 2, false, false, false},
      {"bank chunk", 0xFFFFFFFFu, false, false, false}, {"favorite chunk", 7, false, false, false},
      {"favorite chunk", 0, false, true, false}, {"selected parts", 7, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ", version " + std::to_string(c.version));
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
      if (std::string(k.name) == c.kind) kind = &k;
    ASSERT_NE(kind, nullptr);
    const std::vector<uint8_t> file = FileOf(*kind, c.version, c.dropTrailer);
    CImageBufferModel model(2);
    std::memset(model.realtime, kOurs, 128);
    const std::vector<uint8_t> before = model.image;
    std::string message;
    EXPECT_EQ(Q52730::datafile::LoadChunk(model, file.data(), file.size(), kind->index, false, &message), c.applied)
        << message;
    EXPECT_EQ(model.applied, c.applied ? 1 : 0);
    if (!c.applied) {
      EXPECT_TRUE(model.image == before);
      EXPECT_EQ(message, Refusal(c.version) + " (" + kind->failure + ")");
    }
    for (int i = 0; i < 128; ++i)
      ASSERT_EQ(model.realtime[i], c.takesTheirs ? static_cast<uint8_t>(kFileSeed * i) : kOurs) << i;
  }
}

}  // namespace
