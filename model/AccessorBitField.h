/*
 * Reads and writes parameters packed into bits of one to four bytes, in either byte order.
 * CBitFieldAccessor assembles the bytes into a word, cuts out or merges the field by mask and
 * shift, and puts back the touched bytes. The classes above it only convert between the field's
 * bits and a number: unsigned, signed, through a small codec, or through a list of codes. SetValue
 * ends in the virtual WriteRaw, so a subclass that changes how a number is stored changes both
 * ways of writing. Accessors hold only the layout, while data and offset come with each call.
 */
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "model/Accessor.h"

// Bit fields of a word of Bytes bytes (1 to 4) in either byte order: the field is bits first to
// last of the word; storing changes only those bits of the touched bytes.
template <unsigned Bytes, bool BigEndian>
class CBitFieldAccessor : public IAccessorI {
 public:
  // Bits are counted from the least significant bit of the assembled word, whatever the byte order
  // in memory.
  CBitFieldAccessor(unsigned first, unsigned last)
      : mask_(MakeMask(first, last)), shift_(static_cast<int32_t>(first)) {}

  int32_t GetValue(const uint8_t* data, uint32_t offset) const override { return ReadRaw(data, offset); }
  int32_t SetValue(uint8_t* data, uint32_t offset, int32_t value) const override {
    return WriteRaw(data, offset, value);
  }

  // Bits 2 to 5 give (1 << 6) - 1 = 0x3F, less the low 0x03, so 0x3C. A last bit of 31 is handled
  // apart because shifting a 32-bit value by 32 is undefined. An impossible range gives mask 0,
  // with which reads yield field 0 and writes touch nothing.
  static uint32_t MakeMask(unsigned first, unsigned last) {
    if (last < first || first > 31) return 0;
    const uint32_t upper = last >= 31 ? 0xFFFFFFFFu : (1u << (last + 1)) - 1;
    return upper & ~((1u << first) - 1);
  }

 protected:
  // The bytes 0x12, 0x34 become 0x1234 in big-endian order and 0x3412 in little-endian order. The
  // offset is added in 32 bits and may wrap, which the mirroring accessor uses for its negative
  // distance.
  static uint32_t LoadWord(const uint8_t* data, uint32_t offset) {
    uint32_t word = 0;
    for (unsigned k = 0; k < Bytes; ++k) {
      const uint32_t byte = data[static_cast<uint32_t>(offset + k)];
      word |= byte << (8 * (BigEndian ? Bytes - 1 - k : k));
    }
    return word;
  }
  // Expects a word already merged with the old content, because a touched byte is replaced as a
  // whole.
  static void StoreWord(uint8_t* data, uint32_t offset, uint32_t word, uint32_t mask) {
    for (unsigned k = 0; k < Bytes; ++k) {
      const unsigned shift = 8 * (BigEndian ? Bytes - 1 - k : k);
      if (((mask >> shift) & 0xFF) == 0) continue;  // bytes outside the field stay untouched
      uint8_t& byte = data[static_cast<uint32_t>(offset + k)];
      byte = static_cast<uint8_t>(word >> shift);
    }
  }
  // The field F = (W & M) >> first.
  uint32_t Field(const uint8_t* data, uint32_t offset) const {
    return (LoadWord(data, offset) & mask_) >> (shift_ & 31);
  }
  // W' = ((x << first) & M) | (W & ~M).
  void StoreField(uint8_t* data, uint32_t offset, uint32_t x) const {
    const uint32_t word = LoadWord(data, offset);
    // Bits of x that do not fit the field are dropped, so neighbouring fields survive an oversized
    // value. With mask 0x3C, shift 2, x = 5 and an old word of 0xFF, the result is 0x14 | 0xC3 =
    // 0xD7.
    const uint32_t stored = ((x << (shift_ & 31)) & mask_) | (word & ~mask_);
    StoreWord(data, offset, stored, mask_);
  }
  uint32_t Mask() const { return mask_; }

  uint32_t mask_;
  int32_t shift_;
};

// Plain unsigned fields: the field's bits as they are.
template <unsigned Bytes, bool BigEndian>
class CAccessorUnsignedT : public CBitFieldAccessor<Bytes, BigEndian> {
  using Base = CBitFieldAccessor<Bytes, BigEndian>;

