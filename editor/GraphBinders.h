#pragma once
// Graph binders: a graph control shows several parameters, a binding ties one control to one
// parameter. A binder gives each parameter of its graph a hidden proxy value bar bound in the
// ordinary way; when the page refreshes a proxy it offers the change to its binders (Update), and
// the binder that knows the parameter copies the value into the right field of the right point,
// zone or entry of its graph. An edit of the graph comes back as its record (Apply), whose fields
// the binder writes into the parameters.
//
// Each id list stands for one field of the graph's record; its proxies carry the tag base of the
// list plus their position, which is the point, zone or entry index. An id of -1 has no proxy.
// The page owns its binders (XESynthLayer::AddGraphBinder); the proxies are ordinary children of
// the page. Main thread only.
#include <cstdint>
#include <vector>

#include "controls/graphs/ArpControls.h"

class CGsvControl;
class CXBCtrlArpAssign;
class CXBCtrlArpPat;
class CXBCtrlEnvelopeGraph;
class CXBCtrlFxRoutingGraph;
class CXBCtrlKeyTrkGraph;
class CXBCtrlVeloZoneGraph;
class XESynthLayer;
namespace Q52730 {
class IRemoteSynth;
}

using XEIdList = std::vector<int32_t>;

class XEGraphBinder {
 public:
  XEGraphBinder(XESynthLayer* page, CGsvControl* graph) : page_(page), graph_(graph) {}
  virtual ~XEGraphBinder() = default;
  XEGraphBinder(const XEGraphBinder&) = delete;
  XEGraphBinder& operator=(const XEGraphBinder&) = delete;

  // A refreshed proxy: false unless one of the lists holds id and the proxy's tag is at least
  // that list's tag base; then the graph's record there takes the proxy's value.
  virtual bool Update(CGsvControl* proxy, int32_t id, int32_t sectionType) = 0;
  // An edited record of the graph: false for another graph; else its fields are written into
  // the parameters; true when at least one was written.
  virtual bool Apply(CGsvControl* /*graph*/, const void* /*record*/) { return false; }

  CGsvControl* GetGraph() const { return graph_; }
  const std::vector<CGsvControl*>& GetProxies() const { return proxies_; }
  // The proxies' off-page area.
  static constexpr int kProxyTop = 1000;

 protected:
  struct List {
    XEIdList ids;
    int32_t tagBase;
  };
  // Adds a list, making, binding and refreshing a proxy for each id that is not -1 (bound with
  // sectionType, or the page's when it is -1).
  void AddList(const XEIdList& ids, int32_t tagBase, int32_t minimum, int32_t maximum, int32_t sectionType = -1);
  // The list that holds id (with the low byte only when lowByte), and the record index of the
  // proxy; -1 when none does or the tag is below the list's base.
  int FindList(const CGsvControl* proxy, int32_t id, bool lowByte, int* index) const;
  // Feeds the graph from every proxy once (the proxies were refreshed before the binder joined
  // the page's lists).
  void FeedAll();
  // The id at a record index of a list, -1 when there is none.
  int32_t IdAt(int list, int index) const;
  bool Write(int list, int index, int32_t value);

  XESynthLayer* page_;
  CGsvControl* graph_;
  std::vector<List> lists_;
  std::vector<CGsvControl*> proxies_;
};

// Levels (6) and times (6) of an envelope; tags 610 + point and 620 + point.
class CEnvelopeGraphBinder : public XEGraphBinder {
 public:
  CEnvelopeGraphBinder(XESynthLayer* page, CXBCtrlEnvelopeGraph* graph, const XEIdList& levels,
                       const XEIdList& times);
  bool Update(CGsvControl* proxy, int32_t id, int32_t sectionType) override;
  bool Apply(CGsvControl* graph, const void* record) override;
};

// Keys (3), ramps (4) and the on value (1) of a key-tracking graph; tags 100 + point.
class CKeyTrkGraphBinder : public XEGraphBinder {
 public:
  CKeyTrkGraphBinder(XESynthLayer* page, CXBCtrlKeyTrkGraph* graph, const XEIdList& keys, const XEIdList& ramps,
                     const XEIdList& on);
  bool Update(CGsvControl* proxy, int32_t id, int32_t sectionType) override;
  bool Apply(CGsvControl* graph, const void* record) override;
};

