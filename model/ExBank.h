#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CStringConverterEnumExBankSampleName;

// One sample of an installed expansion bank.
struct CExBankSample {
  int16_t number = 0;  // the sample number stored in the data
  int32_t value = 0;
  bool flag = false;
  std::string name;
};

// One installed expansion bank, as the synthesizer reports it, with the converter of its sample
// names (made with the bank, owned by it).
class CExBank {
 public:
  CExBank(int32_t id, std::string shortName, std::string longName, int32_t sampleCount);
  ~CExBank();
  CExBank(const CExBank&) = delete;
  CExBank& operator=(const CExBank&) = delete;

  int32_t Id() const { return id_; }
  const std::string& ShortName() const { return shortName_; }
  const std::string& LongName() const { return longName_; }
  int32_t AnnouncedCount() const { return announcedCount_; }

  // False when a sample with this number is already there. The name is stored as exactly 24
  // characters, as "%-24.24s" prints it.
  bool AddSample(int16_t number, int32_t value, bool flag, std::string_view name);
  size_t SampleCount() const { return samples_.size(); }
  const CExBankSample* GetSample(size_t index) const {
    return index < samples_.size() ? &samples_[index] : nullptr;
  }
  const CExBankSample* FindSample(int16_t number) const;
  // The converter that lists this bank's samples by name.
  const CStringConverterEnumExBankSampleName& SampleNames() const { return *sampleNames_; }

 private:
  int32_t id_;
  std::string shortName_;
  std::string longName_;
  int32_t announcedCount_;
  std::vector<CExBankSample> samples_;
  std::unique_ptr<CStringConverterEnumExBankSampleName> sampleNames_;
};

// The banks of one kind of sample, in the order they were reported; entries may be empty.
using ExBankList = std::vector<std::unique_ptr<CExBank>>;
