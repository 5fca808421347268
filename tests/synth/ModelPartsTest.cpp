// The combination and the multi in the model: their sections, timbres and tracks over the image,
// what they send, what they receive and the knobs that reach them.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "link/SysExMessages.h"
#include "link/synth/PartOwnerSlots.h"
#include "model/ValueText.h"
#include "model/parts/PartTables.h"
#include "model/parts/SoundRecords.h"
#include "tests/sections/SectionFakes.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using Q52730::CRemoteSynthImpl;
using Q52730::ISection;

// The constant does not fit a signed 32-bit integer, so the cast makes it -65536, the id under
// which Name asks a section for its name text.
constexpr int32_t kNameId = static_cast<int32_t>(0xFFFF0000u);
constexpr int32_t kVolumeByte = 5;  // of a part's record
// The tempo takes two bytes, low byte first, and lies at the same place in a combination and in a
// multi record. 8800 is 0x2260, so the bytes are 60 22.
constexpr int32_t kTempoByte = 1236;
// Ids of the multi section. The song tempo and the multi tempo are two ids for one value: setting
// 0x2301 also changes what 0x100 reads.
constexpr int32_t kCurrentTrackId = 0x2300, kSongTempoId = 0x2301, kMultiTempoId = 0x100;

// One sound mode as the tests drive it: where its record lies and how its parts are numbered.
struct CMode {
  const char* what;
  int32_t mode;          // the sound mode
  int32_t code;          // the section code of its parameter changes
  int32_t record;        // its current record in the image
  // // Gives the first parameter id of part n (from 0). A parameter's full id is base(n) plus its
  // offset, such as parts::kVolume.
  int32_t (*base)(int32_t);
};
// The order matters: the knob test takes the combination as kModes[0] and the multi as kModes[1].
const CMode kModes[] = {
    {"combination", 0, 0, img::kCurrentCombinationOffset, parts::CombiTimbreBase},
    {"multi", 4, 4, img::kCurrentMultiOffset, parts::MultiTrackBase},
};

int Count(const ::RecordingSink& sink, int type) {
  return static_cast<int>(std::count_if(sink.events.begin(), sink.events.end(),
                                        [type](const ::RecordingSink::Event& e) { return e.type == type; }));
}

// The text comes back with its padding to 24 characters, so most checks compare the start with
// rfind(text, 0) == 0, which matches at position 0 or not at all.
std::string Name(ISection* section) {
  return std::string(ValueTextLong(section->GetValueText(kNameId)));
}

class ModelPartsTest : public SynthFixture {
 protected:
  // The model on a link that records what goes out (no instrument).
  CRemoteSynthImpl& OfflineModel() {
    // A model that exists already is returned as it is, and link then stays as it was. A test that
    // reads link must therefore call this before anything else creates the model.
    if (!model) {
      auto recording = std::make_unique<FakeLink>();
      // The plain pointer is taken before the link moves into the options. The model's setup owns
      // the link from there on, so this pointer must not be used once the model is gone.
      link = recording.get();
      CRemoteSynthImpl::Setup options;
      options.link = std::move(recording);
      model = std::make_unique<CRemoteSynthImpl>(std::move(options));
    }
    return *model;
  }
  Q52730::CCombiPlaySectionSlot& Combination() {
    // Needs the slot to hold the real section's type, since the cast's result is dereferenced at
    // once. The first test checks that with IsBuilt before it gets here.
    return *dynamic_cast<Q52730::CCombiPlaySectionSlot*>(Model().Sections().combiPlay.get());
  }
  Q52730::CMultiSectionSlot& Multi() {
    return *dynamic_cast<Q52730::CMultiSectionSlot*>(Model().Sections().multi.get());
  }
  ISection* Part(const CMode& m, int32_t n) {
    // The two branches yield different pointer types, so one is cast to give the conditional a
    // common type. Any mode but 0 is taken as the multi.
    return m.mode == 0 ? static_cast<ISection*>(Combination().section.Timbre(n)) : Multi().section.Track(n);
  }
  // Runs fn on a thread of its own, as the MIDI input thread would.
  void OnInputThread(const std::function<void(CRemoteSynthImpl&)>& fn) {
    // The join comes before the return, so the captured references outlive the thread and the
    // caller's checks see everything fn did.
    std::thread input([&] { fn(Model()); });
    input.join();
  }
  // The first run empties the loop of work queued before, then the received data is written, and
  // the second run delivers the notifications that writing queued. Without the second run a sink
  // could still be empty when the test looks at it.
  void Apply() {
    loop.RunUntilIdle();
    Model().ApplyReceived();
    loop.RunUntilIdle();
  }
  // Switches the model directly on the test's thread, with no message from an instrument, and then
  // settles it so that the mode's sections can be read.
  void EnterMode(int32_t mode) {
    Model().ApplyModeChanged(mode);
    Apply();
  }