 public:
  using Base::Base;
  int32_t ReadRaw(const uint8_t* data, uint32_t offset) const override {
    return data ? static_cast<int32_t>(this->Field(data, offset)) : 0;
  }
  // Returns what was really stored, which can differ from value: 18 in a four-bit field comes back
  // as 2.
  int32_t WriteRaw(uint8_t* data, uint32_t offset, int32_t value) const override {
    if (!data) return 0;
    this->StoreField(data, offset, static_cast<uint32_t>(value));
    return ReadRaw(data, offset);
  }
};

// Signed fields: two's complement in the field's width.
template <unsigned Bytes, bool BigEndian>
class CAccessorSignedT : public CBitFieldAccessor<Bytes, BigEndian> {
  using Base = CBitFieldAccessor<Bytes, BigEndian>;

 public:
  // signBit_ is the top bit of the field after shifting down: 0x80 for eight bits, 0x08 for four.
  CAccessorSignedT(unsigned first, unsigned last)
      : Base(first, last), signBit_(last >= first ? 1u << ((last - first) & 31) : 0u) {}
  int32_t ReadRaw(const uint8_t* data, uint32_t offset) const override {
    if (!data) return 0;
    // Flipping the sign bit and then subtracting it extends the sign without a branch: 0xFE
    // becomes 0x7E, less 0x80 is -2, while 0x05 becomes 0x85 and then 5.
    return static_cast<int32_t>((this->Field(data, offset) ^ signBit_) - signBit_);
  }
  int32_t WriteRaw(uint8_t* data, uint32_t offset, int32_t value) const override {
    if (!data) return 0;
    // Within the field's width the addition and the exclusive or cancel out, leaving the low bits
    // of value: -2 gives 0x7E, then 0xFE. There is no clamping, so 200 in eight bits reads back as
    // -56.
    this->StoreField(data, offset, (static_cast<uint32_t>(value) + signBit_) ^ signBit_);
    return ReadRaw(data, offset);
  }

 protected:
  uint32_t signBit_;
};

// One-byte fields stored in a coded form: Codec::Decode (field) and Codec::Encode (value).
template <typename Codec>
class CAccessorCoded8 : public CBitFieldAccessor<1, true> {
 public:
  using CBitFieldAccessor<1, true>::CBitFieldAccessor;
  int32_t ReadRaw(const uint8_t* data, uint32_t offset) const override {
    return data ? Codec::Decode(static_cast<int32_t>(Field(data, offset))) : 0;
  }
  // The result is decoded from the stored field again, so a codec that merges or limits codes can
  // return something other than value.
  int32_t WriteRaw(uint8_t* data, uint32_t offset, int32_t value) const override {
    if (!data) return 0;
    StoreField(data, offset, static_cast<uint32_t>(Codec::Encode(value)));
    return ReadRaw(data, offset);
  }
};

