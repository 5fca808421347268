#pragma once
// Runs scenario steps in a world of its own and judges each by the oracle: it does what the step
// says as a host, a musician or the instrument does it, waits until everything has settled,
// predicts what the musician has from the step and the simulated instruments (never from the
// model's own state), and checks the rule.
//
// Threads: the test's thread, which owns the world's run loop.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/synth/scenario/ScenarioOracle.h"
#include "tests/synth/scenario/ScenarioStep.h"
#include "tests/synth/scenario/ScenarioWorld.h"

namespace scenario {

// Whether what standard error said holds the model's own words of what was not done: a
// transmission that did not all reach the instrument, or (chunk) a host chunk refused or read
// without its origin record, or its origin record found damaged. Other lines (a late reply
// dropped, the channel the instrument answers on) and the Retry question say nothing of it.
bool SaysAFailure(const std::string& said, bool chunk);
// Whether a malformed message the instrument saw is a dump that ended early: a Cancel in a
// transmission's window ends the dump under way at once (the instrument refuses it whole).
bool EndedEarly(const std::string& violation);
// The chunk as an older or newer version wrote it, or damaged (value: the byte of its origin
// record a damage changes).
Bytes ChunkVariantOf(const Bytes& chunk, ChunkVariant variant, int32_t value);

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
    Holdings had;  // what the musician had of the records the file carries, as it was saved
  };
  // What one step asks of the checks after it.
  struct StepState {
    Bytes before[2];                   // the instruments' images before the step
    Offered offered;                   // contents the step put forward, per record
    std::vector<bool> inFlux;          // records the step may change while a question is up
    std::optional<Instrument> panel;   // the instrument whose panel the step changed
    std::optional<Holdings> restored;  // a project the step restored
    bool mustSay = false;              // a chunk was refused, damaged or read as older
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
  void Save();
  void SavePreset();
  void GivePreset(const Step& step);
  void Receive(const Target& target);
  void ReceiveAll();
  void Write(const Target& slot);
  void Edit(const Step& step);
  // The musician's record, where they have it, with what write puts into it (orAsItWas: or as
  // it was).
  void EditHeld(size_t record, const std::function<void(Bytes&)>& write, bool orAsItWas = false);
  void ChoosePattern(int32_t pattern);
  void RunUtility(const Step& step);
  void Transmit(const Step& step);
  void ChangeMode(int32_t mode);
  void HostProgram(const Step& step);
  void HostBankSelect(const Step& step);
  void SaveFile(const Target& target);
  void LoadFile(const Step& step);
  void PanelChange(const Target& target);
  void PanelDump(int32_t bank);
  void PanelSelect(const Target& target);
  void SequencerStart();
  void SequencerStop();

  void Settle();
  // A new instance beside the instrument: nothing of the last one's is the musician's here.
  void OpenInstance(Instrument beside);
  void ApplySelection(const Selection& selection);
  // The mode the instrument beside is in, and the musician's change to another (false: refused).
  bool InMode(int32_t mode);
  // The connect received every record of the selection as the instrument holds it; one a fault
  // or a Cancel disturbed may have left any of them out.
  void Synced(const Selection& selection);
  // A chunk loaded and went out: the project's records are the musician's (the oracle holds them
  // since the chunk was given); of the others, the instrument's may have been received.
  void ChunkLoaded(const Holdings& project);
  // A chunk given now waits for the sequencer's stop: the instance was told the sequencer runs,
  // and the instrument is in sequencer mode.
  bool ChunkWaits();
  // The project that waited loads once nothing holds it any more.
  void LoadWaitingProject();
  // A sequencer preset loads its song into the current song, on the instrument too: once the
  // instrument holds it there, the musician has that song.
  void TakePresetSong();
  // The edit buffer after the instrument selected a sound: the stored sound as the instrument
  // took it, or as the musician has it.
  void Selected(bool programs, int32_t bank, int32_t number);
  // What a record may start from: the musician's contents, and the instrument's where they may
  // lack it.
  std::vector<Content> StartsOf(size_t record);
  // The instrument's edit buffer (theirs) under the name the musician gave it, who may not have it
  // whole; null when they gave it none.
  Content NamedByTheMusician(size_t record, const Content& theirs);
  void CheckAfter();
  void SaveWhileAsked();
  // A break of the rule, with the records it concerns.
  void Break(const std::string& what, const std::vector<std::string>& records = {});
  void BreakIf(const std::string& what, const std::vector<std::string>& records);
  void Note(const std::string& what);
  Bytes Image();
  Bytes InstrumentNow();
  Bytes InstrumentAsReceived();

  World world_;
  Oracle oracle_;
  std::vector<Saved> saves_, presets_;
  std::vector<SavedFile> files_;
  bool retry_ = false;            // answer questions with Retry, else Cancel
  bool saveAtQuestion_ = false;   // the host saves while the next question is up
  bool toldRunning_ = false;      // the instance was told the sequencer started, and not that it stopped
  std::optional<Holdings> waitingProject_;  // a chunk that waits: the project it brings
  std::optional<Oracle> beforeWaiting_;     // what the musician had before it came
  int32_t panelEdits_ = 0;
  std::map<size_t, std::string> named_;  // edit buffers the musician named, who never had them whole
  Content presetSong_;                   // a sequencer preset given and not yet loaded: its song's settings
  int32_t presetSongNumber_ = 0;         // and the song it loads into
  size_t violationsSeen_[2] = {0, 0};
  StepState step_;
  std::vector<Step> ran_;
  std::vector<std::string> log_;
  std::vector<std::string> breaks_;
};

}  // namespace scenario
