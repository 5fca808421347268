/*
 * Builds the drum kit page and keeps its controls bound to the parameters of one key of the
 * selected kit. A parameter id holds the key in the bits above the low byte and the parameter in
 * the low byte, so changing the key means rebinding the controls of the page and its sub-pages.
 * Key input from MIDI, the key field and section events is queued under keyLock_, as is a kit
 * change reported by the section; OnIdle applies both. Show follows the kit of the current program
 * and tells the instrument the key, and Hide sends the closing messages.
 */
#include "pages/global_browsers/GlobalDrumKitLayer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "controls/XEKeySelectors.h"
#include "controls/XESoundSelector.h"
#include "controls/XEStaticControls.h"
#include "editor/PageMenuCommands.h"
#include "editor/XEControlContainer.h"
#include "model/NamingHelpers.h"
#include "model/Section.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvSwitches.h"

namespace drumkitpage {

namespace {

constexpr int32_t kProgramLinkMode = 2;
constexpr int32_t kDrumsOscMode = 2;
constexpr int32_t kDrumBankId = 21;  // g(d): its programs play the GM kits

}  // namespace

// Returns the kit the page should select, or nothing to leave the selection alone. Only link mode
// 2 follows. A program in drums mode outside bank 21 gives its own kit if that is a user kit, with
// a negative number taken as 0. Otherwise kit 0 is chosen as long as none has been followed
// (followedKit below 0); after that the last selection stays.
std::optional<int32_t> KitToFollow(int32_t linkMode, int32_t oscMode, int32_t bankId, int32_t programKit,
                                   int32_t followedKit) {
  if (linkMode != kProgramLinkMode) return std::nullopt;
  const int32_t kit = std::max(programKit, 0);
  if (oscMode == kDrumsOscMode && bankId != kDrumBankId && kit < kUserKitCount) return kit;
  if (followedKit < 0) return 0;
  return std::nullopt;
}

int32_t KeyOfText(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  // Only a text that is a number to its last character counts here: "60" gives 60, "200" gives 127
  // and "-5" gives 0. A text such as "60x" goes on to the note name lookup.
  if (end != text && *end == '\0' && n != 0) return static_cast<int32_t>(std::clamp(n, 0L, 127L));
  // A plain zero is answered here, so it is not looked up as a note name.
  if (end != text && *end == '\0') return 0;
  const int32_t note = FindNoteName(text);
  return note >= 0 && note <= 127 ? note : 0;
}

}  // namespace drumkitpage

namespace {

constexpr const char* kHeading = "Container_Horizontal_1";
constexpr const char* kBase = "Container_Base";
constexpr int32_t kDrumKit = GlobalDrumKitLayer::kDrumKitSection;
constexpr int32_t kKitParam = 0x00;
constexpr int32_t kKeyParam = 0x01;
constexpr int32_t kAssignParam = 0x03;
// Distance between the parameter ids of one sample slot and the next.
constexpr int32_t kSampleStep = 15;
constexpr int kKitSelectorKind = 0;
constexpr int kSampleSelectorKind = 1;
constexpr int kKitSelectorStyle = 11;     // "SoundSelector_LCD_154X13"
constexpr int kSampleSelectorStyle = 13;  // "SoundSelector_LCD_188X13"
constexpr int kBankDropdownStyle = 7;     // "DropdownList_65X13"
constexpr int32_t kGlobalMode = 6;
constexpr int32_t kDrumKitMode = 9;

// The modes in which the link puts drum kit messages on the wire.
bool LinkSendsDrumKits(int32_t mode) { return mode == kGlobalMode || mode == kDrumKitMode; }

constexpr int32_t kMenu[] = {1067, 1068, 1069, 1070, 1071, 1072, kPageMenuSeparatorId, 1008, 1009,
                             kPageMenuSeparatorId, 1010, 1011, kPageMenuSeparatorId, 1012, 1013, 1047, 1048};

// Accepts note-on for all sixteen channels, whose number is the low four bits of the status.
bool IsNoteOn(uint32_t status) { return status >= 0x90 && status <= 0x9F; }

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

class CGlobalDrumkitTabPageLayer : public CTabPageLayer {
 public:
  CGlobalDrumkitTabPageLayer(Q52730::IRemoteSynth* model, GlobalDrumKitLayer* owner)
      : CTabPageLayer(model, std::string()), owner_(owner) {}
  ~CGlobalDrumkitTabPageLayer() override { Destroy(); }
  GlobalDrumKitLayer* GetOwner() const { return owner_; }