  FakeLink* link = nullptr;
};

TEST_F(ModelPartsTest, TheSoundSectionsAndTheirPartsAreTheRealOnes) {
  OfflineModel();
  EXPECT_TRUE(Q52730::CModelSections::IsBuilt(Model().Sections().combiPlay.get()));
  EXPECT_TRUE(Q52730::CModelSections::IsBuilt(Model().Sections().multi.get()));
  for (const CMode& m : kModes) {
    EnterMode(m.mode);
    ISection* sound = Model().GetSoundSection(m.mode);
    ASSERT_NE(sound, nullptr) << m.what;
    // Addresses are compared, not contents: the mode lookup, the timbre list and the lookup by
    // parameter id must all lead to the same objects the slots hold, or an edit through one would
    // be invisible through another.
    EXPECT_EQ(sound, m.mode == 0 ? static_cast<ISection*>(&Combination().section) : &Multi().section) << m.what;
    auto* list = dynamic_cast<Q52730::ISoundSection*>(sound)->GetTimbreList();
    ASSERT_NE(list, nullptr) << m.what;
    ASSERT_EQ(list->GetCount(), 16) << m.what;
    for (int32_t n = 0; n < 16; ++n) {
      EXPECT_EQ(list->GetSection(n), Part(m, n)) << m.what << " part " << n;
      EXPECT_EQ(Model().GetSubSection(m.mode, m.base(n)), Part(m, n)) << m.what << " part " << n;
    }
    // An id outside the parts' ranges yields null in both modes, not the nearest part.
    EXPECT_EQ(Model().GetSubSection(m.mode, 0x1A00), nullptr) << m.what;
    // The section reads the image's current record.
    EXPECT_EQ(Name(sound).rfind(m.mode == 0 ? "InitCombi" : "NEW SONG", 0), 0u) << m.what << ": " << Name(sound);
  }
  // Mode 1 shares the section of mode 0. The model is still in mode 4 from the loop, so the lookup
  // follows its argument and not the current mode.
  EXPECT_EQ(Model().GetSoundSection(1), &Combination().section);
  // The current tempo is the combination's own.
  EnterMode(0);
  Model().GetSoundSection(0)->SetValueEx(0x200, 8800, kSetNotify, 1);
  // 8800 is 0x2260 and is stored low byte first, hence 60 22.
  EXPECT_EQ(Slice(img::kCurrentCombinationOffset + kTempoByte, 2), (Bytes{0x60, 0x22}));
  EXPECT_EQ(Model().GetCurrentTempo(), 8800);
}

TEST_F(ModelPartsTest, AProgramChangeInCombinationModeGivesTheSectionTheNewCombination) {
  OfflineModel();
  EnterMode(0);
  // Exactly 24 characters are copied, without the closing zero. The name goes into the stored
  // record of bank 1, number 5, so the program change has something recognisable to load.
  std::memcpy(Model().GetImage() + img::CombinationOffset(1, 5), "Picked Combination      ", 24);
  const int32_t own = parts::CombiTimbreBase(4) + parts::kLocalSwitch;
  ISection* timbre = Combination().section.Timbre(4);
  // The switch is turned on and confirmed first. Otherwise the zero expected at the end would
  // prove nothing, as it might never have been set.
  timbre->SetValueEx(own, 1, kSetNotify, 1);
  ASSERT_EQ(timbre->GetValue(own), 1);
  ASSERT_EQ(Model().ApplyProgramChange(1, 5), linkstatus::kDone);
  Apply();
  EXPECT_EQ(Name(Model().GetSoundSection(0)).rfind("Picked Combination", 0), 0u);
  uint8_t ref[2];
  ASSERT_TRUE(Model().GetCurrentSoundRef(0, ref));
  // The reference is the bank followed by the number within it.
  EXPECT_EQ(Bytes(ref, ref + 2), (Bytes{1, 5}));
  EXPECT_EQ(timbre->GetValue(own), 0) << "the timbres' own switches are cleared";
}

