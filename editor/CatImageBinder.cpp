/*
 * Keeps one category icon in step with the parameters of a timbre or track. The constructor gives
 * each parameter a list of its own, so the list number alone tells Update which state word a proxy
 * feeds; the proxies share one tag. Update reads the icon's whole state, changes the words
 * concerned and sets it back. A program change also looks up the sound's category through the
 * model.
 */
#include "controls/CXBCtrlCatImage.h"
#include "editor/GraphBinders.h"
#include "editor/XESynthLayer.h"
#include "model/NamingHelpers.h"
#include "model/SoundLibrary.h"
#include "model/StoredSoundCategory.h"

namespace {

// The id lists, by the offset of their parameter in the timbre's block.
constexpr int32_t kProgramOffset = 0x00;
constexpr int32_t kArpeggiatorOffset = 0x09;
constexpr int32_t kStatusOffset = 0x03;
constexpr int32_t kPlayMuteOffset = 0x21;
// The constructor's ids and kWordOfList follow this order, so all three change together. The last
// two words are not in numeric order: extra A goes to word 6, extra B to word 5.
enum List { kProgramList, kArpeggiatorList, kStatusList, kPlayMuteList, kExtraAList, kExtraBList };
constexpr CCatImageBinder::Word kWordOfList[] = {CCatImageBinder::kProgram,  CCatImageBinder::kArpeggiator,
                                                 CCatImageBinder::kStatus,   CCatImageBinder::kPlayMute,
                                                 CCatImageBinder::kExtraA,   CCatImageBinder::kExtraB};

constexpr int32_t kMultiSection = 4;
constexpr int32_t kUserCategory = 11;
constexpr int32_t kLastNamedCategory = 10;

}  // namespace

CCatImageBinder::CCatImageBinder(XESynthLayer* page, CGsvControl* image, Q52730::IRemoteSynth* model, int32_t base,
                                 int32_t extraA, int32_t extraB)
    : XEGraphBinder(page, image), model_(model), base_(base) {
  const int32_t ids[] = {base + kProgramOffset, base + kArpeggiatorOffset, base + kStatusOffset,
                         base + kPlayMuteOffset, extraA, extraB};
  // The proxies carry their parameters' own ranges once bound (the program runs past 1000).
  for (int32_t id : ids) AddList({id}, kProxyTag, -100, 100);
  // The icon shows the section's values from the start.
  FeedAll();
}

int32_t CCatImageBinder::FoldCategory(int32_t stored) {
  if (stored < 0) return kNoCategory;
  return stored > kLastNamedCategory ? kUserCategory : stored;
}

int32_t CCatImageBinder::CategoryOfProgram(Q52730::IRemoteSynth* model, int32_t flatIndex) {
  Q52730::ProgramBankId bank;
  int32_t number = 0;
  if (!SplitProgramIndex(flatIndex, &bank, &number)) return kNoCategory;
  auto* library = dynamic_cast<Q52730::ISoundLibrary*>(model);
  return FoldCategory(GetStoredSoundCategoryAt(library, bank, number, nullptr));
}

bool CCatImageBinder::Update(CGsvControl* proxy, int32_t id, int32_t) {
  auto* icon = dynamic_cast<CXBCtrlCatImage*>(graph_);
  int index = 0;
  if (!icon) return false;
  const int list = FindList(proxy, id, false, &index);
  if (list < 0) return false;
  CCatImageState state;
  if (!icon->GetState(&state)) return false;
  const int32_t v = proxy->GetValue();
  // The word is the raw value except for a multi's status, where 3 (EXT) becomes 2 while 0 and 1
  // pass unchanged.
  int32_t word = v;
  // A program number fills two words: the category here and, below, the number itself.
  if (list == kProgramList) {
    state.s[kCategory] = CategoryOfProgram(model_, v);
  } else if (list == kStatusList && page_ && page_->GetSectionType() == kMultiSection && v > 1) {
    // The multi's status runs Off, INT, BTH, EXT, EX2: BTH shows as INT.
    word = v - 1;
  }
  state.s[kWordOfList[list]] = word;
  icon->SetState(state, true);
  if (page_) page_->SetRedraw(true);
  return true;
}
