/*
 * Copies bytes into a recycled buffer and hands it out behind a shared pointer whose deleter puts
 * the buffer back among the spares. The mutex guards the spare list alone; the bytes are copied
 * outside it, so a long copy holds up no other thread.
 */
#include "link/synth/DumpCopies.h"

#include <algorithm>

namespace Q52730 {

CDumpCopies::Copy CDumpCopies::Take(const uint8_t* data, size_t length) {
  auto bytes = std::make_unique<std::vector<uint8_t>>();
  {
    std::lock_guard<std::mutex> lock(spares_->mutex);
    auto& buffers = spares_->buffers;
    // The roomiest spare: a sync's dumps of one size keep using the same memory.
    auto roomiest = std::max_element(buffers.begin(), buffers.end(),
                                     [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
    if (roomiest != buffers.end()) {
      bytes->swap(*roomiest);
      buffers.erase(roomiest);
    }
  }
  if (data) {
    if (bytes->capacity() < length) bytes->reserve(std::max(length, kRoom));
    bytes->assign(data, data + length);
  } else {
    bytes->clear();
  }
  Copy copy;
  // The deleter holds its own reference to the spares, so a copy may outlive the CDumpCopies that
  // made it. A buffer that is too large, or finds kSpares already waiting, is freed.
  copy.bytes_ = std::shared_ptr<const std::vector<uint8_t>>(
      bytes.release(), [spares = spares_](const std::vector<uint8_t>* done) {
        std::unique_ptr<std::vector<uint8_t>> buffer(const_cast<std::vector<uint8_t>*>(done));
        if (buffer->capacity() > kLargestSpare) return;
        std::lock_guard<std::mutex> lock(spares->mutex);
        if (spares->buffers.size() < kSpares) spares->buffers.push_back(std::move(*buffer));
      });
  return copy;
}

size_t CDumpCopies::SpareCount() {
  std::lock_guard<std::mutex> lock(spares_->mutex);
  return spares_->buffers.size();
}

}  // namespace Q52730
