// The rules of the program play page's overview: where a click on a box leads and what the
// overview envelopes show.
#include "pages/program_combination/ProgPlayLayer.h"

#include "toolkit/GsvTextFit.h"

namespace progplay {

namespace {

// The pages of the Program main tab.
enum Page { kBasic = 1, kPitch = 2, kFilter = 3, kAmp = 4, kLfos = 5, kAms = 6, kInsertFx = 8, kMasterFx = 9 };

constexpr int kLfoSplit = 51;  // right of this the box's second LFO

// Box number -> page and sub-tab, for the boxes that lead to one place.
constexpr Target kTargets[] = {
    {kBasic, 0}, {kPitch, 4}, {kBasic, 3},                              // 0 OSC mode, 1 pitch EG, 2 drum track
    {kPitch, 0}, {kPitch, 0}, {kPitch, 0}, {kPitch, 0},                 // 3-6 OSC1 multisamples
    {kPitch, 2}, {kPitch, 2}, {kPitch, 2}, {kPitch, 2},                 // 7-10 OSC2 multisamples
    {kFilter, 0}, {kFilter, 4}, {kFilter, 3}, {kFilter, 7},             // 11, 12 filters, 13, 14 filter EGs
    {kAmp, 1}, {kAmp, 3},                                               // 15, 16 amp EGs
    {}, {},                                                             // 17, 18 LFOs: by dx
    {kLfos, 4}, {kAms, 0}, {kBasic, 2},                                 // 19 common LFO, 20 AMS, 21 ARP
};

}  // namespace

Target ClickTarget(int box, int dx, int dy) {
  switch (box) {
    case 17: return {kLfos, dx > kLfoSplit ? 1 : 0};
    case 18: return {kLfos, dx > kLfoSplit ? 3 : 2};
    case 22:
      // Five insert effect rows of 17 px, a gap, then two master effect rows of 16 px.
      if (dy < 0) return {};
      if (dy <= 82) return {kInsertFx, dy / 17 + 1};
      if (dy <= 86) return {kInsertFx, 0};
      if (dy <= 116) return {kMasterFx, (dy - 87) / 16};
      return {};
    default:
      return box >= 0 && box < static_cast<int>(std::size(kTargets)) ? kTargets[box] : Target{};
  }
}

std::string FitPatternText(std::string text, int room, const std::function<int(const std::string&)>& width) {
  if (width(text) <= room) return text;
  const size_t bracket = text.rfind(" [");
  if (bracket != std::string::npos && text.back() == ']') text.erase(bracket);
  return GsvFitTextWithDots(std::move(text), room, width);
}

const EnvelopeIds kPitchEg = {{0x0100, 0x0102, 0x0104, kNone, kNone, 0x0107},
                              {kNone, 0x0101, 0x0103, 0x0105, kSustainTime, 0x0106},
                              true};
const EnvelopeIds kFilterEg = {{0x0A00, 0x0A02, 0x0A04, 0x0A06, 0x0A06, 0x0A08},
                               {kNone, 0x0A01, 0x0A03, 0x0A05, kSustainTime, 0x0A07},
                               true};
const EnvelopeIds kAmpEg = {{0x0D00, 0x0D02, 0x0D04, 0x0D06, 0x0D06, kNone},
                            {kNone, 0x0D01, 0x0D03, 0x0D05, kSustainTime, 0x0D07},
                            false};

std::array<CGraphPoint, 6> EnvelopePoints(const EnvelopeIds& ids, int32_t offset,
                                          const std::function<int32_t(int32_t)>& read) {
  constexpr int32_t kSignedZero = 99;  // level 0 of a -99..+99 envelope
  constexpr int32_t kSustainLength = 99;
  std::array<CGraphPoint, 6> points{};
  for (int p = 0; p < 6; ++p) {
    const int32_t l = ids.levels[p], t = ids.times[p];
    int32_t level;
    if (l == kNone)
      level = ids.signedLevels ? kSignedZero : 0;
    else
      level = ids.signedLevels ? read(l + offset) + kSignedZero : 2 * read(l + offset);
    int32_t time = 0;
    if (t == kSustainTime)
      time = 2 * kSustainLength;
    else if (t != kNone)
      time = 2 * read(t + offset);
    points[static_cast<size_t>(p)] = {p, level, time};
  }
  return points;
}

}  // namespace progplay
