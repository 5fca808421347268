#include "toolkit/BitmapRepository.h"

#include "toolkit/GsvPlatform.h"

CBitmapRepository::CBitmapRepository() { GsvSetPluginBundle(GsvFindPluginBundle()); }

CGsvBmp* CBitmapRepository::GetBitmap(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return nullptr;
  auto it = bitmaps_.find(name);
  if (it != bitmaps_.end()) return it->second.get();
  std::unique_ptr<CGsvBmp> bmp = prefetch_.Take(name);
  if (!bmp) {
    bmp = std::make_unique<CGsvBmp>();
    if (!bmp->LoadPNG(name.c_str())) return nullptr;
  }
  return bitmaps_.emplace(name, std::move(bmp)).first->second.get();
}

void CBitmapRepository::RemoveBitmap(const std::string& name) { bitmaps_.erase(name); }

void CBitmapRepository::Prefetch() { prefetch_.Start(GsvGetResourceFolder()); }

void CBitmapRepository::EndPrefetch() { prefetch_.Stop(); }
