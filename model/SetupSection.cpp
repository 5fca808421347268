/*
 * Exposes a block of settings bytes as table rows, moves each row between that block and the
 * preferences store, and packs some of the switches into a selection record. Init must come first,
 * since the row walks and lookups go through the table and block it binds. Edits enter through the
 * base class setters, which ask GetParamInfoByIndex whether the row is locked and then run
 * OnParamChanged. Loading writes the bytes directly instead, so it passes neither the locks nor
 * that hook.
 */
#include "model/SetupSection.h"

#include <cstring>
#include <vector>

#include "toolkit/GsvPreferences.h"

const char kSetupPreferencesId[] = "PLIMB2 Editor";

namespace {

// An id with its top bit set is negative as int32_t; unsigned, it compares correctly with the
// range bounds below.
uint32_t U(int32_t id) { return static_cast<uint32_t>(id); }

// Both bounds are inclusive, so an unrelated id numbered between them would be locked and
// announced as a bank switch.
bool IsProgBankSwitch(uint32_t id) { return id >= kSetupProgASw && id <= kSetupProgUDSw; }
bool IsCombiBankSwitch(uint32_t id) { return id >= kSetupCombiASw && id <= kSetupCombiUDSw; }

// The stored width of a string row's field.
size_t FieldWidth(const CParamRow& row) { return AccessorWidth(row.type); }

}  // namespace

bool CSetupSectionImpl::Init(IHostProxy* proxy, uint8_t* block, ISetupPluginInfo* plugin) {
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  // Id base 0 makes section ids equal table ids. A null block is still bound, with size 0, and
  // Init then returns false.
  Bind(proxy, GetParamTable(&SetupParamTable(), variant), kSectionCodeNone, 0, block,
       kSetupBlockSize, SetupDefaultBlock());
  plugin_ = plugin;
  return block != nullptr;
}

// Reads through DescribeRow because GetParamInfoByIndex would call ReadOnlyByRule, which calls
// back here. A row missing from the table counts as off.
bool CSetupSectionImpl::IsOn(SetupParamId id) const {
  const auto index = table_ ? table_->FindIndex(SetupId(id)) : std::nullopt;
  CParamRow row;
  if (!index || !DescribeRow(static_cast<int32_t>(*index), row)) return false;
  const IAccessorI* accessor = NumberAccessor(row);
  return accessor && accessor->GetValue(FieldData(row), static_cast<uint32_t>(row.offset)) != 0;
}

// kSetupAllSw locks the individual choices, while number and bank rows also need their own kind
// switched on. With kSetupAllSw off, kSetupProgNum is locked while kSetupProgSw is 0 and editable
// once it is 1. No rule here locks kSetupAllSw itself, so it can be turned off again.
bool CSetupSectionImpl::ReadOnlyByRule(uint32_t id) const {
  switch (id) {
    case kSetupProgSw:
    case kSetupCombiSw:
    case kSetupMultiSw:
    case kSetupDrumkitSw:
    case kSetupArpPatSw:
    case kSetupFavoriteSw:
    case kSetupAutoLoadData:
      return IsOn(kSetupAllSw);
    case kSetupProgNum:
      return IsOn(kSetupAllSw) || !IsOn(kSetupProgSw);
    case kSetupCombiNum:
      return IsOn(kSetupAllSw) || !IsOn(kSetupCombiSw);
    case kSetupMultiNum:
      return IsOn(kSetupAllSw) || !IsOn(kSetupMultiSw);
    case kSetupDrumkitNum:
      return IsOn(kSetupAllSw) || !IsOn(kSetupDrumkitSw);
    case kSetupArpPatNum:
      return IsOn(kSetupAllSw) || !IsOn(kSetupArpPatSw);
    case kSetupPlugInMidiOut:
      return plugin_ && plugin_->IsStandaloneOrWrapperHost();
    default:
      break;
  }
  if (IsProgBankSwitch(id)) return IsOn(kSetupAllSw) || !IsOn(kSetupProgSw);
  if (IsCombiBankSwitch(id)) return IsOn(kSetupAllSw) || !IsOn(kSetupCombiSw);
  return false;
}

bool CSetupSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  // Only the caller's copy is flagged, so the lock follows the switches at each query. The base
  // setters fetch their row through this override and therefore refuse a locked row unless
  // kSetForce is given.
  if (out.id != kNoParamId && ReadOnlyByRule(U(out.id))) out.flags |= kFlagReadOnly | kFlagReadOnly2;
  return true;
}

