#pragma once
#include <vector>
// The sub-tab page that edits one effect of a program, combination or multi: insert effect 1-5
// (effect index 0-4) or master effect 1-2 (5-6). It has no fixed layout: whenever the effect's
// type may have changed it throws its controls away and builds them again, on its next draw,
// from the rows the effect's sub-section gives for the current type (frames, captions, columns
// and one labelled control per parameter).
//
// Main thread only; the lock guards the rebuild flag against the model's direct notices.
#include <cstdint>
#include <string>

#include "editor/CTabPageLayer.h"
#include "toolkit/GsvLock.h"

class CGsvWindow;
struct CParamRow;

namespace effectedit {

// Row kinds of an effect sub-section's rows.
enum RowKind : int32_t {
  kText = 0,
  kHeading = 1,
  kWideText = 2,
  kFrame = 3,
  kNameOnly = 4,
  kValueBar = 5,
  kList = 6,
  kSelector = 7,
  kCheckBox = 8,
  kNarrowBar = 9,
  kEditText = 10,
};

inline constexpr int kColumnWidth = 196;
inline constexpr int kRowHeight = 20;
inline constexpr int kFirstColumnX = 15;
inline constexpr int kRowTop = 8;
inline constexpr int kControlX = 83;  // from the column's x

// A frame's image and rectangle, for a frame row at the given line of its column; false for a
// style that makes no frame.
struct FrameBox {
  const char* image = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
};
bool FrameFor(uint32_t style, int columns, int lines, int columnX, int row, FrameBox* out);

// The name label's text: the name, and " [unit]" when there is a unit.
std::string LabelText(const CParamRow& row);

}  // namespace effectedit

class EffectEditLayer : public EditTabPageLayerBase {
 public:
  static constexpr int32_t kFirstMasterEffect = 5;
  static constexpr int32_t kLastEffect = 6;
  static constexpr const char* kBackground = "Background_SubTab";

  EffectEditLayer(Q52730::IRemoteSynth* model, int32_t sectionType, int32_t effectIndex);
  ~EffectEditLayer() override;

  // Sized to "Background_SubTab" in window, not yet to be rebuilt, and listening to its effect
  // sub-section. The owner calls it right after construction, then adds the page to its strip.
  bool PlaceSubTabFrame(CGsvWindow* window);
  // The controls are built again at the next draw.
  void RequestRebuild();
  bool IsRebuildPending();

  // The type parameter of an effect: -1 for an index above 6, 0 for a section type that has no
  // effects.
  static int32_t GetEffectTypeParamId(int32_t sectionType, int32_t effectIndex);
  // The effect's sub-section, or null.
  Q52730::ISection* GetEffectSection();
  int32_t GetEffectIndex() const { return effectIndex_; }
  // False while a double-size effect in the slot before takes this effect's place.
  bool IsShownEffect();

  bool Detach() override;
  // A press or double click that no control takes drops the key focus.
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Rebuilds first when asked to.
  void Draw() override;
  // The end of a preview rebuilds the page (marked at once, besides the queued notice).
  void OnPreviewStateChanged(Q52730::IRemoteSynth* model, bool active) override;

 protected:
  void OnSynthEvent13(Q52730::ISection* section) override;

 private:
  void Rebuild();
  void BuildRow(const CParamRow& row, int32_t id, int x, int line);
  // The control added, shown and, with a parameter id, bound and refreshed.
  CGsvControl* Place(CGsvControl* control, int32_t id);

  int32_t effectIndex_;
  CGsvCriticalSection lock_;
  bool dirty_ = false;
  std::vector<effectedit::FrameBox> frames_;  // placed by this build, in order
};
