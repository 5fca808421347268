/*
 * Serves each bitmap from the cache, else from the prefetch, else by decoding it here; either of
 * the last two puts it in the cache, which owns it.
 */
#include "toolkit/BitmapRepository.h"

#include <algorithm>

#include "toolkit/GsvPlatform.h"

CBitmapRepository::CBitmapRepository() { GsvSetPluginBundle(GsvFindPluginBundle()); }

CGsvBmp* CBitmapRepository::GetBitmap(const std::string& name) {
  // LoadPNG takes a C string, so "a\0b" would load the image of "a" and cache it under another
  // name.
  if (name.empty() || name.find('\0') != std::string::npos) return nullptr;
  auto it = bitmaps_.find(name);
  if (it != bitmaps_.end()) return it->second.get();
  if (std::find(asked_.begin(), asked_.end(), name) == asked_.end()) asked_.push_back(name);
  std::unique_ptr<CGsvBmp> bmp = prefetch_.Take(name);
  if (!bmp) {
    bmp = std::make_unique<CGsvBmp>();
    const bool loaded = bmp->LoadPNG(name.c_str());
    // Counts only the decodes made here; the prefetch counts its own, and DecodeCount adds the
    // two.
    loads_ += loaded;
    const auto failed = std::find(failed_.begin(), failed_.end(), name);
    if (!loaded) {
      if (failed == failed_.end()) failed_.push_back(name);
      return nullptr;
    }
    if (failed != failed_.end()) failed_.erase(failed);
  }
  return bitmaps_.emplace(name, std::move(bmp)).first->second.get();
}

void CBitmapRepository::RemoveBitmap(const std::string& name) { bitmaps_.erase(name); }

void CBitmapRepository::Prefetch(const std::vector<std::string>& names) {
  prefetch_.Start(GsvGetResourceFolder(), names);
}

void CBitmapRepository::EndPrefetch() { prefetch_.Stop(); }
