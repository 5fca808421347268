#pragma once
// The utility dialogs that the page menu opens on the root layer's modal stack, each a page that
// collects the choices of one utility command, runs it and closes itself (UtilityDialogBase.h).
//
// Main thread only.
#include "dialogs/ArpPatternDialogs.h"
#include "dialogs/CopyArpDialog.h"
#include "dialogs/CopyBlockDialogs.h"
#include "dialogs/CopyFromDialogs.h"
#include "dialogs/DrumKitDialogs.h"
#include "dialogs/DrumTrackStepSeqDialogs.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/KeySetupDialogs.h"
#include "dialogs/ScaleCcDialogs.h"
#include "dialogs/UtilityDialogBase.h"
