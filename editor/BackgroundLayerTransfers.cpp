/*
 * Turns an editor command id into one model command and reports a failure in a message box. A
 * table row gives the command's code and says where each of its four arguments comes from. The
 * layer finds the row, checks its protection parameter, asks the user, fills in the arguments and
 * only then calls the model. Success is silent; a failure is shown with a text picked from the
 * status, followed by what the model itself has to tell.
 */
#include "editor/BackgroundLayer.h"
#include "editor/CommandFailure.h"
#include "link/synth/RetryQuestion.h"
#include "model/Section.h"
#include "toolkit/GsvMessageBox.h"

namespace {

// Where an argument of a command comes from.
enum class Arg : uint8_t { kZero, kMinusOne, k255, k5, k6, kMode, kBank, kNumber, kPattern };

struct TransferRow {
  int commandId;
  int32_t code;
  Arg args[4];
  uint32_t protectedBy;  // global parameter that refuses the command when non-zero; 0 none
};

constexpr uint32_t kArpProtect = 0x80000208u;
constexpr uint32_t kSongProtect = 0x80000209u;
constexpr Arg Z = Arg::kZero, M1 = Arg::kMinusOne, F = Arg::k255;

// Each id stands in one row, but several ids may share a code: 1046 and 1064 both send 30 with the
// same arguments, while 1015 and 1017 both send 3 with different ones. A row whose id lies outside
// the range tested in FindTransfer would never be found.
constexpr TransferRow kTransfers[] = {
    {1013, 1, {Z, Z, Z, Z}, 0},
    {1012, 2, {Z, Z, Z, Z}, 0},
    {1015, 3, {Arg::kMode, M1, M1, F}, 0},
    {1022, 3, {Arg::kMode, M1, M1, F}, 0},
    {1028, 3, {Arg::kMode, M1, M1, Arg::k6}, 0},
    {1017, 3, {Arg::kMode, Arg::kBank, Arg::kNumber, Arg::k5}, 0},
    {1024, 3, {Arg::kMode, Arg::kBank, Arg::kNumber, Arg::k5}, 0},
    {1030, 3, {Arg::kMode, Arg::kBank, Arg::kNumber, Arg::k6}, 0},
    {1019, 3, {Arg::kMode, Arg::kBank, M1, F}, 0},
    {1026, 3, {Arg::kMode, Arg::kBank, M1, F}, 0},
    {1014, 4, {Arg::kMode, M1, M1, F}, 0},
    {1021, 4, {Arg::kMode, M1, M1, F}, 0},
    {1027, 4, {Arg::kMode, M1, M1, F}, 0},
    {1016, 4, {Arg::kMode, Arg::kBank, Arg::kNumber, F}, 0},
    {1023, 4, {Arg::kMode, Arg::kBank, Arg::kNumber, F}, 0},
    {1029, 4, {Arg::kMode, Arg::kBank, Arg::kNumber, F}, 0},
    {1018, 4, {Arg::kMode, Arg::kBank, M1, F}, 0},
    {1025, 4, {Arg::kMode, Arg::kBank, M1, F}, 0},
    {1003, 8, {Z, Z, Z, Z}, 0},
    {1006, 11, {Z, Z, Z, Z}, 0},
    {1007, 12, {Z, Z, Z, Z}, 0},
    {1036, 19, {Z, Z, Z, Z}, 0},
    {1079, 27, {Z, Z, Z, Z}, kSongProtect},
    {1078, 29, {Z, Z, Z, Z}, 0},
    {1046, 30, {Z, Z, Z, Z}, 0},
    {1064, 30, {Z, Z, Z, Z}, 0},
    {1045, 31, {Z, Z, Z, Z}, 0},
    {1067, 34, {M1, Z, Z, Z}, 0},
    {1048, 35, {M1, F, Z, Z}, 0},
    {1047, 36, {M1, Z, Z, Z}, 0},
    {1049, 41, {Arg::kPattern, Z, Z, Z}, kArpProtect},
    {1052, 42, {M1, Z, Z, Z}, 0},
    {1054, 42, {Arg::kPattern, Z, Z, Z}, 0},
    {1051, 43, {M1, Z, Z, Z}, 0},
    {1053, 43, {Arg::kPattern, Z, Z, Z}, 0},
    {1059, 48, {Arg::kPattern, Z, Z, Z}, kArpProtect},
    {1060, 49, {Arg::kPattern, Z, Z, Z}, kArpProtect},
    {1042, 51, {M1, F, Z, Z}, 0},
    {1044, 52, {M1, F, Z, Z}, 0},
    {1043, 53, {M1, Z, Z, Z}, 0},
    {1062, 54, {Z, Z, Z, Z}, 0},
    {1063, 55, {Z, Z, Z, Z}, 0},
};

const TransferRow* FindTransfer(int commandId) {
  // The range is only a quick way out; an id inside it without a row, such as 1004, still gives
  // null after the search.
  if (commandId < 1002 || commandId > 1079) return nullptr;
  for (const TransferRow& row : kTransfers)
    if (row.commandId == commandId) return &row;
  return nullptr;
}

// A status without a text of its own, 0 included, gives the plain " Error".
std::string FailureSuffix(LinkStatus status) {
  switch (status) {
    case 0x80000004u: return std::string(" Error\n") + Q52730::kTimeOutWords;
    case 0xC0000002u: return " Error\nWrite Protected.";
    case 0xC0000004u: return " Error\nMode is Wrong";
    case 0xC0000041u: return " Error\nPreset data.";
    case 0x80000006u: return " Error\nNo answer on either MIDI channel.";  // linkstatus::kChannelLost
    default: return " Error";
  }
}

// Null when the model has no pattern section or the section does not offer this interface, so
// callers test the result.
Q52730::IGlobalArraySection* PatternSection(Q52730::IRemoteSynth* model) {
  return dynamic_cast<Q52730::IGlobalArraySection*>(model->GetArpPatternSection());
}

}  // namespace