std::string CSetupSectionImpl::SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                                              int32_t source) {
  CParamRow row;
  // A text of exactly the field's width passes; one character more is refused, even with
  // kSetForce, and no notification is posted. A null text goes on to the base class.
  if (text && GetParamInfo(id, row) && row.kind == kParamString &&
      std::strlen(text) > FieldWidth(row)) {
    lastMessage_ = std::string("\"") + row.label + "\" holds at most " +
                   std::to_string(FieldWidth(row)) + " characters; the text was not stored.";
    return EmptyText();
  }
  return CSectionImplBaseT::SetValueTextEx(id, text, flags, source);
}

void CSetupSectionImpl::OnParamChanged(int32_t id, int32_t) {
  const uint32_t key = U(id);
  switch (key) {
    case kSetupAllSw:
    case kSetupProgSw:
    case kSetupCombiSw:
    case kSetupMultiSw:
    case kSetupDrumkitSw:
    case kSetupArpPatSw:
    case kSetupFavoriteSw:
    case kSetupAutoLoadData:
    case kSetupAutoLoadFileName:
    case kSetupMidiInName:
    case kSetupMidiOutName:
      // The kind switches alter the read-only flags of other rows, which a notification for a
      // single id would not tell the sinks.
      PostNotification(kNotifySectionChanged, 0);
      return;
    case kSetupPlugInMidiOut:
      // Reads the value back, so the proxy gets what the row now holds, clamped, rather than what
      // the caller asked for.
      if (proxy_) proxy_->SetSendMidiToHost(GetValue(id) != 0);
      break;
    case kSetupPrgChgToGui:
      if (proxy_) proxy_->SetProgramChangeToEditor(GetValue(id) != 0);
      break;
    default:
      if (IsProgBankSwitch(key) || IsCombiBankSwitch(key)) {
        PostNotification(kNotifySectionChanged, 0);
        return;
      }
      break;
  }
  PostNotification(kNotifyValueChanged, id);
}

void CSetupSectionImpl::LoadRow(const CGsvPreferences& prefs, const CParamRow& row) {
  uint8_t* data = FieldData(row);
  if (!data) return;
  const auto offset = static_cast<uint32_t>(row.offset);
  if (row.kind >= kParamNumber && row.kind <= kParamNumberText) {
    const IAccessorI* accessor = NumberAccessor(row);
    if (!accessor) return;
    const int32_t fallback = accessor->ReadRaw(SetupDefaultBlock(), offset);
    // Raw values are used here and in SaveRow, so a number comes back as it was stored. Nothing is
    // clamped at this point; GetValue clamps when reading.
    accessor->WriteRaw(data, offset, prefs.GetInt(row.label, fallback));
    return;
  }
  if (row.kind != kParamString) return;
  const IAccessorS* accessor = StringAccessor(row);
  const size_t width = FieldWidth(row);
  if (!accessor || (row.type != kAccStrVZ32 && row.type != kAccStrV256)) return;
  const std::string fallback(ValueTextLong(accessor->GetString(SetupDefaultBlock(), offset)));
  // One byte beyond the field's width leaves room for the terminator of a text that fills the
  // field.
  std::vector<char> buffer(width + 1, '\0');
  prefs.GetString(row.label, buffer.data(), static_cast<int>(buffer.size()), fallback.c_str());
  // The field starts from its default; a stored text replaces all of it, while an empty one
  // stores nothing (as setting the row to an empty text does) and leaves the default.
  std::memcpy(data + offset, SetupDefaultBlock() + offset, width);
  accessor->SetString(data, offset, buffer.data());
}

bool CSetupSectionImpl::LoadPreferences() {
  CGsvPreferences prefs;
  if (!prefs.Open(kSetupPreferencesId)) {
    lastMessage_ = "The preferences cannot be opened: " + prefs.LastError();
    return false;
  }
  // Replaces any earlier message, including that of a refused text.
  lastMessage_ = prefs.LastError();
  for (int32_t i = 0; i < GetParamCount(); ++i) {
    CParamRow row;
    // LoadRow ignores the read-only flags, so locked rows are restored too, whatever order the
    // switches load in.
    if (GetParamInfoByIndex(i, row)) LoadRow(prefs, row);
  }
  // One notification covers the whole load, as LoadRow posts none.
  PostNotification(kNotifySectionChanged, 0);
  return true;
}

