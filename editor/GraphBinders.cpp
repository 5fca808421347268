/*
 * Carries values between page parameters and the records of graph controls. AddList makes the
 * hidden proxies and numbers the id lists in the order they are added; by that number Update and
 * Apply know a field. On the way in, FindList turns a proxy's id and tag into list and record
 * index, and Update reads the record, changes the field and sets it back. On the way out, Apply
 * checks that the graph is its own and sends fields through Write. Each constructor adds its lists
 * first and calls FeedAll last.
 */
#include "editor/GraphBinders.h"

#include <algorithm>
#include <cstring>

#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "controls/graphs/CXBCtrlFxRoutingGraph.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "controls/graphs/CXBCtrlKeyTrkGraph.h"
#include "controls/graphs/CXBCtrlVeloZoneGraph.h"
#include "editor/XESynthLayer.h"

// --- the common part ---

void XEGraphBinder::AddList(const XEIdList& ids, int32_t tagBase, int32_t minimum, int32_t maximum,
                            int32_t sectionType) {
  // Recorded even when it gets no proxy, because a list is known by its number and a missing id
  // must not shift the later ones.
  lists_.push_back(List{ids, tagBase});
  if (!page_) return;
  const XEControlCreater factory(page_->GetBackgroundBitmap(), 0, 0);
  for (size_t position = 0; position < ids.size(); ++position) {
    const int32_t id = ids[position];
    if (id == -1) continue;
    CXBCtrlHorizontalValueBar* proxy = factory.CreateValueBar(0, 0, minimum, maximum, minimum, id, false);
    if (!proxy) continue;
    const int n = static_cast<int>(proxies_.size());
    // Fifteen proxies a row, counted across the lists: n = 16 goes to x = 640 % 600 = 40 and y =
    // 1000 + 15 = 1015.
    proxy->MoveTo((n * 40) % 600, kProxyTop + 15 * (n / 15), false);
    proxy->SizeTo(0, 0, false);
    // Skipped ids still count: {a, -1, b} with base 610 gives tags 610 and 612, so b keeps record
    // index 2.
    proxy->SetTag(tagBase + static_cast<int32_t>(position));
    proxy->Enable(false);
    proxy->Hide(false);
    // A proxy the page does not take is still owned here and must be deleted; once taken it is the
    // page's child, and proxies_ only points to it.
    if (!page_->AddControl(proxy, false)) {
      delete proxy;
      continue;
    }
    proxies_.push_back(proxy);
    page_->MarkDriver(proxy);
    page_->BindControlToParam(proxy, sectionType == -1 ? page_->GetSectionType() : sectionType, id);
    page_->RefreshControl(proxy, true);
  }
}

// Lists may share a tag base, since the id picks the list and the tag gives only the position. The
// first list holding the id decides. With lowByte, 0x1234 matches 0x0534; entries of -1 are left
// out because their low byte, 0xFF, could match a real id.
int XEGraphBinder::FindList(const CGsvControl* proxy, int32_t id, bool lowByte, int* index) const {
  if (!graph_ || !proxy) return -1;
  for (size_t l = 0; l < lists_.size(); ++l) {
    const XEIdList& ids = lists_[l].ids;
    const bool holds = std::any_of(ids.begin(), ids.end(), [&](int32_t listed) {
      return listed != -1 && (lowByte ? (listed & 0xFF) == (id & 0xFF) : listed == id);
    });
    if (!holds) continue;
    if (proxy->GetTag() < lists_[l].tagBase) return -1;
    *index = proxy->GetTag() - lists_[l].tagBase;
    return static_cast<int>(l);
  }
  return -1;
}

// Called from the derived constructors because Update is pure virtual in the base, whose own
// constructor could not reach the derived version.
void XEGraphBinder::FeedAll() {
  for (CGsvControl* proxy : proxies_) Update(proxy, proxy->GetId(), page_ ? page_->GetSectionType() : -1);
}

int32_t XEGraphBinder::IdAt(int list, int index) const {
  if (list < 0 || list >= static_cast<int>(lists_.size())) return -1;
  const XEIdList& ids = lists_[list].ids;
  return index >= 0 && index < static_cast<int>(ids.size()) ? ids[index] : -1;
}

