#pragma once
// What the editor shows in place of its pages when its skin cannot be read: a panel of the
// editor's size with a caption and the reason, drawn in the system font (the skin's own fonts are
// images too). It has no controls.
#include <string>

#include "toolkit/GsvWindowLayer.h"

class SkinProblemLayer : public CGsvWindowLayer {
 public:
  static constexpr const char* kCaption = "The editor's images cannot be read";

  // reason: one sentence without its full stop (GsvDescribeUnreadableImage).
  explicit SkinProblemLayer(std::string reason);

  // The whole text under the caption.
  const std::string& Text() const { return text_; }
  void OnOffscreenMade() override;

 private:
  std::string text_;
};
