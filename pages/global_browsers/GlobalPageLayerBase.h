#pragma once
// The base of the Global main tab's pages: an edit page of the global section (type 6) that may
// carry the global dump switch in its top right corner. A press of the switch asks for
// confirmation and sends the global settings; its release goes nowhere.
//
// Main thread only.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "controls/factory/XEControlCreater.h"
#include "editor/CTabPageLayer.h"

class XEControlContainer;

class GlobalPageLayerBase : public EditTabPageLayerBase {
 public:
  static constexpr int32_t kGlobalSection = 6;
  static constexpr int32_t kDumpSwitchId = 0x100000;
  static constexpr const char* kDumpQuestion = "Dump Global Setting";

  explicit GlobalPageLayerBase(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, kGlobalSection) {}

  // The subclass builds its controls first and calls this last: the dump switch (when the page
  // has one), then the tab page's attach.
  bool Attach() override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  // The page's group boxes over its background, under its controls.
  void DrawOverlay(CGsvOffscreenContext* offscreen) override;

  // The width and height of a skin image; 0 without it.
  static int ImageWidth(const char* name);
  static int ImageHeight(const char* name);

  bool HasDumpSwitch() const { return hasDumpSwitch_; }
  int32_t GetDumpSwitchId() const { return dumpSwitchId_; }

 protected:
  // Subclass constructors call this once to carry the dump switch.
  void UseDumpSwitch() {
    hasDumpSwitch_ = true;
    dumpSwitchId_ = kDumpSwitchId;
  }
  // The caption of the editor's message boxes: the product name.
  std::string DialogCaption();
  // The control added to the page, listened to and shown; bound to (sectionType, id) and
  // refreshed when sectionType is not -1. Null (and nothing added) for a control not made.
  CGsvControl* Place(CGsvControl* control, int32_t sectionType = -1, int32_t id = -1);
  // A group box of the page (owned by the page) with image's bitmap behind it; a width or height
  // of 0 takes the image's.
  XEControlContainer* AddBox(const char* image, int x, int y, int width = 0, int height = 0);
  // The factory that places controls relative to box (and restores its bitmap behind them).
  static XEControlCreater FactoryFor(const XEControlContainer* box);
  // A label 13 high in box at (x, y).
  CGsvControl* Label(const XEControlContainer* box, int x, int y, const char* text, int width, int style = 0,
                     int32_t id = -1);
  // The lower tab strip (tabImage at y 130, tabs 76 wide) with one sub-page per layout, in tab
  // order, each made by make and built from its layout with the section type given. A layout
  // the table lacks leaves its sub-page out; false without the strip.
  bool BuildLayoutSubPages(const char* tabImage, std::initializer_list<int32_t> layouts, int32_t sectionType,
                           CTabPageLayer* (*make)(GlobalPageLayerBase* page));

 private:
  void CreateDumpSwitch();

  bool hasDumpSwitch_ = false;
  int32_t dumpSwitchId_ = -1;
};
