/*
 * Turns keyboard, wheel and logo-menu gestures into MIDI messages, and incoming MIDI back into
 * keyboard and wheel positions. Keyboard notes go out through the plug-in, while wheel messages go
 * to the model and then to the registered receivers. The channel of a gesture depends on the
 * model's sound mode. Both wheel directions rely on one shared notion of the wheel's centre, so a
 * centred wheel and a neutral MIDI value correspond. Automation changes are reported to the host
 * as values from 0 to 1, and a panic command silences both outputs.
 */
#include <algorithm>
#include <string>

#include "editor/BackgroundLayer.h"
#include "editor/IEditorMidiOut.h"
#include "model/FavoriteSection.h"
#include "model/Section.h"
#include "platform/vst2/AudioEffect.h"
#include "toolkit/GsvKeyboard.h"
#include "toolkit/GsvPopupMenu.h"
#include "toolkit/GsvWheel.h"
#include "toolkit/GsvWindow.h"

namespace {

constexpr uint8_t kKeyVelocity = 64;
constexpr int kPitchBendCentre = 8192;
constexpr int kPitchBendMax = 16383;
constexpr int kControllerMax = 127;
constexpr uint32_t kAutomationIdBase = 0xA0000000u;
// Accepted automation ids therefore run from 0xA0000000 to 0xA0000007.
constexpr uint32_t kAutomationCount = 8;
constexpr int kLogoPanicItem = 100;
constexpr int kLogoAboutItem = 101;
// Sound modes (IRemoteSynth::GetSoundMode).
constexpr int32_t kCombinationMode = 0;
constexpr int32_t kProgramMode = 2;
constexpr int32_t kMultiMode = 4;
constexpr int32_t kFavoriteMode = 8;
// The multi's current track, and the channel of track t at kTrackChannelId + t x 256.
constexpr int32_t kMultiCurrentTrackId = 0x2300;
// Track 3, for example, has its channel at 0x0804 + 0x300 = 0x0B04.
constexpr int32_t kTrackChannelId = 0x0804;

// The value where a wheel of minimum .. maximum rests in the middle (640 for 0 .. 1270): the
// pitch-bend centre 8192 and the controller value 0 map there.
int WheelCentre(const CGsvControl* wheel) {
  return wheel->GetMin() + (wheel->GetMax() - wheel->GetMin() + 10) / 2;
}

// a x b / c rounded to the nearest integer (c > 0, a and b >= 0).
int MulDivRound(int a, int b, int c) {
  // The product is taken in 64 bits so that a wide wheel range cannot overflow, and adding c / 2
  // rounds: 1 x 8192 / 640 is 12.8 and gives 13.
  return static_cast<int>((static_cast<int64_t>(a) * b + c / 2) / c);
}

// The pitch-bend value of a wheel position: 0 at the minimum, 8192 at the centre, 16383 at the
// maximum, linear on each side.
int PitchBendOfWheel(const CGsvControl* wheel, int value) {
  const int lo = wheel->GetMin(), hi = wheel->GetMax();
  // The 10 added in WheelCentre can push the centre past the maximum of a very small range, hence
  // the clamp. With 0 .. 1270, position 320 gives 4096 and position 955 gives 12288.
  const int centre = std::clamp(WheelCentre(wheel), lo, hi);
  value = std::clamp(value, lo, hi);
  if (value == centre) return kPitchBendCentre;
  // Each side divides by its own span, which cannot be zero here: a value below the centre means
  // centre > lo, and one above it means hi > centre.
  if (value < centre) return MulDivRound(value - lo, kPitchBendCentre, centre - lo);
  return kPitchBendCentre + MulDivRound(value - centre, kPitchBendMax - kPitchBendCentre, hi - centre);
}

// The modulation wheel's message: controller 1 above the centre, controller 2 below it, the
// distance from the centre scaled to 0 .. 127 (0 at the centre, 127 at either end).
void ModulationOfWheel(const CGsvControl* wheel, int value, uint8_t* controller, uint8_t* amount) {
  const int lo = wheel->GetMin(), hi = wheel->GetMax();
  const int centre = std::clamp(WheelCentre(wheel), lo, hi);
  value = std::clamp(value, lo, hi);
  int scaled = 0;
  if (value >= centre) {
    *controller = 1;
    // The centre itself takes this branch, so a range whose centre is its maximum would divide by
    // zero without the test. With 0 .. 1270, position 955 gives 315 x 127 / 630 = 63.5, rounded to
    // 64.
    if (hi > centre) scaled = MulDivRound(value - centre, kControllerMax, hi - centre);
  } else {
    *controller = 2;
    scaled = MulDivRound(centre - value, kControllerMax, centre - lo);
  }
  *amount = static_cast<uint8_t>(std::clamp(scaled, 0, kControllerMax));
}

int GlobalChannel(Q52730::IRemoteSynth* model) { return model->GetGlobalChannel() & 0x0F; }

// The MIDI channel of the multi's current track, read from the track's own section.
int MultiTrackChannel(Q52730::IRemoteSynth* model) {
  Q52730::ISection* multi = model->GetSoundSection(kMultiMode);
  if (!multi) return 0;
  const int32_t track = multi->GetValue(kMultiCurrentTrackId);
  const int32_t id = kTrackChannelId + 0x100 * track;
  // The multi section itself answers when it has no track list or the list has no section for this
  // track; the id is the same either way.
  Q52730::ISection* owner = multi;
  if (auto* sound = dynamic_cast<Q52730::ISoundSection*>(multi)) {
    Q52730::ISectionList* tracks = sound->GetTimbreList();
    if (Q52730::ISection* part = tracks ? tracks->GetSection(track) : nullptr) owner = part;
  }
  return owner->GetValue(id) & 0x0F;
}

// The channel of a gesture on the keyboard (withFavorites false) or on the wheels.
int GestureChannel(Q52730::IRemoteSynth* model, bool withFavorites) {
  // Results stay within 0 .. 15 so that callers can OR them into a status byte; without a model
  // the channel is 0.
  if (!model) return 0;
  switch (model->GetSoundMode()) {
    case kCombinationMode:
    case kProgramMode: return GlobalChannel(model);
    case kMultiMode: return MultiTrackChannel(model);
    case kFavoriteMode: {
      if (!withFavorites) return 0;
      Q52730::IGlobalArraySection* favorites = model->GetFavoriteSection();
      // The favourite's own channel counts only while an entry is selected and has data; otherwise
      // the wheels use the global channel.
      if (favorites && favorites->GetCurrentIndex() >= 0 && favorites->GetCurrentData())
        return favorites->GetValue(favorite_id::kChannel) & 0x0F;
      return GlobalChannel(model);
    }
    default: return 0;
  }
}

// value - minimum over maximum - minimum, clamped to 0 .. 1; 0 for a range of one value or none.
float AutomationValue(int32_t value, int32_t minimum, int32_t maximum) {
  // Widened before subtracting, because the distance between two 32-bit limits may not fit in 32
  // bits. A value of 32 in 0 .. 128 gives 0.25.
  const int64_t span = static_cast<int64_t>(maximum) - minimum;
  if (span <= 0) return 0.0f;
  const int64_t offset = std::clamp<int64_t>(static_cast<int64_t>(value) - minimum, 0, span);
  return static_cast<float>(offset) / static_cast<float>(span);
}

}  // namespace

