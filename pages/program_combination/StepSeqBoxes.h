#pragma once
// What the step-sequencer pages of the program, combination and sequencer share: the ids of a
// page's step sequencer, the MOD box, the tone rows of the INST box, the step grid of the EDIT
// box with its length bar, slider, STEP and velocity fields, the choice of the shown step, the
// typed notes and the tone names beside the grid.
//
// Main thread only.
#include <cstdint>
#include <optional>

class CGsvControl;
class CGsvOffscreenContext;
class XEControlContainer;
class XESynthLayer;

namespace stepseq {

inline constexpr int32_t kSteps = 64;
inline constexpr int32_t kTones = 12;

// The parameters and controls of one page's step sequencer. Tone t's note is firstNote + 2 t,
// its group firstGroup + 2 t, its instrument selector the control firstSelector +
// selectorStride t; step s's velocity, pattern and accent are firstVelocity, firstPattern and
// firstAccent + 3 s.
struct Ids {
  int32_t sectionType = 0;
  int32_t block = 0;  // the block that holds the length, the tones and the steps
  int32_t length = 0;
  int32_t firstNote = 0, firstGroup = 0;
  int32_t firstSelector = 0, selectorStride = 1;
  int32_t firstVelocity = 0, firstPattern = 0, firstAccent = 0;
  int32_t modulation[3] = {};  // velocity, swing, accent
  // Controls that are no parameters.
  int32_t lengthBar = 0, slider = 0, stepField = 0, velocityField = 0;
};

// Where a page puts its grid. Cells and accents are placed in the EDIT body, the length bar and
// the slider on the page; the STEP and velocity fields (with their labels) in the EDIT body.
struct GridPlace {
  int gridX = 0, gridY = 0;         // the length bar's corner on the page
  int cellTop = 0, accentTop = 0;   // in the body
  int sliderTop = 0;                // on the page
  int stepLabelX = 0, stepLabelY = 0, stepFieldX = 0, stepFieldY = 0;
  int velocityLabelX = 0, velocityLabelY = 0, velocityFieldX = 0, velocityFieldY = 0;
};

// The step whose pattern or accent id names in block, or none (another block, a velocity, an id
// past the grid).
std::optional<int32_t> StepOfGridId(int32_t id, int32_t block);
// The tone of a note id, or none.
std::optional<int32_t> ToneOfNoteId(int32_t id, int32_t firstNote);
// A typed note: a whole number (held to 0..127) or a note name ("C#2"); none for other text.
std::optional<int32_t> ParseNote(const char* text);
// A typed whole number; none for other text.
std::optional<int64_t> ParseNumber(const char* text);

// The MOD header and body at (491, 5) and (491, 25), bodyHeight high, with the three knobs.
void BuildMod(XESynthLayer& page, const Ids& ids, int bodyHeight);
// The twelve tone rows (tone 12 on top) with their labels in the INST body.
void BuildToneRows(XESynthLayer& page, const Ids& ids, XEControlContainer* inst);
// The length bar, 64 cells and accents, the step slider, the STEP and velocity fields in the
// EDIT body edit; the velocity field is bound to step 1.
void BuildGrid(XESynthLayer& page, const Ids& ids, const GridPlace& place, XEControlContainer* edit);
// The step (held to 0..63) that the slider, the STEP field and the velocity field show; the
// step shown.
int32_t ShowStep(XESynthLayer& page, const Ids& ids, int32_t index);
// The step a text typed into the STEP field selects: its number less one held to the grid, or
// current for text that is no number.
int32_t TypedStep(const char* text, int32_t current);
// A typed note for a note field: the note written is the note the field then shows, read back
// from the parameter; text that names no note writes nothing. False when control is no note
// field of ids.
bool EnterNote(XESynthLayer& page, const Ids& ids, CGsvControl* control, const char* text);
// "Image_StepSeq_Tone" beside the grid, in its own size.
void DrawToneNames(CGsvOffscreenContext* offscreen, const GridPlace& place);

}  // namespace stepseq
