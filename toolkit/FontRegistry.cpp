/*
 * Copies each skin font's metrics, attaches its strip from the bitmap repository and indexes it by
 * name.
 */
#include "toolkit/FontRegistry.h"

#include "toolkit/BitmapRepository.h"

CFontRegistry::CFontRegistry() {
  CBitmapRepository* bitmaps = CBitmapRepository::GetInstance();
  const GsvFontDescription* descriptions = GsvSkinFonts();
  for (int i = 0; i < kGsvSkinFontCount; ++i) {
    fonts_[i] = descriptions[i].metrics;
    fonts_[i].strip = bitmaps ? bitmaps->GetBitmap(descriptions[i].name) : nullptr;
    // Points into the member array fonts_, so it stays valid while the registry lives.
    byName_[descriptions[i].name] = &fonts_[i];
  }
}

CGsvBitmapFont* CFontRegistry::FindFont(const std::string& name) {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}
