// Our VST 2 interface header held against Debian's independent FST definitions wherever FST
// knows a value: opcodes, flags, categories, speakers, event types, and the struct layouts FST
// defines completely.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/vst2/Vst2Abi.h"

namespace fst {
#define FST_DONT_DEPRECATE_UNKNOWN 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#include <pluginterfaces/fst/fst.h>
#pragma GCC diagnostic pop
}  // namespace fst

namespace {

// One constant as both headers give it. Both values are widened to long, so enumerators of
// unrelated enum types can be compared without a mismatch of types.
struct Pair {
  const char* name;
  long ours;
  long theirs;
};

// SAME(effOpen) becomes Pair{"effOpen", ::effOpen, fst::effOpen}, with both values cast to long.
// The name must be a real declaration in both headers: a macro would be expanded behind the "::"
// and fail to compile, as would a name that one side lacks.
#define SAME(name) Pair{#name, static_cast<long>(::name), static_cast<long>(fst::name)}

// EXPECT_EQ does not stop at a mismatch, so one run reports each name that differs.
void ExpectSame(std::initializer_list<Pair> pairs) {
  for (const Pair& p : pairs) EXPECT_EQ(p.ours, p.theirs) << p.name;
}

// A plug-in sends these numbers to the host's callback. Only the number crosses between the two
// binaries, so a wrong value would ask the host for something else and no compiler would notice.
TEST(AbiCrossCheck, HostOpcodes) {
  ExpectSame({SAME(audioMasterAutomate), SAME(audioMasterVersion), SAME(audioMasterCurrentId),
              SAME(audioMasterWantMidi), SAME(audioMasterGetTime), SAME(audioMasterProcessEvents),
              SAME(audioMasterTempoAt), SAME(audioMasterSizeWindow), SAME(audioMasterGetSampleRate),
              SAME(audioMasterGetBlockSize), SAME(audioMasterGetCurrentProcessLevel),
              SAME(audioMasterGetVendorString), SAME(audioMasterGetProductString),
              SAME(audioMasterGetVendorVersion), SAME(audioMasterCanDo), SAME(audioMasterBeginEdit),
              SAME(audioMasterEndEdit)});
}

// The other direction: the numbers the host passes to the plug-in's dispatcher. To cover a new
// opcode, add it here only if FST declares it too.
TEST(AbiCrossCheck, PluginOpcodes) {
  ExpectSame({SAME(effOpen), SAME(effClose), SAME(effSetProgram), SAME(effGetProgram), SAME(effSetProgramName),
              SAME(effGetProgramName), SAME(effGetParamLabel), SAME(effGetParamDisplay), SAME(effGetParamName),
              SAME(effSetSampleRate), SAME(effSetBlockSize), SAME(effMainsChanged), SAME(effEditGetRect),
              SAME(effEditOpen), SAME(effEditClose), SAME(effEditIdle), SAME(effIdentify), SAME(effGetChunk),
              SAME(effSetChunk), SAME(effProcessEvents), SAME(effCanBeAutomated), SAME(effString2Parameter),
              SAME(effGetProgramNameIndexed), SAME(effGetInputProperties), SAME(effGetOutputProperties),
              SAME(effGetPlugCategory), SAME(effSetSpeakerArrangement), SAME(effGetEffectName),
              SAME(effGetVendorString), SAME(effGetProductString), SAME(effGetVendorVersion),
              SAME(effVendorSpecific), SAME(effCanDo), SAME(effGetVstVersion), SAME(effGetCurrentMidiProgram),
              SAME(effGetSpeakerArrangement), SAME(effShellGetNextPlugin), SAME(effStartProcess),
              SAME(effStopProcess), SAME(effSetTotalSampleToProcess), SAME(effSetProcessPrecision)});
}

TEST(AbiCrossCheck, FlagsCategoriesAndConstants) {
  ExpectSame({SAME(effFlagsHasEditor), SAME(effFlagsCanReplacing), SAME(effFlagsProgramChunks),
              SAME(effFlagsIsSynth), SAME(effFlagsNoSoundInStop), SAME(effFlagsCanDoubleReplacing)});
  // kPlugCategMaxCount closes the list, so a category added or dropped before it in just one of
  // the headers shows up here as well.
  ExpectSame({SAME(kPlugCategUnknown), SAME(kPlugCategEffect), SAME(kPlugCategSynth), SAME(kPlugCategAnalysis),
              SAME(kPlugCategMastering), SAME(kPlugCategSpacializer), SAME(kPlugCategRoomFx),
              SAME(kPlugSurroundFx), SAME(kPlugCategRestoration), SAME(kPlugCategOfflineProcess),
              SAME(kPlugCategShell), SAME(kPlugCategGenerator), SAME(kPlugCategMaxCount)});
  ExpectSame({SAME(kSpeakerArrEmpty), SAME(kSpeakerArrMono), SAME(kSpeakerArrStereo), SAME(kSpeakerArr102),
              SAME(kSpeakerArrUserDefined), SAME(kSpeakerM), SAME(kSpeakerL), SAME(kSpeakerR)});
  // These are single bits of one flags word, so a wrong value would mark a different field of the
  // time record as valid.
  ExpectSame({SAME(kVstTransportChanged), SAME(kVstTransportPlaying), SAME(kVstTransportCycleActive),
              SAME(kVstTransportRecording), SAME(kVstNanosValid), SAME(kVstPpqPosValid), SAME(kVstTempoValid),
              SAME(kVstBarsValid), SAME(kVstCyclePosValid), SAME(kVstTimeSigValid), SAME(kVstSmpteValid),
              SAME(kVstClockValid)});
  ExpectSame({SAME(kVstProcessPrecision32), SAME(kVstProcessPrecision64), SAME(kVstMidiType), SAME(kVstSysExType),
              SAME(kVstProcessLevelUnknown), SAME(kVstProcessLevelRealtime), SAME(kVstProcessLevelOffline),
              SAME(kVstMaxParamStrLen), SAME(kVstMaxLabelLen), SAME(kVstMaxShortLabelLen)});
  EXPECT_EQ(static_cast<long>(kEffectMagic), static_cast<long>(fst::kEffectMagic));
  // FST's product, vendor and program-name lengths (128, 128, 25) are its own guesses; ours are
  // the public interface's (64, 64, 24) and are not compared.
}

// Compares where a member starts, not its type or size. A member of the wrong size usually shows
// up as a shifted offset in the next one, unless padding absorbs the difference; the size checks
// cover the end of a record.
#define SAME_OFFSET(ours, theirs, member) EXPECT_EQ(offsetof(ours, member), offsetof(theirs, member)) << #member

// Host and plug-in are compiled apart and share this record in memory, so each member must lie at
// the same byte in both.
TEST(AbiCrossCheck, AEffectLayout) {
  using Ours = ::AEffect;
  using Theirs = fst::AEffect;
  SAME_OFFSET(Ours, Theirs, magic);
  SAME_OFFSET(Ours, Theirs, dispatcher);
  SAME_OFFSET(Ours, Theirs, process);
  SAME_OFFSET(Ours, Theirs, setParameter);
  SAME_OFFSET(Ours, Theirs, getParameter);
  SAME_OFFSET(Ours, Theirs, numPrograms);
  SAME_OFFSET(Ours, Theirs, numParams);
  SAME_OFFSET(Ours, Theirs, numInputs);
  SAME_OFFSET(Ours, Theirs, numOutputs);
  SAME_OFFSET(Ours, Theirs, flags);
  SAME_OFFSET(Ours, Theirs, resvd1);
  SAME_OFFSET(Ours, Theirs, resvd2);
  SAME_OFFSET(Ours, Theirs, initialDelay);
  SAME_OFFSET(Ours, Theirs, object);
  SAME_OFFSET(Ours, Theirs, user);
  SAME_OFFSET(Ours, Theirs, uniqueID);
  SAME_OFFSET(Ours, Theirs, version);
  SAME_OFFSET(Ours, Theirs, processReplacing);
  SAME_OFFSET(Ours, Theirs, processDoubleReplacing);
  // The same slot has a different member name in each header, so SAME_OFFSET, which takes one name
  // for both, cannot be used.
  EXPECT_EQ(offsetof(Ours, ioRatio), offsetof(Theirs, float1));
  // FST stops after processDoubleReplacing; the public record has 56 reserved bytes more.
  EXPECT_EQ(offsetof(Ours, future), sizeof(Theirs));
  // With the total of 192 below, FST's record must be 136 bytes: 136 + 56 = 192. These numbers
  // hold for 8-byte pointers.
  EXPECT_EQ(sizeof(Ours), sizeof(Theirs) + 56);
  EXPECT_EQ(sizeof(Ours), 192u);
}

TEST(AbiCrossCheck, RectEventsAndMidiEventLayout) {
  EXPECT_EQ(sizeof(::ERect), sizeof(fst::ERect));
  SAME_OFFSET(::ERect, fst::ERect, top);
  SAME_OFFSET(::ERect, fst::ERect, left);
  SAME_OFFSET(::ERect, fst::ERect, bottom);
  SAME_OFFSET(::ERect, fst::ERect, right);

  // The offset of events also covers what lies between the count and the array, including padding.
  SAME_OFFSET(::VstEvents, fst::VstEvents, numEvents);
  SAME_OFFSET(::VstEvents, fst::VstEvents, events);
  // FST's list is open-ended; ours declares the two slots of the public record.
  EXPECT_EQ(sizeof(::VstEvents), offsetof(fst::VstEvents, events) + 2 * sizeof(void*));

  // The size is held against FST here and against a plain number below, so a change made alike in
  // both headers would still be caught.
  EXPECT_EQ(sizeof(::VstMidiEvent), sizeof(fst::VstMidiEvent));
  SAME_OFFSET(::VstMidiEvent, fst::VstMidiEvent, type);
  SAME_OFFSET(::VstMidiEvent, fst::VstMidiEvent, byteSize);
  SAME_OFFSET(::VstMidiEvent, fst::VstMidiEvent, deltaFrames);
  SAME_OFFSET(::VstMidiEvent, fst::VstMidiEvent, flags);
  SAME_OFFSET(::VstMidiEvent, fst::VstMidiEvent, midiData);
  EXPECT_EQ(sizeof(::VstMidiEvent), 32u);

  // Equal total size and an equal place for the sysexDump pointer stand in for a check of each
  // member.
  EXPECT_EQ(sizeof(::VstMidiSysexEvent), sizeof(fst::VstMidiSysexEvent));
  SAME_OFFSET(::VstMidiSysexEvent, fst::VstMidiSysexEvent, sysexDump);
}

TEST(AbiCrossCheck, WherePublicLayoutGoesBeyondFst) {
  // FST leaves the speaker array unsized and the pin record without its reserved tail.
  EXPECT_EQ(sizeof(::VstSpeakerProperties), sizeof(fst::VstSpeakerProperties));
  // Eight bytes precede the array, which has eight entries in our declaration. FST's array has no
  // size, so its sizeof could not serve as the expected value.
  EXPECT_EQ(sizeof(::VstSpeakerArrangement), 8 + 8 * sizeof(::VstSpeakerProperties));
  EXPECT_EQ(offsetof(::VstSpeakerArrangement, speakers), offsetof(fst::VstSpeakerArrangement, speakers));
  // FST's record is shorter, so the full size is checked as a number and only the members both
  // declare are compared by offset.
  EXPECT_EQ(sizeof(::VstPinProperties), 128u);
  SAME_OFFSET(::VstPinProperties, fst::VstPinProperties, label);
  SAME_OFFSET(::VstPinProperties, fst::VstPinProperties, flags);
  SAME_OFFSET(::VstPinProperties, fst::VstPinProperties, arrangementType);
  SAME_OFFSET(::VstPinProperties, fst::VstPinProperties, shortLabel);
  // FST guesses the time record's tail; the doubles and the time signature it knows agree.
  EXPECT_EQ(sizeof(::VstTimeInfo), 88u);
  // A few members are enough for the front of the record: a double missing or added before one of
  // them would move it by 8 bytes.
  SAME_OFFSET(::VstTimeInfo, fst::VstTimeInfo, samplePos);
  SAME_OFFSET(::VstTimeInfo, fst::VstTimeInfo, tempo);
  SAME_OFFSET(::VstTimeInfo, fst::VstTimeInfo, cycleEndPos);
  SAME_OFFSET(::VstTimeInfo, fst::VstTimeInfo, timeSigNumerator);
  SAME_OFFSET(::VstTimeInfo, fst::VstTimeInfo, timeSigDenominator);
}

}  // namespace
