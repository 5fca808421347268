#pragma once
// What the data files need of the model that owns the memory image. The remote synthesizer
// model implements it; tests implement it over a plain image buffer.
//
// Threads: the data-file service calls these on the thread that called it (the main thread for
// files and auto-load, the host's thread for chunks). The model keeps its image from being
// written by another thread while a save reads it or a load hands it over.
#include <cstdint>
#include <string>
#include <vector>

#include "files/DataFileApi.h"

namespace Q52730 {

// Where a load comes from; the model decides by it what to transmit and what to keep for connect.
enum class LoadOrigin : uint8_t { kFile, kAutoLoad, kChunk };

// A load that was read and checked completely, into a scratch copy of the image.
struct CLoadedData {
  int32_t fileType = 0;  // the type found: native 1 to 16, PCG 22 (earlier model) or 23
  int32_t bank = 0;      // the bank, kit, pattern or favorite the caller named
  LoadOrigin origin = LoadOrigin::kFile;
  bool skipTransmit = false;
  const uint8_t* scratch = nullptr;              // the image with the file's parts in it
  const std::vector<CImageRegion>* regions = nullptr;  // the ranges of scratch the file wrote
  CModifiedFlags modified;                       // what differs from the model's image
  const uint8_t* selection = nullptr;            // 12 bytes: the file's own for type 2
  const uint8_t* realtimeValues = nullptr;       // 128 bytes: the file's, else the model's own
};

class IDataFileModel {
 public:
  virtual ~IDataFileModel() = default;

  virtual int32_t GetModelVariant() = 0;
  // The memory image, image::kImageSize bytes. A save of type 5 writes the current multi into
  // the multi bank here.
  virtual uint8_t* GetImage() = 0;
  // The image a save writes: the memory image, unless the model puts placeholders (the initial
  // image's bytes) where it does not hold a record whole. A save of type 5 writes into it too.
  virtual uint8_t* GetSavedImage() { return GetImage(); }
  // The 12-byte data selection of the setup values (CSetupSectionImpl::GetTransferSelection).
  virtual void GetTransferSelection(uint8_t selection[12]) = 0;
  // The real-time control section's 128 values (CRTCSectionImpl::GetValueTable).
  virtual void GetRealtimeValues(uint8_t values[128]) = 0;
  // The sound mode, which a save writes as the image's mode byte.
  virtual uint8_t GetSoundMode() = 0;
  // Transmits what the load changed (unless skipTransmit or not connected), then copies the
  // loaded parts from scratch into the image, rebuilds its lists and notifies its sinks. False
  // (a send failed, or a type it does not take) leaves the image unchanged.
  virtual bool ApplyLoadedData(const CLoadedData& loaded) = 0;
  // Why the last ApplyLoadedData returned false, when it says more than that its data could not be
  // taken (the instrument took part of it); empty otherwise.
  virtual std::string WhyNotTaken() { return {}; }
};

}  // namespace Q52730
