#pragma once
#include <array>
#include <cstdint>

#include "model/SectionImplBase.h"

class CRTCSectionImpl;

// The common base of the combination timbre and multi track sections: one 44-byte record of a
// sound, with its own parameter-change mapping, dynamic read-only rules and a filter of the
// control changes it follows. Parameter p of the block has the id id base + p.
class CTimbreStdSectionImpl
    : public CSectionImplBaseT<CTimbreStdSectionImpl, Q52730::ISection> {
 public:
  bool Init(IHostProxy* proxy, const ParamTableDesc* table, int32_t code, int32_t idBase,
            uint8_t* record, int32_t size, const uint8_t* initTemplate, int32_t timbre,
            Q52730::ISection* progEdit, CRTCSectionImpl* rtc);

  int32_t TimbreIndex() const { return timbre_; }

  int32_t GetValue(int32_t id) override;
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  void SendParamChange(const CParamRow& row) override;
  // A value the synthesizer reported: stored (also for a row that other values close at the
  // moment) and followed up; rows the table makes read-only refuse it.
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override;
  void OnParamChanged(int32_t id, int32_t source) override;

  void RebuildControllerFilter();
  // False for controllers above 95.
  bool IsControllerEnabled(int32_t controller) const;

  // Programs are named as a timbre's program parameter holds them: bank as its program bank list
  // index (0-20, 10 = GM; Q52730::image::ProgramBankOfListIndex gives the bank id) and number.
  // The oscillator mode (low 3 bits of byte 1,288) of a program: the current program when it is
  // the one named, else the stored one; 0 when there is none.
  int32_t GetProgramOscMode(int32_t bank, int32_t number);
  // The program's bytes by the same choice ({bank, number}); null when there is none.
  const uint8_t* GetTimbreProgramData(const uint8_t ref[2]);
  // The controller of the owner's switch assignment n (0, 1): 65 for assignment 2, 80 or 81 for
  // assignment 1, else -1.
  int32_t GetSwitchController(int32_t n);

  // Raw value mapping of the bus rows (flags 0x1000, 0x2000, 0x4000).
  static int32_t MapForSend(uint32_t flags, int32_t raw);
  static int32_t MapReceived(uint32_t flags, int32_t raw);

 protected:
  // What the owner answers; the derived classes know their owner.
  // The owner's switch assignment n (combination id 262 + n, multi id 3 + n); -1 when unknown.
  virtual int32_t OwnerSwitchAssignment(int32_t) { return -1; }
  // A global value read through the owner (ids 0x8000010C, 0x8000010D); -1 when unknown.
  virtual int32_t OwnerGlobalValue(int32_t) { return -1; }
  // True when {bank list index, number} is the program now being edited.
  virtual bool IsCurrentProgram(int32_t, int32_t) { return false; }
  // A received program (parameter 0): the change hook with the value stored before.
  virtual void OnProgramReceived(int32_t id, int32_t, int32_t source) { OnParamChanged(id, source); }

 private:
  int32_t Param(int32_t p) { return CSectionImplBaseT::GetValue(idBase_ + p); }
  int32_t TimbreProgramOscMode();
  // The stored program {bank list index, number}; null when there is none.
  const uint8_t* StoredProgram(int32_t bank, int32_t number);
  bool DrumKitUsesGroup(int32_t group);
  bool ReadOnlyByRule(int32_t p);

  int32_t timbre_ = 0;
  Q52730::ISection* progEdit_ = nullptr;
  CRTCSectionImpl* rtc_ = nullptr;
  std::array<uint64_t, 4> filter_{};
};