void BackgroundLayer::ExecuteTransferCommand(int commandId, const std::string& label) {
  const TransferRow* row = FindTransfer(commandId);
  Q52730::IRemoteSynth* model = GetModel();
  if (!row || !model) return;
  const std::string product = GetProductName();
  CGsvWindow* window = GetWindow();

  if (row->protectedBy != 0) {
    Q52730::ISection* global = model->GetGlobalSection();
    // The parameter id has its top bit set, so the cast hands it over as a negative number with
    // the same bits.
    if (global && global->GetValue(static_cast<int32_t>(row->protectedBy)) != 0) {
      TellCommandFailure(label + " Error\nWrite Protected.", product, window);
      return;
    }
  }

  Q52730::IGlobalArraySection* patterns = PatternSection(model);
  std::string shown = label;
  // The step counts from 0 but is shown from 1: step 2 reads as 3, both in the question and in a
  // failure text.
  if (commandId == 1059 || commandId == 1060)
    shown += " " + std::to_string((patterns ? patterns->GetCurrentStep() : 0) + 1);

  // Only the answer 1 lets the command go on.
  if (GsvMessageBox((shown + "?").c_str(), product.c_str(), window, 1, 5) != 1) return;

  // Bank, number, mode and pattern index are read after the question is answered, so the command
  // gets the values current at that moment.
  const Q52730::SoundRef current = model->GetCurrentBankIndex();
  int32_t values[4] = {};
  for (int i = 0; i < 4; ++i) {
    switch (row->args[i]) {
      case Arg::kZero: values[i] = 0; break;
      case Arg::kMinusOne: values[i] = -1; break;
      case Arg::k255: values[i] = 255; break;
      case Arg::k5: values[i] = 5; break;
      case Arg::k6: values[i] = 6; break;
      case Arg::kMode: values[i] = model->GetMode(); break;
      case Arg::kBank: values[i] = current.bank; break;
      case Arg::kNumber: values[i] = current.number; break;
      case Arg::kPattern: values[i] = patterns ? patterns->GetCurrentIndex() : 0; break;
    }
  }
  LinkStatus status = 0;
  if (model->ExecuteCommand(row->code, values[0], values[1], values[2], values[3], &status)) return;
  std::string text = shown + FailureSuffix(status);
  // Why the model refused what came back (a dump it could not take): in this box, not one of its own.
  if (const std::string told = model->TakeTold(); !told.empty()) text += "\n" + told;
  // What the command left out because the editor never had it.
  if (const std::string note = model->GetCommandNote(); !note.empty()) text += "\n" + note;
  TellCommandFailure(text, product, window);
}
