/*
 * Reads and writes the current song's tempo and track directly in the image's multi bank. Each
 * call looks the record up anew, so a changed song number takes effect at once.
 */
#include "model/HostProxy.h"

#include "model/ImageLayout.h"

namespace {

namespace image = Q52730::image;

constexpr int32_t kMultiSoundRecord = 2;
constexpr int32_t kSongTempoByte = 1236;

// The current song's record in the multi bank; null without an image.
uint8_t* CurrentSongRecord(uint8_t* memory) {
  if (!memory) return nullptr;
  const int32_t song = memory[image::CurrentSoundRecordOffset(kMultiSoundRecord) + 1];
  // A song byte above 127 gives -1 and so null, which makes the setters do nothing.
  const int32_t offset = image::MultiRecordOffset(song);
  return offset >= 0 ? memory + offset : nullptr;
}

}  // namespace

int32_t IHostProxy::GetSongTempo() {
  const uint8_t* record = CurrentSongRecord(GetImage());
  return record ? record[kSongTempoByte] | record[kSongTempoByte + 1] << 8 : 12000;
}

void IHostProxy::SetSongTempo(int32_t tempo) {
  if (uint8_t* record = CurrentSongRecord(GetImage())) {
    // Low byte first: 12000 (0x2EE0) is stored as E0, 2E. Bits above 16 are dropped.
    record[kSongTempoByte] = static_cast<uint8_t>(tempo & 0xFF);
    record[kSongTempoByte + 1] = static_cast<uint8_t>((tempo >> 8) & 0xFF);
  }
}

void IHostProxy::SetSongTrack(int32_t track) {
  if (uint8_t* record = CurrentSongRecord(GetImage()))
    record[image::kMultiCurrentTrackByte] = static_cast<uint8_t>(track & 0x0F);
}
