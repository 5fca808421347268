#pragma once

// The process-wide knob mode that the knobs read at the start of every gesture: how dragging
// turns a knob. The editor base stores the host's choice here (setKnobMode); 2 until then.
//
// Any thread (an atomic word).
inline constexpr int kGsvKnobCircular = 0;
inline constexpr int kGsvKnobRelativeCircular = 1;
inline constexpr int kGsvKnobLinear = 2;

int GsvGetKnobMode();
// Any value is stored; the knobs treat values other than 0 and 1 as linear.
void GsvSetKnobMode(int mode);
