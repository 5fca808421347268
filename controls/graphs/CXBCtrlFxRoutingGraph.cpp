/*
 * Draws the route of a sound from its sources along the bottom, up into five effect lanes, through
 * the chains between lanes and out to a bus. SetEntry and SetData store the routing in entries_,
 * and Draw works everything out again from there on each call. Its passes depend on their order:
 * the source pass notes in used which lanes a source group really enters, the chain pass follows
 * ChainPath from those lanes and notes hops in arrived, and the last pass marks where hops meet.
 * Create must come first, since an empty entries_ makes these methods return without doing
 * anything.
 */
#include "controls/graphs/CXBCtrlFxRoutingGraph.h"

#include <algorithm>
#include <cstring>

#include "controls/graphs/GraphPaint.h"
#include "model/effects/EffectTables.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr uint32_t kDisabledOverlay = 0x80FFFFFF;
constexpr int kSourceLineY = 114;  // layer coordinates, where every source line starts
constexpr int kSourceImageY = 115;
constexpr int kBusFrames = 8;

enum Group { kNormal, kDrumTrack, kStepSeq, kGroups };

struct GroupStyle {
  const char* arrow;
  uint32_t colour;
};
constexpr GroupStyle kGroupStyles[kGroups] = {
    {"FxArrowB", 0xFF000386}, {"FxArrowDr", 0xFF9CE583}, {"FxArrowStepSeq", 0xFFBB03B0}};
constexpr GroupStyle kDoubleLaneStyle = {"FxArrowE", 0xFFAAAAAA};

struct Source {
  int x;
  Group group;
  int marks[CXBCtrlFxRoutingGraph::kLanes];  // 0 none, 1 lane, 2 lane taken by a double-size effect
};

CGsvBmp* Image(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

void Hv(CGsvOffscreenContext* offscreen, int x1, int y1, int x2, int y2, uint32_t colour) {
  graph_paint::Line(offscreen, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                    static_cast<float>(y2), colour, 1.0f);
}

// A quarter-height row of an arrow image (0 lane end, 4 chain arrival, 12 junction marker).
void Arrow(CGsvOffscreenContext* offscreen, const CGsvBmp* image, int x, int y, int row) {
  // The row is a pixel offset into the image, not a row number. A missing image leaves out the
  // arrow head while the lines are still drawn.
  if (image) offscreen->DrawBitmap(x, y, image->GetWidth(), image->GetHeight() / 4, image, 0, row);
}

}  // namespace

CXBCtrlFxRoutingGraph::~CXBCtrlFxRoutingGraph() {
  if (IsCreated()) Destroy();
}

// Rejects null or an empty size before anything is stored. The control starts disabled, so Draw
// covers it with the pale overlay until it is enabled.
bool CXBCtrlFxRoutingGraph::Create(const CFxRoutingParams* p, int controlId, int tag) {
  if (!p || p->width < 1 || p->height < 1) return false;
  params_ = *p;
  CGsvControl::Create(p->x, p->y, p->width, p->height, controlId);
  SetTag(tag);
  entries_.assign(kEntries, CFxRoutingEntry{});
  for (int n = 0; n < kEntries; ++n) {
    CFxRoutingEntry& e = entries_[n];
    e = CFxRoutingEntry{};
    e.index = n;
    // Targets count from 1, so the default is the following lane: entry 0 gets 2. It has no effect
    // while chain is 0, and the 6 in entry 4 is out of range for ChainPath.
    e.chainTarget = n + 2;
  }
  SetDirty(true);
  Enable(false);
  return true;
}

// The three common fields go to entry 0 whichever index is given, so a caller must fill them in on
// every call: an entry sent with their defaults resets them to -1.
void CXBCtrlFxRoutingGraph::SetEntry(int index, const CFxRoutingEntry& in, bool redraw) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  CFxRoutingEntry& e = entries_[index];
  const int32_t keepIndex = e.index;
  CFxRoutingEntry& common = entries_[0];
  const int32_t kind = in.sourceKind, drum = in.drumTrackBus, step = in.stepSeqBus;
  const int32_t oldKind = e.sourceKind, oldDrum = e.drumTrackBus, oldStep = e.stepSeqBus;
  e = in;
  e.index = keepIndex;
  // Other entries keep their own old copies of the common fields. GetEntry doesn't read those
  // copies but takes the values from entry 0.
  if (index != 0) {
    e.sourceKind = oldKind;
    e.drumTrackBus = oldDrum;
    e.stepSeqBus = oldStep;
  }
  common.sourceKind = kind;
  common.drumTrackBus = drum;
  common.stepSeqBus = step;
  if (redraw) SetDirty(true);
}

bool CXBCtrlFxRoutingGraph::GetEntry(CFxRoutingEntry* out, int index) const {
  if (!out || index < 0 || index >= static_cast<int>(entries_.size())) return false;
  *out = entries_[index];
  out->index = index;
  out->sourceKind = entries_[0].sourceKind;
  out->drumTrackBus = entries_[0].drumTrackBus;
  out->stepSeqBus = entries_[0].stepSeqBus;
  return true;
}

