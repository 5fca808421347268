// The VST 2 interface under the include name hosts expect; the definitions are ours.
#include "../../../Vst2Abi.h"