// Shows incoming MIDI on the controls, whatever its channel. Of the messages handled here, only
// note-ons with a velocity above 0 are passed on to the receivers.
void BackgroundLayer::ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t data2) {
  const uint32_t kind = status & 0xF0;
  data1 &= 0x7F;
  data2 &= 0x7F;
  if (kind == 0x90 && data2 > 0) {
    if (keyboard_) keyboard_->SetValue(static_cast<int>(data1 | CGsvCtrlKeyboard::kNoteOn), true);
    for (IMIDIReceiver* receiver : midiReceivers_) receiver->ReceiveMIDI(status, data1, data2);
  } else if (kind == 0x80 || kind == 0x90) {
    if (keyboard_) keyboard_->SetValue(static_cast<int>(data1), true);
  } else if (kind == 0xB0 && (data1 == 1 || data1 == 2)) {
    CGsvCtrlWheel* wheel = wheels_[1];
    if (!wheel) return;
    // Measured from the minimum, 640 for 0 .. 1270. Controller 1 at 64 moves the wheel to 640 +
    // 320 = 960; at 127 it reaches 1275, which the clamp below brings back to 1270.
    const int centre = WheelCentre(wheel) - wheel->GetMin();
    const int offset = static_cast<int>(data2) * centre / 128;
    const int value = wheel->GetMin() + (data1 == 1 ? centre + offset : centre - offset);
    wheel->SetValue(std::clamp(value, wheel->GetMin(), wheel->GetMax()), true);
  } else if (kind == 0xE0) {
    CGsvCtrlWheel* wheel = wheels_[0];
    if (!wheel) return;
    const int bend = static_cast<int>(data2 * 128 + data1);
    // The same 10 as in WheelCentre makes bend 8192 land exactly on the centre: 8192 x 1280 /
    // 16384 = 640. The top value 16383 gives 1279 and needs the clamp.
    const int value = wheel->GetMin() + bend * (wheel->GetMax() - wheel->GetMin() + 10) / 16384;
    wheel->SetValue(std::clamp(value, wheel->GetMin(), wheel->GetMax()), true);
  }
}

