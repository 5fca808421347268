#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "model/BuiltInLists.h"
#include "model/ImageLayout.h"
#include "model/ExBank.h"
#include "model/LabelMatch.h"
#include "model/StringConverter.h"
#include "model/ValueText.h"

// Enumerations whose items come from lists of data rather than from rule text. The value is the
// item's index. Derived classes give the item count and each item's long text (and, where it
// differs, the short text).
template <typename Derived>
class CStringConverterEnumImplBaseT : public IStringConverter {
 public:
  std::string ValueToText(int32_t value) const override {
    if (value < 0 || value >= Self().ItemCount()) return MakeValueText("", "");
    return MakeValueText(Self().LongText(value), Self().ShortText(value));
  }
  int32_t TextToValue(const char* text) const override {
    return BestLabelMatch(static_cast<size_t>(std::max(Self().ItemCount(), 0)), text ? text : "",
                          [this](size_t i) { return Self().LongText(static_cast<int32_t>(i)); });
  }
  CValueRange GetRange() const override { return {0, Self().ItemCount() - 1}; }

  // The short text repeats the long text unless the derived class says otherwise.
  std::string ShortText(int32_t value) const { return Self().LongText(value); }

 private:
  const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

// The built-in stereo samples: kind 0 the 7 multisamples, 1 the 49 drum samples.
class CStringConverterEnumMSDSROMStereo
    : public CStringConverterEnumImplBaseT<CStringConverterEnumMSDSROMStereo> {
 public:
  void Init(int32_t kind) { kind_ = kind == 1 ? 1 : 0; }
  int32_t ItemCount() const { return static_cast<int32_t>(StereoSampleList(kind_).size()); }
  std::string LongText(int32_t i) const;
  // 0 and true past the end.
  int32_t ItemValue(int32_t i) const;
  bool ItemFlag(int32_t i) const;

 private:
  int32_t kind_ = 0;
};

// The built-in mono samples: kind 0 the 496 multisamples, 1 the 1,014 drum samples.
class CStringConverterEnumMSDSROMMono
    : public CStringConverterEnumImplBaseT<CStringConverterEnumMSDSROMMono> {
 public:
  void Init(int32_t kind) { kind_ = kind == 1 ? 1 : 0; }
  int32_t ItemCount() const { return static_cast<int32_t>(MonoSampleList(kind_).size()); }
  std::string LongText(int32_t i) const;
  int32_t ItemValue(int32_t i) const;
  bool ItemFlag(int32_t i) const;

 private:
  int32_t kind_ = 0;
};

// The user drum kits of the image, then the nine GM kits.
class CStringConverterEnumDKit : public CStringConverterEnumImplBaseT<CStringConverterEnumDKit> {
 public:
  void Init(const uint8_t* userKits, int32_t count = Q52730::image::kUserDrumKitCount) {
    userKits_ = userKits;
    userCount_ = userKits && count > 0 ? count : 0;
  }
  int32_t ItemCount() const { return userCount_ + Q52730::image::kPresetDrumKitCount; }
  std::string LongText(int32_t i) const;

 private:
  const uint8_t* userKits_ = nullptr;
  int32_t userCount_ = 0;
};

// The 773 built-in preset drum patterns.
class CStringConverterEnumPresetDrumPattern
    : public CStringConverterEnumImplBaseT<CStringConverterEnumPresetDrumPattern> {
 public:
  void Init() {}
  int32_t ItemCount() const { return kPresetDrumPatternCount; }
  std::string LongText(int32_t i) const;
};

// The five preset arpeggio patterns, then the user patterns of the image.
class CStringConverterEnumArppat
    : public CStringConverterEnumImplBaseT<CStringConverterEnumArppat> {
 public:
  void Init(const uint8_t* userPatterns, int32_t count = Q52730::image::kArpPatternCount) {
    user_ = userPatterns;
    userCount_ = userPatterns && count > 0 ? count : 0;
  }
  int32_t ItemCount() const { return kPresetArpPatternCount + userCount_; }
  std::string LongText(int32_t i) const;

 private:
  const uint8_t* user_ = nullptr;
  int32_t userCount_ = 0;
};

// MIDI channels 1 to 16 with the global channel marked "G", then "Global Channel".
class CStringConverterEnumCombiMIDICh
    : public CStringConverterEnumImplBaseT<CStringConverterEnumCombiMIDICh> {
 public:
  int32_t ItemCount() const { return 17; }
  std::string LongText(int32_t i) const;
  std::string ShortText(int32_t i) const;
  void SetText(const char* text) { shortGlobal_ = text ? text : ""; }
  // The process-wide global channel (its low 4 bits), learnt from the synthesizer.
  static void SetGlobalChannel(int32_t channel);
  static int32_t GlobalChannel();

 private:
  std::string shortGlobal_ = "Global Channel";
};

// "Mono", "Stereo", then the expansion banks of one sample name list.
class CStringConverterEnumBankList
    : public CStringConverterEnumImplBaseT<CStringConverterEnumBankList> {
 public:
  void SetList(const ExBankList* list) { list_ = list; }
  int32_t ItemCount() const { return 2 + (list_ ? static_cast<int32_t>(list_->size()) : 0); }
  std::string LongText(int32_t i) const;
  std::string ShortText(int32_t i) const;

 private:
  const CExBank* BankAt(int32_t i) const;
  const ExBankList* list_ = nullptr;
};

// The samples of one expansion bank.
class CStringConverterEnumExBankSampleName
    : public CStringConverterEnumImplBaseT<CStringConverterEnumExBankSampleName> {
 public:
  void SetBank(const CExBank* bank) { bank_ = bank; }
  int32_t ItemCount() const { return bank_ ? static_cast<int32_t>(bank_->SampleCount()) : 0; }
  std::string LongText(int32_t i) const;

 private:
  const CExBank* bank_ = nullptr;
};
