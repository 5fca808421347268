/*
 * Runs the plug-in's editor window. Init prepares what outlasts an open window (size, MIDI ring,
 * model registration), WantsMouseTracking builds the layers at each open, OnTimer drives them and
 * Close takes them down. MIDI enters through PostMidiEvent, waits in the ring and reaches the root
 * layer on the next tick. A background image that cannot be had becomes a text in skinProblem_,
 * which goes to standard error and, at the open, into a panel.
 */
#include "editor/Q52730VstEditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/BackgroundLayer.h"
#include "editor/SkinProblemLayer.h"
#include "editor/XELayerBase.h"
#include "model/ProcessGlobals.h"
#include "platform/mainloop/Clock.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvDrag.h"
#include "toolkit/GsvImageProblem.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvPngSize.h"

Q52730VstEditor::Q52730VstEditor(AudioEffectX* effect, Q52730::IRemoteSynth* model)
    : CGsvVstEditor(effect),
      effectX_(effect),
      model_(model),
      createdMs_(plimb2::MonotonicClock::Now()),
      lastTick_(GsvGetTickCount()) {
  SetEditorInstance(this);
}

Q52730VstEditor::~Q52730VstEditor() {
  DestroyLayers();
  delete monitor_.exchange(nullptr);
  if (dropTargetHeld_) CGsvDropTarget::Release();
  // Another editor may have published itself since; only this one's own entry is withdrawn.
  if (GetEditorInstance() == this) SetEditorInstance(nullptr);
}

bool Q52730VstEditor::Init() {
  if (!dropTargetHeld_) dropTargetHeld_ = CGsvDropTarget::Acquire();
  SetDirtyRectMode(kDirtyList);
  int width = 0, height = 0;
  skinProblem_.clear();
  // Only the header is read here, so a file with a good header and broken pixels passes;
  // WantsMouseTracking finds that case.
  if (!GetContentSize(&width, &height)) {
    skinProblem_ = BackgroundProblem("could not be read");
    width = kBackgroundWidth;
    height = kBackgroundHeight;
  }
  SetEditorRect(CGsvRect{0, 0, width, height});
  // A second Init replaces the ring, and events still queued in the old one are dropped.
  delete monitor_.exchange(new CMidiFifo(kMonitorCapacity));
  // Without a model sinkAdded_ stays false, and AttachModel registers later.
  if (model_ && !sinkAdded_) sinkAdded_ = model_->AddSink(this);
  if (effectX_) {
    effectX_->setEditor(this);
    char product[kVstMaxProductStrLen] = {};
    if (effectX_->getProductString(product)) SetProductName(product);
    char host[kVstMaxProductStrLen] = {};
    // Needs the product name set just above. For a product named "Abc" only the host name
    // "AbcRTAS" turns the editor's own timer off.
    if (effectX_->getHostProductString(host)) SetTimerWanted(std::string(host) != GetProductName() + "RTAS");
  }
  if (!skinProblem_.empty()) SaySkinProblem();
  return true;
}

// The result has no full stop, since SaySkinProblem and SkinProblemLayer each add their own
// punctuation. The fallback starts with "Background_Base.png in", then the resource folder, and
// ends with otherwise.
std::string Q52730VstEditor::BackgroundProblem(const char* otherwise) {
  std::string reason = GsvDescribeUnreadableImage(kBackgroundImage);
  if (reason.empty()) reason = std::string(kBackgroundImage) + ".png in " + GsvGetResourceFolder() + " " + otherwise;
  return reason;
}

void Q52730VstEditor::SaySkinProblem() {
  // Init and the open that follows often find the same reason, which is then printed once. A
  // successful open clears skinProblemSaid_, so a later failure is reported again.
  if (skinProblem_ == skinProblemSaid_) return;
  skinProblemSaid_ = skinProblem_;
  const std::string product = GetProductName().empty() ? std::string("PLIMB2 Plug-In Editor") : GetProductName();
  std::fprintf(stderr, "%s: the editor's images cannot be read: %s; the editor shows this reason instead of its pages.\n",
               product.c_str(), skinProblem_.c_str());
}

