#pragma once

#include <cstdint>

namespace velk::number_text {

// The Number::toString text of a finite double: the shortest digits that read back as the same
// value, laid out as the language lays them out ("1e+21", "0.000001", "1.5e-7"); "0" for both
// zeros. `buffer` must hold at least 25 bytes; returns the end of the written text.
char* write_shortest_number(char* buffer, double value);

}  // namespace velk::number_text
