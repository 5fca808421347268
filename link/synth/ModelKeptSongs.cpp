// The song records as they were before a receive: a receive marks its songs empty before it asks
// (a song the instrument does not have answers with no multi), so one that fails, is refused or
// is cancelled would leave them empty, or half replaced; a host chunk saved meanwhile stores the
// kept ones. Main thread.
#include <cstring>

#include "link/synth/RemoteSynthImpl.h"

namespace Q52730 {
namespace img = image;
namespace {
constexpr int32_t kSongTempoByte = 1236;  // 16 bits, low byte first
}  // namespace

CRemoteSynthImpl::KeptSongs CRemoteSynthImpl::KeepSongs(int32_t index) {
  KeptSongs kept;
  const int32_t first = index < 0 ? 0 : index;
  const int32_t count = index < 0 ? img::kMultiRecordCount : 1;
  const int32_t offset = img::MultiRecordOffset(first);
  if (offset < 0) return kept;
  kept.index = index;
  const uint8_t* from = image_.get() + offset;
  kept.records.assign(from, from + static_cast<size_t>(count) * img::kMultiRecordSize);
  kept.origin = origins_.State(kSliceMultiBank);
  songsAwaited_ = kept;
  return kept;
}

void CRemoteSynthImpl::SongsReceived() {
  if (songsAwaited_) {
    // A song the instrument did not send is empty there, as the receive left it in the image; a
    // song a fill keeps stays the project's.
    const int32_t first = songsAwaited_->index < 0 ? 0 : songsAwaited_->index;
    const int32_t count = songsAwaited_->index < 0 ? img::kMultiRecordCount : 1;
    for (int32_t m = first; m < first + count; ++m)
      if (!FillKeeps(img::MultiRecordOffset(m)))
        origins_.Apply(RecordOf(kSliceMultiBank, m), ReceivedEvent(), image_.get());
  }
  songsAwaited_.reset();
}

void CRemoteSynthImpl::RestoreSongs(const KeptSongs& kept) {
  songsAwaited_.reset();
  if (kept.records.empty()) return;
  const int32_t first = kept.index < 0 ? 0 : kept.index;
  uint8_t* to = image_.get() + img::MultiRecordOffset(first);
  const bool changed = std::memcmp(to, kept.records.data(), kept.records.size()) != 0;
  origins_.Restore(kSliceMultiBank, kept.origin);
  if (!changed) return;
  std::memcpy(to, kept.records.data(), kept.records.size());
  // The multi section follows its song's track and tempo, which may have arrived meanwhile.
  const int32_t song = SongNumber();
  if (kept.index < 0 || kept.index == song) {
    const uint8_t* record = image_.get() + img::MultiRecordOffset(song);
    sections_.multi->SetCurrentTrack(record[img::kMultiCurrentTrackByte] & 0x0F);
    sections_.multi->SetSongTempo(record[kSongTempoByte + 1] << 8 | record[kSongTempoByte]);
  }
  Post(kNotifyDataReceived, kept.index < 0 ? 0x4FFFF : 0x40000 | kept.index);
}

}  // namespace Q52730