void Q52730VstEditor::SayUnreadableImages() {
  const CBitmapRepository* images = CBitmapRepository::GetInstance();
  // This runs on every tick, so the list is searched only when the number of failed names has
  // changed.
  if (!images || images->FailedNames().size() == imagesFailed_) return;
  imagesFailed_ = images->FailedNames().size();
  std::string reasons;
  for (const std::string& name : images->FailedNames()) {
    // The background is left to SaySkinProblem, which words it differently.
    if (name == kBackgroundImage || std::find(imagesSaid_.begin(), imagesSaid_.end(), name) != imagesSaid_.end())
      continue;
    imagesSaid_.push_back(name);
    std::string reason = GsvDescribeUnreadableImage(name.c_str());
    if (reason.empty()) reason = name + ".png in " + GsvGetResourceFolder() + " cannot be decoded";
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  if (reasons.empty()) return;
  const std::string product = GetProductName().empty() ? std::string("PLIMB2 Plug-In Editor") : GetProductName();
  std::fprintf(stderr, "%s: an image of the editor's cannot be read: %s; the editor shows nothing in its place.\n",
               product.c_str(), reasons.c_str());
}

void Q52730VstEditor::ShowSkinProblem(const CGsvRect& area) {
  // Owned by the window's stack, like every layer but the root (DestroyLayers).
  auto* problem = new SkinProblemLayer(skinProblem_);
  // DestroyLayers deletes the panel once Create has put it in the window; after a failed Create
  // nothing else would.
  if (problem->Create(0, 0, area.Width(), area.Height(), this))
    problem->Show(false);
  else
    delete problem;
}

void Q52730VstEditor::AttachModel(Q52730::IRemoteSynth* model) {
  if (model_ || !model) return;
  model_ = model;
  sinkAdded_ = model_->AddSink(this);
}

// sinkAdded_ and dropTargetHeld_ record what was really obtained, so a second Release, or the
// destructor after it, gives nothing back twice.
void Q52730VstEditor::Release() {
  if (model_ && sinkAdded_) model_->RemoveSink(this);
  sinkAdded_ = false;
  delete monitor_.exchange(nullptr);
  if (dropTargetHeld_) CGsvDropTarget::Release();
  dropTargetHeld_ = false;
  if (effectX_ && effectX_->getEditor() == this) effectX_->setEditor(nullptr);
}

bool Q52730VstEditor::PostMidiEvent(uint8_t status, uint8_t data1, uint8_t data2) {
  // The acquire load pairs with the exchange in Init: a thread that sees the new pointer also sees
  // the ring fully constructed.
  CMidiFifo* ring = monitor_.load(std::memory_order_acquire);
  return ring && ring->Push(status, data1, data2, 0);
}

bool Q52730VstEditor::GetContentSize(int* width, int* height) {
  // The header alone: the pixels are decoded when the editor opens.
  return GsvReadPngSize(kBackgroundImage, width, height);
}

void Q52730VstEditor::AddParamListener(CParamListener* listener) {
  // Duplicates are not checked: a listener added twice is held twice, and RemoveParamListener
  // takes out both entries.
  if (listener) listeners_.push_back(listener);
}

void Q52730VstEditor::RemoveParamListener(CParamListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool Q52730VstEditor::WantsMouseTracking() {
  const bool tracking = CGsvVstEditor::WantsMouseTracking();
  DestroyLayers();  // layers left from an earlier open
  root_ = new BackgroundLayer(effectX_, model_);
  CGsvRect all;
  GetWindowRect(&all);
  AddDirtyRect(&all);
  if (!root_->CreateRootLayer(this)) {
    // The root layer stays allocated until the next close. Without the background's pixels (the
    // file unreadable, or its pixels not decoded) no page can be drawn: the reason instead.
    const CGsvBmp* background = root_->GetBackgroundBitmap();
    if (background && background->HasPixels()) return tracking;  // not the skin: the editor stays empty
    skinProblem_ = BackgroundProblem("cannot be decoded");
    SaySkinProblem();
    ShowSkinProblem(all);
    return tracking;
  }
  skinProblem_.clear();  // readable (again: a bundle mended since Init)
  skinProblemSaid_.clear();
  AddParamListener(root_);
  // The current mode's switch, strip, page and sound display are set before the layer is shown,
  // so that its first drawing has them; the layers then get what the first tick would do to them
  // (a strip's page switch, events that came meanwhile), so the open's frame is the one the
  // ticks keep.
  root_->RunPendingRefresh();
  root_->SetRedraw(false);  // drawn whole as it is shown
  root_->Show(false);
  TickLayers(0);
  SayUnreadableImages();
  return tracking;
}

void Q52730VstEditor::TickLayers(uint32_t elapsedMs) {
  // The count is read anew each round because a Tick may add or remove layers. Layers of other
  // types, such as SkinProblemLayer, are passed over.
  for (int i = 0; i < GetLayerCount(); ++i) {
    auto* layer = dynamic_cast<XELayerBase*>(GetLayer(i));
    if (layer && layer->IsVisible()) layer->Tick(elapsedMs);
  }
}

void Q52730VstEditor::OnTimer() {
  if (CMidiFifo* ring = monitor_.load(std::memory_order_acquire)) {
    CMidiEvent event;
    // The ring is emptied even without a created root layer; those events are discarded, not kept
    // for a later open.
    while (ring->Pop(event))
      if (root_ && root_->IsCreated()) root_->ReceiveMIDI(event.status, event.data1, event.data2);
  }
  const uint32_t now = GsvGetTickCount();
  // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x00000010 gives
  // 32.
  TickLayers(now - lastTick_);
  lastTick_ = now;
  SayUnreadableImages();
  // Comes last, so that what the layers drew in this tick reaches the view in the same tick.
  FlushDirtyRects();
}

void Q52730VstEditor::Close() {
  DestroyLayers();
  CGsvVstEditor::Close();
}

void Q52730VstEditor::DestroyLayers() {
  // The root goes first and through root_, which also frees one whose CreateRootLayer failed. It
  // leaves listeners_ and the stack before its deletion, so no pointer to it remains there and the
  // loop below cannot delete it again.
  if (root_) {
    RemoveParamListener(root_);
    RemoveLayer(root_, false);
    root_->Destroy();
    delete root_;
    root_ = nullptr;
  }
  // Takes the bottom layer each time, because each removal shifts the others down.
  while (GetLayerCount() > 0) {
    CGsvWindowLayer* bottom = GetLayer(0);
    RemoveLayer(bottom, false);
    bottom->Destroy();
    delete bottom;
  }
  RemoveAllLayers(false);
}
