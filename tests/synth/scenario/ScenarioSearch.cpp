/*
 * Draws random sequences of scenario steps with rapidcheck, runs each against a fresh Runner, and
 * keeps the shortest sequence found to break the rule. A small model, SearchState, follows each
 * sequence as it is drawn: AStep offers the steps that fit the model, StepCommand checks a step
 * against it again, and Apply moves it on. The property inside Search gives those commands to
 * rapidcheck, which calls it anew for every sequence and, after a failure, for every shrinking
 * candidate. Search stores the filters in file-wide lists before the first sequence, since the
 * commands read them from there.
 */
#include "tests/synth/scenario/ScenarioSearch.h"

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "tests/synth/scenario/ScenarioDraw.h"
#include "tests/synth/scenario/ScenarioRunner.h"

namespace scenario {

namespace {

// What a step's validity depends on.
struct SearchState {
  // How many of each the sequence has made so far. Steps refer to them by numbers starting at 1,
  // so with saves at 2 the valid items are 1 and 2, and at 0 there is none.
  int32_t saves = 0, presets = 0, files = 0;
  // Set by the first new instance and not cleared again in the sequence.
  bool instance = false;
};

// Whether the step can run at this point of a sequence. Every kind but a new instance needs an
// instance, and a step that refers to a save, preset or file needs a number already handed out. It
// has to agree with what AStep offers, or drawn steps would be discarded.
bool Valid(const Step& s, const SearchState& state) {
  switch (s.kind) {
    case StepKind::kNewInstance: return true;
    case StepKind::kRestore:
    case StepKind::kGiveChunk: return state.instance && s.item >= 1 && s.item <= state.saves;
    case StepKind::kGiveTwoChunks:
      // The two numbers are checked separately and may be equal: one save is enough to give its
      // chunk twice.
      return state.instance && s.item >= 1 && s.item <= state.saves && s.second >= 1 && s.second <= state.saves;
    case StepKind::kGivePreset: return state.instance && s.item >= 1 && s.item <= state.presets;
    case StepKind::kLoadFile: return state.instance && s.item >= 1 && s.item <= state.files;
    default: return state.instance;
  }
}

// Moves the model on as if the step had been done, without a Runner. The counts only go up, and a
// new instance resets none of them, so a number that was valid once stays valid for the rest of
// the sequence.
void Apply(const Step& s, SearchState& state) {
  switch (s.kind) {
    case StepKind::kNewInstance:
    case StepKind::kRestore: state.instance = true; break;
    case StepKind::kSave: ++state.saves; break;
    case StepKind::kSavePreset: ++state.presets; break;
    case StepKind::kSaveFile: ++state.files; break;
    default: break;
  }
}

// Steps the search leaves out (SearchOptions::without), and breaks it looks past (past).
std::vector<std::string> gWithout;
// Search replaces both lists as it begins and the commands read them while it runs, so one search
// has to end before another starts in the same process.
std::vector<std::string> gPast;

// Plain substring matching, with case and spacing significant. Empty pieces are skipped because an
// empty string is found in every text: a single one would otherwise match every step and every
// break.
bool HoldsOneOf(const std::string& text, const std::vector<std::string>& pieces) {
  return std::any_of(pieces.begin(), pieces.end(),
                     [&](const std::string& p) { return !p.empty() && text.find(p) != std::string::npos; });
}

// The runner broke the rule in a way looked past: its sequence ends there.
bool LookedPast(const Runner& runner) {
  // A runner without breaks is not looked past, whatever the list holds.
  if (runner.Breaks().empty()) return false;
  // All breaks are joined into one text, so one matching piece is enough: with two breaks of which
  // only one matches, the whole sequence counts as looked past. The newline keeps a piece without
  // one from matching across the end of one break and the start of the next.
  std::string breaks;
  for (const std::string& b : runner.Breaks()) breaks += b + "\n";
  return HoldsOneOf(breaks, gPast);
}

// Compares against the text Describe gives for the step, arguments included, so a piece can leave
// out a whole kind of step or just one form of it. A change to Describe's wording changes what
// existing pieces match.
bool LeftOut(const Step& s) {
  const std::string text = Describe(s);
  for (const std::string& w : gWithout)
    if (!w.empty() && text.find(w) != std::string::npos) return true;
  return false;
}

// One step as a rapidcheck command. rapidcheck calls checkPreconditions and apply on the model
// alone while it builds or shrinks a sequence, and run on the real Runner once the sequence is
// complete.
class StepCommand : public rc::state::Command<SearchState, Runner> {
 public:
  explicit StepCommand(Step step) : step_(step) {}
  // This matters most in shrinking, where earlier steps are removed: when the only save goes, a
  // later restore of item 1 no longer fits the model and must not run. Steps left out by the
  // options are rejected here as well, so a very broad filter can make rapidcheck give up for want
  // of valid steps.
  void checkPreconditions(const SearchState& s) const override { RC_PRE(Valid(step_, s) && !LeftOut(step_)); }
  void apply(SearchState& s) const override { Apply(step_, s); }
  void run(const SearchState&, Runner& runner) const override {
    // After a break that is looked past, the remaining commands of the sequence do nothing, as
    // what the musician has is no longer known to be right. The sequence then passes.
    if (LookedPast(runner)) return;
    // Run returns false for a break or a stuck instance. The second check lets a break pass that
    // this very step caused and the options look past; anything else throws here with the report
    // and ends the sequence.
    if (!runner.Run(step_) && !LookedPast(runner)) RC_FAIL(runner.Report());
  }
  // rapidcheck prints the steps of a counterexample through this.
  void show(std::ostream& os) const override { os << Describe(step_); }