// On (4), bottom velocity (3), fade (3), fade shape (3), upper and lower marker and mode (1
// each) of a velocity-zone graph; tags 1610, 1620 ... 1670 + zone. On a drum-kit page (section
// type 9) only the ids' low bytes are compared.
class CVeloZoneGraphBinder : public XEGraphBinder {
 public:
  CVeloZoneGraphBinder(XESynthLayer* page, CXBCtrlVeloZoneGraph* graph, const XEIdList& on, const XEIdList& bottom,
                       const XEIdList& fade, const XEIdList& fadeShape, int32_t upperMarker, int32_t lowerMarker,
                       int32_t mode);
  bool Update(CGsvControl* proxy, int32_t id, int32_t sectionType) override;
  bool Apply(CGsvControl* graph, const void* record) override;
};

// The effect routing display, fed from fifteen lists (see the .cpp); it reports no edits.
class CFxRoutingGraphBinder : public XEGraphBinder {
 public:
  static constexpr int kListCount = 15;
  CFxRoutingGraphBinder(XESynthLayer* page, CXBCtrlFxRoutingGraph* graph, const std::vector<XEIdList>& lists);
  bool Update(CGsvControl* proxy, int32_t id, int32_t sectionType) override;
};

// The arpeggiator of each of 16 timbres (ids ended by -1); tags 100 + entry.
class CArpAssignBinder : public XEGraphBinder {
 public:
  CArpAssignBinder(XESynthLayer* page, CXBCtrlArpAssign* graph, const XEIdList& values);
  bool Update(CGsvControl* proxy, int32_t id, int32_t sectionType) override;
  bool Apply(CGsvControl* graph, const void* record) override;
};

// The pattern number of an arpeggio pattern grid (tag 990). userPatterns: userPatternCount
// patterns of 552 bytes, the first being pattern 5; a user pattern's bytes are copied from
// there, a preset or unknown pattern keeps the bytes shown.
class CArpPatternBinder : public XEGraphBinder {
 public:
  CArpPatternBinder(XESynthLayer* page, CXBCtrlArpPat* graph, int32_t patternId, const uint8_t* userPatterns,
                    int32_t userPatternCount);
  bool Update(CGsvControl* proxy, int32_t id, int32_t sectionType) override;
  bool Apply(CGsvControl* graph, const void* record) override;
  const CArpPatternData& Shown() const { return shown_; }

 private:
  const uint8_t* userPatterns_;
  int32_t userPatternCount_;
  CArpPatternData shown_;
};

// The category icon of a timbre or track (a CXBCtrlCatImage): one hidden proxy (tag 990) for
// each of its program, arpeggiator assignment, status, play/mute and the two extra switches
// (extraA the step sequencer's, extraB the pad sampler's; -1 for none). A refreshed proxy folds
// its value into the icon's state.
class CCatImageBinder : public XEGraphBinder {
 public:
  static constexpr int32_t kProxyTag = 990;
  // The icon's state words.
  enum Word { kCategory = 0, kProgram = 1, kArpeggiator = 2, kStatus = 3, kPlayMute = 4, kExtraB = 5, kExtraA = 6 };
  // The category word of a sound without a category: the icon's "off" frame.
  static constexpr int32_t kNoCategory = 13;

  CCatImageBinder(XESynthLayer* page, CGsvControl* image, Q52730::IRemoteSynth* model, int32_t base, int32_t extraA,
                  int32_t extraB);
  bool Update(CGsvControl* proxy, int32_t id, int32_t sectionType) override;
  int32_t GetParameterBase() const { return base_; }

  // The word for a stored category: 0-10 as they are, above 10 the user category 11, none
  // (negative) kNoCategory.
  static int32_t FoldCategory(int32_t stored);
  // The category word of a program's flat index; kNoCategory when it names no program.
  static int32_t CategoryOfProgram(Q52730::IRemoteSynth* model, int32_t flatIndex);

 private:
  Q52730::IRemoteSynth* model_;
  int32_t base_;
};