// The data is the raw bytes of one CFxRoutingEntry, not text, so at least 72 bytes must be
// readable. Its index field picks the entry to replace.
void CXBCtrlFxRoutingGraph::SetData(const char* data, bool redraw) {
  if (!data) return;
  CFxRoutingEntry e;
  std::memcpy(&e, data, sizeof e);
  SetEntry(e.index, e, redraw);
}

void CXBCtrlFxRoutingGraph::Destroy() {
  CGsvControl::Destroy();
  // With no entries left, Draw and ChainPath return early and SetEntry ignores its input until the
  // next Create.
  entries_.clear();
  params_ = CFxRoutingParams{};
}

// A lane outside the range gives false, so callers can ask about lane - 1 without testing for lane
// 0 first.
bool CXBCtrlFxRoutingGraph::DoubleSize(int lane) const {
  return lane >= 0 && lane < kLanes && lane < static_cast<int>(entries_.size()) &&
         ClassifyEffectType(entries_[lane].effectType) == 2;
}

// A valid lane gives at least itself, which Draw relies on when it takes path.back(). If entry 0
// has chain 1 and target 3, and entry 2 has chain 0, lane 0 gives the path 0, 2.
std::vector<int> CXBCtrlFxRoutingGraph::ChainPath(int lane) const {
  std::vector<int> path;
  if (lane < 0 || lane >= kLanes || entries_.size() < kLanes) return path;
  bool visited[kLanes] = {};
  path.push_back(lane);
  visited[lane] = true;
  for (int cur = lane; entries_[cur].chain != 0;) {
    const int k = entries_[cur].chainTarget - 1;
    // The range tests must stay ahead of visited[k], which they guard. The visited test limits the
    // path to five lanes.
    if (k < 0 || k >= kLanes || visited[k] || DoubleSize(k - 1)) break;
    path.push_back(k);
    visited[k] = true;
    cur = k;
  }
  return path;
}

