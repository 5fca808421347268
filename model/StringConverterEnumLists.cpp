/*
 * Supplies the item texts for enumerations whose entries come from built-in tables, sound images
 * or expansion banks. The shared base checks the index against ItemCount before it calls LongText
 * and ShortText, and several LongText methods index straight into their data relying on that
 * check. The base also matches typed text against LongText, so changing a number prefix or the
 * padding changes what typed text has to look like. Image and bank data is pointed at, not copied,
 * so it must outlive the converters.
 */
#include "model/StringConverterEnumLists.h"

#include <cstdio>

#include "model/Sound.h"

namespace {

std::string Number(const char* format, unsigned value) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Pads short names with blanks and cuts long ones, so the result has exactly 24 characters.
std::string Pad24(std::string text) {
  text.resize(24, ' ');
  return text;
}

// Zero-based, and shared by every converter in the process; relaxed order is enough because the
// number stands alone.
std::atomic<int32_t> gGlobalChannel{0};

}  // namespace

std::string CStringConverterEnumMSDSROMStereo::LongText(int32_t i) const {
  return Number("%04u:", static_cast<unsigned>(i)) +
         Pad24(StereoSampleList(kind_)[static_cast<size_t>(i)].name);
}

int32_t CStringConverterEnumMSDSROMStereo::ItemValue(int32_t i) const {
  const auto& list = StereoSampleList(kind_);
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].value : 0;
}

bool CStringConverterEnumMSDSROMStereo::ItemFlag(int32_t i) const {
  const auto& list = StereoSampleList(kind_);
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].flag : true;
}

std::string CStringConverterEnumMSDSROMMono::LongText(int32_t i) const {
  const std::string& name = MonoSampleList(kind_)[static_cast<size_t>(i)].name;
  return Number("%04u:", static_cast<unsigned>(i)) +
         ReadSoundName(reinterpret_cast<const uint8_t*>(name.data()),
                       static_cast<int32_t>(name.size()));
}

int32_t CStringConverterEnumMSDSROMMono::ItemValue(int32_t i) const {
  const auto& list = MonoSampleList(kind_);
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].value : 0;
}

bool CStringConverterEnumMSDSROMMono::ItemFlag(int32_t i) const {
  const auto& list = MonoSampleList(kind_);
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].flag : false;
}

// User kits come first and the GM kits carry the numbering on: with 50 user kits, item 50 is the
// first GM kit and starts with "050:(GM) ". Init sets the count to 0 for a null pointer, so the
// first branch never reads from null.
std::string CStringConverterEnumDKit::LongText(int32_t i) const {
  const auto n = static_cast<unsigned>(i);
  if (i < userCount_) {
    const uint8_t* kit = userKits_ + static_cast<size_t>(Q52730::image::kDrumKitSize) * n;
    return Number(i < 42 ? "%03u:(INT)" : "%03u:(USER)", n) + ReadSoundName(kit, Q52730::image::kDrumKitSize);
  }
  const uint8_t* kit = GmDrumKits() + static_cast<size_t>(Q52730::image::kDrumKitSize) * (n - userCount_);
  return Number("%03u:(GM) ", n) + ReadSoundName(kit, Q52730::image::kDrumKitSize);
}

std::string CStringConverterEnumPresetDrumPattern::LongText(int32_t i) const {
  return Number("%03u:", static_cast<unsigned>(i)) + PresetDrumPatternNames()[static_cast<size_t>(i)];
}

std::string CStringConverterEnumArppat::LongText(int32_t i) const {
  if (i < kPresetArpPatternCount) {
    const uint8_t* pattern = PresetArpPatterns() + static_cast<size_t>(Q52730::image::kArpPatternSize) * i;
    return "Preset: " + Pad24(ReadSoundName(pattern, Q52730::image::kArpPatternSize));
  }
  // User patterns are numbered from 0 again after the presets.
  const int32_t u = i - kPresetArpPatternCount;
  const uint8_t* pattern = user_ + static_cast<size_t>(Q52730::image::kArpPatternSize) * static_cast<size_t>(u);
  return Number("%04u: ", static_cast<unsigned>(u)) + ReadSoundName(pattern, Q52730::image::kArpPatternSize);
}

void CStringConverterEnumCombiMIDICh::SetGlobalChannel(int32_t channel) {
  gGlobalChannel.store(channel & 0x0F, std::memory_order_relaxed);
}

int32_t CStringConverterEnumCombiMIDICh::GlobalChannel() {
  return gGlobalChannel.load(std::memory_order_relaxed);
}

// With 0 stored, item 0 shows "1G" and the other channels plain numbers; the mark moves with the
// next SetGlobalChannel.
std::string CStringConverterEnumCombiMIDICh::LongText(int32_t i) const {
  if (i == 16) return "Global Channel";
  return Number(i == GlobalChannel() ? "%uG" : "%u", static_cast<unsigned>(i + 1));
}

std::string CStringConverterEnumCombiMIDICh::ShortText(int32_t i) const {
  return i == 16 ? shortGlobal_ : LongText(i);
}

// Items 0 and 1 are the fixed entries, so item 2 is the first bank.
const CExBank* CStringConverterEnumBankList::BankAt(int32_t i) const {
  if (!list_ || i < 2 || static_cast<size_t>(i - 2) >= list_->size()) return nullptr;
  return (*list_)[static_cast<size_t>(i - 2)].get();
}

std::string CStringConverterEnumBankList::ShortText(int32_t i) const {
  if (i == 0) return "Mono";
  if (i == 1) return "Stereo";
  const CExBank* bank = BankAt(i);
  if (!bank) return "";
  char buffer[256];
  // An id above 3 adds a letter after at most four characters of the name: id 5 named "ABCDE"
  // shows "ABCDS", id 6 "ABCDM".
  if (bank->Id() > 3)
    std::snprintf(buffer, sizeof buffer, "%-.4s%c", bank->ShortName().c_str(),
                  bank->Id() % 2 ? 'S' : 'M');
  else
    std::snprintf(buffer, sizeof buffer, "%-.4s", bank->ShortName().c_str());
  return buffer;
}

std::string CStringConverterEnumBankList::LongText(int32_t i) const {
  const CExBank* bank = BankAt(i);
  if (!bank) return ShortText(i);
  return ShortText(i) + " " + bank->LongName();
}

std::string CStringConverterEnumExBankSampleName::LongText(int32_t i) const {
  // The digits follow the highest number the announced count allows: 100 samples need two (99),
  // 101 need three.
  const int32_t announced = bank_->AnnouncedCount();
  const char* format = "%04u:";
  if (announced <= 10 || announced - 1 < 100) format = "%02u:";
  else if (announced - 1 < 1000) format = "%03u:";
  const CExBankSample* sample = bank_->GetSample(static_cast<size_t>(i));
  if (!sample) return Number(format, 0) + "----";
  return Number(format, static_cast<uint16_t>(sample->number)) + Pad24(sample->name);
}