namespace accessor_codec {
// Arithmetic wraps like the 32-bit registers the stored codes come from.
inline int32_t Add(int32_t a, int32_t b) {
  // Adding as unsigned keeps extreme values from causing signed overflow, which is undefined.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// The number sits above the two lowest bits and counts from 1: fields 8 to 11 all read as 3, and 3
// is stored as 8, with those two bits cleared.
struct SF2 {
  static int32_t Decode(int32_t f) { return (f >> 2) + 1; }
  static int32_t Encode(int32_t v) { return static_cast<int32_t>(4u * static_cast<uint32_t>(v) - 4u); }
};
// Codes 2 and 3 both read as 2, but 2 is stored as 3. From there on the codes run one ahead: 4
// reads as 3.
struct CMBSTS {
  static int32_t Decode(int32_t f) { return f > 2 ? f - 1 : f; }
  static int32_t Encode(int32_t v) { return v > 1 ? Add(v, 1) : v; }
};
// With a Centre of 64, field 0 reads as -64 and field 127 as 63.
template <int32_t Centre>
struct Centred {
  static int32_t Decode(int32_t f) { return f - Centre; }
  static int32_t Encode(int32_t v) { return Add(v, Centre); }
};
// Any code but 0 reads as on, and on is always stored as 7.
struct FXBUS1 {
  static int32_t Decode(int32_t f) { return f != 0 ? 1 : 0; }
  static int32_t Encode(int32_t v) { return v != 0 ? 7 : 0; }
};
// Codes from 7 up all read as 6, and values from 6 up are stored as 12. The field must be at least
// four bits wide to hold that code.
struct FXBUS2 {
  static int32_t Decode(int32_t f) { return f < 7 ? f : 6; }
  static int32_t Encode(int32_t v) { return v <= 5 ? v : 12; }
};
// Like FXBUS2 but one choice longer: codes from 8 up read as 7, and values from 7 up are stored as
// 13.
struct FXBUS3 {
  static int32_t Decode(int32_t f) { return f < 8 ? f : 7; }
  static int32_t Encode(int32_t v) { return v <= 6 ? v : 13; }
};
// Only reading is limited. With a Limit of 22, writing 23 stores 23, yet the value returned is 0.
template <int32_t Limit>
struct Limited {
  static int32_t Decode(int32_t f) { return f <= Limit ? f : 0; }
  static int32_t Encode(int32_t v) { return v; }
};
// Zero is kept apart from the offset: with a Base of 134, value 1 is stored as 135 and 0 as 0.
template <int32_t Base>
struct TypeOffset {
  static int32_t Decode(int32_t f) { return f > 0 ? f - Base : f; }
  static int32_t Encode(int32_t v) { return v > 0 ? Add(v, Base) : v; }
};
}  // namespace accessor_codec

// Type 2: unsigned 8-bit field.
class CAccessorUBF8 : public CAccessorUnsignedT<1, true> {
 public:
  using CAccessorUnsignedT<1, true>::CAccessorUnsignedT;
};

// Types 4 and 5: an unsigned 8-bit field whose writes also go to the byte Distance away.
template <int32_t Distance>
class CAccessorUBF8Mirror : public CAccessorUBF8 {
 public:
  using CAccessorUBF8::CAccessorUBF8;
  // The second byte gets the same bits as the first, and its other bits stay as they are. Both
  // bytes must lie within the block, so a negative Distance needs an offset at least that large.
  // Reads look only at the first byte.
  int32_t WriteRaw(uint8_t* data, uint32_t offset, int32_t value) const override {
    if (!data) return 0;
    const int32_t stored = CAccessorUBF8::WriteRaw(data, offset, value);
    StoreField(data, static_cast<uint32_t>(offset + static_cast<uint32_t>(Distance)),
               static_cast<uint32_t>(value));
    return stored;
  }
  static constexpr int32_t kMirrorDistance = Distance;
};
class CAccessorUBF8DP : public CAccessorUBF8Mirror<264> {
 public:
  using CAccessorUBF8Mirror<264>::CAccessorUBF8Mirror;
};
class CAccessorUBF8DM : public CAccessorUBF8Mirror<-264> {
 public:
  using CAccessorUBF8Mirror<-264>::CAccessorUBF8Mirror;
};

using CAccessorUBF8SF2 = CAccessorCoded8<accessor_codec::SF2>;             // type 3
using CAccessorCMBSTS = CAccessorCoded8<accessor_codec::CMBSTS>;           // type 6
using CAccessorSBF8 = CAccessorSignedT<1, true>;                           // type 7
using CAccessorSBF8C64 = CAccessorCoded8<accessor_codec::Centred<64>>;     // type 8
using CAccessorSBF8C2 = CAccessorCoded8<accessor_codec::Centred<2>>;       // type 9
using CAccessorUBF8FXBUS1 = CAccessorCoded8<accessor_codec::FXBUS1>;       // type 10
using CAccessorUBF8FXBUS2 = CAccessorCoded8<accessor_codec::FXBUS2>;       // type 11
using CAccessorUBF8FXBUS3 = CAccessorCoded8<accessor_codec::FXBUS3>;       // type 12
using CAccessorUBF8FOOTSW = CAccessorCoded8<accessor_codec::Limited<22>>;  // type 13
using CAccessorUBF8FOOTPEDAL = CAccessorCoded8<accessor_codec::Limited<27>>;   // type 14
using CAccessorUBF8MFX1TYPE = CAccessorCoded8<accessor_codec::TypeOffset<134>>;  // type 15
using CAccessorUBF8MFX2TYPE = CAccessorCoded8<accessor_codec::TypeOffset<138>>;  // type 16
using CAccessorUBF16B = CAccessorUnsignedT<2, true>;   // type 22
using CAccessorSBF16B = CAccessorSignedT<2, true>;     // type 23
using CAccessorUBF24B = CAccessorUnsignedT<3, true>;   // type 24
using CAccessorUBF32B = CAccessorUnsignedT<4, true>;   // type 25
using CAccessorSBF32B = CAccessorSignedT<4, true>;     // type 27
using CAccessorUBF16L = CAccessorUnsignedT<2, false>;  // type 29
using CAccessorSBF16L = CAccessorSignedT<2, false>;    // type 30
using CAccessorUBF24L = CAccessorUnsignedT<3, false>;  // type 31
using CAccessorSBF24L = CAccessorSignedT<3, false>;    // type 32

// Type 26: a 32-bit big-endian field whose low four bits are not part of the number.
class CAccessorUBF32BSF4 : public CBitFieldAccessor<4, true> {
 public:
  using CBitFieldAccessor<4, true>::CBitFieldAccessor;
  int32_t ReadRaw(const uint8_t* data, uint32_t offset) const override {
    return data ? static_cast<int32_t>(Field(data, offset) >> 4) : 0;
  }
  int32_t WriteRaw(uint8_t* data, uint32_t offset, int32_t value) const override {
    if (!data) return 0;
    // The four bits below the number belong to the mask, so in a full 32-bit field a write clears
    // them: 0x123 is stored as 0x1230. The top four bits of value are lost.
    StoreField(data, offset, static_cast<uint32_t>(value) << 4);
    return ReadRaw(data, offset);
  }
};

// Type 28: a 14-bit bank and program number in two bytes, 7 bits and 8 bits.
class CAccessorBNKPGM : public IAccessorI {
 public:
  explicit CAccessorBNKPGM(uint8_t variant) : variant_(variant) {}
  int32_t ReadRaw(const uint8_t* data, uint32_t offset) const override {
    if (!data) return 0;
    return (data[offset] & 0x7F) | (data[static_cast<uint32_t>(offset + 1)] << 7);
  }
  // The low seven bits go to the first byte and the next eight to the second: 300 = 2 * 128 + 44
  // is stored as 44, 2. Bit 7 of the first byte is ignored on reading and cleared on writing.
  int32_t WriteRaw(uint8_t* data, uint32_t offset, int32_t value) const override {
    if (!data) return 0;
    const uint32_t v = static_cast<uint32_t>(value);
    data[offset] = static_cast<uint8_t>(v & 0x7F);
    data[static_cast<uint32_t>(offset + 1)] = static_cast<uint8_t>((v >> 7) & 0xFF);
    return ReadRaw(data, offset);
  }
  int32_t GetValue(const uint8_t* data, uint32_t offset) const override { return ReadRaw(data, offset); }
  int32_t SetValue(uint8_t* data, uint32_t offset, int32_t value) const override {
    return WriteRaw(data, offset, value);
  }
  uint8_t Variant() const { return variant_; }