void CXBCtrlFxRoutingGraph::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible() || entries_.size() < kEntries) return;
  const CGsvRect& r = GetRect();
  const int L = r.left, T = r.top, R = r.right, W = r.Width(), H = r.Height();
  // The background is restored in two pieces so that the band between them keeps what is there.
  // With a width of 800 they cover 0 to 480 and 680 to 800. A control no wider than 320 has no
  // left piece.
  if (W > 320) GsvCopyArea(offscreen, {L, T, L + W - 320, T + H}, params_.background, params_.backgroundX, params_.backgroundY);
  GsvCopyArea(offscreen, {std::max(L, R - 120), T, R, T + H}, params_.background,
              params_.backgroundX + std::max(W - 120, 0), params_.backgroundY);
  if (const CGsvBmp* src = params_.sources)
    offscreen->DrawBitmap(L + params_.sourceOffsetX, kSourceImageY, src->GetWidth(), src->GetHeight(), src, 0, 0);

  CGsvBmp* arrows[kGroups];
  for (int g = 0; g < kGroups; ++g) arrows[g] = Image(kGroupStyles[g].arrow);
  CGsvBmp* doubleArrow = Image(kDoubleLaneStyle.arrow);
  CGsvBmp* bus = Image("FxBusSelect");

  // The sources and the lanes each reaches.
  std::vector<Source> sources;
  // Turns one source's bus setting into lane marks. The coding depends on programOsc: a busSelect
  // of 3 means lane 2 for it but lane 1 for the others. The lists differ too: with programOsc the
  // position in the list is the lane, otherwise the stored number minus 1 is.
  auto addSource = [&](int x, Group group, int busSelect, const int32_t* list, bool programOsc, bool useList) {
    Source s{x, group, {}};
    auto mark = [&](int lane) {
      if (lane >= 0 && lane < kLanes) s.marks[lane] = lane > 0 && DoubleSize(lane - 1) ? 2 : 1;
    };
    if (programOsc) {
      if (useList) {
        for (int k = 0; k < kLanes; ++k)
          if (list[k] != -1) mark(k);
      } else if (busSelect >= 1 && busSelect <= 5) {
        mark(busSelect - 1);
      }
    } else if (busSelect >= 2 && busSelect <= 6) {
      mark(busSelect - 2);
    } else if (busSelect == 0) {
      for (int k = 0; k < kLanes; ++k)
        if (list[k] != -1) mark(list[k] - 1);
    }
    sources.push_back(s);
  };
  const CFxRoutingEntry& common = entries_[0];
  // Sixteen sources stand 19 pixels apart, from L + 7 to L + 292. In the other case there are
  // three, and the second and third borrow the lists of entries 1 and 2.
  if (common.sourceKind == -1) {
    for (int i = 0; i < kEntries; ++i)
      addSource(L + 7 + 19 * i, kNormal, entries_[i].busSelect, entries_[i].ifxList, false, false);
  } else {
    addSource(L + 7, kNormal, common.busSelect, common.ifxList, true, common.useIfxList != 0);
    addSource(L + 56, kDrumTrack, common.drumTrackBus, entries_[1].ifxList, false, false);
    addSource(L + 108, kStepSeq, common.stepSeqBus, entries_[2].ifxList, false, false);
  }

  bool laneDrawn[kLanes] = {};
  bool used[kGroups][kLanes] = {};
  for (const Source& s : sources) {
    bool earlierLane = false;
    for (int j = 0; j < kLanes; ++j) {
      if (!s.marks[j]) continue;
      // Grey shows a source whose lane is covered by the double-size effect before it. If the same
      // source already entered an earlier free lane, it keeps its group colour here.
      const bool grey = s.marks[j] == 2 && !earlierLane;
      const CGsvBmp* arrow = grey ? doubleArrow : arrows[s.group];
      const uint32_t colour = grey ? kDoubleLaneStyle.colour : kGroupStyles[s.group].colour;
      const int y = T + 7 + 18 * j;
      Hv(offscreen, s.x, kSourceLineY, s.x, y, colour);
      const int aw = arrow ? arrow->GetWidth() : 0, ah = arrow ? arrow->GetHeight() : 0;
      // The long line to the effect boxes is shared, so the first source with a free lane draws it
      // for the rest. A covered lane doesn't set the flag.
      if (!laneDrawn[j]) {
        Hv(offscreen, s.x, y, R - 321, y, colour);
        Arrow(offscreen, arrow, R - 320 - aw, y + 1 - ah / 4, 0);
        if (s.marks[j] == 1) laneDrawn[j] = true;
      }
      Arrow(offscreen, arrow, s.x + 1 - aw / 2, y + 1 - ah / 8, 12);
      if (s.marks[j] == 1) {
        // Covered lanes are left out of used, so no chain or output is drawn from them.
        used[s.group][j] = true;
        earlierLane = true;
      }
    }
  }

  bool arrived[kLanes][kLanes] = {};
  // Groups can share a hop, and the one drawn last stays visible, so kNormal wins over the other
  // two.
  for (Group g : {kStepSeq, kDrumTrack, kNormal}) {
    const uint32_t colour = kGroupStyles[g].colour;
    const CGsvBmp* arrow = arrows[g];
    const int aw = arrow ? arrow->GetWidth() : 0, ah = arrow ? arrow->GetHeight() : 0;
    for (int t = 0; t < kLanes; ++t) {
      if (!used[g][t]) continue;
      const std::vector<int> path = ChainPath(t);
      for (size_t i = 0; i + 1 < path.size(); ++i) {
        const int a = path[i], k = path[i + 1];
        // Each origin lane has its own column, 10 pixels from the next, so vertical runs don't
        // overlap. From lane 0 to lane 2 the line leaves at T + 13, runs down column R - 70 and
        // comes back at T + 40.
        const int c = R - 120 + (5 - a) * 10, from = T + 13 + 18 * a, to = T + 4 + 18 * k;
        Hv(offscreen, R - 120, from, c, from, colour);
        Hv(offscreen, c, from, c, to, colour);
        Hv(offscreen, c, to, R - 120, to, colour);
        Arrow(offscreen, arrow, R - 120, to + 1 - ah / 4, 4);
        arrived[a][k] = true;
      }
      const int last = path.back(), y = T + 13 + 18 * last;
      Hv(offscreen, R - 120, y, R - 18, y, colour);
      Arrow(offscreen, arrow, R - 17 - aw, y + 1 - ah / 4, 0);
      if (bus) {
        const int fh = bus->GetHeight() / kBusFrames;
        // The clamp keeps the frame inside the image for an outputBus outside 0..7. In the next
        // line a sixteenth of the image height is half a frame, which centres it on the output
        // line.
        const int frame = std::clamp(entries_[last].outputBus, 0, kBusFrames - 1);
        offscreen->DrawBitmap(R - 17, y - bus->GetHeight() / 16 - 1, bus->GetWidth(), fh, bus, 0, frame * fh);
      }
    }
  }

  const CGsvBmp* junction = arrows[kNormal];
  const int jw = junction ? junction->GetWidth() : 0, jh = junction ? junction->GetHeight() : 0;
  for (int k = 1; k < kLanes; ++k) {
    bool first = true;
    for (int j = 0; j < kLanes; ++j) {
      if (!arrived[j][k]) continue;
      // The lowest origin lane has the rightmost column, where the line merely turns, so it gets
      // no marker. Later ones join that line and are marked at their own column: hops from lanes 0
      // and 1 into lane 2 give one marker, around R - 80.
      if (!first) Arrow(offscreen, junction, R - jw / 2 - 70 - 10 * j, T + 4 - jh / 8 + 18 * k, 12);
      first = false;
    }
  }
  if (!IsEnabled()) GsvFillStraight(offscreen, r, kDisabledOverlay);
}

// Restores the whole rectangle, including the middle band that Draw leaves alone.
void CXBCtrlFxRoutingGraph::Erase(CGsvOffscreenContext* offscreen) {
  GsvCopyArea(offscreen, GetRect(), params_.background, params_.backgroundX, params_.backgroundY);
}
