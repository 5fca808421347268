#pragma once
// Writing native files into a byte buffer.
#include <cstdint>
#include <vector>

#include "files/DataFileApi.h"

namespace Q52730 {
class CLzhEncoder;
}

namespace Q52730::datafile {

// Appends the native file of type (1 to 16) to out: header, body and its size field. Every index,
// selection and record byte is checked before anything is appended; raises failure when one is
// out of range. A selected-parts file compresses its blocks with encoder (required for it).
void WriteNativeFile(std::vector<uint8_t>& out, int32_t type, const CDataFileRecord& record, CLzhEncoder* encoder,
                     const char* failure);

// The image ranges a load that asks for everything takes from a selected-parts file of
// selection (12 bytes), in file order; none for a selection that cannot be written.
std::vector<CImageRegion> SelectedPartsRegions(const uint8_t* selection);

}  // namespace Q52730::datafile
