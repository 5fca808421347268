#pragma once
// The model's data-file operations: saving its image to a stream, a buffer or a file, and loading
// a stream, bytes or a file into a scratch copy that the model then applies. Files are replaced
// atomically (see files/SafeFile.h); nothing is changed by a load that fails.
//
// Threads: the caller's (see files/DataFileModel.h); no state is kept between calls.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "files/DataFileModel.h"

namespace Q52730::datafile {

// The largest file a load reads (an all-data file is about 6 MB).
inline constexpr size_t kMaxDataFileBytes = 64u << 20;

// A load's failure as the musician reads it: what was wrong, then the failure in brackets
// ("the file is cut short (load native failed)"), or the failure alone.
std::string LoadFailureText(const CDataFileLoadInfo& info);
// Why a load fails that was read and checked but the model did not take.
inline constexpr char kNotTaken[] = "its data could not be taken on or sent to the instrument";

// Writes the part of the model's image that type and bank select, with the model's selection,
// real-time control values and sound mode.
bool SaveModel(IDataFileModel& model, std::ostream& out, int32_t type, int32_t bank, std::string* message = nullptr);
bool SaveModel(IDataFileModel& model, std::vector<uint8_t>& out, int32_t type, int32_t bank,
               std::string* message = nullptr);
// The same, a selected-parts file carrying the parts selection names in place of the model's.
bool SaveModelParts(IDataFileModel& model, std::ostream& out, int32_t type, int32_t bank,
                    const uint8_t selection[12]);
// The same into a file, replaced only when the whole file was written; the failure text names the
// file and why (a file that is read-only, a folder without permission, a full device).
bool SaveModelToFile(IDataFileModel& model, const std::string& path, int32_t type, int32_t bank,
                     std::string* message = nullptr);

// Reads a native or wrapped file from the stream (or bytes) into a scratch copy of the model's
// image and hands it to IDataFileModel::ApplyLoadedData. Fewer than 5 bytes: true, nothing
// changes. A file that cannot be read: false with the failure text (LoadFailureText), the model
// is not called; false with kNotTaken (or the model's WhyNotTaken) when the model refuses what was read.
bool LoadModel(IDataFileModel& model, std::istream& in, int32_t bank, LoadOrigin origin, bool skipTransmit,
               std::string* message = nullptr);
bool LoadModel(IDataFileModel& model, const uint8_t* data, size_t size, int32_t bank, LoadOrigin origin,
               bool skipTransmit, std::string* message = nullptr);
// The same from a regular file (a FIFO or device is refused without blocking); the failure text
// names the file.
bool LoadModelFromFile(IDataFileModel& model, const std::string& path, int32_t bank, LoadOrigin origin,
                       bool skipTransmit, std::string* message = nullptr);

// The host's chunk: a bank chunk is a selected-parts file of the transfer selection; a preset
// chunk the current sound of linkMode (PresetChunkType), for favorites the favorite at index.
// Written into out, whose capacity is kept from call to call; false (out empty) when the mode has
// no preset chunk or the save fails.
bool SaveChunk(IDataFileModel& model, bool isPreset, int32_t linkMode, int32_t favorite, std::vector<uint8_t>& out);
// Loads a chunk the host hands back, in place; a favorite chunk goes to the favorite at index
// favorite (the model's current one).
bool LoadChunk(IDataFileModel& model, const uint8_t* data, size_t size, int32_t favorite, bool skipTransmit,
               std::string* message = nullptr);

}  // namespace Q52730::datafile
