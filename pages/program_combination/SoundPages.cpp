// The program, combination and sequencer pages.
#include "pages/program_combination/SoundPages.h"
