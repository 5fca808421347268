// The model's data-file operations over a plain image buffer: chunks for the host, files on
// disk, and loads that hand the model a checked scratch copy.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "files/ChunkBuffer.h"
#include "files/DataFileService.h"
#include "files/DataFileTypes.h"
#include "tests/files/FileTestSupport.h"

namespace {

using namespace filetest;
using namespace Q52730::datafile;
using Q52730::LoadOrigin;
namespace fl = Q52730::image;

// A bank chunk saved by one model restores the same image in another, except the global data,
// which the bank chunk does not carry.
TEST(Chunks, BankChunkRestoresTheImageExceptGlobalData) {
  CImageBufferModel saved(1);
  std::vector<uint8_t> chunk;
  ASSERT_TRUE(SaveChunk(saved, false, 2, 0, chunk));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.data()), 4), "trx ");

  CImageBufferModel restored(2);
  const std::vector<uint8_t> before = restored.image;
  ASSERT_TRUE(LoadChunk(restored, chunk.data(), chunk.size(), 0, false));
  EXPECT_EQ(restored.applied, 1);
  EXPECT_EQ(restored.lastType, 2);
  EXPECT_EQ(restored.lastOrigin, LoadOrigin::kChunk);
  std::vector<uint8_t> expected = saved.image;
  std::memcpy(expected.data() + fl::kGlobalOffset, before.data() + fl::kGlobalOffset, fl::kGlobalSize);
  EXPECT_TRUE(restored.image == expected);
  EXPECT_EQ(std::memcmp(restored.realtime, saved.realtime, 128), 0);
  EXPECT_EQ(std::memcmp(restored.lastSelection, kAllSelected, 12), 0);
}

TEST(Chunks, SaveWritesTheSoundModeAsTheModeByte) {
  CImageBufferModel saved(1);
  saved.soundMode = 4;
  std::vector<uint8_t> chunk;
  ASSERT_TRUE(SaveChunk(saved, false, 4, 0, chunk));
  EXPECT_EQ(saved.image[fl::kModeByteOffset], 2);
  CImageBufferModel restored(0);
  ASSERT_TRUE(LoadChunk(restored, chunk.data(), chunk.size(), 0, false));
  EXPECT_EQ(restored.image[fl::kModeByteOffset], 4);
}

// The chunk buffer keeps its memory from one save to the next: a host saving chunks often
// gets them without a new allocation or a zero-filled buffer each time.
TEST(Chunks, RepeatedSavesReuseTheBuffer) {
  CImageBufferModel model(1);
  std::vector<uint8_t> chunk;
  ASSERT_TRUE(SaveChunk(model, false, 2, 0, chunk));
  const std::vector<uint8_t> first = chunk;
  const uint8_t* data = chunk.data();
  const size_t capacity = chunk.capacity();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(SaveChunk(model, false, 2, 0, chunk));
    EXPECT_EQ(chunk.data(), data);
    EXPECT_EQ(chunk.capacity(), capacity);
    EXPECT_TRUE(chunk == first);
  }
}

TEST(Chunks, PresetChunkFollowsTheSoundMode) {
  struct Case {
    int32_t linkMode;
    const char* tag;  // of the native file
    size_t offset;    // of the native header
  };
  const Case cases[] = {{0, "trc ", 0}, {1, "trc ", 0}, {2, "trp ", 0}, {3, "trp ", 0}, {4, "trm ", 0}, {8, "trf ", 96}};
  CImageBufferModel model(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkMode);
    std::vector<uint8_t> chunk;
    ASSERT_TRUE(SaveChunk(model, true, c.linkMode, 9, chunk));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.data() + c.offset), 4), c.tag);
  }
  for (int32_t mode : {5, 6, 7, 9, -1}) {
    std::vector<uint8_t> chunk = {1, 2, 3};
    EXPECT_FALSE(SaveChunk(model, true, mode, 0, chunk)) << mode;
    EXPECT_TRUE(chunk.empty());
  }
}

// A favorite chunk is a 96-byte chunk header and a 60-byte favorite file; it loads into the
// slot the caller names.
TEST(Chunks, FavoriteChunkLoadsIntoTheNamedSlot) {
  CImageBufferModel model(1);
  std::vector<uint8_t> chunk;
  ASSERT_TRUE(SaveChunk(model, true, 8, 9, chunk));
  ASSERT_EQ(chunk.size(), 156u);
  EXPECT_EQ(SizeField(chunk), 148u);
  EXPECT_EQ(SizeField(chunk, 96), 52u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.data() + 16), 4), "FPCh");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.data() + 32), 4), "PMB2");
  CImageBufferModel other(2);
  ASSERT_TRUE(LoadChunk(other, chunk.data(), chunk.size(), 40, false));
  EXPECT_EQ(other.lastType, 16);
  EXPECT_EQ(std::memcmp(other.image.data() + fl::FavoriteOffset(40), model.image.data() + fl::FavoriteOffset(9), 16), 0);
  EXPECT_TRUE(other.lastModified.flagByte & CModifiedFlags::kFavorites);
}

TEST(Chunks, WrappedBankChunkCarriesItsSelection) {
  CImageBufferModel model(1);
  model.selection[0] = 0x03;  // combination banks A and B only
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(SaveModel(model, bytes, 17, 0));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 16), 4), "FBCh");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 192), 4), "trx ");
  CImageBufferModel other(2);
  ASSERT_TRUE(LoadModel(other, bytes.data(), bytes.size(), 0, LoadOrigin::kChunk, false));
  EXPECT_EQ(other.lastType, 2);
  EXPECT_EQ(other.lastSelection[0], 0x03);
  EXPECT_EQ(other.lastModified.combiBanks, 0x03);
}

