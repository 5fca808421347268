#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/ImageLayout.h"
#include "model/Sound.h"

// Sounds grouped by category (0 to 11).
constexpr int32_t kCategoryCount = 12;
constexpr int32_t kUserCategory = 11;
// Where a stored sound keeps its category (low 5 bits) and sub-category (top 3 bits), and the
// record sizes: the image's layout under the names the category code uses.
using Q52730::image::kProgramCategoryByte;
using Q52730::image::kProgramSize;
inline constexpr int32_t kCombiCategoryByte = Q52730::image::kCombinationCategoryByte;
inline constexpr int32_t kCombiSize = Q52730::image::kCombinationSize;

// The built-in category names, the same for programs and combinations.
extern const char* const kCategoryNames[kCategoryCount];

// The stored category (low five bits, not folded into USER) of the sound that ref {bank index,
// number} names in a bank list of mode 0 (combinations) or 2 (programs); 0 with sub-category 0
// for other modes; -1 when the list is missing, either byte is 0xFF, the bank is above 20 or the
// sound is not in the list.
int32_t StoredSoundCategory(Q52730::IBankList* list, int32_t mode, const uint8_t ref[2],
                            int32_t* subCategory);

class CCategoryListImpl : public Q52730::IBank {
 public:
  std::string GetName() override { return name_; }
  int32_t GetCount() override { return static_cast<int32_t>(members_.size()); }
  Q52730::ISound* GetSound(int32_t index) override;
  void SetName(const char* name) { name_ = name ? name : ""; }
  // {bank, number} of entry index; {255, 255} past the end.
  void GetSoundRef(uint8_t out[2], int32_t index) const;
  int32_t Category() const { return category_; }
  int32_t LastPresetIndex() const { return lastPreset_; }
  // Refills the list: modes 2 and 3 from a program bank list, 0 and 1 from a combination bank
  // list; other modes leave it empty.
  void Build(Q52730::IBankList* list, int32_t category, int32_t mode);

 private:
  void AddFrom(Q52730::IBankList* list, int32_t bank, int32_t categoryByte, bool preset,
               bool skipEmptyGm);

  std::vector<CIndexedSoundImpl> members_;
  std::string name_;
  int32_t category_ = 0;
  int32_t lastPreset_ = -1;
};

class CCategoryListHolder : public Q52730::IBankList {
 public:
  int32_t GetCount() override { return static_cast<int32_t>(lists_.size()); }
  Q52730::IBank* GetBank(int32_t index) override;
  CCategoryListImpl* GetList(int32_t index);
  // Makes count (12) lists named after their categories and fills each from list.
  void Build(int32_t count, Q52730::IBankList* list, int32_t mode);

 private:
  std::vector<CCategoryListImpl> lists_;
};

// The first-sound record: for each category 0 to 10, the {bank, number} of the first sound of
// that stored category (banks in list order) at bytes 4 + 2c and 5 + 2c, untouched when none;
// then bytes 26 and 27 := {6, 0} for mode 2 or {3, 0} for mode 0 (other modes leave them).
constexpr size_t kFirstSoundRecordSize = 28;
void FindFirstSoundOfEachCategory(uint8_t record[kFirstSoundRecordSize],
                                  Q52730::IBankList* list, int32_t mode);
