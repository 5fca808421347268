// The envelope sub-pages: the filter envelope (block 0x0A) and the amp envelope (block 0x0D)
// of OSC1 (1052, 1066) and OSC2 (1056, 1068, every parameter id plus 0x1000). They share one
// arrangement; the amp envelope has no release level.
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub2 = "Container_Horizontal_Sub2";
constexpr const char* kSub4 = "Container_Horizontal_Sub4";
constexpr int32_t kNone = -1;

// Low bytes of the envelope's parameters; kNone for one it does not have.
struct Envelope {
  int32_t code;
  int32_t block;
  int32_t levels[5];  // start, attack, break, sustain, release
  int32_t times[4];   // attack, decay, slope, release
  int32_t curves[4];
  int32_t levelModulation;  // source, then start, attack and break
  int32_t timeModulation;   // three rows of source, attack, decay, slope and release
  int32_t reset;            // source, then threshold
};

constexpr Envelope kEnvelopes[] = {
    {1052, 0x0A00, {0x00, 0x02, 0x04, 0x06, 0x08}, {0x01, 0x03, 0x05, 0x07}, {0x1E, 0x1F, 0x20, 0x21}, 0x09, 0x0D, 0x1C},
    {1056, 0x1A00, {0x00, 0x02, 0x04, 0x06, 0x08}, {0x01, 0x03, 0x05, 0x07}, {0x1E, 0x1F, 0x20, 0x21}, 0x09, 0x0D, 0x1C},
    {1066, 0x0D00, {0x00, 0x02, 0x04, 0x06, kNone}, {0x01, 0x03, 0x05, 0x07}, {0x1D, 0x1E, 0x1F, 0x20}, 0x08, 0x0C, 0x1B},
    {1068, 0x1D00, {0x00, 0x02, 0x04, 0x06, kNone}, {0x01, 0x03, 0x05, 0x07}, {0x1D, 0x1E, 0x1F, 0x20}, 0x08, 0x0C, 0x1B},
};

constexpr const char* kLevelNames[] = {"Start", "Attack", "Break", "Sustain", "Release"};
constexpr const char* kTimeNames[] = {"Attack", "Decay", "Slope", "Release"};
// The modulation columns: the source selector, then edit texts 42 px apart.
constexpr int kSourceX = 328;
constexpr int kFirstValueX = 428;
constexpr int kValueStep = 42;

void DeclareEnvelope(LayoutSet& set, const Envelope& e) {
  Layout& l = set.New(e.code);
  const int32_t b = e.block;
  l.Add(Box{.title = "Envelope", .x = 10, .y = 4, .width = 269, .frame = kSub2, .frameWidth = 269});
  l.Add(Box{.title = "Level Modulation", .x = 282, .y = 4, .width = 313, .height = 49, .frame = kSub2, .frameWidth = 313});
  l.Add(Box{.title = "Time Modulation", .x = 282, .y = 76, .width = 313, .height = 128, .frame = kSub2, .frameWidth = 313});
  l.Add(Box{.title = "EG Reset", .x = 598, .y = 4, .frame = kSub4});

  l.Heading("Time", 20, 28, 50);
  for (int i = 0; i < 4; ++i)
    l.Add(Row{.label = kTimeNames[i], .kind = "edittext", .id = b + e.times[i], .x = 70, .y = 46 + 18 * i, .width = 40,
              .labelX = 30, .labelWidth = 40});
  l.Heading("Curve", 130, 28, 50);
  for (int i = 0; i < 4; ++i)
    l.Add(Row{.label = kTimeNames[i], .kind = "popupmenu", .id = b + e.curves[i], .x = 186, .y = 46 + 18 * i,
              .width = 40, .labelX = 130, .labelWidth = 54});
  l.Heading("Level", 20, 118, 50);
  int y = 136;
  for (int i = 0; i < 5; ++i) {
    if (e.levels[i] == kNone) continue;
    l.Add(Row{.label = kLevelNames[i], .kind = "edittext", .id = b + e.levels[i], .x = 70, .y = y, .width = 40,
              .labelX = 30, .labelWidth = 40});
    y += 18;
  }

  auto columns = [&l](int titleY, std::initializer_list<const char*> names) {
    int x = kSourceX;
    for (const char* name : names) {
      l.Text(name, x, titleY, x == kSourceX ? 96 : 40);
      x = x == kSourceX ? kFirstValueX : x + kValueStep;
    }
  };
  auto row = [&l](const char* label, int y, int32_t first, int values) {
    l.Text(label, 290, y, 36).Control("paramselAMS", first, kSourceX, y, 96);
    for (int k = 0; k < values; ++k) l.Control("edittext", first + 1 + k, kFirstValueX + kValueStep * k, y, 40);
  };
  columns(28, {"Source", "Start", "Attack", "Break"});
  row("AMS", 46, b + e.levelModulation, 3);
  columns(100, {"Source", "Attack", "Decay", "Slope", "Release"});
  constexpr const char* kRows[] = {"AMS1", "AMS2", "AMS3"};
  for (int r = 0; r < 3; ++r) row(kRows[r], 118 + 18 * r, b + e.timeModulation + 5 * r, 4);

  l.Column(598, 28, {{"AMS Source", "paramselAMS", b + e.reset}, {"Threshold", "valuebar", b + e.reset + 1}});
}

}  // namespace

void DeclareProgramEnvelopeLayouts(LayoutSet& set) {
  for (const Envelope& e : kEnvelopes) DeclareEnvelope(set, e);
}

}  // namespace gsvlayout
