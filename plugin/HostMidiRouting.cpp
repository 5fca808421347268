#include "plugin/HostMidiRouting.h"

#include "model/ProgramBank.h"

namespace {

constexpr int32_t kSequencerMode = 4;
constexpr int32_t kFavoritesMode = 8;
constexpr uint8_t kGmDrumBank = 20;   // list index of g(d)
constexpr uint8_t kLastTrackBank = 20;  // highest program list index a track can name

uint8_t PresetBankMsb(Q52730::IRemoteSynth& model) { return model.GetBankSelectMode() == 1 ? 63 : 0; }

void SetTrackSound(Q52730::IRemoteSynth& model, const CBankSelectState& state, int track, uint8_t program) {
  uint8_t msb = state.Msb(track), lsb = state.Lsb(track);
  int bank = -1;  // -1: program only
  if (msb == 120) {
    bank = kGmDrumBank;
  } else if (msb == 121) {
    int b = lsb + 11;
    if (b < 128) bank = b - 1;
  } else if (msb == PresetBankMsb(model)) {
    if (lsb < 6) bank = lsb;
  }
  // A bank past the program list does not exist: change the program only.
  if (bank > kLastTrackBank) bank = -1;
  if (bank < 0)
    model.SetTrackProgram(kSequencerMode, track, program);
  else
    model.SetTrackBankProgram(kSequencerMode, track, Q52730::SoundRef{static_cast<uint8_t>(bank), program});
}

// The program bank a global bank select names, as the instrument reads it: MSB 120 g(d), MSB 121
// GM (LSB 0) to g(d) (LSB 10), the preset-bank MSB the bank of the LSB (A to UD). Any other MSB,
// or the preset-bank MSB with an LSB past UD, gives bank A; MSB 121 past g(d) names no bank.
Q52730::ProgramBankId GlobalProgramBankId(Q52730::IRemoteSynth& model, uint8_t msb, uint8_t lsb) {
  if (msb == 120) return Q52730::ProgramBankId(Q52730::image::kLastProgramBank);
  if (msb == 121) return Q52730::ProgramBankId(Q52730::image::kGmProgramBank + lsb);
  if (msb == PresetBankMsb(model)) return Q52730::ProgramBankId(lsb < Q52730::image::kUserProgramBankCount ? lsb : 0);
  return Q52730::ProgramBankId(0);
}

// The bank of the sound a global program change selects, as SelectSound takes it (a program bank
// by its list index).
uint8_t GlobalSoundBank(Q52730::IRemoteSynth& model, const CBankSelectState& state, int32_t mode) {
  uint8_t msb = state.Msb(0), lsb = state.Lsb(0);
  const uint8_t current = model.GetCurrentBankIndex().bank;
  if (msb == CBankSelectState::kNone || lsb == CBankSelectState::kNone) return current;
  switch (mode) {
    case 0:
    case 1:
      return lsb > 7 ? lsb - 1 : lsb;
    case 2:
    case 3: {
      // A bank select that names no bank keeps the current bank.
      const Q52730::ProgramBankIndex index = Q52730::ToBankIndex(GlobalProgramBankId(model, msb, lsb));
      return index.IsBank() ? static_cast<uint8_t>(index.value) : current;
    }
    default:
      return 0;
  }
}

HostEventRoute RouteControlChange(const CMidiEvent& e, Q52730::IRemoteSynth& model, CBankSelectState& state) {
  if (model.IsBusy()) return HostEventRoute::kEndOfBlock;
  int channel = e.status & 0x0F;
  if (model.GetMode() == kSequencerMode) {
    for (int t = 0; t < CBankSelectState::kRecords; ++t) {
      if (model.GetMultiTrackChannel(kSequencerMode, t) != channel) continue;
      if (e.data1 == 0) state.SetMsb(t, e.data2);
      if (e.data1 == 32) state.SetLsb(t, e.data2);
    }
    return HostEventRoute::kForward;
  }
  if (channel == model.GetGlobalChannel() && (e.data1 == 0 || e.data1 == 32)) {
    if (e.data1 == 0)
      state.SetMsb(0, e.data2);
    else
      state.SetLsb(0, e.data2);
    return HostEventRoute::kEndOfBlock;
  }
  return HostEventRoute::kForward;
}

HostEventRoute RouteProgramChange(const CMidiEvent& e, Q52730::IRemoteSynth& model, CBankSelectState& state) {
  if (model.IsBusy()) return HostEventRoute::kEndOfBlock;
  int channel = e.status & 0x0F;
  int32_t mode = model.GetMode();
  if (mode == kSequencerMode) {
    for (int t = 0; t < CBankSelectState::kRecords; ++t) {
      if (model.GetMultiTrackChannel(kSequencerMode, t) == channel) SetTrackSound(model, state, t, e.data1);
    }
    return HostEventRoute::kForward;
  }
  if (mode == kFavoritesMode) return HostEventRoute::kEndOfBlock;
  if (channel != model.GetGlobalChannel()) return HostEventRoute::kForward;
  model.SelectSound(Q52730::SoundRef{GlobalSoundBank(model, state, mode), e.data1});
  return HostEventRoute::kEndOfBlock;
}

}  // namespace

int32_t MidiMessageLength(uint8_t status) {
  switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0:
      return 3;
    case 0xC0:
    case 0xD0:
      return 2;
    case 0xF0:
      break;
    default:
      return 0;
  }
  switch (status) {
    case 0xF2:
      return 3;
    case 0xF3:
      return 2;
    case 0xF6:
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
    case 0xFF:
      return 1;
    default:
      return 0;
  }
}

void CBankSelectState::ResetAll() {
  for (int t = 0; t < kRecords; ++t) {
    SetMsb(t, kNone);
    SetLsb(t, kNone);
  }
}

void CBankSelectState::ResetForMode(int32_t mode) {
  if (mode == 0 || mode == 2) {
    SetMsb(0, kNone);
    SetLsb(0, kNone);
  } else if (mode == kSequencerMode) {
    ResetAll();
  }
}

HostEventRoute RouteHostEvent(const CMidiEvent& e, Q52730::IRemoteSynth& model, CBankSelectState& state) {
  if (e.status < 0x80) return HostEventRoute::kSkip;
  switch (e.status & 0xF0) {
    case 0xB0:
      return RouteControlChange(e, model, state);
    case 0xC0:
      return RouteProgramChange(e, model, state);
    case 0xF0:
      // Transport and song position stay with the host.
      if (e.status == 0xFA || e.status == 0xFB || e.status == 0xFC || e.status == 0xF2)
        return HostEventRoute::kEndOfBlock;
      return HostEventRoute::kForward;
    default:
      return HostEventRoute::kForward;
  }
}
