#pragma once
// The factory's tests: the generated skin, a container bitmap and a factory over it at an origin.
#include <gtest/gtest.h>

#include <memory>

#include "controls/factory/FactoryControls.h"
#include "controls/factory/XEControlCreater.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvPlatform.h"

namespace factory_test {

class FactoryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CBitmapRepository::Acquire();
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
    CFontRegistry::Acquire();
    container.Create(559, 230);
    factory = XEControlCreater(&container, 100, 50);
  }
  void TearDown() override {
    CFontRegistry::Release();
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
  }
  static CGsvBmp* Image(const char* name) { return CBitmapRepository::GetInstance()->GetBitmap(name); }
  static const CGsvBitmapFont* Font(const char* name) { return CFontRegistry::GetInstance()->FindFont(name); }

  CGsvBmp container;
  XEControlCreater factory;
};

}  // namespace factory_test
