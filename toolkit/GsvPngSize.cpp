/*
 * Finds a named PNG in the resource folder, opens it as a plain file and lets libpng parse just
 * its header. The caller's width and height are written only after every check has passed.
 */
#include "toolkit/GsvPngSize.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvPlatform.h"

namespace {

// libpng requires that an error handler does not return; the jump lands at the setjmp in
// ReadHeader.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// The header of the PNG open on file; false when libpng refuses it.
bool ReadHeader(FILE* file, png_uint_32& width, png_uint_32& height) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  bool ok = false;
  // An error in the calls below comes back here with a nonzero value, skips the block with ok
  // still false, and reaches the same cleanup as success.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace

bool GsvReadPngSize(const char* name, int* width, int* height) {
  if (!name || !*name) return false;
  const std::string folder = GsvGetResourceFolder();
  if (folder.empty()) return false;
  const std::string path = folder + "/" + name + ".png";
  // Non-blocking open and a plain-file check, so that a FIFO in the file's place cannot stall us.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // Once this succeeds the stream owns the descriptor and fclose closes it; until then each
  // failure path has to close it itself.
  FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    ::close(fd);
    return false;
  }
  png_uint_32 w = 0, h = 0;
  const bool ok = ReadHeader(file, w, h);
  std::fclose(file);
  // Only a size that CGsvBmp would load.
  if (!ok || w == 0 || h == 0 || w > CGsvBmp::kMaxPngWidth || h > CGsvBmp::kMaxPngHeight ||
      int64_t{w} * h > CGsvBmp::kMaxPngPixels || st.st_size > CGsvBmp::kMaxPngFileBytes)
    return false;
  if (width) *width = static_cast<int>(w);
  if (height) *height = static_cast<int>(h);
  return true;
}
