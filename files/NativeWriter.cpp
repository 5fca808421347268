/*
 * Appends a native file to a byte vector from the image and settings of a record. WriteNativeFile
 * checks the record first, writes a header with an empty size field, sends the body through the
 * fixed piece list or the selected-parts layout, and fills in the size last. The layouts must
 * agree with what NativeReader takes, piece for piece. SelectedPartsRegions uses the same
 * selected-parts layout to tell which image ranges a full load replaces, so the two stay in step.
 */
#include "files/NativeWriter.h"

#include <cstring>

#include "files/ByteOrder.h"
#include "files/DataFileTypes.h"
#include "files/LzhBlock.h"
#include "files/NativeLayout.h"
#include "model/ImageLayout.h"

namespace Q52730::datafile {
namespace {

namespace img = Q52730::image;
namespace sel = selection;

class Writer {
 public:
  Writer(std::vector<uint8_t>& out, const CDataFileRecord& record) : out_(out), record_(record) {}

  void Bytes(const uint8_t* p, size_t n) { out_.insert(out_.end(), p, p + n); }
  void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  void BE32(uint32_t v) {
    uint8_t b[4];
    bytes::PutBE32(b, v);
    Bytes(b, 4);
  }
  // size bytes of the image; the mode byte as the record overrides it.
  void Image(int32_t offset, int32_t size) {
    const uint8_t* from = record_.image + offset;
    // The override applies only when the range covers the mode byte and the record's value fits a
    // byte; a value such as -1 leaves the image's byte. Nothing is written back to the image.
    if (offset <= img::kModeByteOffset && img::kModeByteOffset < offset + size && record_.modeByte >= 0 &&
        record_.modeByte <= 255) {
      // The range is split around the byte. For the one-byte mode piece itself, before is 0 and
      // both outer parts are empty.
      const int32_t before = img::kModeByteOffset - offset;
      Bytes(from, static_cast<size_t>(before));
      const uint8_t mode = static_cast<uint8_t>(record_.modeByte);
      Bytes(&mode, 1);
      Bytes(from + before + 1, static_cast<size_t>(size - before - 1));
      return;
    }
    Bytes(from, static_cast<size_t>(size));
  }
  // A 32-bit length and the compressed block of size bytes of the image.
  void Block(CLzhEncoder& encoder, int32_t offset, int32_t size) {
    const size_t at = out_.size();
    // Holds the place of the length, which is known only after Compress has run. The place is kept
    // as an offset, not a pointer, because a growing vector may move its bytes.
    BE32(0);
    const size_t n = encoder.Compress(record_.image + offset, static_cast<size_t>(size), out_);
    bytes::PutBE32(out_.data() + at, static_cast<uint32_t>(n));
  }
  void Trailer() { Bytes(record_.rtcValues, kTrailerSize); }

