// A host chunk's transmission: what the project holds that the instrument may lack goes out (a
// bank whole when every record of it is the project's, else record by record), with Retry; what
// the instrument takes becomes its own. Then what the project never held comes from the
// instrument. What did not go out stays the project's, and the musician is told. Main thread.
#include <cstring>
#include <string>

#include "link/synth/RemoteSynthImpl.h"
#include "link/synth/RetryQuestion.h"

namespace Q52730 {
namespace img = image;

namespace {

constexpr int kOkCancel = 1;
constexpr int kOk = 1;
constexpr int32_t kFavoriteKept = 2;  // a favorite selection the instrument is not told

}  // namespace

LinkStatus CRemoteSynthImpl::TransmitChunk() {
  // Its transmission has come: what the chunk carries is the project's from now on, taken or not.
  earlierChunk_.reset();
  if (!IsTransferring() || !IsConnected()) return linkstatus::kDone;
  ++stageLists_;
  std::memcpy(image_.get() + img::kCurrentSoundRecordsOffset, savedRecords_.data(), savedRecords_.size());
  // The favorite goes to the instrument in favorites mode only: in another mode the selection
  // would go out as a program change of that mode and replace the instrument's current sound.
  sections_.favorite->SelectFavorite(savedRecords_[25], link_->GetMode() == 8 ? 0 : kFavoriteKept);
  PublishState();
  const SoundRef current = GetCurrentBankIndex();
  Post(kNotifyCurrentSound, current.bank << 8 | current.number);

  // Only what the project holds and the instrument may lack goes out: never an initial record,
  // nor one the instrument has. A Retry sends what is still not taken.
  LinkStatus f = linkstatus::kDone;
  bool sent = false;
  // A Cancel, in the progress window or at the Retry question, ends the whole operation: no
  // further question, and no receive after it.
  StopBy stop = StopBy::kNone;
  for (;;) {
    TransmitPlan plan = PendingPlan();
    bool any = false;
    for (int32_t s = 0; s < kSliceCount; ++s) any = any || plan.Sends(static_cast<ImageSlice>(s));
    if (!any) break;
    sent = true;
    f = TransmitStages(image_.get(), "Transmitting...", false, &plan);
    if (!linkstatus::IsFailure(f)) break;
    // The stage list's own window is closed by now, and its cancel flag with it: the status says.
    if ((stop = StopOf(f, link_->IsCancelled())) != StopBy::kNone) break;
    const int answer = ApplicationBox(RetryQuestion(f).c_str(), kOkCancel);
    if (IsCancelAnswer(answer)) stop = StopBy::kQuestionCancel;
    if (answer != kOk) break;
  }
  if (sent && !linkstatus::IsFailure(f) && GetMode() != 4) RealtimeControl().SetValueTable(savedRtc_.data(), kSetEdit);
  SetChunkPending(false);

  // What the project never held comes from the instrument; what it holds stays as it is, taken
  // by the instrument or not.
  SliceSet receive{};
  bool wanted = false;
  for (int32_t s = 0; s < kSliceCount; ++s) {
    const auto slice = static_cast<ImageSlice>(s);
    receive[static_cast<size_t>(s)] = slice != kSliceGlobal && origins_.AnyUnheld(slice, image_.get());
    wanted = wanted || receive[static_cast<size_t>(s)];
  }
  const char* const kNotReceived = " The sounds the project does not hold were not received from the instrument.";
  if (linkstatus::IsFailure(f)) {
    Tell("The project's sounds did not all reach the instrument. " + DescribeStop(f, stop) + " " +
         std::to_string(origins_.PendingCount(image_.get())) +
         " records differ from the instrument's; the editor and the host's project keep them." +
         (wanted && stop != StopBy::kNone ? kNotReceived : ""));
  }
  if (wanted && stop == StopBy::kNone) {
    FillOnly fill(*this);
    int32_t stage = 0;
    for (;;) {
      const LinkStatus r = SyncStages("Synchronizing...", stage, true, &receive);
      if (!linkstatus::IsFailure(r)) break;
      StopBy received = StopOf(r, link_->IsCancelled());
      if (received == StopBy::kNone) {
        const int answer = ApplicationBox(RetryQuestion(r).c_str(), kOkCancel);
        if (answer == kOk) continue;
        if (IsCancelAnswer(answer)) received = StopBy::kQuestionCancel;
      }
      if (received != StopBy::kNone) Tell(DescribeStop(r, received) + kNotReceived);
      break;
    }
  }
  --stageLists_;
  AfterStageList();
  return f;
}

}  // namespace Q52730