TEST_F(ModelPartsTest, TheInitialImageHoldsTheInitCombinationAndSong) {
  OfflineModel();
  const uint8_t* combi = parts::InitCombiRecord();
  const uint8_t* song = parts::NewSongRecord();
  for (int32_t b : {0, 2, 3, 6}) {
    Bytes expected(combi, combi + img::kCombinationSize);
    // Banks 0 to 2 have their category byte cleared, while banks 3 and 6 keep the one of the init
    // record. The banks tried lie on both sides of that border.
    if (b <= 2) expected[img::kCombinationCategoryByte] = 0;
    EXPECT_EQ(Slice(img::CombinationOffset(b, 77), img::kCombinationSize), expected) << "bank " << b;
  }
  Bytes current(combi, combi + img::kCombinationSize);
  // The current combination looks like one from banks 0 to 2, with the category cleared.
  current[img::kCombinationCategoryByte] = 0;
  EXPECT_EQ(Slice(img::kCurrentCombinationOffset, img::kCombinationSize), current);
  for (int32_t s : {0, 1, 127}) {
    Bytes record(song, song + img::kMultiSize);
    EXPECT_EQ(Slice(img::MultiRecordOffset(s), img::kMultiSize), record) << "song " << s;
    // The three bytes from the current track byte on are zero, so a new song starts on track 0.
    EXPECT_EQ(Slice(img::MultiRecordOffset(s) + img::kMultiCurrentTrackByte, 3), Bytes(3, 0)) << "song " << s;
  }
  EXPECT_EQ(Slice(img::kCurrentMultiOffset, img::kMultiSize), Bytes(song, song + img::kMultiSize));
  // Each timbre and track plays on its own channel and status INT, as the init records say.
  EnterMode(0);
  EXPECT_EQ(Combination().section.Timbre(9)->GetValue(parts::CombiTimbreBase(9) + parts::kChannel), 9);
  EXPECT_EQ(Model().GetMultiTrackChannel(4, 12), 12);
  EXPECT_EQ(Multi().section.GetSongTempo(), 12000);
}

TEST_F(ModelPartsTest, AnEditThroughAPartLandsInTheRecordAndIsSent) {
  OfflineModel();
  for (const CMode& m : kModes) {
    EnterMode(m.mode);
    // Entering the mode may have recorded changes of its own, and the check below expects exactly
    // one.
    link->changes.clear();
    ::RecordingSink sink;
    ISection* part = Part(m, 3);
    part->AddSink(&sink);
    // The whole image is kept, so the loop below can show that the edit touched a single byte and
    // did not spill into a neighbouring part or a stored record.
    const Bytes before = Slice(0, img::kImageSize);
    const int32_t id = m.base(3) + parts::kVolume;
    // The two flags ask for separate things: notifying reaches the sinks through the loop, sending
    // reaches the link.
    part->SetValueEx(id, 77, kSetNotify | kSetSend, 1);
    loop.RunUntilIdle();
    const Bytes after = Slice(0, img::kImageSize);
    const size_t at = static_cast<size_t>(m.record + parts::PartOffset(3) + kVolumeByte);
    EXPECT_EQ(after[at], 77) << m.what;
    for (size_t i = 0; i < after.size(); ++i) {
      if (i != at) {
        // An assertion stops at the first wrong byte. An expectation would go on and could report
        // a failure for every byte of the image.
        ASSERT_EQ(after[i], before[i]) << m.what << ": byte " << i << " changed too";
      }
    }
    // One change goes out, with the section code of the mode and the full parameter id, which
    // already names the part.
    EXPECT_EQ(link->changes, (std::vector<FakeLink::ParamChange>{{m.code, id, 77}})) << m.what;
    // An event is its type and the id. Type 3 reports a changed value; type 2, expected further
    // down, a changed description.
    EXPECT_EQ(sink.events, (std::vector<::RecordingSink::Event>{{3, id}})) << m.what;
    ISection* holder = nullptr;
    ASSERT_TRUE(dynamic_cast<Q52730::ISoundSection*>(Model().GetSoundSection(m.mode))->FindSectionForParam(id, &holder));
    EXPECT_EQ(holder, part) << m.what << ": the owner hands the id to its part";
    // A description change announced through the slot reaches the part that holds the id.
    sink.events.clear();
    (m.mode == 0 ? static_cast<Q52730::CSectionSlot&>(Combination()) : Multi()).AnnounceParam(id);
    loop.RunUntilIdle();
    EXPECT_EQ(sink.events, (std::vector<::RecordingSink::Event>{{2, id}})) << m.what;
    // The sink lives for one turn of the loop but the part lives on, so it must be taken off
    // before it goes out of scope.
    part->RemoveSink(&sink);
  }
}

