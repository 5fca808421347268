#pragma once
// The source chooser of the copy dialogs: a stored sound named by an optional kind list
// (Program, Combination, Song), a category list and a name field holding the position in the
// category ("007 NAME"). The members differ in a few rules, which Rules names.
//
// Positions past a category's end name its last sound; an empty category names none, and the
// chooser then gives no source at all (the dialog refuses before calling the model).
//
// Main thread only.
#include <cstdint>
#include <string>

class CGsvControl;
class CGsvCtrlCharEditText;
class UtilityDialogPage;
class XEControlCreater;
class XEDropdownList;

namespace Q52730 {
class IRemoteSynth;
class ISoundLibrary;
}  // namespace Q52730

class SourceChooser {
 public:
  enum Kind : int32_t { kProgram = 0, kCombination = 1, kSong = 2 };
  static constexpr int32_t kUserCategory = 11;
  static constexpr int32_t kUnlistedMaximum = 511;

  struct Rules {
    // Without a kind list: the category lists read, -1 for the current mode's.
    int32_t fixedListKind = -1;
    bool hasKindList = true;
    // The category "USER" keeps the position (only the maximum changes).
    bool userKeepsPosition = false;
    // The category list is refilled only when the kind differs from the last refill's.
    bool refillOnNewKindOnly = false;
    // Counts only for categories 0 to 10 whose list exists; the maximum is 0 otherwise.
    bool countOnlyListedCategories = false;
    // For the kind Song at building: the single item " " (else no items).
    bool songPlaceholderAtBuild = true;
  };

  struct Source {
    int32_t kind = kProgram;
    int32_t bankId = 0;
    int32_t number = 0;
  };

  explicit SourceChooser(const Rules& rules) : rules_(rules) {}

  // The initial category: the one whose list (of the mode's lists) holds the current sound; 0
  // when none does.
  void Construct(Q52730::IRemoteSynth* model, int32_t listMode);
  // The kind list (when the rules have one) with its initial kind, the category list and the
  // name field, made on page. Ids and positions are the member's.
  struct Layout {
    int32_t kindId = -1, kindX = 0, kindY = 0;
    int32_t categoryId = 0, categoryX = 0, categoryY = 0, categoryStyle = 12;
    int32_t nameId = 1, nameX = 0, nameY = 0;
  };
  void Build(UtilityDialogPage* page, const XEControlCreater& f, const Layout& layout, int32_t initialKind,
             bool fillCategories = true);
  // SetCategory(category list's value), then UpdateNameField.
  void Refresh();

  void SetCategory(int32_t category);
  void UpdateNameField();
  void FillCategoryList();
  // The reactions to the kind list, the category list, the name field (drag and typed text);
  // false for any other control.
  bool OnValue(CGsvControl* control, int value);
  bool OnText(CGsvControl* control, const char* text);

  // The chosen sound; false when it names none. A program or combination comes from the
  // category list; a song is number position of bank 0.
  bool Resolve(Source* out) const;

  int32_t GetKind() const;
  int32_t GetCategory() const;
  int32_t GetPosition() const;
  int32_t GetMaximum() const { return maximum_; }
  int32_t GetInitialCategory() const { return initialCategory_; }
  XEDropdownList* GetKindList() const { return kindList_; }
  XEDropdownList* GetCategoryList() const { return categoryList_; }
  CGsvCtrlCharEditText* GetNameField() const { return nameField_; }

  // The category lists of a kind: 2 for Program, 0 for Combination; -1 for Song.
  static int32_t ListKindOf(int32_t kind);

 private:
  // The lists the category list and the names read now.
  int32_t ListKind() const;
  void FillCategoryNames(int32_t listKind);

  Rules rules_;
  Q52730::IRemoteSynth* model_ = nullptr;
  Q52730::ISoundLibrary* library_ = nullptr;
  int32_t listMode_ = -1;
  int32_t initialCategory_ = 0;
  int32_t maximum_ = kUnlistedMaximum;
  int32_t lastRefilledKind_ = -1;
  XEDropdownList* kindList_ = nullptr;
  XEDropdownList* categoryList_ = nullptr;
  CGsvCtrlCharEditText* nameField_ = nullptr;
};

// The initial kind of the kind list: 0 in modes 2 and 3, 1 in modes 0 and 1, 2 in mode 4, else 0.
int32_t InitialSourceKind(int32_t mode);