 private:
  GlobalDrumKitLayer* owner_;
};

// The downcast holds because CreateSubTabs of GlobalDrumKitLayer is what passes this function on,
// with itself as the page.
CTabPageLayer* MakeSubPage(GlobalPageLayerBase* page) {
  return new CGlobalDrumkitTabPageLayer(page->GetModel(), static_cast<GlobalDrumKitLayer*>(page));
}

}  // namespace

GlobalDrumKitLayer::GlobalDrumKitLayer(Q52730::IRemoteSynth* model) : GlobalPageLayerBase(model) {
  SetSectionType(kDrumKitSection);
}

// Null without a model or when the section is not a global array, so callers test the result
// before use.
Q52730::IGlobalArraySection* GlobalDrumKitLayer::DrumKits() {
  Q52730::IRemoteSynth* model = GetModel();
  return model ? dynamic_cast<Q52730::IGlobalArraySection*>(model->GetDrumKitSection()) : nullptr;
}

// The kit is the low 32 bits of the selection; without a section it counts as 0.
int32_t GlobalDrumKitLayer::CurrentKit() {
  Q52730::IGlobalArraySection* kits = DrumKits();
  return kits ? static_cast<int32_t>(kits->GetSelection() & 0xFFFFFFFFu) : 0;
}

// The key number field itself holds the current key; there is no separate member for it. Before
// the field is built the key reads as 0.
int32_t GlobalDrumKitLayer::GetCurrentKey() const {
  auto* self = const_cast<GlobalDrumKitLayer*>(this);
  CGsvControl* key = self->FindControl(kKeyNumberId, 0);
  return key ? key->GetValue() : 0;
}

bool GlobalDrumKitLayer::Attach() {
  {
    // Requests left from an earlier attachment are dropped, so that the first OnIdle does not
    // apply them to the new controls.
    std::lock_guard<std::mutex> lock(keyLock_);
    kitPending_ = false;
    keyQueue_.clear();
  }
  BuildKitGroups();
  SelectKey(0);
  CreateSubTabs();
  Q52730::IRemoteSynth* model = GetModel();
  // Remembers whether the selections made during the build happened in a mode whose link sends
  // them. Show uses this to avoid telling the instrument the same key twice.
  builtAndTold_ = model && LinkSendsDrumKits(model->GetMode());
  if (model) sinkAdded_ = model->AddMIDISink(this);
  return GlobalPageLayerBase::Attach();
}

bool GlobalDrumKitLayer::Detach() {
  // The sink is removed only if AddMIDISink succeeded, and before the controls go, so no MIDI
  // message reaches a page being taken apart.
  if (Q52730::IRemoteSynth* model = GetModel(); model && sinkAdded_) model->RemoveMIDISink(this);
  sinkAdded_ = false;
  subPages_ = {};
  return GlobalPageLayerBase::Detach();
}

