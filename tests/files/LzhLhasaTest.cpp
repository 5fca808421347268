// Our encoder's coded blocks decoded by an independent -lh5- decoder (Debian's lhasa).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "files/LzhBlock.h"
#include "tests/files/LzhTestInputs.h"
#include "tests/files/SyntheticImage.h"

#ifdef PLIMB2_HAVE_LHASA
extern "C" {
#include <lha_decoder.h>
}
#endif

namespace {

using namespace Q52730;

#ifdef PLIMB2_HAVE_LHASA
struct Source {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

// lhasa pulls its input through this callback. A request longer than what is left gets just the
// remainder, and at the end of the block n is 0, which tells the decoder that the input is used
// up. at must not pass size, or the unsigned subtraction would wrap.
size_t ReadSource(void* buf, size_t len, void* user) {
  auto* s = static_cast<Source*>(user);
  const size_t n = std::min(len, s->size - s->at);
  std::memcpy(buf, s->data + s->at, n);
  s->at += n;
  return n;
}

// The bytes after our header through lhasa's -lh5- decoder.
std::vector<uint8_t> LhasaDecode(const std::vector<uint8_t>& block, size_t unpacked) {
  Source src{block.data() + kLzhHeaderSize, block.size() - kLzhHeaderSize};
  // lhasa's lookup takes a non-const char*, so the name sits in a writable array.
  char name[] = "-lh5-";
  LHADecoder* d = lha_decoder_new(lha_decoder_for_name(name), ReadSource, &src, unpacked);
  EXPECT_NE(d, nullptr);
  if (!d) return {};
  std::vector<uint8_t> out(unpacked);
  size_t got = 0;
  // One read may hand back less than was asked for, so the loop gathers pieces until unpacked
  // bytes are there. A zero ends it early, and the shortened out then fails the caller's size
  // check.
  while (got < unpacked) {
    const size_t n = lha_decoder_read(d, out.data() + got, unpacked - got);
    if (n == 0) break;
    got += n;
  }
  // The CRC is kept inside the decoder, so it has to be read before the free.
  const uint16_t crc = lha_decoder_get_crc(d);
  lha_decoder_free(d);
  out.resize(got);
  CLzhBlockHeader h;
  ReadBlockHeader(block.data(), h);
  EXPECT_EQ(crc, h.crc) << "lhasa's CRC of its output against our header";
  return out;
}

void ExpectLhasaDecodes(const std::string& name, const uint8_t* data, size_t size) {
  SCOPED_TRACE(name);
  const auto block = CompressBlock(data, size);
  CLzhBlockHeader h;
  ASSERT_TRUE(ReadBlockHeader(block.data(), h));
  ASSERT_LT(h.packedSize, h.unpackedSize) << "expected a coded block";
  const auto out = LhasaDecode(block, size);
  ASSERT_EQ(out.size(), size);
  EXPECT_EQ(std::memcmp(out.data(), data, size), 0);
}

TEST(LzhLhasa, DecodesTheCompressibleInputs) {
  for (const auto& in : lzhtest::CompressibleInputs()) ExpectLhasaDecodes(in.name, in.bytes.data(), in.bytes.size());
}

TEST(LzhLhasa, DecodesEveryBankOfAFullImage) {
  const auto image = filetest::MakeImage(3);
  for (const auto& s : filetest::CompressedSlices()) ExpectLhasaDecodes(s.name, image.data() + s.offset, s.size);
}
#else
// Same test name as in the lhasa branch, so a build without the library reports it as skipped.
TEST(LzhLhasa, DecodesTheCompressibleInputs) {
  GTEST_SKIP() << "liblhasa-dev is not installed (scripts/setup installs it): no independent decoder";
}
#endif

}  // namespace
