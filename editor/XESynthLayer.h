#pragma once
// A page as a view of the synthesizer: controls bound to parameters of sections by their
// (id, tag). A user's change of a bound control is written into its parameter; the section's
// notifications come back through the page's event queue and refresh every control bound to the
// parameter on the page's next tick. Graph controls reach their parameters through graph
// binders (GraphBinders.h), which the page owns.
//
// Main thread only, except the event posting of XERemoteSynthEventHandler.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/XELayerBase.h"
#include "editor/XERemoteSynthEventHandler.h"
#include "link/RemoteSynth.h"
#include "model/ParamRow.h"
#include "model/Section.h"

class XEDropdownList;
class XEControlContainer;
class XEGraphBinder;

// A whole decimal number, spaces around it allowed: false for an empty text, trailing
// characters ("12abc") or one out of the 64-bit range.
bool ParseWholeNumber(const char* text, int64_t* out);

class XESynthLayer : public XELayerBase, public XERemoteSynthEventHandler {
 public:
  static constexpr int32_t kNoSectionType = 255;
  static constexpr int32_t kNoParam = -1;
  // A control's companion (its label) is registered as (parameter id + this, 0).
  static constexpr int32_t kCompanionIdOffset = 0x14400;

  // The binder lists, in the order a change is offered to them.
  enum BinderKind {
    kEnvelopeBinders,
    kKeyTrackBinders,
    kVeloZoneBinders,
    kFxRoutingBinders,
    kArpPatternBinders,
    kArpAssignBinders,
    kCategoryImageBinders,
    kBinderKindCount,
  };

  struct Binding {
    Q52730::ISection* section = nullptr;
    int32_t id = kNoParam;
  };

  explicit XESynthLayer(Q52730::IRemoteSynth* model);
  ~XESynthLayer() override;

  // Pending whole-section changes ask for a redraw; every bound control is refreshed in full.
  bool Show(bool now) override;
  // Registers the page with the model.
  bool Attach() override;
  // Withdraws from the model, unbinds every control, deletes the containers and the graph
  // binders.
  bool Detach() override;
  // Handles the page's queued notifications.
  void OnIdle(uint32_t elapsedMs) override;
  void Draw() override;

  // CGsvControlListener: a user's change, typed text, a control's request to be refreshed.
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  void OnControlRefreshRequest(CGsvControl* control) override;

  // The section of a section type that holds parameter id, or null.
  Q52730::ISection* GetSection(int32_t sectionType, int32_t id);
  // A dropdown is filled from the parameter; the page listens to the section. An id the section
  // has no row for (a graph's, a view's, a label's) is no parameter: the binding is refused and
  // reported to the toolkit's error log, the control is left bound to nothing, and false comes
  // back.
  bool BindControlToParam(CGsvControl* control, int32_t sectionType, int32_t id);
  bool BindControl(CGsvControl* control, Q52730::ISection* section, int32_t id);
  // The page stops listening to the section only when no other binding of the page names it.
  void UnbindControl(CGsvControl* control);
  // As BindControlToParam: a refused rebinding also drops the control's old binding.
  bool RebindControl(CGsvControl* control, int32_t sectionType, int32_t id);
  void UnbindAllControls();
  Binding FindBinding(int32_t id, int32_t tag) const;
  Binding FindControlBinding(const CGsvControl* control) const;
  // The (id, tag) keys of every binding to exactly section and id, in key order.
  void CollectControlsOfParam(Q52730::ISection* section, int32_t id, std::vector<uint64_t>* out) const;
  size_t GetBindingCount() const { return bindings_.size(); }

  void RefreshControl(CGsvControl* control, bool full);
  virtual void RefreshAllControls(bool full);

  bool GetParamInfo(CParamRow& out, int32_t sectionType, int32_t id);
  // -1 when no section holds the parameter.
  int32_t GetParamValue(int32_t sectionType, int32_t id);
  int32_t SetParamValue(int32_t sectionType, int32_t id, int32_t value);
  void SetParamText(int32_t sectionType, int32_t id, const char* text);

  // The page owns the container from now on (null is ignored).
  void AddContainer(XEControlContainer* container);
  void HighlightContainer(int index);
  int GetHighlightedContainer() const;
  const std::vector<XEControlContainer*>& GetContainers() const { return containers_; }

  int32_t GetSectionType() const { return sectionType_; }
  void SetSectionType(int32_t type) { sectionType_ = type; }
  Q52730::IRemoteSynth* GetModel() const { return model_; }
  const std::vector<Q52730::ISection*>& GetPendingSections() const { return pending_; }

  // The page owns the binder; it is offered every refreshed control of its kind's list.
  void AddGraphBinder(BinderKind kind, XEGraphBinder* binder);
  const std::vector<XEGraphBinder*>& GetGraphBinders(BinderKind kind) const { return binders_[kind]; }
  // A driver carries a parameter's value for the page only (a graph's proxy, a zone bar's
  // value): no refresh shows it, so it never takes a click or the key focus.
  void MarkDriver(const CGsvControl* control);
  bool IsDriver(const CGsvControl* control) const;
  bool RemoveControl(CGsvControl* control) override;

  // Refreshes control from parameter id of section; full also sets enabling, visibility,
  // range-dependent texts and dropdown items.
  virtual void UpdateControl(CGsvControl* control, Q52730::ISection* section, int32_t id, bool full);
  virtual void OnControlUpdated(CGsvControl* /*control*/, Q52730::ISection* /*section*/, int32_t /*id*/) {}
  virtual void FillDropdownFromParam(XEDropdownList* dropdown, const CParamRow& row);

 protected:
  void OnSynthEvent5(void* model, int32_t kind, const uint8_t* code) override;
  void OnSynthEvent6(void* model, bool active) override;
  void OnSynthEvent13(Q52730::ISection* section) override;
  void OnSynthEvent14(Q52730::ISection* section, int32_t id) override;
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

  // A value the user gave a bound parameter (a control's change or typed text). Pages whose edits
  // the host must hear of write it with another source.
  virtual void WriteUserValue(const Binding& binding, int32_t value) { binding.section->SetValue(binding.id, value); }
  // The text a control shows for value under row's converter (the sound selectors' names).
  std::string ValueText(CGsvControl* control, const CParamRow& row, int32_t value);
  void SizeKnobValueText(CGsvControl* knob, const CParamRow& row);
  void OfferToBinders(CGsvControl* control, int32_t id);
  void DeleteBinders(BinderKind kind);

 private:
  bool IsBoundToSection(Q52730::ISection* section) const;
  void RefuseBinding(CGsvControl* control, const char* call, int32_t sectionType, int32_t id);

  Q52730::IRemoteSynth* model_;
  int32_t sectionType_ = kNoSectionType;
  std::map<uint64_t, Binding> bindings_;
  std::vector<Q52730::ISection*> pending_;
  std::vector<XEControlContainer*> containers_;
  std::vector<XEGraphBinder*> binders_[kBinderKindCount];
  bool sinkAdded_ = false;
  std::vector<const CGsvControl*> drivers_;
};
