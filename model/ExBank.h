#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One sample of an installed expansion bank.
struct CExBankSample {
  int16_t number = 0;  // the sample number stored in the data
  int32_t value = 0;
  bool flag = false;
  std::string name;
};

// One installed expansion bank, as the synthesizer reports it.
class CExBank {
 public:
  CExBank(int32_t id, std::string shortName, std::string longName, int32_t sampleCount)
      : id_(id), shortName_(std::move(shortName)), longName_(std::move(longName)),
        announcedCount_(sampleCount) {}

  int32_t Id() const { return id_; }
  const std::string& ShortName() const { return shortName_; }
  const std::string& LongName() const { return longName_; }
  int32_t AnnouncedCount() const { return announcedCount_; }

  // False when a sample with this number is already there.
  bool AddSample(int16_t number, int32_t value, bool flag, std::string name);
  size_t SampleCount() const { return samples_.size(); }
  const CExBankSample* GetSample(size_t index) const {
    return index < samples_.size() ? &samples_[index] : nullptr;
  }
  const CExBankSample* FindSample(int16_t number) const;

 private:
  int32_t id_;
  std::string shortName_;
  std::string longName_;
  int32_t announcedCount_;
  std::vector<CExBankSample> samples_;
};

// The banks of one kind of sample, in the order they were reported; entries may be empty.
using ExBankList = std::vector<std::unique_ptr<CExBank>>;