 private:
  Step step_;
};
using CommandPtr = std::shared_ptr<const rc::state::Command<SearchState, Runner>>;

// ---- drawing steps ----

rc::Gen<Instrument> AnInstrument() { return rc::gen::element(Instrument::kX, Instrument::kY); }

// Everything; everything but a few banks or blocks (the sync a musician trims); or any switches.
rc::Gen<Selection> ASelection() {
  // A draw with the star operator works only while rapidcheck is running a generator, hence the
  // exec around it. The flag is captured by value because the generator runs after this function
  // has returned.
  const auto some = [](bool most) {
    return rc::gen::exec([most] {
      // Each switch off with a chance of one in five (most), else of one in two.
      const auto on = [most] { return *rc::gen::inRange(0, most ? 5 : 2) != 0; };
      Selection s;
      s.all = false;
      s.programs = on();
      // Banks are drawn only for a block that is switched on. The shift binds tighter than the or,
      // so banks 0 and 3 add 1 and 8 to the mask; ten banks need the 16-bit mask, while the seven
      // combination banks fit in 8 bits.
      for (int32_t b = 0; b < 10 && s.programs; ++b)
        if (on()) s.programBanks = static_cast<uint16_t>(s.programBanks | 1u << b);
      s.combinations = on();
      for (int32_t b = 0; b < 7 && s.combinations; ++b)
        if (on()) s.combinationBanks = static_cast<uint8_t>(s.combinationBanks | 1u << b);
      s.songs = on();
      s.drumKits = on();
      s.arpPatterns = on();
      s.favorites = on();
      return s;
    });
  };
  return rc::gen::weightedOneOf<Selection>({{2, rc::gen::just(Selection{})}, {2, some(true)}, {1, some(false)}});
}

// A few numbers of each block, so that steps meet on the same records.
rc::Gen<int32_t> ASoundNumber() { return rc::gen::element<int32_t>(5, 0, 127); }
// Three draws in four take one of the banks 3, 0 and 9, the fourth takes any of the ten. Bank 3
// thus comes up in 0.75 / 3 + 0.25 / 10 = 27.5 percent of draws, while every bank can still be
// reached.
rc::Gen<int32_t> AProgramBank() {
  return rc::gen::weightedOneOf<int32_t>({{3, rc::gen::element<int32_t>(3, 0, 9)}, {1, rc::gen::inRange<int32_t>(0, 10)}});
}
// The same scheme with two favoured banks out of seven: bank 1 comes up in 0.75 / 2 + 0.25 / 7,
// about 41 percent of draws.
rc::Gen<int32_t> ACombinationBank() {
  return rc::gen::weightedOneOf<int32_t>({{3, rc::gen::element<int32_t>(1, 3)}, {1, rc::gen::inRange<int32_t>(0, 7)}});
}

// The fields of a Target are the kind, the bank, the number and the all-data flag, in that order.
rc::Gen<Target> AProgram() {
  return rc::gen::exec([] { return Target{RecordKind::kProgram, *AProgramBank(), *ASoundNumber(), false}; });
}
rc::Gen<Target> ACombination() {
  return rc::gen::exec([] { return Target{RecordKind::kCombination, *ACombinationBank(), *ASoundNumber(), false}; });
}
// One of two numbers of a kind that has no banks; its bank is 0.
rc::Gen<Target> AnItem(RecordKind kind, int32_t a, int32_t b) {
  return rc::gen::map(rc::gen::element(a, b), [kind](int32_t n) { return Target{kind, 0, n, false}; });
}
// The number -1 stands for the whole bank or block instead of one record in it.
rc::Gen<Target> Whole(RecordKind kind, int32_t bank = 0) { return rc::gen::just(Target{kind, bank, -1, false}); }

// A record, a bank or a block that a receive command names.
rc::Gen<Target> AReceived() {
  return rc::gen::weightedOneOf<Target>({
      {4, AProgram()},
      {3, rc::gen::map(AProgramBank(), [](int32_t b) { return Target{RecordKind::kProgram, b, -1, false}; })},
      {2, ACombination()},
      {1, rc::gen::map(ACombinationBank(), [](int32_t b) { return Target{RecordKind::kCombination, b, -1, false}; })},
      {1, AnItem(RecordKind::kDrumKit, 3, 57)},
      {1, Whole(RecordKind::kDrumKit)},
      {1, AnItem(RecordKind::kArpPattern, 3, 1279)},
      {1, AnItem(RecordKind::kFavorite, 3, 100)},
      {1, Whole(RecordKind::kFavorite)},
      {1, Whole(RecordKind::kGlobal)},
  });
}

// What a data file holds.
rc::Gen<Target> AFileKind() {
  // The first choice sets the all-data flag, so its kind and bank are only fillers.
  return rc::gen::weightedOneOf<Target>({
      {3, rc::gen::just(Target{RecordKind::kProgram, 0, -1, true})},
      {3, rc::gen::map(AProgramBank(), [](int32_t b) { return Target{RecordKind::kProgram, b, -1, false}; })},
      {1, rc::gen::map(ACombinationBank(), [](int32_t b) { return Target{RecordKind::kCombination, b, -1, false}; })},
      {1, Whole(RecordKind::kCurrentProgram)},
      {1, Whole(RecordKind::kDrumKit)},
      {1, AnItem(RecordKind::kDrumKit, 3, 57)},
      {1, Whole(RecordKind::kFavorite)},
  });
}

// Single records only, taken from the same few numbers the receive, write and file steps use. A
// change at the panel therefore often hits a record that another step of the sequence also
// touches.
rc::Gen<Target> APanelRecord() {
  return rc::gen::weightedOneOf<Target>({
      {4, AProgram()},
      {2, ACombination()},
      {1, AnItem(RecordKind::kDrumKit, 3, 57)},
      {1, AnItem(RecordKind::kArpPattern, 3, 1279)},
      {1, AnItem(RecordKind::kFavorite, 3, 100)},
  });
}

// The messages of a restore's transmission and of a sync most often.
rc::Gen<Message> AMessage() {
  // The weights add up to 25, so a program bank dump or request is drawn in 3 of 25 cases each,
  // and a message of weight 1 in 1 of 25.
  return rc::gen::weightedElement<Message>({{3, Message::kProgramBankDump},
                                            {2, Message::kCombinationBankDump},
                                            {1, Message::kProgramDump},
                                            {1, Message::kDrumKitsDump},
                                            {1, Message::kGlobalDump},
                                            {2, Message::kCurrentProgramDump},
                                            {3, Message::kProgramBankRequest},
                                            {1, Message::kCombinationBankRequest},
                                            {1, Message::kProgramRequest},
                                            {1, Message::kDrumKitsRequest},
                                            {2, Message::kWrite},
                                            {1, Message::kDrumKitDump},
                                            {1, Message::kArpPatternDump},
                                            {1, Message::kFavoriteDump},
                                            {1, Message::kGlobalRequest},
                                            {1, Message::kCurrentProgramRequest},
                                            {1, Message::kStoreRequest},
                                            {1, Message::kAny}});
}

// A few records of each block, so that steps meet on the same ones.
rc::Gen<int32_t> AKit() { return rc::gen::element<int32_t>(3, 44, 57); }
// Numbers shared by edits, utilities and transmissions of patterns, for the same reason as the
// kits above.
rc::Gen<int32_t> APattern() { return rc::gen::element<int32_t>(2, 995, 1100, 1279); }

Step AUtility(Utility u) {
  Step s;
  s.kind = StepKind::kUtility;
  s.utility = u;
  return s;
}

// A utility of any kind, with arguments drawn where it takes them.
rc::Gen<Step> AUtilityStep() {
  // Makes a generator for a utility whose arguments are drawn by fill. fill runs inside exec, so
  // it may use the star operator itself; u and fill are copied, as the generator outlives this
  // call.
  const auto with = [](Utility u, auto fill) {
    return rc::gen::exec([u, fill] {
      Step s = AUtility(u);
      fill(s);
      return s;
    });
  };
  const auto plain = [](Utility u) { return rc::gen::just(AUtility(u)); };
  const auto fromProgram = [with](Utility u) { return with(u, [](Step& s) { s.source = *AProgram(); }); };
  // These two only set the target, so that the utilities below can call them first and then add
  // their own values to the same step.
  const auto onKit = [](Step& s) { s.target = Target{RecordKind::kDrumKit, 0, *AKit(), false}; };
  const auto onPattern = [](Step& s) { s.target = Target{RecordKind::kArpPattern, 0, *APattern(), false}; };
  return rc::gen::weightedOneOf<Step>({
      {3, fromProgram(Utility::kCopyOscillator)},
      {1, plain(Utility::kSwapOscillators)},
      {2, with(Utility::kSwapLfos, [](Step& s) { s.value = *rc::gen::element(1, 2); })},
      {1, fromProgram(Utility::kCopyLfo)},
      {1, fromProgram(Utility::kCopyArpeggiator)},
      {1, fromProgram(Utility::kCopyInsertEffects)},
      {1, with(Utility::kSwapInsertEffects, [](Step& s) { s.value = 1, s.second = *rc::gen::element(2, 5); })},
      {1, plain(Utility::kInitializeProgram)},
      {1, with(Utility::kCopyProgramIntoTimbre, [](Step& s) { s.source = *AProgram(), s.value = *rc::gen::element(1, 8); })},
      {2, with(Utility::kCopyCombinationIntoSong, [](Step& s) { s.source = *ACombination(); })},
      {1, with(Utility::kCopyProgramIntoTrack, [](Step& s) { s.source = *AProgram(), s.value = *rc::gen::element(1, 8); })},
      {2, with(Utility::kCopyDrumKit, [](Step& s) {
         s.target = Target{RecordKind::kDrumKit, 0, *rc::gen::element<int32_t>(44, 57), false};
         s.source = Target{RecordKind::kDrumKit, 0, *AKit(), false};
         // Keeps a kit from being copied onto itself. The target is 44 or 57, so 3 always differs
         // from it: a draw of target 44 and source 44 becomes source 3.
         if (s.source.number == s.target.number) s.source.number = 3;
       })},
      {1, with(Utility::kInitializeDrumKit,
               [](Step& s) { s.target = Target{RecordKind::kDrumKit, 0, *rc::gen::element<int32_t>(44, 50, 57), false}; })},
      {2, with(Utility::kSwapKeys, [onKit](Step& s) { onKit(s), s.value = 36, s.second = *rc::gen::element(38, 60); })},
      {1, with(Utility::kCopyKeys, [onKit](Step& s) {
         onKit(s);
         s.value = 36, s.second = 40;
         // Neither 60 nor 126 is among the numbers AKit draws for the target, so no check for
         // equal numbers is needed here.
         s.source = Target{RecordKind::kDrumKit, 0, *rc::gen::element<int32_t>(60, 126), false};
       })},
      {2, with(Utility::kCopyPattern, [](Step& s) {
         s.target = Target{RecordKind::kArpPattern, 0, *rc::gen::element<int32_t>(995, 1100), false};
         s.source = Target{RecordKind::kArpPattern, 0, *APattern(), false};
         // The same guard as for kits: the target is 995 or 1100, so the replacement 2 cannot be
         // equal to it.
         if (s.source.number == s.target.number) s.source.number = 2;
       })},
      {1, with(Utility::kInitializePattern,
               [](Step& s) { s.target = Target{RecordKind::kArpPattern, 0, *rc::gen::element<int32_t>(1100, 1279), false}; })},
      {2, with(Utility::kInsertStep, [onPattern](Step& s) { onPattern(s), s.value = *rc::gen::element(0, 5, 63); })},
      {1, with(Utility::kDeleteStep, [onPattern](Step& s) { onPattern(s), s.value = *rc::gen::element(0, 5, 63); })},
      {1, with(Utility::kRotateSteps, onPattern)},
      {1, with(Utility::kCopyScale, [](Step& s) { s.value = *rc::gen::element(3, 4, 5), s.second = *rc::gen::element(0, 2); })},
  });
}

// A record, a bank, a block or all data that a transmit command names.
rc::Gen<Target> ATransmitted() {
  // Names targets at every level: one record, a bank (number -1), all program banks (bank and
  // number -1), an edit buffer, or all data through the flag. The step that uses this decides from
  // the level whether storing may be asked for.
  return rc::gen::weightedOneOf<Target>({
      {3, AProgram()},
      {3, rc::gen::map(AProgramBank(), [](int32_t b) { return Target{RecordKind::kProgram, b, -1, false}; })},
      {1, rc::gen::just(Target{RecordKind::kProgram, -1, -1, false})},
      {1, ACombination()},
      {1, rc::gen::map(ACombinationBank(), [](int32_t b) { return Target{RecordKind::kCombination, b, -1, false}; })},
      {1, Whole(RecordKind::kCurrentProgram)},
      {1, Whole(RecordKind::kCurrentCombination)},
      {1, Whole(RecordKind::kCurrentMulti)},
      {1, rc::gen::map(AKit(), [](int32_t k) { return Target{RecordKind::kDrumKit, 0, k, false}; })},
      {1, Whole(RecordKind::kDrumKit)},
      {1, rc::gen::map(APattern(), [](int32_t p) { return Target{RecordKind::kArpPattern, 0, p, false}; })},
      {1, AnItem(RecordKind::kFavorite, 3, 100)},
      {1, Whole(RecordKind::kFavorite)},
      {1, Whole(RecordKind::kGlobal)},
      {2, rc::gen::just(Target{RecordKind::kProgram, 0, -1, true})},
  });
}

// One step valid in state, each kind by its weight.
rc::Gen<Step> AStep(const SearchState& state) {
  const auto kind = [](StepKind k) {
    Step s;
    s.kind = k;
    return s;
  };
  // A step that refers to one of count things made earlier. The upper end of inRange is excluded,
  // so count + 1 gives 1 to count. count must be at least 1, as an empty range cannot be drawn;
  // the callers below check that first.
  const auto numbered = [](StepKind k, int32_t count) {
    return rc::gen::map(rc::gen::inRange<int32_t>(1, count + 1), [k](int32_t item) {
      Step s;
      s.kind = k;
      s.item = item;
      return s;
    });
  };
  const rc::Gen<Step> newInstance = rc::gen::exec([kind] {
    Step s = kind(StepKind::kNewInstance);
    s.beside = *AnInstrument();
    s.selection = *ASelection();
    return s;
  });
  // With no instance, this is the one kind of step that is valid, so every sequence begins with
  // it. The fixed size matters because inRange narrows with rapidcheck's size: at size 0 it
  // returns only its lower end, which would turn every switch of a trimmed selection off.
  if (!state.instance) return rc::gen::resize(100, newInstance);
  // Each entry is a weight and a generator. The entries listed here add up to 64; those appended
  // below depend on what the sequence has made so far. A new kind of step needs an entry here and,
  // if it depends on the model, a case in Valid and Apply.
  std::vector<std::pair<size_t, rc::Gen<Step>>> choices = {
      {6, rc::gen::just(kind(StepKind::kSave))},
      {3, newInstance},
      {3, rc::gen::exec([kind] {
         Step s = kind(StepKind::kSelect);
         s.selection = *ASelection();
         return s;
       })},
      {5, rc::gen::exec([kind] {
         Step s = kind(StepKind::kReceive);
         s.target = *AReceived();
         return s;
       })},
      {1, rc::gen::just(kind(StepKind::kReceiveAll))},
      {5, rc::gen::exec([kind] {
         Step s = kind(StepKind::kWrite);
         s.target = *rc::gen::weightedOneOf<Target>({{3, AProgram()}, {1, ACombination()}});
         return s;
       })},
      {3, rc::gen::exec([kind] {
         Step s = kind(StepKind::kEdit);
         s.edit = *rc::gen::element(EditKind::kMasterTune, EditKind::kProgramLevel, EditKind::kProgramName,
                                    EditKind::kCombinationName);
         // The range depends on the edit drawn just before: -50 to 50 for the master tune, 0 to
         // 127 for the level, and 0 to 99 for a name.
         s.value = s.edit == EditKind::kMasterTune ? *rc::gen::inRange(-50, 51)
                   : s.edit == EditKind::kProgramLevel ? *rc::gen::inRange(0, 128)
                                                       : *rc::gen::inRange(0, 100);
         return s;
       })},
      {2, rc::gen::exec([kind] {
         Step s = kind(StepKind::kEdit);
         s.edit = *rc::gen::element(EditKind::kDrumKitName, EditKind::kPatternName, EditKind::kFavoriteChannel,
                                    EditKind::kSongName);
         // Only edits of a numbered record get a target; the song name keeps the default one.
         if (s.edit == EditKind::kDrumKitName) s.target = Target{RecordKind::kDrumKit, 0, *AKit(), false};
         if (s.edit == EditKind::kPatternName) s.target = Target{RecordKind::kArpPattern, 0, *APattern(), false};
         if (s.edit == EditKind::kFavoriteChannel) s.target = Target{RecordKind::kFavorite, 0, *rc::gen::element(3, 100), false};
         s.value = s.edit == EditKind::kFavoriteChannel ? *rc::gen::inRange(0, 16) : *rc::gen::inRange(0, 100);
         return s;
       })},
      {6, AUtilityStep()},
      {3, rc::gen::exec([kind] {
         Step s = kind(StepKind::kTransmit);
         s.target = *ATransmitted();
         // Storing can be asked for with banks, whole blocks and single kits, patterns or
         // favorites. It is not combined with all data, an edit buffer, the global data, or a
         // single program or combination.
         const bool stored = !s.target.allData && !IsEditBuffer(s.target.kind) && s.target.kind != RecordKind::kGlobal &&
                             !(s.target.kind == RecordKind::kProgram && s.target.number >= 0) &&
                             !(s.target.kind == RecordKind::kCombination && s.target.number >= 0);
         // One in three of the transmissions that allow it. When stored is false the draw is
         // skipped and the flag stays off.
         s.store = stored && *rc::gen::inRange(0, 3) == 0;
         return s;
       })},
      {2, rc::gen::exec([kind] {
         Step s = kind(StepKind::kMode);
         s.value = *rc::gen::weightedElement<int32_t>({{3, 2}, {2, 0}, {2, 4}, {1, 8}});
         return s;
       })},
      {2, rc::gen::exec([kind] {
         Step s = kind(StepKind::kHostProgram);
         s.value = *rc::gen::weightedElement<int32_t>({{3, -1}, {1, 0}, {1, 5}, {1, 127}});
         return s;
       })},
      {1, rc::gen::exec([kind] {
         Step s = kind(StepKind::kHostBankSelect);
         s.second = 0;
         s.target.bank = *AProgramBank();
         s.value = *ASoundNumber();
         return s;
       })},
      {2, rc::gen::exec([kind] {
         Step s = kind(StepKind::kPanelSelect);
         s.target = *rc::gen::weightedOneOf<Target>({{3, AProgram()}, {1, ACombination()}});
         return s;
       })},
      {2, rc::gen::exec([kind] {
         Step s = kind(StepKind::kSaveFile);
         s.target = *AFileKind();
         return s;
       })},
      {4, rc::gen::exec([kind] {
         Step s = kind(StepKind::kPanelChange);
         s.target = *APanelRecord();
         return s;
       })},
      {1, rc::gen::exec([kind] {
         Step s = kind(StepKind::kPanelDump);
         s.target.bank = *AProgramBank();
         return s;
       })},
      {5, rc::gen::exec([kind] {
         Step s = kind(StepKind::kFault);
         // The action is drawn before the message because it limits which messages make sense with
         // it. The weights add up to 10, so a plain refusal makes up 4 faults in 10.
         s.action = *rc::gen::weightedElement<FaultAction>({{4, FaultAction::kRefuse},
                                                            {1, FaultAction::kDrop},
                                                            {2, FaultAction::kLate},
                                                            {1, FaultAction::kDamage},
                                                            {1, FaultAction::kCutShort},
                                                            {1, FaultAction::kRefuseSecond}});
         // Only a dump can be cut short: the answer to a request.
         s.message = s.action == FaultAction::kRefuseSecond
                         ? *rc::gen::weightedElement<Message>({{3, Message::kWrite}, {1, Message::kProgramBankDump}})
                     : s.action == FaultAction::kCutShort ? *rc::gen::weightedElement<Message>(
                                                                {{3, Message::kProgramBankRequest},
                                                                 {1, Message::kCombinationBankRequest},
                                                                 {1, Message::kProgramRequest},
                                                                 {1, Message::kDrumKitsRequest},
                                                                 {1, Message::kGlobalRequest},
                                                                 {1, Message::kCurrentProgramRequest},
                                                                 {1, Message::kAny}})
                                                          : *AMessage();
         return s;
       })},
      {2, rc::gen::exec([kind] {
         Step s = kind(StepKind::kCancelAt);
         s.message = *AMessage();
         return s;
       })},
      {2, rc::gen::exec([kind] {
         Step s = kind(StepKind::kAnswer);
         s.retry = *rc::gen::arbitrary<bool>();
         return s;
       })},
      {1, rc::gen::just(kind(StepKind::kSaveAtQuestion))},
      {1, rc::gen::just(kind(StepKind::kSavePreset))},
      {1, rc::gen::just(kind(StepKind::kSequencerStart))},
      {1, rc::gen::just(kind(StepKind::kSequencerStop))},
  };
  // Restores and chunks are offered only once there is a save to take them from. They add 11 to
  // the weights, so with a save but no preset or file a restore is drawn in 7 of 75 steps.
  if (state.saves > 0) {
    choices.push_back({7, rc::gen::exec([state, kind] {
                         Step s = kind(StepKind::kRestore);
                         s.item = *rc::gen::inRange<int32_t>(1, state.saves + 1);
                         s.beside = *AnInstrument();
                         s.chunkFirst = *rc::gen::weightedElement<bool>({{3, true}, {1, false}});
                         return s;
                       })});
    choices.push_back({3, rc::gen::exec([state, kind] {
                         Step s = kind(StepKind::kGiveChunk);
                         s.item = *rc::gen::inRange<int32_t>(1, state.saves + 1);
                         // The weights add up to 14: the chunk goes in as saved in 8 of 14 cases,
                         // and in each of the six altered forms in 1 of 14.
                         s.variant = *rc::gen::weightedElement<ChunkVariant>({{8, ChunkVariant::kAsSaved},
                                                                              {1, ChunkVariant::kOldVersion},
                                                                              {1, ChunkVariant::kNewerRecord},
                                                                              {1, ChunkVariant::kCutShort},
                                                                              {1, ChunkVariant::kOriginByteChanged},
                                                                              {1, ChunkVariant::kOriginsAllInitial},
                                                                              {1, ChunkVariant::kOriginsAllHeld}});
                         // Only this variant uses the value, a number from 0 to 3999; for the
                         // others it keeps its default.
                         if (s.variant == ChunkVariant::kOriginByteChanged) s.value = *rc::gen::inRange(0, 4000);
                         return s;
                       })});
    choices.push_back({1, rc::gen::exec([state, kind] {
                         Step s = kind(StepKind::kGiveTwoChunks);
                         s.item = *rc::gen::inRange<int32_t>(1, state.saves + 1);
                         // May draw the same number as the first, which gives one chunk twice in a
                         // row.
                         s.second = *rc::gen::inRange<int32_t>(1, state.saves + 1);
                         return s;
                       })});
  }
  if (state.presets > 0) choices.push_back({1, numbered(StepKind::kGivePreset, state.presets)});
  if (state.files > 0) choices.push_back({2, numbered(StepKind::kLoadFile, state.files)});
  // The sum has to be taken after the last entry was appended, or the entries at the end could not
  // be drawn.
  size_t total = 0;
  for (const auto& c : choices) total += c.first;
  // Each kind by its weight, and each choice in its full range, however long the sequence.
  return rc::gen::resize(100, rc::gen::mapcat(rc::gen::inRange<size_t>(0, total), [choices](size_t pick) {
    // Walks the weights until the pick falls inside one. The list starts with 6, 3, 3: a pick of
    // 10 loses 6 and then 3, leaving 1, which is below the third weight, so the third entry is
    // taken.
    for (const auto& c : choices) {
      if (pick < c.first) return c.second;
      pick -= c.first;
    }
    // Not reached, since the pick is below the sum of the weights; the lambda still needs a return
    // value here.
    return choices.front().second;
  }));
}

}  // namespace

// A step from a made-up state with an instance and three of everything, so that each kind can come
// up and item numbers run from 1 to 3. An empty state would yield nothing but new instances. The
// filters of a search do not apply, as StepCommand is what checks them.
rc::Gen<Step> AnyStep() {
  SearchState state;
  state.instance = true;
  state.saves = state.presets = state.files = 3;
  return AStep(state);
}

// Runs options.count sequences, or stops at the first that fails and shrinks it. The same seed and
// options draw the same sequences, but how far shrinking gets also depends on the clock.
SearchResult Search(const SearchOptions& options) {
  using Clock = std::chrono::steady_clock;
  gWithout = options.without;
  gPast = options.past;
  SearchResult result;
  const Clock::time_point start = Clock::now();
  bool failed = false;
  Clock::time_point shrinkEnd{};
  // Starts at the largest value so that the first break found is always recorded.
  size_t shortest = SIZE_MAX;
  const auto property = [&] {
    // Shrinking has had its time: every further candidate passes, so it ends with the shortest so far.
    if (failed && Clock::now() > shrinkEnd) return;
    // A new world for each call, so nothing an earlier sequence or candidate did can affect this
    // one.
    Runner runner;
    // Shrinking candidates count too, so after a failure this can exceed options.count. Candidates
    // skipped because the time is up do not.
    ++result.sequences;
    try {
      rc::state::check(SearchState{}, runner, [](const SearchState& s) {
        return rc::gen::map(AStep(s), [](Step step) -> CommandPtr { return std::make_shared<StepCommand>(step); });
      });
    } catch (...) {
      if (options.verbose) std::printf("sequence %d:\n%s\n", result.sequences, runner.Report().c_str());
      result.steps += static_cast<int>(runner.Ran().size());
      // Equal lengths replace the record as well, because shrinking goes on to simplify the
      // arguments of the steps: after failures of 9, 5 and again 5 steps, the last one is kept.
      // Exceptions without a break, such as a discarded sequence, are not recorded.
      if (!runner.Breaks().empty() && runner.Ran().size() <= shortest) {
        shortest = runner.Ran().size();
        result.stepsText = Describe(runner.Ran());
        result.report = runner.Report();
      }
      // The time for shrinking runs from the first break. This has to come before failed is
      // updated below, or the limit would never be set; once failed is true, later failures no
      // longer push it back.
      if (!failed) shrinkEnd = Clock::now() + std::chrono::minutes(options.shrinkMinutes);
      failed = failed || !runner.Breaks().empty();
      // rapidcheck reports failures and discards by exception. Without the rethrow it would take
      // this sequence as passed and neither shrink nor report it.
      throw;
    }
    if (options.verbose) std::printf("sequence %d:\n%s\n", result.sequences, runner.Report().c_str());
    result.steps += static_cast<int>(runner.Ran().size());
    // Such a sequence passes but was cut off at its break, so the count shows how many did not run
    // to their end.
    if (LookedPast(runner)) ++result.lookedPast;
  };
  // Goes through rapidcheck's detail interface to set the parameters from the options and get the
  // result as a value to inspect.
  rc::detail::TestParams params;
  params.seed = options.seed;
  params.maxSuccess = options.count;
  // rapidcheck raises the size towards this limit over the run and draws the length of a sequence
  // from it, so early sequences are short and later ones approach maxSteps. AStep fixes its own
  // size, so the steps themselves are unaffected.
  params.maxSize = options.maxSteps;
  rc::detail::TestMetadata metadata;
  metadata.id = "no lost sounds, seed " + std::to_string(options.seed);
  metadata.description = metadata.id;
  const rc::detail::TestResult outcome = rc::detail::checkProperty(rc::detail::toProperty(property), metadata, params);
  // Includes the time spent on shrinking.
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // match fills the variable of the type the outcome holds and returns true for that one only, so
  // at most one branch below is taken.
  rc::detail::FailureResult failure;
  rc::detail::GaveUpResult gaveUp;
  rc::detail::Error error;
  if (outcome.match(failure)) {
    result.passed = false;
    // The report of the shortest sequence is preferred. rapidcheck's own description is used when
    // no break was recorded, as when a step failed without one.
    if (result.report.empty()) result.report = failure.description;
  } else if (outcome.match(gaveUp)) {
    result.passed = false;
    // rapidcheck gives up when too many sequences were discarded for each one that passed. Too few
    // were then checked, so this does not count as a pass.
    result.report = "gave up: " + gaveUp.description;
  } else if (outcome.match(error)) {
    result.passed = false;
    result.report = "error: " + error.description;
  }
  return result;
}

}  // namespace scenario
