#pragma once
// The pages of the global strip, in tab order (page 4 arpeggio patterns, page 5 drum kits).
//
// Main thread only.
#include "editor/CTabPageLayer.h"
#include "pages/global_browsers/GlobalArpeggioPatternLayer.h"
#include "pages/global_browsers/GlobalCategoryNameLayer.h"
#include "pages/global_browsers/GlobalDrumKitLayer.h"
#include "pages/global_browsers/GlobalPageLayerBase.h"
#include "pages/global_browsers/GlobalSoftwareSetupLayer.h"
#include "pages/global_browsers/GlobalSystemLayer.h"
#include "pages/global_browsers/GlobalUserScaleLayer.h"




