#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Q52730 {

// A stored sound: a window on bytes of the memory image or of the preset area.
class ISound {
 public:
  virtual ~ISound() = default;
  // The leading printable characters (32 to 127) of the data, at most 24.
  virtual std::string GetName() = 0;
  virtual int32_t GetSize() = 0;
  // Copy min(length, size - offset) bytes; 0 for an offset at or past the end, a negative offset
  // or length.
  virtual int32_t Read(void* destination, int32_t offset, int32_t length) = 0;
  virtual int32_t Write(const void* source, int32_t offset, int32_t length) = 0;
};

// A named list of sounds.
class IBank {
 public:
  virtual ~IBank() = default;
  virtual std::string GetName() = 0;
  virtual int32_t GetCount() = 0;
  // Null at or past the count.
  virtual ISound* GetSound(int32_t index) = 0;
};

// A list of banks.
class IBankList {
 public:
  virtual ~IBankList() = default;
  virtual int32_t GetCount() = 0;
  // Null at or past the count.
  virtual IBank* GetBank(int32_t index) = 0;
};

}  // namespace Q52730

// The length of a sound name: the leading bytes up to the first below 32 or at or above 128, at
// most 24.
constexpr int32_t kSoundNameLength = 24;
std::string ReadSoundName(const uint8_t* data, int32_t size);

class CSoundImpl : public Q52730::ISound {
 public:
  CSoundImpl() = default;
  CSoundImpl(uint8_t* data, int32_t size) : data_(data), size_(data && size > 0 ? size : 0) {}
  std::string GetName() override { return ReadSoundName(data_, size_); }
  int32_t GetSize() override { return size_; }
  int32_t Read(void* destination, int32_t offset, int32_t length) override;
  int32_t Write(const void* source, int32_t offset, int32_t length) override;
  const uint8_t* Data() const { return data_; }

 private:
  int32_t CopyCount(int32_t offset, int32_t length) const;
  uint8_t* data_ = nullptr;
  int32_t size_ = 0;
};

// A reference to a sound: its bank and number, and the sound itself (not owned).
class CIndexedSoundImpl {
 public:
  CIndexedSoundImpl() = default;
  CIndexedSoundImpl(uint8_t bank, uint8_t number, Q52730::ISound* sound)
      : bank_(bank), number_(number), sound_(sound) {}
  void GetRef(uint8_t out[2]) const {
    out[0] = bank_;
    out[1] = number_;
  }
  void SetRef(uint8_t bank, uint8_t number) {
    bank_ = bank;
    number_ = number;
  }
  Q52730::ISound* Sound() const { return sound_; }

 private:
  uint8_t bank_ = 255;
  uint8_t number_ = 255;
  Q52730::ISound* sound_ = nullptr;
};

class CBankImpl : public Q52730::IBank {
 public:
  std::string GetName() override { return name_; }
  int32_t GetCount() override { return static_cast<int32_t>(sounds_.size()); }
  Q52730::ISound* GetSound(int32_t index) override;
  // Sets the name (null: empty) and appends count sounds of total / count bytes each,
  // consecutive from data.
  void Build(const char* name, int32_t count, uint8_t* data, int64_t totalBytes);

 private:
  std::string name_;
  std::vector<CSoundImpl> sounds_;
};

class CBankListImpl : public Q52730::IBankList {
 public:
  int32_t GetCount() override { return static_cast<int32_t>(banks_.size()); }
  Q52730::IBank* GetBank(int32_t index) override;
  // Appends bankCount banks of soundsPerBank sounds; bank i takes the i-th name of the packed
  // list (NUL-terminated texts one after the other; missing names are empty) and
  // totalBytes / bankCount bytes of data.
  void Build(int32_t bankCount, int32_t soundsPerBank, const char* packedNames, uint8_t* data,
             int64_t totalBytes);

 private:
  std::vector<CBankImpl> banks_;
};
