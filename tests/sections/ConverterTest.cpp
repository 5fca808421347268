/*
 * Checks the built-in name lists and the converters that turn a value into a long and a short text
 * and a typed text back into a value. Each converter is first given its source, such as records, a
 * list number or an expansion bank, and is then asked for its range and texts. The MIDI channel
 * converter also depends on a global channel shared by the whole class.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/BuiltInLists.h"
#include "model/ImageLayout.h"
#include "model/ExBankSampleNames.h"
#include "model/StringConverterEnumLists.h"
#include "model/ValueText.h"

namespace {

std::string Long(const std::string& t) { return std::string(ValueTextLong(t)); }
std::string Short(const std::string& t) { return std::string(ValueTextShort(t)); }

// Builds count zero-filled blocks of size bytes, each starting with the prefix and its index, so
// block 42 of "Kit " begins "Kit 42". The size must have room for the longest name, which is
// copied whole.
std::vector<uint8_t> Records(int count, int size, const char* prefix) {
  std::vector<uint8_t> data(static_cast<size_t>(count) * size, 0);
  for (int i = 0; i < count; ++i) {
    const std::string name = prefix + std::to_string(i);
    std::memcpy(data.data() + static_cast<size_t>(i) * size, name.data(), name.size());
  }
  return data;
}

TEST(BuiltInLists, HaveTheirCountsAndNamedEnds) {
  ASSERT_EQ(StereoSampleList(0).size(), 7u);
  ASSERT_EQ(StereoSampleList(1).size(), 49u);
  ASSERT_EQ(MonoSampleList(0).size(), 496u);
  ASSERT_EQ(MonoSampleList(1).size(), 1014u);
  EXPECT_EQ(StereoSampleList(0)[6].name, "Str. Ensemble 2");
  EXPECT_EQ(StereoSampleList(1).front().name, "BD-Jazz 3 Umq");
  EXPECT_EQ(StereoSampleList(1).back().name, "Splash-Rock");
  EXPECT_EQ(MonoSampleList(0)[1].name, "PLIMB Piano-mp-R");
  EXPECT_EQ(MonoSampleList(0).back().name, "Chinese Gong");
  EXPECT_EQ(MonoSampleList(1).front().name, "BD-Dry 1");
  EXPECT_EQ(MonoSampleList(1).back().name, "GAGAKU Daiko");
  // The length test comes first because size() - 3 would wrap around for a shorter name and make
  // compare throw. EXPECT is used since ASSERT cannot appear in a function that returns a value.
  auto umq = [](const std::vector<CBuiltInSample>& list) {
    int n = 0;
    for (const auto& s : list) {
      EXPECT_LE(s.name.size(), 24u);
      n += s.name.size() >= 3 && s.name.compare(s.name.size() - 3, 3, "Umq") == 0;
    }
    return n;
  };
  EXPECT_EQ(umq(StereoSampleList(1)), 23);
  EXPECT_EQ(umq(MonoSampleList(1)), 292);

  const auto& patterns = PresetDrumPatternNames();
  ASSERT_EQ(patterns.size(), 773u);
  for (const std::string& name : patterns) EXPECT_EQ(name.size(), 24u) << name;
  EXPECT_EQ(patterns[0].substr(0, 4), "Off ");
  EXPECT_EQ(patterns[1].substr(0, 20), "Pop & Ballad 1 [All]");
  EXPECT_EQ(patterns.back().substr(0, 16), "6/8 Groove [All]");
  // rfind with position 0 can match only at the start, so this is a prefix test and the padding
  // blanks don't matter.
  auto has = [&](const char* name) {
    for (const std::string& p : patterns)
      if (p.rfind(name, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(has("Chill 1 74bpm [Tropical]"));
  EXPECT_TRUE(has("Tip 3 120bpm [Analog]"));
  EXPECT_TRUE(has("Matsuri Bayashi[NIPPON]"));
}

TEST(SpecialConverters, DrumKits) {
  const auto kits = Records(Q52730::image::kUserDrumKitCount, Q52730::image::kDrumKitSize, "Kit ");
  CStringConverterEnumDKit converter;
  converter.Init(kits.data(), Q52730::image::kUserDrumKitCount);
  // The user kits fill values 0 to 57 and nine GM kits follow at 58 to 66. A value outside the
  // range gives two empty texts.
  EXPECT_EQ(converter.GetRange(), (CValueRange{0, 66}));
  EXPECT_EQ(Long(converter.ValueToText(0)), "000:(INT)Kit 0");
  EXPECT_EQ(Long(converter.ValueToText(42)), "042:(USER)Kit 42");
  EXPECT_EQ(Long(converter.ValueToText(58)), "058:(GM) STANDARD                ");  // names keep their blanks
  EXPECT_EQ(Long(converter.ValueToText(66)), "066:(GM) SFX                     ");
  EXPECT_EQ(converter.ValueToText(67), MakeValueText("", ""));
  EXPECT_EQ(converter.ValueToText(-1), MakeValueText("", ""));
  // The start of a long text is enough to find its value, and case is ignored. Empty or null text
  // falls back to 0.
  EXPECT_EQ(converter.TextToValue("058"), 58);
  EXPECT_EQ(converter.TextToValue(""), 0);
  EXPECT_EQ(converter.TextToValue(nullptr), 0);
  EXPECT_EQ(converter.TextToValue("042:(user)kit 42"), 42);
}

TEST(SpecialConverters, ArpeggioPatterns) {
  const auto user = Records(Q52730::image::kArpPatternCount, Q52730::image::kArpPatternSize, "Pat ");
  CStringConverterEnumArppat converter;
  converter.Init(user.data(), Q52730::image::kArpPatternCount);
  EXPECT_EQ(converter.GetRange(), (CValueRange{0, 1284}));
  EXPECT_EQ(Long(converter.ValueToText(4)), "Preset: RANDOM                  ");
  // Five presets come first, so user pattern n has value n + 5 and the last one, 1279, has 1284.
  EXPECT_EQ(Long(converter.ValueToText(5)), "0000: Pat 0");
  EXPECT_EQ(Long(converter.ValueToText(1284)), "1279: Pat 1279");
}

TEST(SpecialConverters, MidiChannelsMarkTheGlobalChannel) {
  CStringConverterEnumCombiMIDICh converter;
  converter.SetText("Gch");
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(0x12);  // low 4 bits: channel 2
  EXPECT_EQ(CStringConverterEnumCombiMIDICh::GlobalChannel(), 2);
  EXPECT_EQ(Long(converter.ValueToText(2)), "3G");
  EXPECT_EQ(Long(converter.ValueToText(3)), "4");
  EXPECT_EQ(Long(converter.ValueToText(16)), "Global Channel");
  EXPECT_EQ(Short(converter.ValueToText(16)), "Gch");
  EXPECT_EQ(converter.GetRange(), (CValueRange{0, 16}));
  EXPECT_EQ(converter.TextToValue("glob"), 16);
  // The channel is static and outlives this converter, so it is put back to 0 for the tests that
  // follow.
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(0);
}

TEST(SpecialConverters, ExpansionBankListAndSamples) {
  ExBankList list;
  CStringConverterEnumBankList banks;
  banks.SetList(&list);
  EXPECT_EQ(banks.GetRange(), (CValueRange{0, 1}));
  EXPECT_EQ(Long(banks.ValueToText(0)), "Mono");
  EXPECT_EQ(Long(banks.ValueToText(1)), "Stereo");
  AddExBank(list, 5, "EXB-PF", "Grand", 150);
  AddExBank(list, 4, "EXB-PF", "Grand M", 9);
  AddExBank(list, 2, "EXB-DR", "Drums", 1000);
  // The converter follows the attached list as banks are added. "Mono" and "Stereo" stay in front,
  // so the bank at position i has value i + 2.
  EXPECT_EQ(banks.GetRange(), (CValueRange{0, 4}));
  // Banks 5 and 4 share a short name that is cut to "EXB-", and the added S and M tell them apart.
  // Bank 2 gets no letter.
  EXPECT_EQ(Long(banks.ValueToText(2)), "EXB-S Grand");
  EXPECT_EQ(Short(banks.ValueToText(2)), "EXB-S");
  EXPECT_EQ(Short(banks.ValueToText(3)), "EXB-M");
  EXPECT_EQ(Long(banks.ValueToText(4)), "EXB- Drums");
  EXPECT_EQ(Short(banks.ValueToText(4)), "EXB-");

  CStringConverterEnumExBankSampleName samples;
  samples.SetBank(list[0].get());
  // The maximum is the count less one, so an empty bank reports -1.
  EXPECT_EQ(samples.GetRange(), (CValueRange{0, -1}));
  AddExBankSample(*list[0], 17, 0, true, "Grand A");
  EXPECT_EQ(Long(samples.ValueToText(0)), "017:Grand A                 ");
  samples.SetBank(list[1].get());
  AddExBankSample(*list[1], 3, 0, true, "Soft");
  // Numbers have at least two digits, even in a bank declared with 9 samples; 150 samples need
  // three.
  EXPECT_EQ(Long(samples.ValueToText(0)), "03:Soft                    ");
  samples.SetBank(list[2].get());
  AddExBankSample(*list[2], 999, 0, true, "Kick");
  EXPECT_EQ(Long(samples.ValueToText(0)), "999:Kick                    ");  // 1,000 samples: 0 to 999
}

TEST(SpecialConverters, SampleListsAndPatterns) {
  CStringConverterEnumMSDSROMStereo stereo;
  stereo.Init(0);
  EXPECT_EQ(stereo.GetRange(), (CValueRange{0, 6}));
  EXPECT_EQ(Long(stereo.ValueToText(0)), "0000:PLIMB Piano-mp          ");
  EXPECT_EQ(stereo.ItemValue(6), 4);
  // Index 7 is one past the last sample: its value reads as 0 and its flag as true.
  EXPECT_EQ(stereo.ItemValue(7), 0);
  EXPECT_TRUE(stereo.ItemFlag(7));
  stereo.Init(1);
  EXPECT_EQ(stereo.GetRange(), (CValueRange{0, 48}));

  CStringConverterEnumMSDSROMMono mono;
  mono.Init(1);
  EXPECT_EQ(mono.GetRange(), (CValueRange{0, 1013}));
  EXPECT_EQ(Long(mono.ValueToText(0)), "0000:BD-Dry 1");
  EXPECT_EQ(Long(mono.ValueToText(1013)), "1013:GAGAKU Daiko");
  EXPECT_EQ(mono.TextToValue("1013"), 1013);

  CStringConverterEnumPresetDrumPattern patterns;
  patterns.Init();
  EXPECT_EQ(patterns.GetRange(), (CValueRange{0, 772}));
  EXPECT_EQ(Long(patterns.ValueToText(0)), "000:Off                     ");
  EXPECT_EQ(patterns.TextToValue("772"), 772);
}

}  // namespace
