// Sequences that break the "no lost sounds" rule, each replayed by name: the step list as the
// scenario search prints it (scripts/scenarios), run in a fresh world and judged by the same
// oracle. Some the search found and shrank (their comments say so); the others were written for
// a known fault that the drawn sequences meet too seldom.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "tests/synth/scenario/ScenarioRunner.h"

namespace scenario {
namespace {

constexpr const char kAllButBankD[] =
    "new instance beside X, sync only programs[A,B,C,E,F,UA,UB,UC,UD] combinations[A,B,C,UA,UB,UC,UD] songs "
    "drum-kits arpeggio-patterns favorites; select all; ";

struct Case {
  std::string name;
  std::string steps;
  std::string breaksToday;  // a piece of the report of its break, while it is on kNotMendedYet
};

const Case kCases[] = {
    // One written program in a bank the sync left out: the restore sends the bank's initial programs.
    {"AProgramWrittenIntoAnUnsyncedBankTakesTheBanksInitialProgramsAlong",
     std::string(kAllButBankD) + "write current program to D-005; save; restore save 1 beside X, chunk before connect",
     "got records the musician did not have:\n      program D-000: the instrument's \"Sim Prog D-000\" became \"InitProg\""},
    // The same after a sync cancelled at its Retry question.
    {"AProgramWrittenAfterACancelledSyncTakesTheBanksInitialProgramsAlong",
     "new instance beside X, sync all; refuse the next program bank request; answer Cancel; "
     "new instance beside X, sync all; write current program to D-005; save; "
     "restore save 1 beside Y, chunk before connect",
     "program D-005: the instrument's \"Sim Prog D-005\" became \"InitProg\", which the musician never had"},
    // Cancel at the Retry question of a restore: the banks not sent come from the instrument.
    {"ARestoreCancelledAtItsRetryQuestionTakesTheInstrumentsBanks",
     "new instance beside X, sync all; save; new instance beside Y, sync all; refuse the next program bank dump; "
     "answer Cancel; restore save 1 beside Y, chunk before connect",
     "after a disturbed restore, the project's records are not where they belong:\n      favorite 0: the image holds"},
    // Found by the search (seed 13, then shortened by hand): the same beside the same instrument
    // takes the instrument's current combination over the project's edited one.
    {"ARestoreCancelledAtItsRetryQuestionTakesTheInstrumentsEditBuffer",
     "new instance beside X, sync all; edit combination name 44; save; refuse the next program bank dump; "
     "answer Cancel; restore save 1 beside X, chunk before connect",
     "current combination: the image holds \"Sim Combi A-000\", but the musician has \"Edit 44\""},
    // Found by the search (seed 3): Cancel in the restore's progress window, and nothing tells the
    // musician what was not sent.
    {"ARestoreCancelledInItsProgressWindowIsNotSaid",
     "new instance beside X, sync all; cancel at the next program bank dump; save; "
     "restore save 1 beside X, chunk before connect",
     "a refused or cancelled transmission was not said"},
    // Two chunks in one go: the older one's bank that the newer never held goes to the instrument.
    {"TheOlderOfTwoQuickChunksPutsItsBankOnTheInstrument",
     std::string(kAllButBankD) + "save; new instance beside Y, sync all; save; new instance beside X, sync all; "
                                 "host gives saves 2 and 1 at once",
     "got records the musician did not have:\n      program D-000: the instrument's \"Sim Prog D-000\" became \"Yim Prog D-000\""},
    // One program received into a bank the sync left out: the restore takes the instrument's instead.
    {"AProgramReceivedIntoAnUnsyncedBankIsLostAtTheRestore",
     std::string(kAllButBankD) + "receive program D-005; save; panel changes program D-005; "
                                 "restore save 1 beside X, chunk before connect",
     "program D-005: the image holds \"Panel 1\", but the musician has \"Sim Prog D-005\""},
    // An edit made while a chunk waits for the sequencer's stop is gone once it stops.
    {"AnEditWhileAChunkWaitsForTheSequencersStopIsLostAtTheStop",
     "new instance beside X, sync all; save; start the sequencer; host gives save 1; edit master tune 10; "
     "stop the sequencer",
     "global: the image holds 00 "},
    // A chunk without the origin record sends the banks its project never synced.
    {"AnOldChunkSendsTheBanksItsProjectNeverSynced",
     std::string(kAllButBankD) + "save; host gives save 1 as an old version wrote it",
     "program D-000: the instrument's \"Sim Prog D-000\" became \"InitProg\""},
    // A chunk with a newer origin record is refused whole, though its native file reads.
    {"AChunkWithANewerOriginRecordIsRefusedWhole",
     "new instance beside X, sync all; save; host gives save 1 with a newer origin record",
     "setChunk refused the saved project, whose native file reads"},
    // The host saves while the question about a refused preset is up: the project lacks the preset.
    {"ASaveWhileAPresetsRetryQuestionIsUpLacksThePreset",
     "new instance beside X, sync all; save preset; edit program name 7; refuse the next current program dump; "
     "save while the next question is up; host gives preset 1",
     "current program: the project holds \"Edit 7\", but the musician has \"Sim Prog A-000\""},
    // Found by the search (seed 22): a chunk given to an instance whose data selection names less
    // goes out only as far as that selection names; the instrument keeps its own records.
    {"AChunkGoesOutOnlyAsFarAsTheInstancesSelectionNames",
     "new instance beside X, sync all; save; new instance beside Y, sync only global; host gives save 1",
     "favorite 0: the instrument holds 20 20 0B 21 00 20 00 20 ..., not the project's"},
    // Found by the search (seeds 12 and 26): the same, and the project's records that selection
    // does not name stay as the image had them (or are received from the instrument over them).
    {"AChunkLosesThePartsTheInstancesSelectionDoesNotName",
     "new instance beside Y, sync all; save; new instance beside Y, sync only global; host gives save 1",
     "drum kit 0: the image holds \"InitDrumkit\", but the musician has \"Yim Kit K-000\""},
    // A damaged chunk is refused with nothing said.
    {"ADamagedChunkIsRefusedWithNothingSaid", "new instance beside X, sync all; save; host gives save 1 cut short",
     "a refused or newer chunk was not said"},
    // The combination write sends the image's edit buffer, which the sync never received: the
    // initial combination goes to the instrument and is stored in the slot.
    {"ACombinationWriteSendsAnEditBufferTheMusicianNeverHad",
     "new instance beside X, sync only programs[A]; write current combination to A-005",
     "combination A-005: the instrument's \"Sim Combi A-005\" became \"InitCombi\", which the musician never had"},
    // The program write fetches the instrument's edit buffer but gives it the name (and category)
    // of the image's, which the sync never received: the instrument stores a program named
    // "InitProg".
    {"AProgramWriteNamesTheInstrumentsBufferAsTheImagesInitialOne",
     "new instance beside X, sync only combinations[A]; write current program to D-005",
     "program D-005: the instrument's \"Sim Prog D-005\" became \"InitProg\", which the musician never had"},
    // Once a harness false alarm: the Cancel armed for a receive that went out without a progress
    // window was pressed in the next step's connect window ("stuck: not connected").
    {"ACancelWhoseMessageWentOutWithoutAWindowIsPressedInNoLaterStep",
     "new instance beside X, sync all; save; new instance beside Y, sync all; cancel at the next program request; "
     "receive program D-005; restore save 1 beside Y, chunk before connect",
     ""},
    // An edit of a current program the sync never received makes the whole record an edit: the
    // write then keeps the image's name (and knob values) over the instrument's buffer, so the
    // instrument stores its sound named "InitProg", a name the musician never had.
    {"AProgramWriteAfterAnEditOfAnUnreceivedCurrentProgramNamesItAsTheImagesInitialOne",
     "new instance beside X, sync only global; edit program level 0; write current program to A-005",
     "program A-005: the instrument's \"Sim Prog A-005\" became \"InitProg\", which the musician never had"},
    // The same with a name: the write stored the image's initial sound under it, where the
    // instrument's own sound belongs under it.
    {"AProgramWriteAfterANameGivenToAnUnreceivedCurrentProgramStoresTheInstrumentsSoundUnderIt",
     "new instance beside X, sync only global; edit program name 3; write current program to A-005",
     "program A-005: the instrument's \"Sim Prog A-005\" became \"Edit 3\", which the musician never had"},
    {"ACombinationWriteAfterANameGivenToAnUnreceivedCurrentCombinationStoresTheInstrumentsSoundUnderIt",
     "new instance beside X, sync only programs[A]; edit combination name 5; write current combination to A-005",
     "combination A-005: the instrument's \"Sim Combi A-005\" became \"Edit 5\", which the musician never had"},
    // An edit of a current program a cancelled sync never received, saved and restored beside
    // another instrument: the restore sent the initial program with the edit into its edit buffer.
    {"AnEditOfAnUnreceivedCurrentProgramIsNotRestoredAsAWholeProgram",
     "new instance beside X, sync all; refuse the next program bank request; answer Cancel; "
     "new instance beside X, sync all; edit program level 0; save; restore save 1 beside Y, chunk before connect",
     "current program: the editor sent \"InitProg\" over the instrument's \"Yim Prog A-000\""},
    // Found by the search (seed 9010): the file's current program never went into the
    // instrument's edit buffer (the load had nothing to change there), and the program write took
    // that buffer back before naming it: the instrument stored its own sound under the file's name.
    // The file holds only placeholders, so the write now stores the initial program, which the
    // musician never had, over the instrument's own buffer.
    {"AProgramWriteAfterAFileLoadStoresTheFilesProgram",
     "new instance beside X, sync only global; save file all data; load file 1; write current program to A-127",
     "program A-127: the instrument's \"Sim Prog A-127\" became \"InitProg\", which the musician never had"},
    // Found by the search (seed 9202): a program write while a chunk waits for the sequencer's
    // stop is newer than the chunk, but the chunk's copy of the slot was what the project held,
    // and what its load would send.
    {"AProgramWriteWhileAChunkWaitsIsNewerThanTheChunk",
     "new instance beside X, sync all; save; start the sequencer; host gives save 1; "
     "write current program to UD-005; save; stop the sequencer; save",
     "program UD-005: the project holds \"Sim Prog UD-005\", but the musician has \"Sim Prog A-000\""},
    // Found by the search (seed 7014), a harness false alarm: a sequencer preset loads its song
    // into the current song, as the musician asked, and the oracle took that for a song the
    // musician never had.
    {"ASequencerPresetPutsItsSongIntoTheCurrentSong",
     "new instance beside Y, sync all; start the sequencer; save preset; new instance beside X, sync only global; "
     "host gives preset 1",
     ""},
    // Harness false alarms the search found, kept: choosing a pattern to edit sets the current
    // sound's pattern (seed 303); the favorites page selects the favorite it edits, in favorites
    // mode (seed 403); a song's name edited in the current multi is the song's once the songs go
    // out (seed 601); a Cancel whose message a closing instance sent is not pressed in the next
    // instance's connect (seeds 501, 1210); a status cut short is no fault (seed 1000); a write
    // while a chunk waits stores the buffer the editor shows, from before the chunk (seed 1313);
    // two faults on one kind of message meet the same one, as the instrument applies them
    // (seed 1401, 17 steps, shrunk by hand).
    {"ChoosingAPatternToEditSetsTheCurrentSoundsPattern",
     "new instance beside Y, sync all; edit arpeggio pattern 995 name 0; save", ""},
    {"AFavoriteIsEditedInFavoritesMode",
     "new instance beside X, sync all; edit favorite 100 channel 0; write current program to A-127", ""},
    {"ASongNameEditedInTheCurrentMultiIsTheSongs",
     "new instance beside X, sync all; edit song name 0; save; restore save 1 beside X, chunk after connect", ""},
    {"ACancelMetAsAnInstanceClosesIsNotPressedInTheNextOnesConnect",
     "new instance beside X, sync only arpeggio-patterns favorites; cancel at the next message; "
     "new instance beside Y, sync all",
     ""},
    {"ACancelMetAsAnInstanceClosesIsNotPressedInTheRestoresConnect",
     "new instance beside X, sync only programs[A,B,D,E,UA,UB,UC] combinations[A,B,UA,UB,UC,UD] songs drum-kits "
     "favorites; cancel at the next message; save; restore save 1 beside X, chunk before connect",
     ""},
    {"AStatusCutShortIsNoFault",
     "new instance beside Y, sync all; cut short the reply to the next message; write current combination to B-127", ""},
    {"AWriteWhileAChunkWaitsStoresTheBufferTheEditorShows",
     "new instance beside Y, sync all; save; start the sequencer; edit program name 51; "
     "host gives save 1 as an old version wrote it; write current program to UD-127",
     ""},
    {"TwoFaultsOnOneKindOfMessageMeetTheSameOne",
     "new instance beside X, sync all; save; refuse the next program bank dump; answer the next program bank dump late; "
     "transmit program bank A; restore save 1 beside X, chunk before connect",
     ""},
    // Utilities over records the sync left out: each sends the initial image over the
    // instrument's own record. The pattern step was found by the search (seed 201); the others
    // were written for the utilities' paths the search meets less often.
    {"AStepInsertedIntoAPatternNeverSyncedSendsTheInitialPattern",
     "new instance beside X, sync only combinations[]; insert a step at 63 into arpeggio pattern 1279",
     "arpeggio pattern 1279: the instrument's \"Sim Arp P-1279\" became \"InitArpPattern\", which the musician never had"},
    {"APatternCopiedFromOneNeverSyncedSendsTheInitialPattern",
     "new instance beside X, sync only programs[A]; copy arpeggio pattern 2 to 995",
     "arpeggio pattern 995: the instrument's \"Sim Arp P-995\" became \"InitArpPattern\", which the musician never had"},
    {"AKeySwapInAKitNeverSyncedSendsTheInitialKit",
     "new instance beside X, sync only programs[A]; swap keys 36 and 38 of drum kit 44",
     "drum kit 44: the instrument's \"Sim Kit K-044\" became \"InitDrumkit\", which the musician never had"},
    {"AKitCopiedFromOneNeverSyncedSendsTheInitialKit",
     "new instance beside X, sync only programs[A]; copy drum kit 3 to 44",
     "drum kit 44: the instrument's \"Sim Kit K-044\" became \"InitDrumkit\", which the musician never had"},
    {"AnOscillatorCopiedFromABankNeverSyncedIsTheInitialOne",
     "new instance beside X, sync only programs[A] combinations[A]; copy oscillator from program D-010",
     "current program: the editor sent \"Sim Prog A-000\" over the instrument's \"Sim Prog A-000\", but the musician "
     "has \"Sim Prog A-000\" (they part at byte"},
    // Found by the search (seed 302).
    {"AnLfoSwapOfAProgramNeverSyncedSendsTheInitialProgram",
     "new instance beside Y, sync only global; swap the LFOs of oscillator 1",
     "current program: the editor sent \"InitProg\" over the instrument's \"Yim Prog A-000\", which the musician never had"},
    {"AnLfoSwapAfterACancelledSyncSendsTheInitialProgram",
     "new instance beside X, sync all; refuse the next program bank request; answer Cancel; "
     "new instance beside X, sync all; swap the LFOs of oscillator 1",
     "current program: the editor sent \"InitProg\" over the instrument's \"Sim Prog A-000\""},
    {"ACombinationCopiedIntoASongNeverSyncedSendsAnEmptySong",
     "new instance beside X, sync only programs[A] combinations[A]; copy combination A-005 into the song",
     "current multi: the editor sent \"NEW SONG\" over the instrument's \"Sim Song S-000\", which the musician never had"},
    // Found by the search (seed 502): the source never synced, the initial combination's timbres
    // go into the song.
    {"ACombinationNeverSyncedCopiedIntoTheSongSendsItsInitialTimbres",
     "new instance beside X, sync only programs[] songs; copy combination A-000 into the song",
     "current multi: the editor sent \"Sim Song S-000\" over the instrument's \"Sim Song S-000\", but the musician has "
     "\"Sim Song S-000\" (they part at byte"},
    // A receive, or a panel dump, while a chunk waits for the sequencer's stop is newer than the
    // chunk; at the stop the chunk's older bank goes over it.
    {"ABankReceivedWhileAChunkWaitsIsOverwrittenAtTheStop",
     "new instance beside Y, sync all; save; new instance beside X, sync all; start the sequencer; host gives save 1; "
     "receive program bank A; stop the sequencer",
     "program A-000: the instrument's \"Sim Prog A-000\" became \"Yim Prog A-000\", but the musician has \"Sim Prog "
     "A-000\""},
    {"ABankSentFromThePanelWhileAChunkWaitsIsNotInTheSave",
     "new instance beside Y, sync all; save; new instance beside X, sync all; start the sequencer; host gives save 1; "
     "panel sends program bank A; save",
     "program A-000: the project holds \"Yim Prog A-000\", but the musician has \"Sim Prog A-000\""},
    // Found by the search (seed 804): a file saved while a bank was never had carries the initial
    // programs for it, and its load sends them as the musician's.
    {"AFileSavedWithoutABankSendsItsInitialProgramsAtItsLoad",
     "new instance beside X, sync only global; save file program bank A; load file 1",
     "program A-000: the instrument's \"Sim Prog A-000\" became \"InitProg\", which the musician never had"},
    // The second write request answered with status 02: the instrument holds the new sound, the
    // project the slot's old one.
    {"AWriteRefusedHalfWayLeavesTheSlotsOldSoundInTheProject",
     "new instance beside X, sync all; refuse the second write request; write current program to D-007; save",
     "program D-007: the project holds \"Sim Prog D-007\", but the musician has \"Sim Prog A-000\""},
    // Found by the search (seed 401): a Cancel while the write request waits; the instrument
    // stored the sound.
    {"AWriteCancelledAtItsRequestLeavesTheSlotsOldSoundInTheProject",
     "new instance beside Y, sync all; cancel at the next write request; write current program to UD-005; save",
     "program UD-005: the project holds \"Yim Prog UD-005\", but the musician has \"Yim Prog A-000\""},
    // Found by the search (seed 602, 15 steps, shrunk by hand): the buffer's dump refused, the
    // write request still goes out and the instrument stores its own buffer.
    {"AWriteGoesOnAfterItsBufferDumpWasRefused",
     "new instance beside X, sync all; refuse the next current program dump; write current program to D-000; save",
     "program D-000: the project holds \"Sim Prog D-000\", but the musician has \"Sim Prog A-000\""},
    // Found by the search (seed 805, 13 steps, shrunk by hand): the write asks for an edit
    // buffer the editor never had, the answer comes after the time-out, and the write goes on:
    // the instrument stores its own sound, the slot and the current program are taken for the
    // initial program.
    {"AWriteWhoseBufferComesLateTakesTheInitialProgramForTheStoredOne",
     "new instance beside X, sync only global; answer the next current program request late; "
     "write current program to E-127; select all; save",
     "program E-127: the project holds \"InitProg\", but the musician has \"Sim Prog A-000\""},
    // Damaged origin records are taken as they are, and nothing is said. The search (seeds 400,
    // 304) gives a damaged chunk back beside the instrument it was saved beside, where only the
    // silence shows: these show what the damage loses.
    {"AChunkWithAChangedOriginRecordIsTakenWithNothingSaid",
     "new instance beside X, sync all; save; host gives save 1 with its origin record changed at byte 5",
     "a refused, damaged or newer chunk was not said"},
    {"AChunkWhoseOriginRecordHoldsEveryRecordSendsTheInitialPrograms",
     std::string(kAllButBankD) + "save; host gives save 1 with an origin record of every record held",
     "program D-000: the instrument's \"Sim Prog D-000\" became \"InitProg\""},
    {"AChunkWhoseOriginRecordHoldsNoRecordLoadsNothing",
     "new instance beside X, sync all; save; new instance beside Y, sync all; "
     "host gives save 1 with an origin record of every record initial",
     "after the restore, the project's records are not where they belong"},
    // The host selects the program effGetProgram named: the edit buffer gives way to the stored
    // program (after a restore, the project's edit buffer the same way).
    {"AHostSelectingItsProgramAgainDiscardsTheEditBuffer",
     "new instance beside X, sync all; edit program name 3; host selects the current program again; save",
     "current program: the project holds \"Sim Prog A-000\", but the musician has \"Edit 3\""},
    // Found by the search (seeds 1206, 1207): the same where the stored program was never synced;
    // its initial image takes the received edit buffer's place.
    {"AHostSelectingItsProgramAgainPutsAProgramNeverSyncedInTheEditBuffer",
     "new instance beside X, sync only programs[]; host selects the current program again; save",
     "current program: the project holds \"InitProg\", but the musician has \"Sim Prog A-000\""},
    // After Receive All the current record names another program than the instrument plays; a
    // bank file's load then selects that one over the played buffer.
    {"AFileLoadAfterReceiveAllSelectsAProgramTheInstrumentDoesNotPlay",
     "new instance beside X, sync all; receive all; save file program bank A; load file 1",
     "current program: the editor sent \"Sim Prog A-001\" over the instrument's \"Sim Prog A-000\""},
    // Found by the search (seed 101): a chunk carried only the instance's data selection, so a
    // bank received outside it was not in the project; it is now, and its restore sends it.
    {"ABankReceivedOutsideTheSelectionIsNotInTheProject",
     "new instance beside Y, sync only global; receive program bank A; save; new instance beside X, sync only "
     "global; host gives save 1; save",
     "program A-000: the project does not carry it, but the musician has \"Yim Prog A-000\""},
    // Harness false alarms the search found on the merged model, kept: a utility that copies a
    // program into a track chooses that track, which the editor keeps in the song's record (seed
    // 407); a name the musician gave an edit buffer they never had whole goes with a utility's
    // result, as with a Write (seed 609).
    {"ACopyIntoATrackChoosesTheTrackInTheSongsRecord",
     "new instance beside Y, sync all; copy program UD-127 into track 8; save", ""},
    // Found by the search on the merged model (seed 501, shrunk by hand): a file saved while
    // records were never had holds the initial image's bytes for them, and its load put those
    // over the records received since, in the image and in the next project.
    {"AFilesPlaceholdersLoadedOverRecordsReceivedSinceItsSave",
     "new instance beside Y, sync only programs[A]; save file all data; receive all; load file 1; save",
     "the project does not carry it, but the musician has"},
    // Found by the search on the merged model (seed 1100): an edit buffer edited in part, never
    // had whole, was saved as its bytes, and a chunk read by its bytes (an origin record of a
    // newer version) or a data file took it for the musician's and sent it.
    {"AChunkReadByItsBytesTakesABufferEditedInPartForTheMusicians",
     "new instance beside Y, sync only programs[A,B,C,F,UB,UC,UD]; edit combination name 71; select all; save; "
     "restore save 1 beside Y, chunk after connect; host gives save 1 with a newer origin record",
     "current combination: the editor sent \"Edit 71\""},
    {"AFileTakesABufferEditedInPartForTheMusicians",
     "new instance beside Y, sync only programs[A]; edit combination name 71; save file all data; new instance "
     "beside Y, sync all; load file 1",
     "current combination: the editor sent \"Edit 71\""},
    // A harness false alarm the search found on the merged model (seed 1401): a utility's result
    // in the current multi is its song's once the songs go out, as a name edited there is.
    {"AUtilitysResultInTheCurrentMultiIsTheSongsOnceStored",
     "new instance beside X, sync only global; copy combination A-000 into the song; save; restore save 1 beside "
     "X, chunk before connect",
     ""},
    // Found by the search's fixed seed 3 on the merged model, shrunk by hand: the host gives a
    // project saved in sequencer mode while the sequencer runs but the instrument is in favorites
    // mode; the model took the project's mode byte for the instrument's and held the chunk back
    // until a stop that never came.
    {"AChunkGivenWhileTheSequencerRunsOutsideSequencerModeGoesOut",
     "new instance beside X, sync only songs arpeggio-patterns; start the sequencer; panel changes arpeggio "
     "pattern 3; save; edit favorite 100 channel 13; host gives save 1",
     "the instrument holds \"Panel 1\""},
    // A harness false alarm the search's fixed seed 1 found on the merged model: a utility first
    // receives a source the editor never had, which the musician then has as the instrument's.
    {"AUtilitysSourceReceivedFirstIsTheMusiciansAsTheInstrumentHasIt",
     "new instance beside Y, sync only combinations[C]; copy arpeggio pattern 1279 to 995; save; restore save 1 "
     "beside X, chunk after connect",
     ""},
    // A harness false alarm the search found on the merged model (seed 2202): a chunk that does
    // not carry the edit buffer leaves the musician's name on it, which a Write then stores.
    {"ANameGivenToABufferNeverHadOutlivesAChunkThatDoesNotCarryIt",
     "new instance beside X, sync only global; edit combination name 0; save; host gives save 1 with an origin "
     "record of every record initial; write current combination to UA-127",
     ""},
    // A harness false alarm the search found on the merged model (seed 2501, shrunk by hand): the
    // pattern chosen in the current multi is its song's once the songs go out.
    {"APatternChosenInTheCurrentMultiIsTheSongsOnceStored",
     "new instance beside X, sync all; change to sequencer mode; edit arpeggio pattern 1279 name 59; save; host "
     "gives save 1",
     ""},
    // Found by the search on the merged model (seed 2301, shrunk): two quick chunks, the newer of
    // the songs alone; the older one's records the newer does not write went out as its project.
    {"AnOlderQuickChunksRecordsOutsideTheNewerOnesPartsDoNotGoOut",
     "new instance beside X, sync only songs; save; new instance beside X, sync all; save; new instance beside Y, "
     "sync only songs; host gives saves 2 and 1 at once",
     "instrument Y got records the musician did not have"},
    // Found by the search after that mend (seed 5007, shrunk by hand): the older chunk's record
    // the newer one does not write is what the image held before the older chunk (here the
    // musician's Write), not the initial one.
    {"AnOlderQuickChunksRecordTheNewerDoesNotWriteIsWhatWasThereBefore",
     "new instance beside Y, sync only combinations[B]; save; write current combination to UC-127; save; host "
     "gives saves 2 and 1 at once",
     "combination UC-127: the image holds \"InitCombi\", but the musician has \"Yim Combi A-000\""},
    // Found by the search on the first form of that mend (seed 6009, shrunk): a restore cancelled
    // at its first bank leaves the project's banks the project's; two chunks given at once after it
    // must not put back what the image held before that restore.
    {"QuickChunksAfterACancelledRestoreKeepItsBanks",
     "new instance beside X, sync only programs[C] drum-kits arpeggio-patterns favorites; save; restore save 1 "
     "beside Y, chunk after connect; damage the reply to the next program bank dump; refuse the next program bank "
     "dump; save; save; restore save 3 beside Y, chunk before connect; host gives saves 3 and 1 at once",
     ""},
    // Found by the search (seed 8402, shrunk by hand): a chunk the running sequencer held back
    // stayed waiting once the editor took the instrument into favorites mode.
    {"AChunkHeldBackByTheSequencerGoesOnceTheEditorLeavesSequencerMode",
     "new instance beside Y, sync all; save; start the sequencer; host gives save 1; change to favorites mode",
     "stuck: a chunk still waits"},
    {"ANameGivenToABufferNeverHadGoesWithAUtilitysResult",
     "new instance beside Y, sync only global; edit combination name 0; copy program A-005 into timbre 8", ""},
};

// What the model does not keep yet: each of these must still break the rule, and once one keeps
// it, its name goes from this list (then it must keep it).
const std::set<std::string> kNotMendedYet = {
};

class ScenarioFound : public testing::TestWithParam<size_t> {};

TEST_P(ScenarioFound, KeepsTheRule) {
  const Case& c = kCases[GetParam()];
  std::string error;
  const auto steps = ParseSteps(c.steps, &error);
  ASSERT_TRUE(steps.has_value()) << error;
  Runner runner;
  const bool kept = runner.RunAll(*steps);
  if (kNotMendedYet.count(c.name)) {
    EXPECT_FALSE(kept) << c.name << " keeps the rule now: take it off kNotMendedYet";
    // Still the break it was kept for, not another one.
    const std::string report = runner.Report();
    EXPECT_NE(report.find(c.breaksToday), std::string::npos) << report;
  } else {
    EXPECT_TRUE(kept) << runner.Report();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioFound, testing::Range<size_t>(0, std::size(kCases)),
                         [](const testing::TestParamInfo<size_t>& info) { return kCases[info.param].name; });

// Each case has a name of its own; each name on kNotMendedYet is a case's, and that case says how
// it breaks today.
TEST(ScenarioFoundList, TheCasesHaveTheirOwnNamesAndTheListNamesCases) {
  std::set<std::string> names;
  for (const Case& c : kCases) EXPECT_TRUE(names.insert(c.name).second) << "two cases named " << c.name;
  EXPECT_EQ(names.size(), std::size(kCases));
  for (const std::string& name : kNotMendedYet) {
    const auto found = std::find_if(std::begin(kCases), std::end(kCases), [&](const Case& c) { return c.name == name; });
    ASSERT_NE(found, std::end(kCases)) << name << " is on kNotMendedYet but no case";
    EXPECT_FALSE(found->breaksToday.empty()) << name << " does not say how it breaks today";
  }
}

}  // namespace
}  // namespace scenario
