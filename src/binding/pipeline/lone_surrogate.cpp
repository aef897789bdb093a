#include "binding/pipeline/lone_surrogate.h"

namespace velk {

std::optional<LoneSurrogate> find_lone_surrogate(std::u16string_view utf16) {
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
      return LoneSurrogate{offset, static_cast<std::uint16_t>(unit)};
    } else {
      offset += 3;
    }
  }
  return std::nullopt;
}

}  // namespace velk
