// plimb2_skingen: draws the skin of the manifest into a folder, or the contact sheet of a drawn
// skin.
//
//   plimb2_skingen --manifest FILE --fonts REGULAR.ttf BOLD.ttf --out DIR [--stamp FILE]
//   plimb2_skingen --manifest FILE --fonts REGULAR.ttf BOLD.ttf --sheet SHEET.png --from DIR
#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "resources/Manifest.h"
#include "resources/skingen/ContactSheet.h"
#include "resources/skingen/SkinWriter.h"
#include "resources/skingen/Text.h"

namespace {

// Exit status 2 marks a bad command line; failures while working return 1.
int Usage() {
  std::fprintf(stderr,
               "usage: plimb2_skingen --manifest FILE --fonts REGULAR BOLD --out DIR [--stamp FILE]\n"
               "       plimb2_skingen --manifest FILE --fonts REGULAR BOLD --sheet PNG --from DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string manifestPath, regular, bold, out, stamp, sheet, from;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument as the option's value and moves i past it, so the loop does not
    // read it as an option. It fails when the option is the last argument.
    auto next = [&](std::string* v) {
      if (i + 1 >= argc) return false;
      *v = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--manifest") ok = next(&manifestPath);
    else if (a == "--fonts") ok = next(&regular) && next(&bold);
    else if (a == "--out") ok = next(&out);
    else if (a == "--stamp") ok = next(&stamp);
    else if (a == "--sheet") ok = next(&sheet);
    else if (a == "--from") ok = next(&from);
    else ok = false;
    if (!ok) return Usage();
  }
  // Comparing the two empty() results rejects both modes at once as well as neither, so exactly
  // one of --out and --sheet is given. A sheet also needs --from, the folder of drawn images.
  if (manifestPath.empty() || regular.empty() || bold.empty() || (out.empty() == sheet.empty()) ||
      (!sheet.empty() && from.empty()))
    return Usage();

  plimb2::skin::ParseResult parsed = plimb2::skin::LoadManifest(manifestPath);
  if (!parsed.manifest) {
    std::fprintf(stderr, "%s:%d: %s\n", manifestPath.c_str(), parsed.error.line, parsed.error.message.c_str());
    return 1;
  }
  int status = 0;
  {
    // The enclosing block ends the renderer's life, and with it the FreeType faces, before Cairo's
    // static data is reset.
    plimb2::skin::TextRenderer text;
    std::string error;
    if (!text.Open(regular, bold, &error)) {
      std::fprintf(stderr, "plimb2_skingen: %s\n", error.c_str());
      return 1;
    }
    bool ok = sheet.empty() ? plimb2::skin::WriteSkin(*parsed.manifest, text, out, &error)
                            : plimb2::skin::WriteContactSheet(*parsed.manifest, from, text, sheet, &error);
    if (!ok) {
      std::fprintf(stderr, "plimb2_skingen: %s\n", error.c_str());
      status = 1;
    } else if (!stamp.empty()) {
      // The stamp is written only after the images or the sheet succeeded, so a failed run does
      // not renew it.
      std::ofstream s(stamp);
      s << parsed.manifest->entries.size() << " images\n";
      if (!s) {
        std::fprintf(stderr, "plimb2_skingen: cannot write %s\n", stamp.c_str());
        status = 1;
      }
    }
  }
  // Cairo requires that none of its objects are still in use at this call, so it comes after all
  // drawing.
  cairo_debug_reset_static_data();
  return status;
}