// Writes to the page's own section, whatever section type the list was bound with. An index
// outside the list gives false and writes nothing, so Apply passes the record's index unchecked.
bool XEGraphBinder::Write(int list, int index, int32_t value) {
  const int32_t id = IdAt(list, index);
  if (id == -1 || !page_) return false;
  page_->SetParamValue(page_->GetSectionType(), id, value);
  return true;
}

// --- envelope ---

CEnvelopeGraphBinder::CEnvelopeGraphBinder(XESynthLayer* page, CXBCtrlEnvelopeGraph* graph, const XEIdList& levels,
                                           const XEIdList& times)
    : XEGraphBinder(page, graph) {
  AddList(levels, 610, -99, 99);
  AddList(times, 620, -99, 99);
  FeedAll();
}

bool CEnvelopeGraphBinder::Update(CGsvControl* proxy, int32_t id, int32_t) {
  int index = 0;
  const int list = FindList(proxy, id, false, &index);
  if (list < 0) return false;
  auto* graph = static_cast<CXBCtrlEnvelopeGraph*>(graph_);
  const CEnvelopeGraphParams& params = graph->GetParams();
  CGraphPoint point;
  // The id is this binder's, so the refresh counts as handled even when the graph gives no point.
  if (!graph->GetPoint(&point, index)) return true;
  const int32_t v = proxy->GetValue();
  if (list == 0) {
    // Both scales map onto 0 to 198: signed -20 becomes 79, unsigned 50 becomes 100.
    point.level = params.signedLevels ? v + 99 : v * 2;
    graph->SetPoint(index, point, true);
    CGraphPoint fifth;
    // Without binderFlag the point at index 4 takes the level of the one at index 3, so one
    // parameter moves both.
    if (index == 3 && !params.binderFlag && graph->GetPoint(&fifth, 4)) {
      fifth.level = point.level;
      graph->SetPoint(4, fifth, true);
    }
  } else {
    point.time = v * 2;
    graph->SetPoint(index, point, true);
  }
  return true;
}

bool CEnvelopeGraphBinder::Apply(CGsvControl* graph, const void* record) {
  if (graph != graph_ || !record) return false;
  const auto* point = static_cast<const CGraphPoint*>(record);
  const bool signedLevels = static_cast<CXBCtrlEnvelopeGraph*>(graph_)->GetParams().signedLevels != 0;
  // Reverses Update's scaling: signed 79 gives -20, unsigned 100 gives 50. Halving drops the
  // remainder, so 101 also gives 50.
  bool written = Write(0, point->index, signedLevels ? point->level - 99 : point->level / 2);
  // Write stands left of ||, as in the other binders, so that it runs even when an earlier field
  // was written; the other order would skip it.
  written = Write(1, point->index, point->time / 2) || written;
  return written;
}

// --- key tracking ---

CKeyTrkGraphBinder::CKeyTrkGraphBinder(XESynthLayer* page, CXBCtrlKeyTrkGraph* graph, const XEIdList& keys,
                                       const XEIdList& ramps, const XEIdList& on)
    : XEGraphBinder(page, graph) {
  AddList(keys, 100, 0, 127);
  AddList(ramps, 100, -100, 100);
  AddList(on, 100, -100, 100);
  FeedAll();
}

bool CKeyTrkGraphBinder::Update(CGsvControl* proxy, int32_t id, int32_t) {
  int index = 0;
  const int list = FindList(proxy, id, false, &index);
  if (list < 0) return false;
  auto* graph = static_cast<CXBCtrlKeyTrkGraph*>(graph_);
  CKeyTrkPoint point;
  if (!graph->GetPoint(&point, index)) return true;
  const int32_t v = proxy->GetValue();
  (list == 0 ? point.key : list == 1 ? point.ramp : point.on) = v;
  graph->SetPoint(index, point, true);
  return true;
}

bool CKeyTrkGraphBinder::Apply(CGsvControl* graph, const void* record) {
  if (graph != graph_ || !record) return false;
  const auto* point = static_cast<const CKeyTrkPoint*>(record);
  // Only key and ramp go back; the on parameter is left as it is.
  bool written = Write(0, point->index, point->key);
  written = Write(1, point->index, point->ramp) || written;
  return written;
}

