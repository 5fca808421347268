#pragma once
// Reading PCG files of this model (product 201, file type 23) and of the earlier model (product
// 150, file type 22) into a load plan. Every chunk is checked against the bytes it claims before
// anything of it is used, and nothing touches the image until the plan is committed, so a file
// refused part way changes nothing.
//
// Threads: one importer per call, on the caller's thread; nothing is shared between calls.
#include <cstddef>
#include <cstdint>

#include "files/NativeReader.h"
#include "files/PcgFormat.h"
#include "files/PcgLayout.h"

namespace Q52730 {

// Recognises the file header and the "PCG1" chunk header in the first size bytes at data: the
// magic, byte 5 0, version bytes 2 and 1, product 150 or 201, then "PCG1" with version word 0.
pcg::Kind ProbePcgHeader(const uint8_t* data, size_t size);

class CPcgImporter {
 public:
  // A record conversion: writes the converted record to out, false when size is wrong.
  using Convert = bool (*)(const uint8_t* record, size_t size, uint8_t* out);

  explicit CPcgImporter(datafile::LoadPlan& plan) : plan_(plan) {}

  // Reads the PCG file of size bytes at data and stages what it places, with plan.type 22 or 23.
  // Returns the bytes the file used (to the end of "PCG1"). Raises ImportPcgError.
  size_t Read(const uint8_t* data, size_t size);

  uint8_t Product() const { return product_; }

  // Stages the first records of a bank chunk at where: each of recordSize bytes (else none),
  // as many as fit before where.end, converted when convert is given.
  void PlaceRecords(const pcg::PartChunk& part, const pcg::BankHeader& bank, const uint8_t* records,
                    pcg::Placement where, Convert convert = nullptr);
  // Stages size bytes for the image at offset.
  void Stage(int32_t offset, const uint8_t* bytes, int32_t size, datafile::Change change, int32_t bank = 0);
  // A buffer that lives as long as the plan.
  uint8_t* NewBuffer(size_t size);

 private:
  void ReadBankChunks(const pcg::PartChunk& part, const pcg::ChunkHeader& outer, const uint8_t* body);
  void PutBank(const pcg::PartChunk& part, const pcg::BankHeader& bank, const uint8_t* records);
  void ReadGlobal(const pcg::ChunkHeader& chunk, const uint8_t* body);

  datafile::LoadPlan& plan_;
  uint8_t product_ = 0;
};

}  // namespace Q52730
