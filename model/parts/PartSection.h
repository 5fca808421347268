#pragma once
#include <cstdint>

#include "model/TimbreStdSection.h"
#include "model/parts/PartTables.h"

// What a combination timbre and a multi track share beyond the timbre section: the owning sound
// section, which the timbre hooks ask (switch functions, global values, rows of other sections),
// the part's own switch (flag 0x10), the program-change hook and the rows that follow the status.
// CCombiTimbreSectionImpl and CMultiTrackSectionImpl add their owner's rules.
//
// Main thread, like the owner; received values arrive on the thread the owner receives them on.
// The owner, the host proxy and its dispatcher outlive the part.
// What a part asks of its owner beyond the sound section's interface.
class IPartOwner {
 public:
  virtual ~IPartOwner() = default;
  // The last part (15) took a new program: the step sequencer's lanes follow its drum kit.
  virtual void OnDrumTrackProgramChanged(int32_t source) = 0;
};

class CPartSectionImpl : public CTimbreStdSectionImpl {
 public:
  // What differs between the two kinds of part.
  struct CKind {
    int32_t firstBlock;      // the id base of part 0
    int32_t switchFunction;  // the owner's SW1 function id (SW2 follows)
    int32_t statusEx2;       // the status value "EX2"
    int32_t noKnob;          // the controller answered for knobs above 7
  };

  bool InitPart(const CKind& kind, IHostProxy* proxy, const ParamTableDesc* table, int32_t code,
                int32_t idBase, uint8_t* record, const uint8_t* initTemplate, int32_t index,
                Q52730::ISection* progEdit, CRTCSectionImpl* rtc, Q52730::ISoundSection* owner);

  // The timbre hooks, as both kinds of part answer them.
  // The controller of real-time knob p: 74, 71, 79, 72, 73, 75, 70, 10 for p = 0 to 7.
  int32_t GetKnobController(int32_t p) const;
  // GetValue of id in the owner's section that holds it; -1 when none does.
  int32_t GetOwnerValue(int32_t id);
  int32_t GetFirstBlock() const { return kind_.firstBlock; }
  // Tells the sinks of the owner's section that holds id that its description changed.
  void ReannounceInOwner(int32_t id);

  // The program row (parameter 0): set without the ordinary change hook, then, with flag bit 0,
  // the program-change hook with the value stored before. Other rows: the timbre section's.
  int32_t SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) override;
  int32_t GetStoredValue(int32_t id) override;
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  // The timbre section's change handling; a new status re-announces the rows it enables and the
  // program, a tune or transpose the other one (they share a byte).
  void OnParamChanged(int32_t id, int32_t source) override;

  // New data in the record: announced, and the control-change filter rebuilt.
  void Refresh();

  // The part's own switch (parameter 0x22).
  void ClearFlags() { flag_ = 0; }
  uint8_t Flags() const { return flag_; }
  Q52730::ISoundSection* Owner() const { return owner_; }

 protected:
  int32_t OwnerSwitchAssignment(int32_t n) override;
  int32_t OwnerGlobalValue(int32_t id) override;
  // The program current-sound record of the image names it.
  bool IsCurrentProgram(int32_t bank, int32_t number) override;
  void OnProgramReceived(int32_t id, int32_t before, int32_t source) override;
  // A new program on the part: the timbre section's change handling, then, on the last part,
  // the owner's drum-track lanes follow.
  virtual void OnProgramChanged(int32_t id, int32_t value, int32_t before, int32_t source);

  // The value of parameter p of this part.
  int32_t PartValue(int32_t p) { return GetValue(idBase_ + p); }

 private:
  CKind kind_{};
  Q52730::ISoundSection* owner_ = nullptr;
  uint8_t flag_ = 0;
};

// Posts a parameter-changed notification (type 2) for id on a section of the model (one built on
// CSectionImplBaseT); nothing for null or a section of another kind.
void PostParamChangedOn(IHostProxy* proxy, Q52730::ISection* section, int32_t id);

// Gives a part's program row (id) the first drum program of the program banks, in bank list
// order (written and announced, not sent), when it names a program that is not a drum program.
// Nothing when that program does not exist or no bank holds a drum program.
void EnsureDrumProgram(IHostProxy* proxy, Q52730::ISection* part, int32_t id);
