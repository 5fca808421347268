// The LFOs page's sub-pages: the four oscillator LFOs (1057 OSC1 LFO1; 1058, 1059 and 1060 the
// same with block 0x04 replaced by 0x05, 0x14 and 0x15) and the common LFO (1061).
#include <cstring>

#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub2 = "Container_Horizontal_Sub2";
constexpr const char* kSub4 = "Container_Horizontal_Sub4";

// The three boxes every LFO page has; the first over two bodies.
void AddBoxes(Layout& l, const char* title) {
  // The frame of 389 covers the box's own body and the one added next, which ends at 206 + 193 =
  // 399, that is 10 + 389.
  l.Add(Box{.title = title, .x = 10, .y = 4, .frame = kSub2, .frameWidth = 389});
  l.Image(kBody, kContainer, 206, 24, 193, 200);
  l.Add(Box{.title = "Frequency Modulation", .x = 402, .y = 4, .frame = kSub4, .titleWidth = 140});
  l.Add(Box{.title = "Frequency MIDI/Tempo Sync.", .x = 598, .y = 4, .frame = kSub4, .titleWidth = 180});
}

// Stands in the row at 28, so the column below it on each page starts at 46.
void AddWaveform(Layout& l, int32_t id) {
  l.Text("Waveform", 20, 28, 56).Control("paramselM", id, 78, 28, 96);
}

// Takes three ids in a row: 0x0411 gives 0x0411 to 0x0413, and the common LFO's 0x020D gives
// 0x020D to 0x020F.
void AddTempoSync(Layout& l, int32_t first) {
  l.Column(598, 28,
           {{"MIDI/Tempo Sync.", "checkbox", first},
            {"Base Note", "paramsel", first + 1},
            {"Times", "valuebar", first + 2}});
}

void DeclareOscillatorLfo(LayoutSet& set) {
  Layout& l = set.New(1057);
  // The copies look for exactly this title to put their own in its place, so a change here must be
  // made in DeclareProgramLfoLayouts too.
  AddBoxes(l, "OSC1 LFO1");
  AddWaveform(l, 0x0400);
  l.Column(10, 46,
           {{"Frequency", "valuebar", 0x0403},
            {"Start Phase", "valuebar", 0x0404},
            {"Shape", "valuebar", 0x0405},
            {"Shape AMS Src", "paramselAMS", 0x0406},
            {"Shape AMS Int", "valuebar", 0x0407},
            {"Stop", "checkbox", 0x0401}});
  l.Column(206, 28,
           {{"Key Sync.", "checkbox", 0x0402},
            {"Offset", "valuebar", 0x0408},
            {"Fade", "valuebar", 0x040A},
            {"Delay", "valuebar", 0x0409}});
  l.Column(402, 28,
           {{"AMS1"},
            {"Source", "paramselAMS", 0x040B},
            {"Intensity", "valuebar", 0x040C},
            {"IntMod Src", "paramselAMS", 0x040D},
            {"IntMod Int", "valuebar", 0x040E},
            {"AMS2"},
            {"Source", "paramselAMS", 0x040F},
            {"Intensity", "valuebar", 0x0410}});
  AddTempoSync(l, 0x0411);
}

// Declared by itself and not as a copy, because its ids are not a plain shift of the oscillator
// LFO's: Frequency is 0x0202 here but 0x0403 there, and Reset AMS stands where the other page has
// Key Sync, Fade and Delay.
void DeclareCommonLfo(LayoutSet& set) {
  Layout& l = set.New(1061);
  AddBoxes(l, "Common LFO");
  AddWaveform(l, 0x0200);
  l.Column(10, 46,
           {{"Frequency", "valuebar", 0x0202},
            {"Start Phase", "valuebar", 0x0203},
            {"Shape", "valuebar", 0x0204},
            {"Shape AMS Src", "paramselAMS", 0x0205},
            {"Shape AMS Int", "valuebar", 0x0206},
            {"Stop", "checkbox", 0x0201}});
  l.Column(206, 28, {{"Reset AMS", "paramselAMS", 0x0208}, {"Offset", "valuebar", 0x0207}});
  l.Column(402, 28,
           {{"AMS"},
            {"Source", "paramselAMS", 0x0209},
            {"Intensity", "valuebar", 0x020A},
            {"IntMod Src", "paramselAMS", 0x020B},
            {"IntMod Int", "valuebar", 0x020C}});
  AddTempoSync(l, 0x020D);
}

}  // namespace

void DeclareProgramLfoLayouts(LayoutSet& set) {
  DeclareOscillatorLfo(set);
  struct Copy {
    int32_t code;
    // Moves the whole id: with 0x1100 the frequency 0x0403 becomes 0x1503, in block 0x15.
    int32_t offset;  // from block 0x04
    const char* title;
  };
  constexpr Copy kCopies[] = {{1058, 0x0100, "OSC1 LFO2"}, {1059, 0x1000, "OSC2 LFO1"}, {1060, 0x1100, "OSC2 LFO2"}};
  // The entry is captured by value, so the function does not depend on the loop variable. Its
  // title points to a string literal, which outlives this call, so an item may keep the pointer.
  for (const Copy& c : kCopies)
    set.Copy(c.code, 1057, [c](CLayoutItem& item) {
      ShiftIds(c.offset)(item);
      // Both the code and the text are compared, so that the other headings, such as AMS1, keep
      // their words.
      if (item.code == kHeading && std::strcmp(item.text, "OSC1 LFO1") == 0) item.text = c.title;
    });
  DeclareCommonLfo(set);
}

}  // namespace gsvlayout
