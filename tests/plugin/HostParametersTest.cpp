// The host's eight parameters and the favorites' program names, through the fake host, over a
// model with real automation, real-time control and favorites sections.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/AutomationSection.h"
#include "model/FavoriteSection.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/Sound.h"
#include "model/SoundLibrary.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/sections/SectionFakes.h"

namespace {

namespace image = Q52730::image;

// Passes the host's parameter and program-name calls through the plug-in to real sections, which
// work over one zero-filled image that the model owns. A host value goes to a real-time control
// knob and leaves as a controller message on the fake link, while names are read from bytes the
// tests write into the image. The model's factory is installed before the plug-in is loaded, so a
// test can look at the same model the plug-in uses.
class LibraryModel : public FakeRemoteSynth, public Q52730::ISoundLibrary {
 public:
  // Before "::" the lookup passes over objects, so image:: still means the namespace although a
  // member has the same name.
  LibraryModel() : image(static_cast<size_t>(image::kImageSize), 0) {
    host.image = image.data();
    rtc.Init(&host, nullptr, nullptr, nullptr, nullptr, nullptr, &favorites);
    // Favorites and the bank list get addresses inside the vector, so it must not be resized after
    // construction.
    favorites.Init(&host, image.data() + image::kFavoritesOffset);
    automation.Init(&host, &rtc, nullptr, nullptr, nullptr);
    programs.Build(image::kUserProgramBankCount, image::kSoundsPerBank, nullptr,
                   image.data() + image::kProgramBanksOffset,
                   int64_t{image::kUserProgramBankCount} * image::kProgramBankSize);
  }
  static Q52730::IRemoteSynth* Create(AudioEffectX*) { return new LibraryModel(); }

  Q52730::ISection* GetAutomationSection() override { return &automation; }
  // Q52730::IRemoteSynth and Q52730::ISoundLibrary
  Q52730::IBankList* GetBankList(int32_t mode) override {
    // Modes 2 and 3 share one list; the null for other modes is what the test of a nameless
    // program relies on.
    return mode == 2 || mode == 3 ? &programs : nullptr;
  }
  // Q52730::ISoundLibrary
  Q52730::IBankList* GetCategoryList(int32_t) override { return nullptr; }
  Q52730::ISection* GetSoundSection(int32_t) override { return nullptr; }
  Q52730::ISection* GetSubSection(int32_t, int32_t) override { return nullptr; }
  Q52730::ISection* GetGlobalSection() override { return nullptr; }
  using FakeRemoteSynth::GetCurrentSoundRef;
  // Declaring this overload hides the base's function of the same name, hence the using line above
  // it.
  bool GetCurrentSoundRef(int32_t, uint8_t[2]) override { return false; }
  Q52730::IGlobalArraySection* GetFavoriteSection() override { return &favorites; }
  uint8_t* GetImage() override { return image.data(); }
  const uint8_t* GetPresetDrumKits() override { return nullptr; }

  // Members are destroyed in reverse order, so host and image, declared first, outlive the
  // sections that hold their addresses.
  FakeHostProxy host;
  std::vector<uint8_t> image;
  CBankListImpl programs;
  CRTCSectionImpl rtc;
  Q52730::CFavoriteSectionImpl favorites;
  CAutomationSectionImpl automation;
};

class HostParameters : public PluginFixture {
 protected:
  void SetUp() override {
    PluginFixture::SetUp();
    // Must come before Load(), which makes the model; the cast below is valid only for a model
    // from this factory.
    Q52730Vst::SetModelFactoryForTesting(&LibraryModel::Create);
    Load();
    library = static_cast<LibraryModel*>(model);
  }
  std::string Text(VstInt32 opcode, VstInt32 index) {
    char text[64];
    // The fill exposes a call that writes nothing: it would return 63 x's instead of an empty
    // text. The zero in the last byte keeps the string inside the buffer in that case.
    std::memset(text, 'x', sizeof text);
    text[sizeof text - 1] = 0;
    host.Dispatch(effect, opcode, index, 0, text);
    return text;
  }