 private:
  std::vector<uint8_t>& out_;
  const CDataFileRecord& record_;
};

// Bytes 4 to 7 stay zero here; WriteNativeFile puts the size there once the body is complete.
void WriteHeader(Writer& w, const NativeType& type, int32_t index) {
  uint8_t h[kNativeHeaderSize] = {};
  std::memcpy(h, type.tag, 4);
  bytes::PutBE32(h + 8, kFileVersion);
  std::memcpy(h + 16, kMagic, 4);
  // Index 2 writes the letter C, which the reader turns back into 2 as the file's own bank.
  if (type.type == kProgramBank || type.type == kCombinationBank) h[24] = static_cast<uint8_t>('A' + index);
  w.Bytes(h, sizeof h);
}

void WriteFixedBody(Writer& w, int32_t type, const CDataFileRecord& record) {
  for (const BodyPiece& p : BodyLayout(type)) {
    switch (p.piece) {
      case Piece::kZeros: w.Zeros(static_cast<size_t>(p.size)); break;
      case Piece::kTrailer: w.Trailer(); break;
      // Writable has already refused an index with position -1, which would address memory one
      // record ahead of the piece's offset.
      case Piece::kImage: w.Image(p.offset + RecordPosition(p.indexed, record.bankOrIndex) * p.size, p.size); break;
    }
  }
}

// A selected-parts body after its selection: the blocks the selection names (compressed), then
// the current sounds, their records, the global data when named and the mode byte as they are.
// A load takes each current sound (and its record) only where the file contains its kind's banks.
enum class PartKind { kBlock, kImage, kZeros };
struct SelectedPart {
  PartKind kind;
  int32_t offset, size;
  bool taken;  // by a load that asks for everything
};

// Order and conditions must match SelectedPartsReader::Run. The current sounds and their records
// are listed even when unselected, because the reader takes their bytes in either case; taken then
// tells whether they would be loaded.
std::vector<SelectedPart> SelectedPartsLayout(const uint8_t* s) {
  std::vector<SelectedPart> parts;
  const auto block = [&](int32_t offset, int32_t size) { parts.push_back({PartKind::kBlock, offset, size, true}); };
  const auto image = [&](int32_t offset, int32_t size, bool taken) {
    parts.push_back({PartKind::kImage, offset, size, taken});
  };
  const auto zeros = [&](int32_t size) { parts.push_back({PartKind::kZeros, 0, size, false}); };
  if (s[sel::kCombinationCount] != 0)
    for (int32_t b = 0; b < img::kCombinationBankCount; ++b)
      if (sel::CombinationBank(s, b))
        block(img::kCombinationBanksOffset + b * img::kCombinationBankSize,
              s[sel::kCombinationCount] * img::kCombinationSize);
  if (s[sel::kMultiCount] != 0) block(img::kMultiBankOffset, s[sel::kMultiCount] * img::kMultiRecordSize);
  if (s[sel::kProgramCount] != 0)
    for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
      if (sel::ProgramBank(s, b))
        block(img::kProgramBanksOffset + b * img::kProgramBankSize, s[sel::kProgramCount] * img::kProgramSize);
  if (s[sel::kDrumKits] != 0) block(img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize);
  if (s[sel::kArpPatterns] != 0) block(img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize);
  const bool combinations = s[sel::kCombinationCount] != 0, multis = s[sel::kMultiCount] != 0,
             programs = s[sel::kProgramCount] != 0, favorites = s[sel::kFavorites] != 0;
  image(img::kCurrentCombinationOffset, img::kCombinationSize, combinations);
  image(img::kCurrentMultiOffset, img::kMultiSize, multis);
  image(img::kCurrentProgramOffset, img::kProgramSize, programs);
  image(img::CurrentSoundRecordOffset(1), img::kCurrentSoundRecordSize, combinations);
  image(img::CurrentSoundRecordOffset(2), img::kCurrentSoundRecordSize, multis);
  image(img::CurrentSoundRecordOffset(0), img::kCurrentSoundRecordSize, programs);
  image(img::CurrentSoundRecordOffset(3), img::kCurrentSoundRecordSize, favorites);
  if (favorites) block(img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize);
  if (s[sel::kGlobal] != 0) {
    image(img::kGlobalOffset, img::kGlobalSize, true);
    zeros(2);
  }
  image(img::kModeByteOffset, 1, true);
  zeros(3);
  return parts;
}

void WriteSelectedParts(Writer& w, const CDataFileRecord& record, CLzhEncoder& encoder) {
  const uint8_t* s = record.transferSelection;
  w.Bytes(s, kSelectionSize);
  for (const SelectedPart& p : SelectedPartsLayout(s)) {
    switch (p.kind) {
      case PartKind::kBlock: w.Block(encoder, p.offset, p.size); break;
      case PartKind::kImage: w.Image(p.offset, p.size); break;
      case PartKind::kZeros: w.Zeros(static_cast<size_t>(p.size)); break;
    }
  }
  // The trailer comes from the record and not from the image, so it is written here rather than
  // listed in the layout.
  w.Trailer();
  w.Zeros(4);
}

// Every index and record byte the body will use, before anything is written.
bool Writable(int32_t type, const CDataFileRecord& r) {
  if (!r.image) return false;
  switch (type) {
    case kSelectedParts: return sel::Valid(r.transferSelection);
    // The byte at offset 1 of this record is the slot WriteNativeFile copies the current multi to,
    // so it has to name an existing one.
    case kAllMultis: return r.image[img::CurrentSoundRecordOffset(2) + 1] < img::kMultiRecordCount;
    default: break;
  }
  // Unindexed pieces give position 0 and pass; the loop refuses only a type whose own index is out
  // of range.
  for (const BodyPiece& p : BodyLayout(type))
    if (p.piece == Piece::kImage && RecordPosition(p.indexed, r.bankOrIndex) < 0) return false;
  return true;
}

}  // namespace

std::vector<CImageRegion> SelectedPartsRegions(const uint8_t* selection) {
  std::vector<CImageRegion> regions;
  if (!sel::Valid(selection)) return regions;
  for (const SelectedPart& p : SelectedPartsLayout(selection))
    if (p.taken) regions.push_back({p.offset, p.size});
  return regions;
}

void WriteNativeFile(std::vector<uint8_t>& out, int32_t type, const CDataFileRecord& record, CLzhEncoder* encoder,
                     const char* failure) {
  const NativeType* t = FindNativeType(type);
  if (!t || !Writable(type, record) || (type == kSelectedParts && !encoder)) throw fileioerror(failure);
  if (type == kAllMultis) {
    // The current multi goes into its slot first, so the bank has the edits.
    const int32_t slot = record.image[img::CurrentSoundRecordOffset(2) + 1];
    // This changes the caller's image although the record is const, and has to happen before the
    // body copies the bank.
    std::memcpy(record.image + img::MultiRecordOffset(slot), record.image + img::kCurrentMultiOffset, img::kMultiSize);
  }
  const size_t start = out.size();
  Writer w(out, record);
  WriteHeader(w, *t, record.bankOrIndex);
  if (type == kSelectedParts) WriteSelectedParts(w, record, *encoder);
  else WriteFixedBody(w, type, record);
  // The size leaves out the tag and the field itself: 32 header bytes and a 100-byte body give 132
  // - 8 = 124. It is measured from start because out may already have held data.
  bytes::PutBE32(out.data() + start + 4, static_cast<uint32_t>(out.size() - start - 8));
}

}  // namespace Q52730::datafile