bool CSetupSectionImpl::SaveRow(CGsvPreferences& prefs, const CParamRow& row) {
  const auto offset = static_cast<uint32_t>(row.offset);
  if (row.kind >= kParamNumber && row.kind <= kParamNumberText) {
    const IAccessorI* accessor = NumberAccessor(row);
    if (!accessor) return false;
    prefs.SetInt(row.label, accessor->ReadRaw(FieldData(row), offset));
    return true;
  }
  if (row.kind != kParamString) return false;
  const IAccessorS* accessor = StringAccessor(row);
  if (!accessor) return false;
  // Trailing padding is dropped before saving, so "abc" followed by blanks is saved as "abc". A
  // field of blanks alone is saved as an empty text, for which LoadRow keeps the default.
  std::string text(ValueTextLong(accessor->GetString(FieldData(row), offset)));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  prefs.SetString(row.label, text.c_str());
  return true;
}

bool CSetupSectionImpl::SavePreferences() {
  CGsvPreferences prefs;
  if (!prefs.Open(kSetupPreferencesId)) {
    lastMessage_ = "The preferences cannot be opened: " + prefs.LastError();
    return false;
  }
  for (int32_t i = 0; i < GetParamCount(); ++i) {
    CParamRow row;
    // The result is ignored because a row without a savable value, such as a placeholder, must not
    // stop the walk.
    if (GetParamInfoByIndex(i, row)) SaveRow(prefs, row);
  }
  if (!prefs.Sync()) {
    lastMessage_ = "The preferences were not saved: " + prefs.LastError();
    return false;
  }
  return true;
}

bool CSetupSectionImpl::SavePreference(int32_t id) {
  CParamRow row;
  if (!GetParamInfo(id, row)) return false;
  CGsvPreferences prefs;
  if (!prefs.Open(kSetupPreferencesId)) {
    lastMessage_ = "The preferences cannot be opened: " + prefs.LastError();
    return false;
  }
  // A placeholder row fails here, before Sync, and leaves the last message as it was.
  if (!SaveRow(prefs, row)) return false;
  if (!prefs.Sync()) {
    lastMessage_ = "The preferences were not saved: " + prefs.LastError();
    return false;
  }
  return true;
}

bool CSetupSectionImpl::GetTransferSelection(uint8_t out[kSelectionSize]) {
  auto on = [this](SetupParamId id) { return GetValue(SetupId(id)) != 0; };
  // Bank first + i lands in bit i: the first and third banks on give 0x05, or 0x85 once allBit is
  // added. Bit 7 is reserved for allBit, so a group should hold at most seven banks.
  auto bankBits = [this](int32_t (*idOf)(int32_t), int32_t first, int32_t count) {
    uint8_t bits = 0;
    for (int32_t i = 0; i < count; ++i)
      if (GetValue(idOf(first + i)) != 0) bits |= static_cast<uint8_t>(1u << i);
    return bits;
  };
  const bool all = on(kSetupAllSw);
  const uint8_t allBit = all ? 0x80 : 0x00;
  // A kind counts as selected when its own switch or kSetupAllSw is on.
  auto kind = [&](SetupParamId id, uint8_t value) -> uint8_t { return all || on(id) ? value : 0; };
  out[0] = bankBits(SetupCombiBankId, 0, kSetupCombiBankCount) | allBit;
  out[1] = allBit;
  out[2] = kind(kSetupCombiSw, 0x80);
  out[3] = 0xFF;
  out[4] = kind(kSetupMultiSw, 0x80);
  // The program banks are split seven and three to keep bit 7 free, so index 8 becomes bit 1 of
  // out[6]. The bank bits are filled in even when kSetupProgSw is off; that switch shows only in
  // out[7].
  out[5] = bankBits(SetupProgBankId, 0, 7) | allBit;
  out[6] = bankBits(SetupProgBankId, 7, 3) | allBit;
  out[7] = kind(kSetupProgSw, 0x80);
  out[8] = kind(kSetupDrumkitSw, 58);
  out[9] = kind(kSetupArpPatSw, 0xFF);
  out[10] = 0;
  out[11] = kind(kSetupFavoriteSw, 0x80);
  return true;
}
