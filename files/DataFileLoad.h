#pragma once
// A load that needs the image only once the file was read and checked completely.
#include <cstdint>
#include <functional>
#include <istream>

#include "files/DataFileApi.h"

namespace Q52730::datafile {

// As LoadDataFile, but record.image is not used until the whole file was read and checked: then
// target() gives the image to write into (it becomes record.image). target is not called when the
// load fails.
bool LoadDataFileInto(std::istream& in, int modelVariant, CDataFileRecord& record, CModifiedFlags& modified,
                      CDataFileLoadInfo& info, const std::function<uint8_t*()>& target);

}  // namespace Q52730::datafile