void GlobalDrumKitLayer::BuildKitGroups() {
  const int w = ImageWidth(kBase);
  Label(AddBox(kHeading, 9, 5), 5, 5, "Drum Kit", 80, 1);

  XEControlContainer* kit = AddBox(kBase, 9, 25, 0, 20);
  Label(kit, 10, 4, "Drum Kit", 50);
  Place(FactoryFor(kit).CreateSoundSelector(60, 4, kKitSelectorKind, kKitSelectorStyle, kKitParam, 0), kDrumKit,
        kKitParam);

  XEControlContainer* key = AddBox(kBase, 9, 46, 0, 39);
  const XEControlCreater make = FactoryFor(key);
  Label(key, 10, 5, "Key", 30);
  if (CGsvControl* number = Place(make.CreateEditTextBySize(60, 5, 40, 13, kKeyNumberId, false))) {
    number->SetMin(0);
    number->SetMax(127);
  }
  Place(make.CreateCheckBox(60, 23, kAssignParam, 0), kDrumKit, kAssignParam);
  Label(key, 78, 23, "Assign", 35);
  Place(make.CreateCheckBox(710, 13, kKeyChaseId, 0));
  Label(key, 728, 13, "Key Chase", 50);

  XEControlContainer* samples = AddBox(kBase, 9, 86, 0, 40);
  // Two columns of two slots: 1 and 2 on the left, 3 and 4 half the page width further right.
  const int slots[4][2] = {{37, 1}, {37, 19}, {w / 2 + 37, 1}, {w / 2 + 37, 19}};
  for (int n = 0; n < 4; ++n) BuildSampleSlot(samples, n, slots[n][0], slots[n][1]);

  CKeySelectorParams p;
  p.x = 161, p.y = 49;
  p.keyboard = Bitmap("Image_Keyboard");
  p.arrow = Bitmap("Image_RedArrow_Down");
  p.background = GetBackgroundBitmap();
  p.backgroundX = p.x, p.backgroundY = p.y;
  auto* selector = new XEKeySelector;
  if (!selector->Create(&p, kKeySelectorId, 0)) {
    // A selector that could not be created was never placed, so it is deleted here; the page then
    // works without the keyboard, as SelectKey checks for it.
    delete selector;
  } else if (CGsvControl* placed = Place(selector)) {
    placed->SetMin(0);
    placed->SetMax(127);
    placed->SetValue(0, false);
    // The keyboard only displays the key. It is disabled for input and SelectKey moves its arrow.
    placed->Enable(false);
  }
  if (Q52730::IGlobalArraySection* kits = DrumKits()) kits->Select(0, 0);
}

void GlobalDrumKitLayer::BuildSampleSlot(const XEControlContainer* box, int n, int x, int y) {
  const XEControlCreater make = FactoryFor(box);
  const std::string number = std::to_string(n + 1);
  Label(box, x + 10, y + 4, number.c_str(), 50);
  // Each slot uses three ids from 0x0D + 15 * n: slot 0 has 0x0D .. 0x0F, slot 3 has 0x3A .. 0x3C.
  // All stay below 0x100, which leaves the bits above free for the key.
  const int32_t base = kSampleStep * n;
  Place(make.CreateCheckBox(x + 23, y + 4, 0x0D + base, 0), kDrumKit, 0x0D + base);
  Place(make.CreateDropdownList(x + 43, y + 4, kBankDropdownStyle, 0x0E + base), kDrumKit, 0x0E + base);
  Place(make.CreateSoundSelector(x + 116, y + 4, kSampleSelectorKind, kSampleSelectorStyle, 0x0F + base, 0), kDrumKit,
        0x0F + base);
}

void GlobalDrumKitLayer::CreateSubTabs() {
  BuildLayoutSubPages("Tab_Low_Global_DrumKit", {1114, 1115, 1117}, kDrumKit, MakeSubPage);
  // At most three pages are remembered. A page whose layer is of another type leaves a null entry,
  // which RebindToKey skips.
  if (CTabControl* lower = GetLowerTabStrip())
    for (int i = 0; i < lower->GetPageCount() && i < 3; ++i)
      subPages_[static_cast<size_t>(i)] = dynamic_cast<CTabPageLayer*>(lower->GetPage(i)->GetPageLayer());
}

// --- keys and kits ---

void GlobalDrumKitLayer::QueueKeySelect(int32_t key) {
  // Only the queue is touched here, no control and no section, so a MIDI or section callback can
  // call this at any moment.
  std::lock_guard<std::mutex> lock(keyLock_);
  keyQueue_.push_back(key);
}

void GlobalDrumKitLayer::RebindToKey(XESynthLayer* layer, int32_t key) {
  if (!layer) return;
  Q52730::ISection* kits = GetModel() ? GetModel()->GetDrumKitSection() : nullptr;
  for (int i = 0; i < layer->GetControlCount(); ++i) {
    CGsvControl* control = layer->GetControl(i);
    const Binding binding = layer->FindControlBinding(control);
    // Controls of other sections keep their binding. The test for a null section is needed too:
    // without a model kits is null, and an unbound control would compare equal to it.
    if (!binding.section || binding.section != kits) continue;
    // The low byte of the old id names the parameter and the new key replaces the rest. For key 60
    // (0x3C) a control bound to 0x000E or 0x240E moves to 0x3C0E.
    layer->RebindControl(control, kDrumKit, (key << 8) + (binding.id & 0xFF));
    layer->RefreshControl(control, true);
  }
}

