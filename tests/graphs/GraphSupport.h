#pragma once
// Support for the graphs' tests: a listener that also reads the records the graphs report, a
// fixture with a headless window on the manual clock, and the generated skin.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/graphs/GraphPoint.h"
#include "controls/graphs/Q87ZoneSlopeBar.h"
#include "tests/toolkit/ControlSupport.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvPlatform.h"

namespace graphs_test {

using toolkit_test::Journal;

enum class Record { kText, kPoint, kZone };

// Records as "Point(index,level,time)" or "Zone(part,value)"; correct may change a point record
// in place, as a binder does.
class GraphLog : public toolkit_test::ListenerLog {
 public:
  void OnControlTextEntered(CGsvControl* c, const void* data) override {
    switch (record) {
      case Record::kPoint: {
        auto* p = static_cast<CGraphPoint*>(const_cast<void*>(data));
        Log("Point(" + std::to_string(p->index) + "," + std::to_string(p->level) + "," + std::to_string(p->time) + ")");
        if (correct) correct(*p);
        break;
      }
      case Record::kZone: {
        const auto* z = static_cast<const CZoneSlopeReport*>(data);
        Log("Zone(" + std::to_string(z->part) + "," + std::to_string(z->value) + ")");
        break;
      }
      case Record::kText: toolkit_test::ListenerLog::OnControlTextEntered(c, data); break;
    }
  }
  Record record = Record::kText;
  std::function<void(CGraphPoint&)> correct;
};

class GraphFixture : public toolkit_test::ControlFixture {
 protected:
  void PlaceGraph(CGsvControl& c, Record record) {
    Place(c);
    glog.record = record;
    c.SetListener(&glog);
  }
  // A press, a drag to each point with 10 ms between steps, and the release at the last point.
  void Gesture(int x, int y, std::initializer_list<std::pair<int, int>> path, unsigned state = 0) {
    Press(x, y, state);
    int lx = x, ly = y;
    for (const auto& [px, py] : path) {
      Wait(10);
      DragTo(px, py, state);
      lx = px;
      ly = py;
    }
    Release(lx, ly, state);
  }
  GraphLog glog;
};

// The generated skin: the repository and the fonts over the built bundle.
class Skin {
 public:
  Skin() {
    CBitmapRepository::Acquire();
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
    CFontRegistry::Acquire();
  }
  ~Skin() {
    CFontRegistry::Release();
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
  }
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;
  static CGsvBmp* Image(const char* name) { return CBitmapRepository::GetInstance()->GetBitmap(name); }
  static CGsvBitmapFont* Font(const char* name) { return CFontRegistry::GetInstance()->FindFont(name); }
};

}  // namespace graphs_test
