#pragma once
// What a saved chunk holds, read back as a load would read it: over a copy of an image, with the
// data selection of the instance that saved it.
#include <cstring>
#include <sstream>
#include <string>

#include "files/DataFileApi.h"
#include "files/DataFileTypes.h"
#include "link/synth/RemoteSynthImpl.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {

struct SavedChunk {
  bool read = false;
  int32_t fileType = 0;
  Bytes image;
};

inline SavedChunk ReadSavedChunk(Q52730::CRemoteSynthImpl& model, const Bytes& chunk, const Bytes& over) {
  SavedChunk saved;
  saved.image = over;
  CDataFileRecord record;
  record.image = saved.image.data();
  model.SetupSection().GetTransferSelection(record.transferSelection);
  CModifiedFlags modified;
  std::istringstream in(std::string(chunk.begin(), chunk.end()));
  saved.read = !chunk.empty() && LoadDataFile(in, 0, record, modified);
  saved.fileType = record.fileType;
  return saved;
}

}  // namespace synthtest
