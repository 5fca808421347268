#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/SharedInstance.h"

class CGsvOffscreenContext;

// Drops onto the editor's view. The toolkit is never a drag source; it offers what is dropped to
// the layers and controls under the pointer as a CGsvDragInfo, and a handler may choose a drop
// operation. Main thread only.

// The process-wide token without which no drag is served: its address is the drop-target
// argument of every drag operation. The editor holds it from Init to Release.
class CGsvDropTarget : public SharedInstance<CGsvDropTarget> {
 private:
  friend class SharedInstance<CGsvDropTarget>;
  CGsvDropTarget() = default;
};

// Drop operation codes, as handlers set them; any other code counts as none.
inline constexpr int kGsvDropNone = 0;
inline constexpr int kGsvDropMove = 1;
inline constexpr int kGsvDropCopy = 2;
inline constexpr int kGsvDropLink = 3;
// code itself for move, copy and link; none for any other.
inline int GsvDropOperationOf(int code) { return code >= kGsvDropMove && code <= kGsvDropLink ? code : kGsvDropNone; }

inline constexpr uint32_t kGsvDragFileType = 0x46494C45;  // 'FILE'

// What a drag carries, as the view reads it from the platform: file paths, and the bytes of the
// toolkit's private drag type, if present (plain text counts for nothing).
//
// Private data, in host byte order: uint32 0 (any other value: ignored), uint32 item count
// (0: ignored), then per item uint32 type, uint32 size and size bytes. A 'FILE' item's bytes
// are a path (1 to 4095 bytes, no NUL).
struct GsvDragData {
  std::vector<std::string> paths;
  bool hasPrivateData = false;
  std::vector<uint8_t> privateData;
  bool hasText = false;
};

struct CGsvDragItem {
  uint32_t type = 0;           // kGsvDragFileType, or a private item's type word
  const void* data = nullptr;  // a private item's bytes; null for files
  int32_t size = 0;            // bytes of data (0 for files)
  int32_t index = 0;           // position among the items of this drag, files first
  std::string path;            // for file items
};

struct CGsvDragInfo {
  CGsvDragInfo();
  ~CGsvDragInfo();
  CGsvDragInfo(const CGsvDragInfo&) = delete;
  CGsvDragInfo& operator=(const CGsvDragInfo&) = delete;

  // false when the image exists already; else empties the items and makes a w x h image.
  bool CreateImage(int width, int height);
  // index -1: the current item count.
  void AddFileItem(const char* path, int index);
  // Points at the caller's bytes.
  void AddDataItem(uint32_t type, const void* data, int size, int index);
  // Deletes the image and the items (and the private copies).
  void Clear();

  // Builds the information of one drag call: the image, then a file item for every path that
  // names an existing file (others are skipped without using an index), then the private items
  // up to the first malformed one. True when at least one item was added.
  bool Fill(const GsvDragData& data);

  const std::vector<CGsvDragItem>& Items() const { return items_; }
  CGsvOffscreenContext* GetImage() const { return image_.get(); }

 private:
  void ReadPrivateItems(const std::vector<uint8_t>& bytes);

  std::unique_ptr<CGsvOffscreenContext> image_;
  std::vector<CGsvDragItem> items_;
  std::vector<std::unique_ptr<uint8_t[]>> copies_;
};