  LibraryModel* library = nullptr;
};

TEST_F(HostParameters, EightParametersShowTheirNamesValuesAndTexts) {
  const std::vector<std::string> expected = {"Filter Cutoff", "Filter Resonance", "EG-Intensity",
                                             "EG Release",    "EG Attack",        "EG Decay",
                                             "EG Sustain",    "Pan"};
  for (VstInt32 index = 0; index < 8; ++index) {
    EXPECT_EQ(Text(effGetParamName, index), expected[static_cast<size_t>(index)]);
    EXPECT_EQ(Text(effGetParamLabel, index), "");
    // The knobs start at 64 of 127, which the host sees as about 0.504.
    EXPECT_FLOAT_EQ(effect->getParameter(effect, index), 64.0f / 127.0f);
  }
  EXPECT_EQ(Text(effGetParamDisplay, 0), "064");
  // Pan puts a letter before its number: C at 64 here, L at 0 in the test of host values.
  EXPECT_EQ(Text(effGetParamDisplay, 7), "C064");
  // An index without a row answers empty texts: the host reads its buffer whatever the answer.
  for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
    EXPECT_EQ(Text(opcode, 8), "") << opcode;
  EXPECT_EQ(effect->getParameter(effect, 8), 0.0f);
}

TEST_F(HostParameters, AProgramWithoutANameAnswersAnEmptyName) {
  library->linkMode = 0;  // a mode without a bank list in this model
  EXPECT_EQ(Text(effGetProgramName, 0), "");
  char name[64];
  std::memset(name, 'x', sizeof name);
  // The answer 0 alone is not enough: the x's in the buffer must be replaced by an empty string
  // too.
  EXPECT_EQ(host.Dispatch(effect, effGetProgramNameIndexed, 3, 0, name), 0);
  EXPECT_STREQ(name, "");
}

TEST_F(HostParameters, HostValuesReachTheKnobsAndComeBack) {
  effect->setParameter(effect, 0, 1.0f);
  effect->setParameter(effect, 7, 0.0f);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 1.0f);
  // The knob's id is 0x8000 plus the host's parameter index, so index 7 is 0x8007.
  EXPECT_EQ(library->rtc.GetValue(0x8000), 127);
  EXPECT_EQ(library->rtc.GetValue(0x8007), 0);
  EXPECT_EQ(Text(effGetParamDisplay, 0), "127");
  EXPECT_EQ(Text(effGetParamDisplay, 7), "L000");
  // Each knob sent its controller once; the host's own change is not reported back to it.
  EXPECT_EQ(library->host.link.shorts,
            (std::vector<FakeLink::Short>{{0xB0, 74, 127}, {0xB0, 10, 0}}));
  EXPECT_TRUE(library->host.automation.empty());
  effect->setParameter(effect, 0, 1.0f);  // no change: nothing sent
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 1.0f);
  EXPECT_EQ(library->host.link.shorts.size(), 2u);
  library->rtc.SetValueEx(0x8003, 32, 0, 0);  // a knob moved elsewhere
  // The value is read from the knob, not from what the host last set: 32 of 127 is about 0.252.
  EXPECT_NEAR(effect->getParameter(effect, 3), 32.0f / 127.0f, 1e-6);
}

TEST_F(HostParameters, FavoritesModeNamesTheFavoritesSounds) {
  // The sound is reached in two steps: favorite 3 holds the bytes 1, 1, 2 (kind, bank, program),
  // which lead to program 2 of bank 1, where this name is written.
  uint8_t* program = library->image.data() + image::ProgramOffset(1, 2);
  std::memcpy(program, "Warm Pad                ", 24);
  uint8_t* record = library->image.data() + image::FavoriteOffset(3);
  record[1] = 1;  // a program
  record[2] = 1;
  record[3] = 2;
  library->favorites.Select(3, 2);
  library->linkMode = 8;
  EXPECT_EQ(Text(effGetProgramName, 0), "Warm Pad                ");
  char name[64] = {};
  EXPECT_EQ(host.Dispatch(effect, effGetProgramNameIndexed, 3, 0, name), 1);
  EXPECT_STREQ(name, "Warm Pad                ");
  // Index 130 is past the 128 programs declared to the host, yet it answers 1 and overwrites the
  // name left from the call before with four spaces.
  EXPECT_EQ(host.Dispatch(effect, effGetProgramNameIndexed, 130, 0, name), 1);
  EXPECT_STREQ(name, "    ");
  // Record 4 is still all zeros, so its kind byte is not the 1 of a program, and the name becomes
  // 24 dashes, as long as a stored name.
  library->favorites.Select(4, 2);  // points at nothing
  EXPECT_EQ(Text(effGetProgramName, 0), std::string(24, '-'));
}

}  // namespace
