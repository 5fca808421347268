#pragma once
// The pages of the global strip, in tab order (page 4 arpeggio patterns, page 5 drum kits). For
// now each is an empty edit page of the global section type (6).
//
// Main thread only.
#include "editor/CTabPageLayer.h"

class GlobalSoftwareSetupLayer : public EditTabPageLayerBase {
 public:
  explicit GlobalSoftwareSetupLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, 6) {}
};

class GlobalSystemLayer : public EditTabPageLayerBase {
 public:
  explicit GlobalSystemLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, 6) {}
};

class GlobalUserScaleLayer : public EditTabPageLayerBase {
 public:
  explicit GlobalUserScaleLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, 6) {}
};

class GlobalCategoryNameLayer : public EditTabPageLayerBase {
 public:
  explicit GlobalCategoryNameLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, 6) {}
};

class GlobalArpeggioPatternLayer : public EditTabPageLayerBase {
 public:
  explicit GlobalArpeggioPatternLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, 6) {}
};

class GlobalDrumKitLayer : public EditTabPageLayerBase {
 public:
  explicit GlobalDrumKitLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, 6) {}
};
