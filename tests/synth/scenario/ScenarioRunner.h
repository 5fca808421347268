#pragma once
// Runs scenario steps in a world of its own and judges each by the oracle: it does what the step
// says as a host, a musician or the instrument does it, waits until everything has settled,
// updates what the musician has by what was observed, and checks the rule.
//
// Threads: the test's thread, which owns the world's run loop.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/synth/scenario/ScenarioOracle.h"
#include "tests/synth/scenario/ScenarioStep.h"
#include "tests/synth/scenario/ScenarioWorld.h"

namespace scenario {

// Whether what standard error said holds the model's own words of what was not done: a
// transmission that did not all reach the instrument, or (chunk) a host chunk refused or read
// without its origin record. Other lines (a late reply dropped, the channel the instrument
// answers on) and the Retry question say nothing of it.
bool SaysAFailure(const std::string& said, bool chunk);
// Whether a malformed message the instrument saw is a dump that ended early: a Cancel in a
// transmission's window ends the dump under way at once (the instrument refuses it whole).
bool EndedEarly(const std::string& violation);

class Runner {
 public:
  Runner();

  // Runs one step; false once a break of the rule (or a stuck instance) was found.
  bool Run(const Step& step);
  bool RunAll(const std::vector<Step>& steps);
  const std::vector<std::string>& Breaks() const { return breaks_; }
  // The steps run, the one that broke the rule last.
  const std::vector<Step>& Ran() const { return ran_; }
  // The steps run, each with what was noted, then the breaks.
  std::string Report() const;

 private:
  struct Saved {
    Bytes bytes;
    Holdings had;               // what the musician had of the records the chunk carries
    std::vector<bool> carried;  // the records the chunk carries
  };
  struct SavedFile {
    std::string path;
    int32_t bank = 0;
    bool saved = false;
  };
  // What one step asks of the checks after it.
  struct StepState {
    Bytes before[2];                   // the instruments' images before the step
    Offered offered;                   // contents the step put forward, per record
    std::vector<bool> inFlux;          // records the step may change while a question is up
    std::optional<Instrument> panel;   // the instrument whose panel the step changed
    std::optional<Holdings> restored;  // a project the step restored
    bool mustSay = false;              // a chunk was refused or read as older
    bool command = false;              // the step ran a command, which reports to its caller
    bool commandFailed = false;        // and it reported a failure
    bool retried = false;              // questions were asked, each a Retry question answered Retry
    size_t stderrMark = 0;
  };

  // A list written by hand may name a save, preset or file that does not exist (yet).
  bool NamesWhatExists(const Step& step) const;
  void Dispatch(const Step& step);
  void NewInstance(const Step& step);
  void Restore(const Step& step);
  void GiveChunk(const Step& step);
  void GiveTwoChunks(const Step& step);
  void ChunkGiven(const Holdings& had, bool waited, const Oracle& before);
  void Save();
  void SavePreset();
  void GivePreset(const Step& step);
  void Receive(const Target& target);
  void ReceiveAll();
  void Write(const Target& slot);
  void Edit(const Step& step);
  void SaveFile(const Target& target);
  void LoadFile(const Step& step);
  void PanelChange(const Target& target);
  void PanelDump(int32_t bank);
  void SequencerStart();
  void SequencerStop();

  void Settle();
  void ApplySelection(const Selection& selection);
  // The data selection the instance's setup holds now.
  Selection SelectionOfTheInstance();
  // What the musician configured as the connect's receive: each record of the instance's selection
  // that the image now holds as the instrument does. Undisturbed, that is every one.
  void TakeSynced();
  // After a chunk went out: records the project never held that the image now holds as the
  // instrument does (the records received).
  void TakeReceivedGaps();
  // A waiting chunk that the step superseded and the model dropped, saying so: the musician has
  // what there was before it.
  void ForgetDroppedChunk();
  // A sequencer preset loads its song into the current song, on the instrument too: once it has
  // loaded, the musician has that song there.
  void TakePresetSong();
  void CheckAfter();
  void SaveWhileAsked();
  // A break of the rule, with the records it concerns.
  void Break(const std::string& what, const std::vector<std::string>& records = {});
  void BreakIf(const std::string& what, const std::vector<std::string>& records);
  void Note(const std::string& what);
  Bytes Image();
  Bytes InstrumentAsReceived();

  World world_;
  Oracle oracle_;
  std::vector<Saved> saves_, presets_;
  std::vector<SavedFile> files_;
  bool retry_ = false;            // answer questions with Retry, else Cancel
  bool saveAtQuestion_ = false;   // the host saves while the next question is up
  std::optional<Holdings> waitingProject_;  // a chunk that waits: the project it brings
  std::optional<Oracle> beforeWaiting_;     // what the musician had before it came
  int32_t panelEdits_ = 0;
  std::set<size_t> named_;  // edit buffers named by the musician, who never had them whole
  Content presetSong_;      // a sequencer preset given and not yet loaded: its song's settings
  size_t violationsSeen_[2] = {0, 0};
  StepState step_;
  std::vector<Step> ran_;
  std::vector<std::string> log_;
  std::vector<std::string> breaks_;
};

}  // namespace scenario
