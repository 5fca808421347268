// The title strips of every page layout, measured with the skin's images and fonts: a strip ends
// with the box (or boxes) it heads, no other strip draws over it, and its title is drawn whole
// inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/toolkit/TextInk.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/LayoutTable.h"

namespace {

constexpr const char* kStripPrefix = "Container_Horizontal";
constexpr const char* kBody = "Container_SubTab_Base";
constexpr int kTitleClass = GsvLayoutClass::kHeading;
constexpr int kEdgeSlack = 4;

struct Span {
  int left, right;  // [left, right)
};

class LayoutTitleStrips : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CBitmapRepository::Acquire());
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
    ASSERT_TRUE(CFontRegistry::Acquire());
    ASSERT_TRUE(CLayoutTable::Acquire());
  }
  void TearDown() override {
    CLayoutTable::Release();
    CFontRegistry::Release();
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
  }
  // An image's item is drawn at its own width or height where it gives none.
  static int Width(const CLayoutItem& item) {
    if (item.width > 0) return item.width;
    CGsvBmp* image = CBitmapRepository::GetInstance()->GetBitmap(item.resource);
    return image ? image->GetWidth() : 0;
  }
  static int Height(const CLayoutItem& item) {
    if (item.height > 0) return item.height;
    CGsvBmp* image = CBitmapRepository::GetInstance()->GetBitmap(item.resource);
    return image ? image->GetHeight() : 0;
  }
  static bool IsStrip(const CLayoutItem& item) {
    return std::strcmp(item.kind, "bmp") == 0 && std::strncmp(item.resource, kStripPrefix, std::strlen(kStripPrefix)) == 0;
  }
};

TEST_F(LayoutTitleStrips, EveryStripEndsWithItsBoxesAndShowsItsWholeTitle) {
  int strips = 0;
  for (const CLayoutItem& page : CLayoutTable::Pages()) {
    for (int i = 0; i < page.childCount; ++i) {
      const CLayoutItem& strip = page.children[i];
      if (!IsStrip(strip)) continue;
      ++strips;
      const std::string where = "layout " + std::to_string(page.code) + " strip at " + std::to_string(strip.x) + "," +
                                std::to_string(strip.y);
      const Span s{strip.x, strip.x + Width(strip)};
      const int bottom = strip.y + Height(strip);
      // Where its boxes start: below the strips stacked right under it (a table's column numbers
      // over the heading bar of its first block).
      int below = bottom;
      for (bool stacked = true; stacked;) {
        stacked = false;
        for (int j = 0; j < page.childCount && !stacked; ++j) {
          const CLayoutItem& under = page.children[j];
          if (IsStrip(under) && under.y == below && under.x < s.right && under.x + Width(under) > s.left)
            below = under.y + Height(under), stacked = true;
        }
      }
      // The boxes it heads: the bodies under it that start at its lower edge (or a few pixels
      // either side of it).
      Span boxes{s.right, s.left};
      for (int j = 0; j < page.childCount; ++j) {
        const CLayoutItem& body = page.children[j];
        if (std::strcmp(body.resource, kBody) != 0 || std::abs(body.y - below) > kEdgeSlack) continue;
        const Span b{body.x, body.x + Width(body)};
        if (b.left >= s.right || b.right <= s.left) continue;
        boxes = {std::min(boxes.left, b.left), std::max(boxes.right, b.right)};
      }
      EXPECT_LT(boxes.left, boxes.right) << where << " heads no box";
      // It ends with its boxes; it may start further left, over the row labels of a table.
      EXPECT_LE(s.right, boxes.right) << where << " spans " << s.left << "-" << s.right << ", its boxes "
                                      << boxes.left << "-" << boxes.right;
      // No strip drawn after it lies over it.
      for (int j = i + 1; j < page.childCount; ++j) {
        const CLayoutItem& other = page.children[j];
        if (!IsStrip(other) || other.y >= bottom || other.y + Height(other) <= strip.y) continue;
        const Span o{other.x, other.x + Width(other)};
        EXPECT_TRUE(o.left >= s.right || o.right <= s.left)
            << where << " lies under the strip at " << other.x << "," << other.y;
      }
      // Its title: drawn whole in its own width, and inside the strip.
      for (int j = 0; j < page.childCount; ++j) {
        const CLayoutItem& title = page.children[j];
        if (title.code != kTitleClass || std::strcmp(title.kind, "text") != 0 || title.y < strip.y ||
            title.y >= bottom || title.x < s.left || title.x >= s.right)
          continue;
        const CGsvBitmapFont* font = CFontRegistry::GetInstance()->FindFont(title.resource);
        ASSERT_NE(font, nullptr) << title.resource;
        const int ink = texttest::InkWidth(font, title.text);
        EXPECT_LE(ink, title.width) << where << ": \"" << title.text << "\" is cut by its width";
        EXPECT_LE(title.x + ink, s.right) << where << ": \"" << title.text << "\" runs out of its strip";
      }
    }
  }
  EXPECT_GT(strips, 0);
}

// A box that starts on the row of a page's title strips has a strip over the whole of it: a strip
// cut short leaves the box beside it without a title bar.
TEST_F(LayoutTitleStrips, EveryBoxOnARowOfStripsIsHeadedOverItsWidth) {
  for (const CLayoutItem& page : CLayoutTable::Pages()) {
    for (int i = 0; i < page.childCount; ++i) {
      const CLayoutItem& body = page.children[i];
      if (std::strcmp(body.kind, "bmp") != 0 || std::strcmp(body.resource, kBody) != 0) continue;
      // The columns of the box that strips ending on its top row cover.
      std::vector<bool> covered(static_cast<size_t>(std::max(Width(body), 0)), false);
      bool row = false;
      for (int j = 0; j < page.childCount; ++j) {
        const CLayoutItem& strip = page.children[j];
        if (!IsStrip(strip) || std::abs(strip.y + Height(strip) - body.y) > kEdgeSlack) continue;
        row = true;
        for (int x = std::max(strip.x, body.x); x < std::min(strip.x + Width(strip), body.x + Width(body)); ++x)
          covered[static_cast<size_t>(x - body.x)] = true;
      }
      if (!row) continue;
      const int bare = static_cast<int>(std::count(covered.begin(), covered.end(), false));
      EXPECT_EQ(bare, 0) << "layout " << page.code << ": the box at " << body.x << "," << body.y << " "
                         << Width(body) << " wide has " << bare << " columns without a title strip";
    }
  }
}

}  // namespace
