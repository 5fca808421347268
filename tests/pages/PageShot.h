#pragma once
// Screenshots of pages for review: WritePageShot draws what the view shows of a layer and writes
// it as <name>.png into the build's page-shot folder (build/<dir>/tests/pages/shots/), which the
// target pages_contact_sheet composes into one labelled sheet. Main thread only.
#include <string>

class CGsvHeadlessView;
class CGsvWindowLayer;

namespace pagetest {

// The folder the shots go to (made on the first shot).
std::string PageShotDir();

// Redraws the whole view, then writes the area of the layer as the view shows it (the layer
// and whatever lies over it). false with a message in *error when the layer is not shown in
// the view, its area is one flat colour (nothing drawn), the name is not a plain file name
// (letters, digits, '-', '_', '.'), or the file cannot be written.
bool WritePageShot(CGsvHeadlessView& view, const CGsvWindowLayer& layer, const std::string& name,
                   std::string* error);

}  // namespace pagetest
