// The utility dialogs that the page menu opens (their pages are declared in the header).
#include "dialogs/UtilityDialogs.h"