TEST_F(ModelPartsTest, ReceivedDumpsAndValuesReachTheSectionsOnTheMainThread) {
  OfflineModel();
  for (const CMode& m : kModes) {
    EnterMode(m.mode);
    link->changes.clear();
    ISection* sound = Model().GetSoundSection(m.mode);
    ISection* part = Part(m, 2);
    ::RecordingSink soundSink, partSink;
    // With the loop set, a sink also notes for its calls whether they came on the main thread. The
    // checks at the end read those notes.
    soundSink.loop = partSink.loop = &loop;
    sound->AddSink(&soundSink);
    part->AddSink(&partSink);
    const int32_t volume = m.base(2) + parts::kVolume;

    // A whole current record.
    Bytes dump(parts::InitCombiRecord(), parts::InitCombiRecord() + img::kCombinationSize);
    // One record serves both modes: the two dumps have the same size, and the name and the part
    // volumes lie at the same places in them.
    std::memcpy(dump.data(), "Received Sound          ", 24);
    dump[static_cast<size_t>(parts::PartOffset(2) + kVolumeByte)] = 33;
    OnInputThread([&](CRemoteSynthImpl& model) {
      if (m.mode == 0)
        model.OnCurrentCombination(dump.data(), static_cast<uint32_t>(dump.size()));
      else
        model.OnCurrentMulti(dump.data(), static_cast<uint32_t>(dump.size()));
    });
    // The volume is still 127 from the init record, because the input thread may only queue the
    // dump. It becomes 33 once Apply runs on the main thread.
    EXPECT_EQ(part->GetValue(volume), 127) << m.what << ": applied by the input thread";
    Apply();
    EXPECT_EQ(part->GetValue(volume), 33) << m.what;
    EXPECT_EQ(Name(sound).rfind("Received Sound", 0), 0u) << m.what;
    // A whole record is announced as type 1, with no fixed number of events, so at least one is
    // asked for. A single value further down must give exactly one event of type 3.
    EXPECT_GE(Count(soundSink, 1), 1) << m.what;
    EXPECT_GE(Count(partSink, 1), 1) << m.what;

    // One value of a part.
    soundSink.events.clear();
    partSink.events.clear();
    OnInputThread([&](CRemoteSynthImpl& model) { model.OnParameterChange(m.code, volume, 55); });
    EXPECT_EQ(part->GetValue(volume), 33) << m.what << ": applied by the input thread";
    Apply();
    EXPECT_EQ(part->GetValue(volume), 55) << m.what;
    EXPECT_EQ(Slice(m.record + parts::PartOffset(2) + kVolumeByte, 1), Bytes{55}) << m.what;
    EXPECT_EQ(partSink.events, (std::vector<::RecordingSink::Event>{{3, volume}})) << m.what;
    EXPECT_TRUE(link->changes.empty()) << m.what << ": a received value is not sent back";
    // The events were cleared between the two steps but these notes were not, so they cover the
    // dump and the single value alike.
    for (bool main : partSink.onMainThread) EXPECT_TRUE(main) << m.what;
    for (bool main : soundSink.onMainThread) EXPECT_TRUE(main) << m.what;
    sound->RemoveSink(&soundSink);
    part->RemoveSink(&partSink);
  }
}