// Shows the key in the number field and on the keyboard, selects it in the section and rebinds
// this page's own controls. The sub-pages are not touched; OnIdle rebinds them.
void GlobalDrumKitLayer::SelectKey(int32_t key) {
  key = std::clamp(key, 0, 127);
  if (CGsvControl* number = FindControl(kKeyNumberId, 0)) {
    number->SetValue(key, false);
    number->SetData(GetNoteName(key).c_str(), true);
  }
  if (CGsvControl* selector = FindControl(kKeySelectorId, 0)) selector->SetValue(key, true);
  if (Q52730::IGlobalArraySection* kits = DrumKits()) kits->Select(CurrentKit(), key);
  RebindToKey(this, key);
}

void GlobalDrumKitLayer::SelectKit(int32_t kit) {
  // Changes the kit but keeps the key, and limits the kit to the user kits.
  if (Q52730::IGlobalArraySection* kits = DrumKits())
    kits->Select(std::clamp(kit, 0, drumkitpage::kUserKitCount - 1), GetCurrentKey());
  RefreshAllControls(true);
}

void GlobalDrumKitLayer::OnIdle(uint32_t elapsedMs) {
  bool kitPending;
  int32_t kit;
  {
    // The requests are copied out and the lock released before they are applied. Selecting can
    // lead back into OnSynthEvent15, which takes the same lock, and a std::mutex must not be
    // locked twice by one thread.
    std::lock_guard<std::mutex> lock(keyLock_);
    kitPending = kitPending_;
    kit = pendingKit_;
    kitPending_ = false;
  }
  if (kitPending) SelectKit(kit);
  std::optional<int32_t> key;
  {
    std::lock_guard<std::mutex> lock(keyLock_);
    // Only the newest key counts: with 60, 62 and 64 waiting, the page goes straight to 64. The
    // queue is read after the kit change, so a key queued by that change is included.
    if (!keyQueue_.empty()) key = keyQueue_.back();
    keyQueue_.clear();
  }
  if (key) {
    SelectKey(*key);
    // SelectKey clamps only its own copy of the key, so the clamp is repeated for the sub-pages.
    for (CTabPageLayer* sub : subPages_) RebindToKey(sub, std::clamp(*key, 0, 127));
  }
  GlobalPageLayerBase::OnIdle(elapsedMs);
}

// --- showing ---

bool GlobalDrumKitLayer::Show(bool now) {
  const bool result = GlobalPageLayerBase::Show(now);
  Q52730::IRemoteSynth* model = GetModel();
  // Without the key number field the page has not been built, and there is nothing to synchronise.
  if (!model || !FindControl(kKeyNumberId, 0)) return result;
  const int32_t c = GetCurrentKey();
  const Q52730::SoundRef current = model->GetCurrentBankIndex();
  // Bank 0xFF stands for no bank and becomes -1, which differs from the drum bank id that
  // KitToFollow tests.
  const int32_t bankId = current.bank == 0xFF ? -1 : GetProgramBankId(current.bank);
  const std::optional<int32_t> kit = drumkitpage::KitToFollow(
      model->GetLinkMode(), GetParamValue(3, 0x0000), bankId, GetParamValue(3, 0x0302), followedKit_);
  Q52730::IGlobalArraySection* kits = DrumKits();
  if (kit && kits) {
    followedKit_ = *kit;
    // The selection itself, not an edit: nothing is sent.
    kits->SetValueEx((c << 8) + kKitParam, *kit, kSetNotify, 0);
    kits->Select(*kit, c);
  }
  // The key goes to the instrument each time the page comes into view (the link sends it in the
  // global and drum kit modes only): a selection made while the page was built in another mode,
  // or the fixed message sent on leaving, left the instrument on another key. Not twice when
  // the page's build has just told it.
  const bool tell = !shown_ && !(builtAndTold_ && CurrentKit() == 0 && c == 0);
  if (kits) kits->SetValueEx((c << 8) + kKeyParam, c, kSetNotify | (tell ? kSetSend : 0u), 0);
  builtAndTold_ = false;
  shown_ = true;
  return result;
}