// --- velocity zones ---

CVeloZoneGraphBinder::CVeloZoneGraphBinder(XESynthLayer* page, CXBCtrlVeloZoneGraph* graph, const XEIdList& on,
                                           const XEIdList& bottom, const XEIdList& fade, const XEIdList& fadeShape,
                                           int32_t upperMarker, int32_t lowerMarker, int32_t mode)
    : XEGraphBinder(page, graph) {
  AddList(on, 1610, 0, 127);
  AddList(bottom, 1620, -100, 100);
  AddList(fade, 1630, -100, 100);
  AddList(fadeShape, 1640, -100, 100);
  AddList({upperMarker}, 1650, -100, 100);
  AddList({lowerMarker}, 1660, -100, 100);
  AddList({mode}, 1670, -100, 100);
  FeedAll();
}

bool CVeloZoneGraphBinder::Update(CGsvControl* proxy, int32_t id, int32_t sectionType) {
  int index = 0;
  // When only low bytes are compared, they must differ between the lists, or the earlier list
  // takes the value.
  const int list = FindList(proxy, id, sectionType == 9, &index);
  if (list < 0) return false;
  auto* graph = static_cast<CXBCtrlVeloZoneGraph*>(graph_);
  CVeloZoneRecord zone;
  if (!graph->GetZone(&zone, index)) return true;
  const int32_t v = proxy->GetValue();
  switch (list) {
    case 0: zone.on = v; break;
    case 1: zone.bottom = v; break;
    case 2: zone.fade = v; break;
    case 3: zone.fadeShape = v; break;
    case 4: zone.upperMarker = v; break;
    case 5: zone.lowerMarker = v; break;
    default: zone.mode = v; break;
  }
  graph->SetZone(index, zone, true);
  return true;
}

bool CVeloZoneGraphBinder::Apply(CGsvControl* graph, const void* record) {
  if (graph != graph_ || !record) return false;
  const auto* zone = static_cast<const CVeloZoneRecord*>(record);
  const int z = zone->index;
  bool written = Write(0, z, zone->on);
  written = Write(1, z, zone->bottom) || written;
  written = Write(2, z, zone->fade) || written;
  written = Write(3, z, zone->fadeShape) || written;
  // The markers have one id each, written at index 0, so without this test an edit of any zone
  // would write them. The mode is not written back.
  if (z == 0) {
    written = Write(4, 0, zone->upperMarker) || written;
    written = Write(5, 0, zone->lowerMarker) || written;
  }
  return written;
}

// --- effect routing ---

// Lists 1 to 15 (here 0 to 14): effect type, value A, chain target, chain, output bus, use IFX
// list, bus select, source kind (program edit section, tag 990), IFX list slots 1 to 5, drum
// track bus (990), step sequencer bus (990).
CFxRoutingGraphBinder::CFxRoutingGraphBinder(XESynthLayer* page, CXBCtrlFxRoutingGraph* graph,
                                             const std::vector<XEIdList>& lists)
    : XEGraphBinder(page, graph) {
  // Runs to kListCount even when fewer lists are given: a missing one is added empty, so the
  // numbers used in Update hold.
  for (int l = 0; l < kListCount; ++l) {
    const XEIdList ids = l < static_cast<int>(lists.size()) ? lists[l] : XEIdList{};
    const bool common = l == 7 || l == 13 || l == 14;
    const int32_t minimum = l < 5 ? 0 : -100, maximum = l < 5 ? 127 : 100;
    AddList(ids, common ? 990 : 100, minimum, maximum, l == 7 ? 3 : -1);
  }
  FeedAll();
}