TEST_F(ModelPartsTest, ASongKeepsItsTempoAndTrackInItsBankRecord) {
  OfflineModel();
  EnterMode(4);
  uint8_t* image = Model().GetImage();
  uint8_t* song = image + img::MultiRecordOffset(3);
  // The song must not be marked empty: a program change to an empty song returns an error and
  // waits for its data instead of loading it.
  song[img::kMultiEmptyFlagByte] = 0;
  // 9000 is 0x2328, written low byte first.
  song[kTempoByte] = 0x28;  // 9000
  song[kTempoByte + 1] = 0x23;
  song[img::kMultiCurrentTrackByte] = 6;
  ASSERT_EQ(Model().ApplyProgramChange(0, 3), linkstatus::kDone);
  Apply();
  ISection* multi = Model().GetSoundSection(4);
  EXPECT_EQ(multi->GetValue(kSongTempoId), 9000);
  EXPECT_EQ(multi->GetValue(kCurrentTrackId), 6);
  uint8_t ref[2];
  ASSERT_TRUE(Model().GetCurrentSoundRef(4, ref));
  EXPECT_EQ(ref[1], 3);

  multi->SetValueEx(kSongTempoId, 14050, kSetNotify, 1);
  multi->SetValueEx(kCurrentTrackId, 11, kSetNotify, 1);
  // The shift binds tighter than the or, so this is low byte plus 256 times high byte. 14050 is
  // 0x36E2, so the record holds E2 36. It is the song's bank record that is read here, not the
  // current multi.
  EXPECT_EQ(song[kTempoByte] | song[kTempoByte + 1] << 8, 14050);
  EXPECT_EQ(song[img::kMultiCurrentTrackByte], 11);
  // The same tempo must show under the other id, in the slot's track and as the model's current
  // tempo, or the views of one song would drift apart.
  EXPECT_EQ(multi->GetValue(kMultiTempoId), 14050);
  EXPECT_EQ(Model().Sections().multi->GetCurrentTrack(), 11);
  EXPECT_EQ(Model().GetCurrentTempo(), 14050);
  // The track chosen by text with sending: the whole current multi goes out, not a value.
  link->changes.clear();
  multi->SetValueTextEx(kCurrentTrackId, "5", kSetNotify | kSetSend, 1);
  // The text counts tracks from 1 and the record from 0, so "5" is stored as 4.
  EXPECT_EQ(song[img::kMultiCurrentTrackByte], 4);
  ASSERT_EQ(link->transmittedMultis.size(), 1u);
  EXPECT_EQ(link->transmittedMultis[0], Slice(img::kCurrentMultiOffset, img::kMultiSize));
  EXPECT_TRUE(link->changes.empty());
  // Song 0 is untouched.
  EXPECT_EQ(image[img::MultiRecordOffset(0) + img::kMultiCurrentTrackByte], 0);
}

