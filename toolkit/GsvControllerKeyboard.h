#pragma once
// The performance keyboard of the front panel: 88 notes from note 21 on a 676 x 70 picture of
// 52 vertical segments. The one source for the keyboard control's record (built by
// GsvControllerKeyboardData, GsvKeyboard.h) and for the skin generator that paints the picture
// (resources/). Constant data, header only.

namespace gsv_controller_keyboard {

inline constexpr int kNotes = 88;
inline constexpr int kBaseNote = 21;
inline constexpr int kSegments = 52;
inline constexpr int kWidth = 676;
inline constexpr int kHeight = 70;
inline constexpr int kWhiteKeys = 52;
inline constexpr int kWhiteKeyWidth = 13;
// Rows 0 .. kBlackKeyRows - 1 give every note a run; the rows below only the white keys.
inline constexpr int kBlackKeyRows = 47;

// Left edges of the segments; each ends where the next begins, the last at kWidth.
inline constexpr int kSegmentLeft[kSegments] = {
    0,   8,   22,  32,  46,  62,  70,  84,  100, 114, 122, 138, 152, 162, 176, 190, 205, 214,
    228, 244, 252, 266, 282, 296, 304, 320, 334, 344, 358, 372, 387, 396, 410, 426, 434, 448,
    464, 478, 486, 502, 516, 526, 540, 554, 569, 578, 592, 608, 616, 630, 646, 660};

// Left edges of the notes' pixel runs in the upper rows, in note order; each run ends where the
// next begins, the last at kWidth.
inline constexpr int kRunStart[kNotes] = {
    0,   11,  19,  26,  34,  42,  49,  57,  65,  72,  80,  87,  95,  102, 110, 117, 125, 133,
    140, 148, 156, 163, 171, 178, 186, 193, 201, 208, 216, 224, 231, 239, 247, 254, 262, 269,
    277, 284, 292, 299, 307, 315, 322, 330, 338, 345, 353, 360, 368, 375, 383, 390, 398, 406,
    413, 421, 429, 436, 444, 451, 459, 466, 474, 481, 489, 497, 504, 512, 520, 527, 535, 542,
    550, 557, 565, 572, 580, 588, 595, 603, 611, 618, 626, 633, 641, 648, 656, 663};

constexpr bool IsBlack(int midiNote) {
  const int pc = midiNote % 12;
  return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

}  // namespace gsv_controller_keyboard
