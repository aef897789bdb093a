#include "binding/pipeline/lone_surrogate.h"

namespace velk {

namespace {

// Calls `found` with each lone surrogate until it returns false.
template <typename Found>
void for_each_lone_surrogate(std::u16string_view utf16, Found found) {
  std::uint32_t offset = 0;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char16_t unit = utf16[i];
    if (unit < 0x80) {
      offset += 1;
    } else if (unit < 0x800) {
      offset += 2;
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
               utf16[i + 1] <= 0xDFFF) {
      offset += 4;
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      if (!found(LoneSurrogate{offset, static_cast<std::uint16_t>(unit)})) return;
      offset += 3;  // the U+FFFD that stands in its place
    } else {
      offset += 3;
    }
  }
}

}  // namespace

std::optional<LoneSurrogate> find_lone_surrogate(std::u16string_view utf16) {
  std::optional<LoneSurrogate> first;
  for_each_lone_surrogate(utf16, [&](LoneSurrogate lone) {
    first = lone;
    return false;
  });
  return first;
}

Vec<LoneSurrogate> find_lone_surrogates(std::u16string_view utf16) {
  Vec<LoneSurrogate> all;
  for_each_lone_surrogate(utf16, [&](LoneSurrogate lone) {
    all.push_back(lone);
    return true;
  });
  return all;
}

}  // namespace velk
