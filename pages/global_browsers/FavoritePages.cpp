// The pages of the favorites strip.
#include "pages/global_browsers/FavoritePages.h"