TEST_F(ModelPartsTest, TheKnobsReachTheTimbresAndTracks) {
  OfflineModel();
  struct Case {
    const CMode& m;
    uint8_t controller;
    int32_t parameter;  // of the part
    // // -1 skips the check of the image and leaves only the value read through the part.
    int32_t byte;       // the parameter's byte in the part record
  };
  // Reverb send in a combination, volume in a multi (a combination leaves volume alone).
  const Case cases[] = {{kModes[0], 91, 46, -1}, {kModes[1], 7, parts::kVolume, kVolumeByte}};
  for (const Case& c : cases) {
    EnterMode(c.m.mode);
    ISection* played = Part(c.m, 5);
    ISection* other = Part(c.m, 6);
    const int32_t id = c.m.base(5) + c.parameter;
    const int32_t otherBefore = other->GetValue(c.m.base(6) + c.parameter);
    // 0xB5 is a control change on the channel with index 5. The init records give each part the
    // channel of its own index, so part 5 is meant and part 6 must stay as it was.
    const uint8_t message[3] = {0xB5, c.controller, 42};  // channel 6: part 5
    Model().SendMIDITimed(0, message, 3, 1);
    Apply();
    EXPECT_EQ(played->GetValue(id), 42) << c.m.what;
    EXPECT_EQ(other->GetValue(c.m.base(6) + c.parameter), otherBefore) << c.m.what << ": another channel";
    if (c.byte >= 0) {
      EXPECT_EQ(Slice(c.m.record + parts::PartOffset(5) + c.byte, 1), Bytes{42}) << c.m.what;
    }
  }
  // Volume does not reach a combination's timbres.
  EnterMode(0);
  const int32_t volume = parts::CombiTimbreBase(5) + parts::kVolume;
  // The value is read before the message rather than assumed, so the check holds whatever the
  // earlier cases left there.
  const int32_t before = Part(kModes[0], 5)->GetValue(volume);
  const uint8_t message[3] = {0xB5, 7, 10};
  Model().SendMIDITimed(0, message, 3, 1);
  Apply();
  EXPECT_EQ(Part(kModes[0], 5)->GetValue(volume), before);
  // The knob ids of both sound sections are the knobs'.
  for (const CMode& m : kModes) {
    EnterMode(m.mode);
    Model().GetSoundSection(m.mode)->SetValueEx(0x8002, 99, kSetNotify, 1);
    // The value is set through the sound section but read from the realtime controls, which shows
    // that the section passes the id on and keeps no copy that could differ.
    EXPECT_EQ(Model().RealtimeControl().GetValue(0x8002), 99) << m.what;
    EXPECT_EQ(Model().GetSoundSection(m.mode)->GetValue(0x8002), 99) << m.what;
  }
}

TEST_F(ModelPartsTest, AfterASyncACombinationEditReachesTheInstrument) {
  // The name is put into the simulated instrument before the connection is made, so it can reach
  // the image only through the sync.
  sim.WithMemory([](plimb2sim::SimMemory& m) {
    std::memcpy(m.currentCombination.data(), "Their Combination       ", 24);
  });
  ASSERT_TRUE(Model().Connect(false, true));
  EXPECT_EQ(Slice(img::kCurrentCombinationOffset, img::kCombinationSize),
            SimSlice(img::kCurrentCombinationOffset, img::kCombinationSize));
  Model().SetMode(0);
  Apply();
  // The mode is confirmed before anything is edited, as the edit below is meant for the
  // instrument's combination mode.
  ASSERT_EQ(Model().GetLinkMode(), 0);
  ISection* combination = Model().GetSoundSection(0);
  // The instrument's record is read again after the mode change, so the image is compared with
  // what the instrument holds now.
  const Bytes theirs = SimSlice(img::kCurrentCombinationOffset, img::kCombinationSize);
  EXPECT_EQ(Slice(img::kCurrentCombinationOffset, img::kCombinationSize), theirs);
  EXPECT_EQ(Name(combination), std::string(theirs.begin(), theirs.begin() + 24));
  const int32_t id = parts::CombiTimbreBase(3) + parts::kVolume;
  Combination().section.Timbre(3)->SetValueEx(id, 77, kSetNotify | kSetSend, 1);
  const Bytes expected = sysex::BuildParameterChange(0, 0, static_cast<uint16_t>(id), 77);
  // The edit leaves the model on its own time, so the sent messages are polled until the expected
  // one turns up among them; others may come before it.
  EXPECT_TRUE(Eventually([&] {
    const std::vector<Bytes> sent = FromEditor(sim);
    return std::find(sent.begin(), sent.end(), expected) != sent.end();
  }));
  bool stored = false;
  // The low 32 bits of the key are not looked at, so any parameter stored under these upper bits
  // with the value 77 counts. The exact id is already settled by the message compared above.
  for (const auto& [key, value] : sim.Parameters())
    stored |= (key >> 48) == 0x41 && ((key >> 32) & 0xFF) == 0 && value == 77;
  EXPECT_TRUE(stored);
  EXPECT_EQ(Slice(img::kCurrentCombinationOffset + parts::PartOffset(3) + kVolumeByte, 1), Bytes{77});
  EXPECT_TRUE(sim.Violations().empty());
}

}  // namespace
}  // namespace synthtest
