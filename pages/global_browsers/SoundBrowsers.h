#pragma once
// The sound selectors the root layer opens on its modal stack: the big blue selector and the
// selectors of one selector parameter, each in a header of its own.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "editor/CTabPageLayer.h"
#include "pages/global_browsers/BigBlueBrowserLayer.h"
#include "pages/global_browsers/DrumInstSampleBrowser.h"
#include "pages/global_browsers/ProgramSelectors.h"
#include "pages/global_browsers/SampleEffectSelectors.h"
#include "pages/global_browsers/SelectorPage.h"

class BlueBrowserData;
class ModalLayer;
