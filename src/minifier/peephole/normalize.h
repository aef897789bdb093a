#pragma once

// The normalize pass: run once before the peephole passes, to bring the tree into the shapes the
// folds expect. It defines no hooks yet, so its walk changes nothing.

namespace velk {

struct NormalizePass {};

}  // namespace velk
