// Writes the model's initial memory image as a C++ source file: plimb2-initial-image OUT.cpp
#include <cstdio>
#include <vector>

#include "link/synth/ImageTemplates.h"
#include "link/synth/InitialImageBytes.h"
#include "tools/constant-bytes/ConstantBytesSource.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plimb2-initial-image OUT.cpp\n");
    return 2;
  }
  // Starts as zeros, so bytes that BuildInitialImage does not set are written as zero.
  std::vector<uint8_t> image(Q52730::image::kImageSize, 0);
  Q52730::templates::BuildInitialImage(image.data());
  // The array size must exceed the image size, or the writer refuses and the program returns 1.
  // Wrong usage returns 2.
  const ConstantBytesSource source{"link/synth/InitialImageBytes.h", "Q52730::templates", "kInitialImageBytes",
                                   Q52730::templates::kInitialImageArraySize};
  return WriteConstantBytesSource(argv[1], source, image) ? 0 : 1;
}
