#pragma once
#include <cstdint>

class IAccessor;
class IStringConverter;

// What a parameter row is (the kind field).
enum ParamKind : int32_t {
  kParamPlaceholder = 0,  // no value: placeholder, or a text line of a table-driven effect page
  kParamCaption = 1,      // caption over a group (effect tables)
  kParamTitle = 2,        // title across both columns (effect tables)
  kParamFrame = 3,        // frame: minimum = columns, maximum = lines, flags = frame style
  kParamString = 4,
  kParamNumber = 5,
  kParamEnum = 6,
  kParamEnumLong = 7,     // enumeration chosen from a long list
  kParamEnumSwitch = 8,   // two-state enumeration
  kParamNumberNarrow = 9,
  kParamNumberText = 10,  // number typed as text
};

inline bool IsValueKind(int32_t kind) { return kind >= kParamString && kind <= kParamNumberText; }
inline bool IsEnumKind(int32_t kind) { return kind >= kParamEnum && kind <= kParamEnumSwitch; }
inline bool IsNumberKind(int32_t kind) {
  return kind == kParamNumber || kind == kParamNumberNarrow || kind == kParamNumberText;
}

// Row flags.
enum ParamFlag : uint32_t {
  kFlagReadOnly = 0x1,
  kFlagReadOnly2 = 0x2,
  kFlagHidden = 0x4,
  kFlagLocalByte = 0x10,       // value kept in a byte of the section's own
  kFlagDrumKitLocal = 0x20,    // drum-kit selector rows kept by the section
  kFlagGlobalSpecial = 0x40,   // the global row 0x88000000
  kFlagDefaultIsInitial = 0xF0,
  kFlagNumberFirst = 0x100,    // typed text is read as a number first
  kFlagNumberPlusOne = 0x200,  // only with 0x100: one is added to a typed number
  kFlagProgLocal = 0x400,      // program play rows kept in the section's own bytes
  kFlagBus1 = 0x1000,
  kFlagBus2 = 0x2000,
  kFlagBus3 = 0x4000,
  kFrameStyleMask = 0xF,       // kind-3 rows: the frame style, not flags
};

// Rows whose byte offset counts from the section's own bytes instead of its data block.
constexpr uint32_t kLocalRowFlags = kFlagLocalByte | kFlagDrumKitLocal | kFlagProgLocal;
// Flags that no table carries.
constexpr uint32_t kUnusedRowFlags = 0x8 | 0x80 | 0x800 | 0xFFFF8000u;

// One parameter row. The same layout serves the static tables, the runtime tables and the row
// descriptions that sections hand out. The defaults make rows easy to declare with designated
// initialisers: {.id = 0x0A05, .kind = kParamEnum, .type = 2, .offset = 89, .firstBit = 6,
// .lastBit = 6, .rule = "0\tOff\n1\tOn"}.
struct CParamRow {
  const char* label = " ";  // never null; the sound tables mostly hold one blank
  const char* unit = "";    // never null
  int32_t id = -1;          // local id; -1: no id
  int32_t kind = kParamPlaceholder;
  int32_t type = 0;         // accessor type 1 to 37; 0 in rows without a value
  int32_t offset = 0;       // byte offset of the field in the section's block
  uint16_t firstBit = 0;
  uint16_t lastBit = 7;
  int32_t defaultValue = 0;
  int32_t minimum = 0;      // kind 3: width in columns
  int32_t maximum = 0;      // kind 3: height in lines
  int32_t initialValue = 0;
  uint32_t flags = 0;       // kind 3: frame style in the low bits
  const char* rule = "";    // display rule; never null
  IAccessor* accessor = nullptr;           // runtime tables: shared, never owned
  IStringConverter* converter = nullptr;   // runtime tables: shared, never owned
  uint8_t* data = nullptr;  // row descriptions only: the section's data block
};

// A static table: its rows and their count. A table is known by the address of its descriptor.
struct ParamTableDesc {
  const CParamRow* rows = nullptr;
  uint64_t count = 0;
};

// Ids that name no synthesizer parameter.
constexpr int32_t kNoParamId = -1;
constexpr int32_t kRecordNameId = static_cast<int32_t>(0xFFFF0000u);