bool GlobalDrumKitLayer::Hide(bool now) {
  const bool result = GlobalPageLayerBase::Hide(now);
  Q52730::IRemoteSynth* model = GetModel();
  // Runs once for each time the page leaves the view, since shown_ is cleared below, and only in
  // global mode, not in drum kit mode. The fixed message goes out before global mode is entered
  // again.
  if (shown_ && model && model->GetMode() == kGlobalMode) {
    model->SendFixedDrumKitMessage();
    model->ReenterGlobalMode();
  }
  shown_ = false;
  return result;
}

// --- input ---

bool GlobalDrumKitLayer::KeyChaseOn() {
  CGsvControl* chase = FindControl(kKeyChaseId, 0);
  return chase && chase->GetValue() != 0;
}

void GlobalDrumKitLayer::ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t) {
  // A played note only queues its key, and only while the page is visible with Key Chase on. The
  // mask keeps the key within 0 .. 127.
  if (IsVisible() && KeyChaseOn() && IsNoteOn(status)) QueueKeySelect(static_cast<int32_t>(data1 & 0x7F));
}

void GlobalDrumKitLayer::OnMIDIMessage(Q52730::IRemoteSynth*, const uint8_t* bytes, int32_t length) {
  // Does the same as ReceiveMIDI for a message given as bytes. The length is checked first because
  // the key is read from the second byte.
  if (bytes && length >= 2 && IsVisible() && KeyChaseOn() && IsNoteOn(bytes[0])) QueueKeySelect(bytes[1] & 0x7F);
}

bool GlobalDrumKitLayer::OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) {
  if (control && control->GetId() == kKeyChaseId) {
    // The click is used up here, so the base class does not handle it as well.
    control->SetValue(control->GetValue() != 0 ? 0 : 1, true);
    return true;
  }
  return GlobalPageLayerBase::OnControlClicked(control, x, y, modifiers);
}

void GlobalDrumKitLayer::OnControlValueChanged(CGsvControl* control, int value) {
  if (control && control->GetId() == kKeyNumberId) {
    // The change is queued instead of applied, so the controls are rebound in OnIdle and not
    // inside the field's own notification. The base class is not called for this field.
    QueueKeySelect(value);
    return;
  }
  // The Key Chase box toggles on its click and writes nothing.
  if (control && control->GetId() == kKeyChaseId) return;
  GlobalPageLayerBase::OnControlValueChanged(control, value);
}

void GlobalDrumKitLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  if (control && control->GetId() == kKeyNumberId) {
    QueueKeySelect(drumkitpage::KeyOfText(static_cast<const char*>(data)));
    return;
  }
  XESynthLayer::OnControlTextEntered(control, data);
}

// --- events ---

void GlobalDrumKitLayer::OnSynthEvent3(void* model, int32_t mode) {
  GlobalPageLayerBase::OnSynthEvent3(model, mode);
  // The note about the build holds only for the mode it was made in. Clearing it makes the next
  // Show of a hidden page send the key.
  builtAndTold_ = false;
  // Entering a mode whose link carries the drum kit messages: the page and its sub-pages are
  // rebound to the key they show.
  if (IsVisible() && LinkSendsDrumKits(mode)) QueueKeySelect(GetCurrentKey());
}

void GlobalDrumKitLayer::OnSynthEvent13(Q52730::ISection* section) {
  RefreshAllControls(true);
  GlobalPageLayerBase::OnSynthEvent13(section);
}

void GlobalDrumKitLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  GlobalPageLayerBase::OnSynthEvent15(section, id);
  Q52730::IRemoteSynth* model = GetModel();
  if (!model || section != model->GetDrumKitSection()) return;
  if ((id & 0xFF) == kKeyParam) {
    // The key is taken from the id, not from the value: id 0x3C01 selects key 60.
    QueueKeySelect((id >> 8) & 0x7F);
  } else if ((id & 0xFF) == kKitParam) {
    std::lock_guard<std::mutex> lock(keyLock_);
    // A single pending kit is kept, so a later change replaces one that OnIdle has not yet
    // applied.
    pendingKit_ = section->GetValue(kKitParam);
    kitPending_ = true;
  }
}

void GlobalDrumKitLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  if (!out) return;
  for (int32_t id : kMenu) out->push_back(FindPageMenuCommand(id));
}
