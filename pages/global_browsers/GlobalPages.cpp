// The pages of the global strip.
#include "pages/global_browsers/GlobalPages.h"
