#pragma once
// The program, combination and sequencer pages of the main tab strips, in tab order. The
// combination and multi pages have headers of their own.
//
// Main thread only.
#include "editor/CTabPageLayer.h"
#include "pages/program_combination/CombiMultiCommonLayer.h"
#include "pages/program_combination/CombiMultiDrTrackLayer.h"
#include "pages/program_combination/CombiMultiKeyVelZoneLayer.h"
#include "pages/program_combination/CombiMultiLayerBase.h"
#include "pages/program_combination/CombiMultiPlayLayer.h"
#include "pages/program_combination/CombiMultiTrackParamLayer.h"
#include "pages/program_combination/CombiTrackRoutingPage.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/ProgAMSLayer.h"
#include "pages/program_combination/ProgAmpLayer.h"
#include "pages/program_combination/ProgBasicLayer.h"
#include "pages/program_combination/ProgEditLayer.h"
#include "pages/program_combination/ProgFilterLayer.h"
#include "pages/program_combination/ProgInsertFXLayer.h"
#include "pages/program_combination/ProgLFOsLayer.h"
#include "pages/program_combination/ProgMasterFXLayer.h"
#include "pages/program_combination/ProgPageMenu.h"
#include "pages/program_combination/ProgPitchLayer.h"
#include "pages/program_combination/ProgPlayLayer.h"
#include "pages/program_combination/ProgStepSeqLayer.h"
#include "pages/program_combination/CombiInsertFXLayer.h"
#include "pages/program_combination/CombiMasterFXLayer.h"
#include "pages/program_combination/MultiInsertFXLayer.h"
#include "pages/program_combination/MultiMasterFXLayer.h"
#include "pages/program_combination/CombiStepSeqLayer.h"
#include "pages/program_combination/MultiStepSeqLayer.h"

namespace soundpages {
inline constexpr int32_t kProgramSectionType = 2;
inline constexpr int32_t kCombinationSectionType = 0;
inline constexpr int32_t kMultiSectionType = 4;
}  // namespace soundpages
