/*
 * Works out why a skin image was refused by checking from the outside in: is the folder known,
 * does the image read after all, does the folder exist, does the file open, is it a regular file.
 * The first check that settles it gives the answer; content is blamed only when all of them pass.
 */
#include "toolkit/GsvImageProblem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/vst2/BundlePath.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvPngSize.h"

std::string GsvDescribeUnreadableImage(const char* name) {
  const std::string file = std::string(name ? name : "") + ".png";
  const std::string folder = GsvGetResourceFolder();
  if (folder.empty()) {
    const std::string self = plimb2::LoadedFromPath();
    return file + " was looked for nowhere: the plug-in's file " + (self.empty() ? "(unknown)" : self) +
           " does not lie in a bundle folder (<bundle>/Contents/<architecture>/), so its Contents/Resources "
           "folder is unknown";
  }
  if (GsvReadPngSize(name, nullptr, nullptr)) return {};
  struct stat st{};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return file + " is missing: the folder " + folder + " does not exist";
  const std::string path = folder + "/" + file;
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // Saved at once, since building the strings below may change errno.
    const int error = errno;
    if (error == ENOENT) return file + " is missing from " + folder;
    return path + " cannot be opened: " + std::strerror(error);
  }
  const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!plain) return path + " is not a file";
  return path + " is not a PNG image that the editor can read";
}