TEST(Chunks, FailedOrEmptyLoadsLeaveTheModelAlone) {
  CImageBufferModel model(2);
  const std::vector<uint8_t> before = model.image;
  const uint8_t tiny[4] = {'t', 'r', 'x', ' '};
  EXPECT_TRUE(LoadChunk(model, tiny, sizeof tiny, 0, false));
  EXPECT_EQ(model.applied, 0);
  std::string message;
  const std::vector<uint8_t> junk(100, 0x41);
  EXPECT_FALSE(LoadChunk(model, junk.data(), junk.size(), 0, false, &message));
  EXPECT_EQ(message, "unknown format");
  EXPECT_EQ(model.applied, 0);
  // A model that refuses the loaded data (a send failed) keeps its image.
  CImageBufferModel source(1);
  std::vector<uint8_t> chunk;
  ASSERT_TRUE(SaveChunk(source, false, 2, 0, chunk));
  model.accept = false;
  EXPECT_FALSE(LoadChunk(model, chunk.data(), chunk.size(), 0, false));
  EXPECT_EQ(model.applied, 1);
  EXPECT_TRUE(model.image == before);
}

TEST(ChunkBuffers, StreamWritesSeeksAndReads) {
  std::vector<uint8_t> bytes = {9, 9, 9};
  Q52730::CChunkOutBuffer out(bytes);
  EXPECT_TRUE(bytes.empty());
  std::ostream stream(&out);
  stream << "abcdefgh";
  stream.seekp(2);
  stream.write("XY", 2);
  EXPECT_EQ(stream.tellp(), 4);
  stream.seekp(0, std::ios::end);
  stream.put('!');
  EXPECT_TRUE(stream.good());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abXYefgh!");
  stream.seekp(100);
  EXPECT_FALSE(stream.good());

  const uint8_t data[] = {'h', 'e', 'l', 'l', 'o'};
  Q52730::CSpanInBuffer in(data, sizeof data);
  std::istream is(&in);
  is.seekg(1);
  char c[3] = {};
  is.read(c, 3);
  EXPECT_EQ(std::string(c, 3), "ell");
  EXPECT_EQ(is.tellg(), 4);
  is.seekg(0, std::ios::end);
  EXPECT_EQ(is.tellg(), 5);
}

class FileService : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/plimb2-service-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_F(FileService, SaveAndLoadFiles) {
  CImageBufferModel model(1);
  const std::string path = dir + "/bank.PMB2bpr";
  std::string message;
  ASSERT_TRUE(SaveModelToFile(model, path, 6, 4, &message)) << message;
  EXPECT_EQ(std::filesystem::file_size(path), 273956u);
  int32_t type = 0;
  uint8_t product = 0;
  EXPECT_TRUE(ProbeDataFile(path, &type, &product));
  EXPECT_EQ(type, 6);
  EXPECT_EQ(product, 201);

  CImageBufferModel other(2);
  ASSERT_TRUE(LoadModelFromFile(other, path, 8, LoadOrigin::kFile, false, &message)) << message;
  EXPECT_EQ(other.lastType, 6);
  EXPECT_EQ(std::memcmp(other.image.data() + fl::ProgramOffset(8, 0), model.image.data() + fl::ProgramOffset(4, 0),
                        fl::kProgramBankSize),
            0);
  EXPECT_FALSE(LoadModelFromFile(other, path, 0, LoadOrigin::kFile, false, &message));
  EXPECT_EQ(message, "Cannot load \"" + path +
                         "\": this bank file loads only into bank E or banks G to J (Cannot load this Bank)");
  EXPECT_TRUE(LoadModelFromFile(other, path, 6, LoadOrigin::kAutoLoad, true));
  EXPECT_EQ(other.lastOrigin, LoadOrigin::kAutoLoad);

  // A file too short to hold any data fails instead of loading nothing as a success.
  const std::vector<uint8_t> before = other.image;
  for (const std::string& bytes : {std::string(), std::string("PMB2")}) {
    const std::string shortFile = dir + "/short.PMB2bpr";
    std::FILE* f = std::fopen(shortFile.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    message.clear();
    EXPECT_FALSE(LoadModelFromFile(other, shortFile, 6, LoadOrigin::kFile, false, &message)) << bytes.size();
    EXPECT_EQ(message, "Cannot load \"" + shortFile + "\": the file holds no data");
    EXPECT_EQ(other.image, before);
  }
}

// A save that cannot be built (here a drum kit that does not exist) leaves the old file whole.
TEST_F(FileService, AFailedSaveKeepsTheOldFile) {
  CImageBufferModel model(1);
  const std::string path = dir + "/kit.PMB2dk";
  ASSERT_TRUE(SaveModelToFile(model, path, 14, 3));
  const auto size = std::filesystem::file_size(path);
  std::string message;
  EXPECT_FALSE(SaveModelToFile(model, path, 14, 58, &message));
  EXPECT_EQ(message, "Cannot save \"" + path + "\": save native failed");
  EXPECT_EQ(std::filesystem::file_size(path), size);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(SaveModelToFile(model, fifo, 14, 3));
  EXPECT_FALSE(LoadModelFromFile(model, fifo, 3, LoadOrigin::kFile, false));
}

}  // namespace
