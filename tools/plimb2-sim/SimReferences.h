#pragma once

namespace plimb2sim {

struct SimMemory;

// The programs a sound names by bank and number (a program's two slots, a combination's drum
// program) become user programs of the kind the reference asks for: a reference that names no
// user program or one that does not fit names the first, in bank order, that fits.
void FitReferences(SimMemory& memory);

}  // namespace plimb2sim
