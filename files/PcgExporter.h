#pragma once
// Writing the memory image as a PCG file of this model (file type 23).
//
// Threads: one exporter per call, on the caller's thread; its index is built for that export
// alone, so exports may run on several threads at once. The caller keeps the image from being
// written during the call.
#include <cstdint>
#include <vector>

namespace Q52730 {

class CPcgExporter {
 public:
  explicit CPcgExporter(const uint8_t* image) : image_(image) {}

  // Appends the whole export (pcg::ExportSize() bytes) to out: file header, "PCG1" with "DIV1",
  // the index, the programs, combinations, drum kits, arpeggio patterns, favorites and global
  // data, each bank chunk with its checksum in its header and in its index entry. False, out
  // unchanged, when there is no image or fileType is not 23.
  bool Write(std::vector<uint8_t>& out, int32_t fileType) const;

 private:
  const uint8_t* image_;
};

}  // namespace Q52730
