#include "model/RowHelpers.h"

namespace rows {

namespace {

constexpr CBusKindInfo kBusKinds[] = {
    {BusKind::kOutput, kFlagBus1, kAccFXBUS1, "0\tL/R\n1\tOff", 1, 7},
    {BusKind::kIfx, kFlagBus2, kAccFXBUS2,
     "0\tL/R\n1\tIFX1\n2\tIFX2\n3\tIFX3\n4\tIFX4\n5\tIFX5\n6\tOff", 6, 12},
    {BusKind::kDrumKit, kFlagBus3, kAccFXBUS3,
     "0\tDKit\n1\tL/R\n2\tIFX1\n3\tIFX2\n4\tIFX3\n5\tIFX4\n6\tIFX5\n7\tOff", 7, 13},
};

}  // namespace

const CBusKindInfo& BusInfo(BusKind kind) {
  for (const CBusKindInfo& info : kBusKinds)
    if (info.kind == kind) return info;
  return kBusKinds[0];
}

const CBusKindInfo* BusInfoOfFlags(uint32_t flags) {
  for (const CBusKindInfo& info : kBusKinds)
    if (flags & info.flag) return &info;
  return nullptr;
}

const CBusKindInfo* BusInfoOfType(int32_t type) {
  for (const CBusKindInfo& info : kBusKinds)
    if (info.type == type) return &info;
  return nullptr;
}

// Values below "Off" are the same on both sides; "Off" and anything above it is the kind's code
// on the wire, and any code at or above "Off" reads back as "Off".
int32_t BusValueToSend(uint32_t flags, int32_t raw) {
  const CBusKindInfo* info = BusInfoOfFlags(flags);
  if (!info) return raw;
  return raw >= 0 && raw < info->offValue ? raw : info->offCode;
}

int32_t BusValueReceived(uint32_t flags, int32_t code) {
  const CBusKindInfo* info = BusInfoOfFlags(flags);
  if (!info) return code;
  return code >= 0 && code < info->offValue ? code : info->offValue;
}

CParamRow Bus(BusKind kind, int32_t id, CField field, const CRowExtras& extras) {
  const CBusKindInfo& info = BusInfo(kind);
  return ValueRow(id, kParamEnum, info.type, field, {}, info.rule, info.flag, extras);
}

}  // namespace rows