 private:
  uint8_t variant_;  // the model variant it was made for; the numbering is the same for all
};

// Enumeration fields: the editor's value is the position of the stored code in the rule's list.
template <typename T>
class CAccessorMapped : public T {
 public:
  template <typename Codes>
  CAccessorMapped(unsigned first, unsigned last, Codes&& codes)
      : T(first, last), codes_(std::forward<Codes>(codes)) {}
  int32_t GetValue(const uint8_t* data, uint32_t offset) const override {
    return Position(this->ReadRaw(data, offset));
  }
  int32_t SetValue(uint8_t* data, uint32_t offset, int32_t value) const override {
    // A position outside the list stores the code 0, which need not be the list's first entry.
    const int32_t code =
        value >= 0 && static_cast<size_t>(value) < codes_.size() ? codes_[value] : 0;
    return Position(this->WriteRaw(data, offset, code));
  }
  const std::vector<int32_t>& Codes() const { return codes_; }

 private:
  // The first match wins if a code occurs twice. An unlisted code gives 0, the same answer as the
  // first entry.
  int32_t Position(int32_t raw) const {
    for (size_t i = 0; i < codes_.size(); ++i)
      if (codes_[i] == raw) return static_cast<int32_t>(i);
    return 0;
  }
  std::vector<int32_t> codes_;
};
