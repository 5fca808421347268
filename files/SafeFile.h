#pragma once
// Reading and replacing data files on disk without blocking on what is not a file and without
// ever destroying the old file: a save goes to a temporary file beside the target, is flushed to
// disk and renamed over it. Any thread; each call stands alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Q52730::files {

// Reads the regular file at path whole into out. False, with message, when it is missing or
// unreadable, not a regular file (a FIFO or device is refused at once, never waited on), or
// larger than maxBytes.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& message);

// The first bytes (at most maxBytes) of the regular file at path, refused as above.
bool ReadRegularFilePrefix(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& message);

// Creates or replaces path with size bytes. The bytes go to a new file in the target's folder,
// which is synced and renamed over the target; the folder is synced after. A symbolic link is
// kept and the file it names is replaced. A target that exists and is not a regular file (FIFO,
// device, folder, a link to a missing file) or is read-only (no write permission at all, or none
// for this process) is refused. A write past the file-size limit fails (SIGXFSZ is blocked in the
// calling thread meanwhile). On false the old file is unchanged and no temporary file is left.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string& message);

}  // namespace Q52730::files
