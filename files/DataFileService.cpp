/*
 * Carries a model's memory image to and from streams, byte buffers and files. A save gathers the
 * model's image pointer, selection, real-time values and sound mode into one record and gives it
 * to SaveDataFile. The loads all end in the stream overload of LoadModel, which has the file
 * parsed into a scratch copy and then passes that copy to ApplyLoadedData, so a file that fails to
 * parse never reaches the model. The chunk functions only choose a type and bank and then take the
 * same two paths.
 */
#include "files/DataFileService.h"

#include <cstring>

#include "files/ChunkBuffer.h"
#include "files/ChunkWrapping.h"
#include "files/DataFileLoad.h"
#include "files/DataFileTypes.h"
#include "files/SafeFile.h"
#include "model/ImageLayout.h"

namespace Q52730::datafile {
namespace {

// A stream this short contains no file and is taken as nothing to load.
constexpr size_t kLeastLoad = 5;

// The record borrows the image pointer instead of copying the image, so it has to be used up
// before the model changes or frees that memory. A null selection means the model's own.
CDataFileRecord SaveRecord(IDataFileModel& model, int32_t type, int32_t bank, const uint8_t* selection = nullptr) {
  CDataFileRecord r;
  r.fileType = type;
  r.bankOrIndex = bank;
  r.image = model.GetSavedImage();
  if (selection)
    std::memcpy(r.transferSelection, selection, sizeof r.transferSelection);
  else
    model.GetTransferSelection(r.transferSelection);
  model.GetRealtimeValues(r.rtcValues);
  r.modeByte = model.GetSoundMode();
  return r;
}

// The failure of a file's load or save, naming the file.
std::string AboutFile(const char* what, const std::string& path, const std::string& why) {
  return std::string(what) + " \"" + path + "\": " + why;
}

}  // namespace

std::string LoadFailureText(const CDataFileLoadInfo& info) {
  return info.detail.empty() ? info.message : info.detail + " (" + info.message + ")";
}

bool SaveModel(IDataFileModel& model, std::vector<uint8_t>& out, int32_t type, int32_t bank, std::string* message) {
  const CDataFileRecord r = SaveRecord(model, type, bank);
  return SaveDataFile(out, model.GetModelVariant(), r, message);
}

bool SaveModel(IDataFileModel& model, std::ostream& out, int32_t type, int32_t bank, std::string* message) {
  const CDataFileRecord r = SaveRecord(model, type, bank);
  return SaveDataFile(out, model.GetModelVariant(), r, message);
}

bool SaveModelParts(IDataFileModel& model, std::ostream& out, int32_t type, int32_t bank,
                    const uint8_t selection[12]) {
  const CDataFileRecord r = SaveRecord(model, type, bank, selection);
  return SaveDataFile(out, model.GetModelVariant(), r, nullptr);
}

// The whole file is built in memory first, so a save that fails while encoding never touches the
// file at path. On success message is left as it was.
bool SaveModelToFile(IDataFileModel& model, const std::string& path, int32_t type, int32_t bank, std::string* message) {
  std::vector<uint8_t> bytes;
  std::string text;
  if (!SaveModel(model, bytes, type, bank, &text)) {
    if (message) *message = AboutFile("Cannot save", path, text);
    return false;
  }
  // This text is passed on as it stands, while the encoding failure above knows nothing of the
  // path and gets it from AboutFile.
  if (!files::WriteFileAtomically(path, bytes.data(), bytes.size(), text)) {
    if (message) *message = text;
    return false;
  }
  return true;
}

// The length is tested before the buffer is made, so an empty chunk counts as success without data
// being looked at: 4 bytes return true, 5 are parsed.
bool LoadModel(IDataFileModel& model, const uint8_t* data, size_t size, int32_t bank, LoadOrigin origin,
               bool skipTransmit, std::string* message) {
  if (size < kLeastLoad) return true;
  CSpanInBuffer buffer(data, size);
  std::istream in(&buffer);
  return LoadModel(model, in, bank, origin, skipTransmit, message);
}

bool LoadModel(IDataFileModel& model, std::istream& in, int32_t bank, LoadOrigin origin, bool skipTransmit,
               std::string* message) {
  // A fail state left by an earlier read would make tellg return -1 and every read fail.
  in.clear();
  const std::streampos start = in.tellg();
  // The size counts from the current position, not from the start of the stream: at position 100
  // of 103 bytes, 3 are left and there is nothing to load. A stream that cannot tell its position
  // skips this test and goes straight to the parser.
  if (start != std::streampos(-1)) {
    in.seekg(0, std::ios_base::end);
    const std::streamoff size = in.tellg() - start;
    in.seekg(start);
    if (size < static_cast<std::streamoff>(kLeastLoad)) return true;
  }

  // The scratch copy of the image is made only for a file that was read and checked.
  std::vector<uint8_t> scratch;
  // Starting from the full image keeps the model's bytes wherever the file writes nothing.
  const auto copyImage = [&] {
    const uint8_t* image = model.GetImage();
    scratch.assign(image, image + image::kImageSize);
    return scratch.data();
  };
  CDataFileRecord record;
  record.fileType = 0;
  record.bankOrIndex = bank;
  // The selection and the real-time values start as the model's, so whatever the load does not
  // overwrite still holds usable values when it is handed on below.
  model.GetTransferSelection(record.transferSelection);
  if (origin == LoadOrigin::kChunk)
    std::memcpy(record.transferSelection, selection::kEverything, sizeof selection::kEverything);
  model.GetRealtimeValues(record.rtcValues);
  CModifiedFlags modified;
  CDataFileLoadInfo info;
  if (!LoadDataFileInto(in, model.GetModelVariant(), record, modified, info, copyImage)) {
    if (message) *message = LoadFailureText(info);
    return false;
  }
  // The pointers set here lead to locals of this function (scratch, info and record), so the model
  // must copy what it wants to keep before ApplyLoadedData returns.
  CLoadedData loaded;
  loaded.fileType = record.fileType;
  loaded.bank = bank;
  loaded.origin = origin;
  loaded.skipTransmit = skipTransmit;
  loaded.scratch = scratch.data();
  loaded.regions = &info.regions;
  loaded.modified = modified;
  loaded.selection = record.transferSelection;
  loaded.realtimeValues = record.rtcValues;
  if (model.ApplyLoadedData(loaded)) return true;
  if (message) {
    const std::string why = model.WhyNotTaken();
    *message = why.empty() ? kNotTaken : why;
  }
  return false;
}

bool LoadModelFromFile(IDataFileModel& model, const std::string& path, int32_t bank, LoadOrigin origin,
                       bool skipTransmit, std::string* message) {
  std::vector<uint8_t> bytes;
  std::string text;
  if (!files::ReadRegularFile(path, kMaxDataFileBytes, bytes, text)) {
    if (message) *message = text;
    return false;
  }
  // An empty host chunk is nothing to load, but a file the user chose that has no data is
  // an error, not a load.
  if (bytes.size() < kLeastLoad) {
    if (message) *message = AboutFile("Cannot load", path, "the file holds no data");
    return false;
  }
  // The inner failure gets the path in front, for example: Cannot load "a.PMB2all": the file is
  // cut short (load native failed).
  if (LoadModel(model, bytes.data(), bytes.size(), bank, origin, skipTransmit, &text)) return true;
  if (message) *message = AboutFile("Cannot load", path, text);
  return false;
}

bool SaveChunk(IDataFileModel& model, bool isPreset, int32_t linkMode, int32_t favorite, std::vector<uint8_t>& out) {
  CChunkOutBuffer buffer(out);
  const int32_t type = isPreset ? PresetChunkType(linkMode) : kSelectedParts;
  if (type == 0) return false;
  const int32_t bank = type == kWrappedFavorite ? favorite : 0;
  std::ostream stream(&buffer);
  if (SaveModel(model, stream, type, bank)) return true;
  // Part of the chunk may already be in out when the save fails. clear drops it but keeps the
  // vector's capacity.
  out.clear();
  return false;
}

// The favorite index travels as the bank argument, and a chunk under 5 bytes counts as loaded.
bool LoadChunk(IDataFileModel& model, const uint8_t* data, size_t size, int32_t favorite, bool skipTransmit,
               std::string* message) {
  return LoadModel(model, data, size, favorite, LoadOrigin::kChunk, skipTransmit, message);
}

}  // namespace Q52730::datafile