bool CFxRoutingGraphBinder::Update(CGsvControl* proxy, int32_t id, int32_t) {
  int index = 0;
  const int list = FindList(proxy, id, false, &index);
  if (list < 0) return false;
  auto* graph = static_cast<CXBCtrlFxRoutingGraph*>(graph_);
  CFxRoutingEntry entry;
  if (!graph->GetEntry(&entry, index)) return true;
  const int32_t v = proxy->GetValue();
  switch (list) {
    case 0: entry.effectType = v; break;
    case 1: entry.valueA = v; break;
    case 2: entry.chainTarget = v; break;
    case 3: entry.chain = v; break;
    case 4: entry.outputBus = v; break;
    case 5: entry.useIfxList = v; break;
    case 6: entry.busSelect = v; break;
    case 7: entry.sourceKind = v; break;
    case 13: entry.drumTrackBus = v; break;
    case 14: entry.stepSeqBus = v; break;
    // Lists 8 to 12 are the slots, so list 10 fills ifxList[2]. A disabled proxy enters -1 in
    // place of its value.
    default: entry.ifxList[list - 8] = proxy->IsEnabled() ? v : -1; break;
  }
  graph->SetEntry(index, entry, true);
  return true;
}

// --- arpeggiator assignment ---

CArpAssignBinder::CArpAssignBinder(XESynthLayer* page, CXBCtrlArpAssign* graph, const XEIdList& values)
    : XEGraphBinder(page, graph) {
  XEIdList ids;
  for (int32_t id : values) {
    // The first -1 ends the ids here, whereas AddList would skip it and go on.
    if (id == -1 || ids.size() == CXBCtrlArpAssign::kTimbres) break;
    ids.push_back(id);
  }
  AddList(ids, 100, -100, 100);
  FeedAll();
}

bool CArpAssignBinder::Update(CGsvControl* proxy, int32_t id, int32_t) {
  int index = 0;
  if (FindList(proxy, id, false, &index) < 0) return false;
  auto* graph = static_cast<CXBCtrlArpAssign*>(graph_);
  CArpAssignEntry entry;
  if (!graph->GetAssign(&entry, index)) return true;
  entry.value = proxy->GetValue();
  graph->SetAssign(index, entry, true);
  return true;
}

bool CArpAssignBinder::Apply(CGsvControl* graph, const void* record) {
  if (graph != graph_ || !record) return false;
  const auto* entry = static_cast<const CArpAssignEntry*>(record);
  return Write(0, entry->index, entry->value);
}

// --- arpeggio pattern ---

CArpPatternBinder::CArpPatternBinder(XESynthLayer* page, CXBCtrlArpPat* graph, int32_t patternId,
                                     const uint8_t* userPatterns, int32_t userPatternCount)
    : XEGraphBinder(page, graph), userPatterns_(userPatterns), userPatternCount_(std::max(userPatternCount, 0)) {
  // The patterns are kept by pointer and read again in Update, so the buffer must stay valid as
  // long as proxies refresh. Loading the first one before FeedAll gives a preset shown at the
  // start these bytes.
  if (userPatterns_ && userPatternCount_ > 0) {
    shown_.index = CXBCtrlArpPat::kFirstUserPattern;
    std::memcpy(shown_.pattern, userPatterns_, kArpPatternBytes);
  }
  AddList({patternId}, 990, -100, 100);
  FeedAll();
}

bool CArpPatternBinder::Update(CGsvControl* proxy, int32_t id, int32_t) {
  int index = 0;
  if (FindList(proxy, id, false, &index) < 0) return false;
  const int32_t pattern = proxy->GetValue();
  shown_.index = pattern;
  // The 64-bit subtraction cannot overflow for very negative numbers. With user patterns starting
  // at 5, pattern 7 gives 2 and its bytes start at 2 * 552 = 1104; pattern 3 gives -2 and copies
  // nothing.
  const int64_t user = int64_t{pattern} - CXBCtrlArpPat::kFirstUserPattern;
  if (userPatterns_ && user >= 0 && user < userPatternCount_)
    std::memcpy(shown_.pattern, userPatterns_ + user * kArpPatternBytes, kArpPatternBytes);
  static_cast<CXBCtrlArpPat*>(graph_)->SetPattern(shown_, true);
  if (page_) page_->SetRedraw(true);
  return true;
}

// Only the pattern number goes back; the record's pattern bytes are not written.
bool CArpPatternBinder::Apply(CGsvControl* graph, const void* record) {
  if (graph != graph_ || !record) return false;
  return Write(0, 0, static_cast<const CArpPatternData*>(record)->index);
}