// The value carries the note in its low seven bits and the press flag beside them. Press and
// release both go out with the fixed velocity.
void BackgroundLayer::OnKeyboardChanged(int value) {
  auto* out = dynamic_cast<IEditorMidiOut*>(plugin_);
  if (!out) return;
  const bool press = (static_cast<uint32_t>(value) & CGsvCtrlKeyboard::kNoteOn) != 0;
  const uint8_t channel = static_cast<uint8_t>(GestureChannel(GetModel(), false));
  out->SendMidiFromEditor(static_cast<uint8_t>((press ? 0x90 : 0x80) | channel), static_cast<uint8_t>(value & 0x7F),
                          kKeyVelocity);
}

namespace {

// The receivers get the message even when there is no model.
void SendWheelMessage(Q52730::IRemoteSynth* model, const std::vector<IMIDIReceiver*>& receivers, uint8_t status,
                      uint8_t data1, uint8_t data2) {
  const uint8_t bytes[3] = {status, data1, data2};
  if (model) model->SendMIDI(bytes, 3);
  for (IMIDIReceiver* receiver : receivers) receiver->ReceiveMIDI(status, data1, data2);
}

}  // namespace

void BackgroundLayer::OnWheelChanged(CGsvCtrlWheel* wheel, int value) {
  if (!wheel) return;
  wheel->SetValue(value, true);
  const uint8_t channel = static_cast<uint8_t>(GetCurrentMidiChannel());
  if (wheel->GetTag() == 0) {
    const int bend = PitchBendOfWheel(wheel, value);
    // Pitch bend travels as two 7-bit halves, the low one first: 12288 is sent as 0 and 96.
    SendWheelMessage(GetModel(), midiReceivers_, static_cast<uint8_t>(0xE0 | channel), static_cast<uint8_t>(bend & 0x7F),
                     static_cast<uint8_t>((bend >> 7) & 0x7F));
  } else if (wheel->GetTag() == 1) {
    uint8_t controller = 1, amount = 0;
    ModulationOfWheel(wheel, value, &controller, &amount);
    SendWheelMessage(GetModel(), midiReceivers_, static_cast<uint8_t>(0xB0 | channel), controller, amount);
  }
}

