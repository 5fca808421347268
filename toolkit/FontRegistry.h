#pragma once
#include <map>
#include <string>

#include "toolkit/GsvBitmapFont.h"
#include "toolkit/SharedInstance.h"

// The process-wide set of the skin's ten bitmap fonts, looked up by name. Built by the first
// Acquire: each font's strip is the bitmap repository's image of the font's name (null when the
// repository is not there or the image did not load; such a font measures but draws nothing).
// The strips stay the repository's, so the registry is released before the repository.
//
// Acquire and Release: any thread (counted under a lock); FindFont: main thread.
class CFontRegistry : public SharedInstance<CFontRegistry> {
 public:
  // The font of that name, or null for any other name.
  CGsvBitmapFont* FindFont(const std::string& name);

 private:
  friend class SharedInstance<CFontRegistry>;
  CFontRegistry();
  ~CFontRegistry() = default;

  CGsvBitmapFont fonts_[kGsvSkinFontCount];
  std::map<std::string, CGsvBitmapFont*> byName_;
};
