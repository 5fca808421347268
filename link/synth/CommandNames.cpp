// The names the model's notes give its commands, as the menus name them.
#include <algorithm>
#include <iterator>

#include "link/RemoteSynth.h"
#include "link/synth/InstrumentGate.h"

namespace Q52730 {

namespace {

// One row of the lookup table: a command number and its text. Both members are plain values, so
// the table can be constexpr, with nothing to build at start-up and nothing to lock when several
// threads read it.
struct Named {
  int32_t command;
  const char* name;
};

// CommandName searches by value, so the rows may stand in any order; were a command listed twice,
// the earlier row would win. Nothing ties the table to the command constants at compile time: a
// command added without a row still builds and gets the name "Command".
constexpr Named kCommandNames[] = {
    {kCmdTransmitAll, "Transmit All"},
    {kCmdReceiveAll, "Receive All"},
    {kCmdTransmitSounds, "Transmit Sounds"},
    {kCmdReceiveSounds, "Receive Sounds"},
    {kCmdWriteSound, "Write"},
    {kCmdInitializePrograms, "Initialize Program"},
    {kCmdCopyOscillator, "Copy Oscillator"},
    {kCmdSwapOscillators, "Swap Oscillator"},
    {kCmdCopyEG, "Copy EG"},
    {kCmdCopyLFO, "Copy LFO"},
    {kCmdSwapLFOsOfOSC1, "Swap LFO 1&2 of OSC1"},
    {kCmdSwapLFOsOfOSC2, "Swap LFO 1&2 of OSC2"},
    {kCmdCopyArpeggiator, "Copy Arpeggiator"},
    {kCmdCopyDrumTrack, "Copy Drum Track"},
    {kCmdCopyInsertEffect, "Copy Insert Effect"},
    {kCmdSwapInsertEffects, "Swap Insert Effect"},
    {kCmdCopyMasterEffect, "Copy MFX"},
    {kCmdSwapMasterEffects, "Swap MFX"},
    {kCmdCopyFromCombination, "Copy From Combination"},
    {kCmdCopyStepSequencer, "Copy Step Seq"},
    {kCmdInitializeCombinations, "Initialize Combination"},
    {kCmdCopyFromProgram, "Copy From Program"},
    {kCmdCreateSong, "Create Song"},
    {kCmdDeleteSong, "Delete Song"},
    {kCmdCopyFromSong, "Copy From Song"},
    {kCmdGMInitialize, "GM Initialize"},
    {kCmdTransmitGlobal, "Transmit Global"},
    {kCmdReceiveGlobal, "Receive Global"},
    {kCmdCopyScale, "Copy Scale"},
    {kCmdResetControllerAssign, "Reset Controller MIDI Assign"},
    {kCmdWriteDrumKits, "Write Drum Kits"},
    {kCmdTransmitDrumKits, "Transmit Drum Kits"},
    {kCmdReceiveDrumKits, "Receive Drum Kits"},
    {kCmdCopyDrumKit, "Copy Drum Kit"},
    {kCmdInitializeDrumKits, "Initialize Drum Kit"},
    {kCmdCopyKeySetup, "Copy Key Setup"},
    {kCmdSwapKeySetup, "Swap Key Setup"},
    {kCmdWriteArpPatterns, "Write Arpeggio Patterns"},
    {kCmdTransmitArpPatterns, "Transmit Arpeggio Patterns"},
    {kCmdReceiveArpPatterns, "Receive Arpeggio Patterns"},
    {kCmdCopyArpPattern, "Copy Arpeggio Pattern"},
    {kCmdInitializeArpPatterns, "Initialize Arpeggio Pattern"},
    {kCmdInitializeSteps, "Initialize Steps"},
    {kCmdCopySteps, "Copy Step"},
    {kCmdDeleteStep, "Delete Step"},
    {kCmdInsertStep, "Insert Step"},
    {kCmdRotateSteps, "Rotate Step"},
    {kCmdWriteFavorites, "Write Favorites"},
    {kCmdTransmitFavorites, "Transmit Favorites"},
    {kCmdReceiveFavorites, "Receive Favorites"},
    {kCmdSaveAsDefault, "Save as Default"},
    {kCmdRestoreData, "Restore Data"},
};

}  // namespace

// The result points to a string literal: it stays valid as long as this code is loaded, the caller
// must not free it, and it is not null even for an unknown number. kCmdCopyMasterEffect, for
// instance, gives "Copy MFX".
const char* CommandName(int32_t command) {
  const auto* found = std::find_if(std::begin(kCommandNames), std::end(kCommandNames),
                                   [&](const Named& named) { return named.command == command; });
  // The end test has to come before the dereference: a number with no row leaves found one past
  // the last row, where there is no name to read.
  return found == std::end(kCommandNames) ? "Command" : found->name;
}

}  // namespace Q52730