// Recentres the modulation wheel when the press falls in a six-pixel band around its middle, rows
// 46 to 51 for a height of 100. False means nothing was changed or sent, also when the wheel
// already rests at the centre.
bool BackgroundLayer::OnModWheelPressed(int y) {
  CGsvCtrlWheel* wheel = wheels_[1];
  if (!wheel) return false;
  const int centreY = (wheel->GetHeight() - 2) / 2;
  if (y < centreY - 3 || y > centreY + 2) return false;
  const int centre = WheelCentre(wheel);
  if (wheel->GetValue() == centre) return false;
  wheel->SetValue(centre, true);
  const uint8_t status = static_cast<uint8_t>(0xB0 | GetCurrentMidiChannel());
  // The wheel may have stood on either side of the centre, so both of its controllers are set to
  // 0.
  SendWheelMessage(GetModel(), midiReceivers_, status, 1, 0);
  SendWheelMessage(GetModel(), midiReceivers_, status, 2, 0);
  return true;
}

void BackgroundLayer::ShowLogoMenu(CGsvControl* control) {
  if (!control) return;
  CGsvPopupMenu menu;
  if (!menu.Create(control->GetId())) return;
  const std::string about = "About " + GetProductName();
  menu.InsertItem(0, kLogoPanicItem, "All Sound Off", 0);
  menu.InsertItem(1, kLogoAboutItem, about.c_str(), 0);
  const CGsvRect& at = control->GetRect();
  const CGsvRect& layer = GetRect();
  const int chosen = menu.Popup(layer.left + at.left, layer.top + at.bottom, GetWindow());
  // Checked after the popup returns: while an about layer exists, neither menu choice is acted on.
  if (aboutLayer_) return;
  if (chosen == kLogoAboutItem) {
    // The about box is only queued here; OnIdle takes the request and opens it.
    CBackgroundRequest request;
    request.type = 0;
    PostRequest(request);
  } else if (chosen == kLogoPanicItem) {
    SendPanic();
  }
}

void BackgroundLayer::ReportAutomation(uint32_t id) {
  // Testing the lower bound first keeps the unsigned subtraction from wrapping.
  if (id < kAutomationIdBase || id - kAutomationIdBase >= kAutomationCount || !plugin_) return;
  const auto index = static_cast<int32_t>(id - kAutomationIdBase);
  // The host is told 0 when the section or the parameter's description is unavailable.
  float value = 0.0f;
  Q52730::IRemoteSynth* model = GetModel();
  Q52730::ISection* section = model ? model->GetAutomationSection() : nullptr;
  CParamRow row;
  if (section && section->GetParamInfoByIndex(index, row))
    value = AutomationValue(section->GetValue(row.id), row.minimum, row.maximum);
  plugin_->setParameterAutomated(index, value);
}

void BackgroundLayer::SendPanic() {
  if (Q52730::IRemoteSynth* model = GetModel()) {
    // Controllers 120 (all sound off) and 123 (all notes off) go to each of the 16 channels, 32
    // messages in total.
    for (uint8_t channel = 0; channel < 16; ++channel) {
      const uint8_t allSoundOff[3] = {static_cast<uint8_t>(0xB0 | channel), 120, 0};
      const uint8_t allNotesOff[3] = {static_cast<uint8_t>(0xB0 | channel), 123, 0};
      model->SendMIDI(allSoundOff, 3);
      model->SendMIDI(allNotesOff, 3);
    }
  }
  if (auto* out = dynamic_cast<IEditorMidiOut*>(plugin_))
    for (int note = 0; note < 128; ++note) out->SendMidiFromEditor(0x80, static_cast<uint8_t>(note), 0);
}

int BackgroundLayer::GetCurrentMidiChannel() const { return GestureChannel(GetModel(), true); }
