#pragma once
// Layers above the pages: ModalLayer (browsers and dialogs) dims the editor and closes on a click
// beside its controls; AboutLayer shows the About picture with the program's name and version.
// The root layer removes either on its next tick once the finished flag is set, and a modal
// layer only once no work of its page holds it busy (ModalBusyScope).
//
// Main thread only.
#include <memory>
#include <string>

#include "editor/XELayerBase.h"
#include "toolkit/GsvFileDialog.h"

class CGsvBmp;
class CTabPageLayer;

class ModalLayer : public XELayerBase {
 public:
  static constexpr uint32_t kDimColour = 0x80000000u;

  ModalLayer() = default;
  ~ModalLayer() override = default;

  // A press inside a child control's rectangle goes on to it (false); any other press hides the
  // children and finishes the layer (true).
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Half-transparent black over the whole layer.
  void DrawBackground(CGsvOffscreenContext* offscreen) override;

  bool IsFinished() const { return finished_; }
  void SetFinished(bool finished) { finished_ = finished; }
  // Work of the page that runs a nested loop (a command's progress, a preview's transfer, a
  // message box) is under way: the layer and its page must not go before it returns.
  bool IsBusy() const { return *busy_ > 0; }

  // The modal layer that holds page in its strip, or null.
  static ModalLayer* OfPage(const CTabPageLayer* page);

 private:
  friend class ModalBusyScope;
  bool finished_ = false;
  // Shared with the scopes, so that a scope outliving the layer never touches freed memory.
  std::shared_ptr<int> busy_ = std::make_shared<int>(0);
};

// Holds a modal layer busy for the scope's life. Open one around every call of a modal page
// that may run a nested loop; scopes nest. Without a modal layer it does nothing.
class ModalBusyScope {
 public:
  explicit ModalBusyScope(ModalLayer* modal);
  explicit ModalBusyScope(const CTabPageLayer* page) : ModalBusyScope(ModalLayer::OfPage(page)) {}
  ~ModalBusyScope();
  ModalBusyScope(const ModalBusyScope&) = delete;
  ModalBusyScope& operator=(const ModalBusyScope&) = delete;

 private:
  std::shared_ptr<int> busy_;
};

class AboutLayer : public ModalLayer {
 public:
  static constexpr const char* kImageName = "Image_About";
  static constexpr const char* kFontName = "FontHelvB11";
  static constexpr uint32_t kTextColour = 0xFF808080u;

  AboutLayer(const std::string& name, const std::string& version);
  // The picture leaves the bitmap repository (it is loaded again for the next About box).
  ~AboutLayer() override;

  // "<name> (64-bit) Ver. <version>", right-aligned in a 220 x 13 box whose left edge is 228
  // pixels left of the picture's right edge, 171 below its top.
  bool Attach() override;
  // The box's own text goes with it.
  bool Detach() override;
  // Any click finishes the box.
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Draw() override;

  static std::string AboutText(const std::string& name, const std::string& version);
  CGsvBmp* GetImage() const { return image_; }
  // The picture's top-left in the layer.
  int ImageLeft() const;
  int ImageTop() const;

 private:
  std::string name_;
  std::string version_;
  CGsvBmp* image_ = nullptr;
};

// The frame's save and open panels.
class XESaveFileDialog : public CGsvSaveFileDialog {};
class XEFileSelectDialog : public CGsvOpenFileDialog {};
