#pragma once
// The two pages of the favorites strip: banks A-D (favorites 0-63) and E-H (64-127). Each shows
// its 64 favorites as a list of four banks of 16 and, beside it, the EDIT FAVORITE panel bound
// to the favorites section for the current favorite. A click on an item selects that favorite on
// the instrument while it is in favorites mode; received data rebuilds the item texts (a whole
// bank of sounds on the next idle tick), and the current favorite's item stays marked.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/CTabPageLayer.h"

class CGsvCtrlListItem;
class CGsvControl;
class CMMPCtrlList;
class XEControlContainer;
class XEControlCreater;

class FavoriteMainLayer : public EditTabPageLayerBase {
 public:
  static constexpr int32_t kSectionType = 8;
  static constexpr int32_t kListId = 14;
  static constexpr int32_t kNumberTextId = 0;
  static constexpr int32_t kCategoryImageId = 0x47600;
  static constexpr int32_t kFavoritesMode = 8;
  static constexpr int kRows = 16;
  static constexpr int kColumns = 4;
  static constexpr int kRedrawDelayTicks = 2;

  FavoriteMainLayer(Q52730::IRemoteSynth* model, int first, int count);
  ~FavoriteMainLayer() override;

  bool Attach() override;
  bool Detach() override;
  bool Show(bool now) override;
  bool Hide(bool now) override;
  void OnIdle(uint32_t elapsedMs) override;
  bool RouteMouseWheel(CGsvMouse* mouse, int x, int y, int axis, int delta, uint32_t modifiers) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  void OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) override;
  // Handled the moment the model reports it (and queued as for every page).
  void OnDataReceived(Q52730::IRemoteSynth* model, int32_t kind, const uint8_t* code) override;

  // Selects the item's favorite on the instrument: only a favorite of this page, and only while
  // the instrument is in favorites mode (elsewhere the reference would name a program). False
  // when nothing was selected.
  virtual bool SelectFavoriteItem(CGsvCtrlListItem* item);
  bool OnControlNotify(CGsvControl* control, int code, int value, void* data) override;
  virtual std::string GetColumnTitle(int column) = 0;
  virtual std::string GetColumnRange(int column) = 0;

  std::string GetItemText(int favorite);
  void UpdateCategoryImage();
  int GetFirstFavorite() const { return first_; }
  int GetFavoriteCount() const { return count_; }
  CMMPCtrlList* GetList() const { return list_; }
  int GetPendingRefresh() const { return pendingRefresh_; }
  int GetRedrawDelay() const { return redrawDelay_; }

 protected:
  void OnSynthEvent4(void* model, const uint8_t* bankNumber) override;
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  XEControlContainer* AddBox(const char* image, int x, int y, int w, int h);
  CGsvControl* Place(CGsvControl* control, int32_t id = kNoBinding);
  void BuildEditPanel();
  void BuildList();
  void HandleDataNotice(int32_t kind, const uint8_t* code);
  void MarkCurrentFavorite();
  int CurrentFavorite();
  void RebuildItem(int favorite);

  static constexpr int32_t kNoBinding = -1;

  int first_;
  int count_;
  CMMPCtrlList* list_ = nullptr;
  CGsvControl* categoryImage_ = nullptr;
  CGsvControl* numberText_ = nullptr;
  bool busy_ = false;
  bool drawing_ = false;
  int pendingRefresh_ = 0;
  int redrawDelay_ = 0;
};

class FavoriteMainADLayer : public FavoriteMainLayer {
 public:
  explicit FavoriteMainADLayer(Q52730::IRemoteSynth* model) : FavoriteMainLayer(model, 0, 64) {}
  std::string GetColumnTitle(int column) override;
  std::string GetColumnRange(int column) override;
};

class FavoriteMainEHLayer : public FavoriteMainLayer {
 public:
  explicit FavoriteMainEHLayer(Q52730::IRemoteSynth* model) : FavoriteMainLayer(model, 64, 64) {}
  std::string GetColumnTitle(int column) override;
  std::string GetColumnRange(int column) override;
};
