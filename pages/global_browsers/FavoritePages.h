#pragma once
// The two pages of the favorites strip (banks A-D and E-H). For now each is an empty edit page
// of the favorites section type (8).
//
// Main thread only.
#include "editor/CTabPageLayer.h"

class FavoriteMainADLayer : public EditTabPageLayerBase {
 public:
  explicit FavoriteMainADLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, 8) {}
};

class FavoriteMainEHLayer : public EditTabPageLayerBase {
 public:
  explicit FavoriteMainEHLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, 8) {}
};
