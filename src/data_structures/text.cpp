/*
 * Holds the growth step of the heap stacks and the UTF-8 text helpers: counting UTF-16 units,
 * decoding code points and changing case. The case conversions scan first and build a new text
 * only when some character would change. Non-ASCII scanning and the full mappings rest on ICU,
 * while the ASCII variant works on bytes alone.
 */
#include "data_structures/text.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "allocator/fatal.h"
#include "data_structures/stack.h"

namespace velk {

namespace stack_detail {

std::uint8_t* stack_grow(std::uint8_t* buffer, std::size_t old_bytes, std::size_t max_bytes,
                         std::size_t* new_bytes) {
  if (old_bytes >= max_bytes) fatal_error("Cannot grow beyond `Self::MAX_CAPACITY`");
  // Testing against half the limit first keeps the doubling from overflowing or passing max_bytes:
  // with a limit of 100, 40 becomes 80 but 60 becomes 100.
  std::size_t doubled = old_bytes > max_bytes / 2 ? max_bytes : old_bytes * 2;
  *new_bytes = doubled;
  return static_cast<std::uint8_t*>(heap_realloc(buffer, doubled));
}

}  // namespace stack_detail

std::uint64_t utf16_length(std::string_view text) {
  std::uint64_t units = 0;
  // Continuation bytes (10xxxxxx) add nothing. In C3 A9 F0 9F 98 80 the lead C3 adds one and F0
  // adds two, giving 3.
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;  // one per character...
    if (byte >= 0xF0) ++units;           // ...and a second for a surrogate pair
  }
  return units;
}

std::uint32_t decode_utf8(std::string_view text, std::size_t& i) {
  auto b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  std::size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
  std::uint32_t cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  // Each continuation byte adds six low bits: E2 82 AC gives 2, then 0x82, then 0x20AC. A sequence
  // cut off by the end of the text stops early, yet i still moves by the full length and may pass
  // text.size().
  for (std::size_t k = 1; k < len && i + k < text.size(); ++k) {
    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  i += len;
  return cp;
}

namespace {

enum class CaseMapping { Lower, Upper };

// Runs ICU's full case mapping (root locale: context rules such as final sigma, no language
// tailoring) over the whole text.
String map_case(std::string_view text, CaseMapping mapping) {
  UErrorCode status = U_ZERO_ERROR;
  UCaseMap* map = ucasemap_open("", 0, &status);
  VELK_ASSERT(U_SUCCESS(status), "case map unavailable");
  String out;
  out.resize(text.size() * 3 + 4);
  for (;;) {
    // ICU functions return at once when handed a failure status, so it is reset before each try.
    // On overflow the return value is the length needed, which sizes the next try.
    status = U_ZERO_ERROR;
    int32_t written =
        mapping == CaseMapping::Lower
            ? ucasemap_utf8ToLower(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                   static_cast<int32_t>(text.size()), &status)
            : ucasemap_utf8ToUpper(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                   static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<std::size_t>(written));
      continue;
    }
    // Output that exactly fills the buffer leaves no room for a terminating NUL; ICU reports that
    // as a warning, not a failure.
    VELK_ASSERT(U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING,
                "case mapping failed");
    out.resize(static_cast<std::size_t>(written));
    break;
  }
  ucasemap_close(map);
  return out;
}

bool changes_when(std::string_view text, CaseMapping mapping) {
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (mapping == CaseMapping::Lower ? (b >= 'A' && b <= 'Z') : (b >= 'a' && b <= 'z')) {
        return true;
      }
      ++i;
      continue;
    }
    auto cp = static_cast<UChar32>(decode_utf8(text, i));
    UProperty property = mapping == CaseMapping::Lower ? UCHAR_CHANGES_WHEN_LOWERCASED
                                                       : UCHAR_CHANGES_WHEN_UPPERCASED;
    if (u_hasBinaryProperty(cp, property)) return true;
  }
  return false;
}

}  // namespace

std::optional<String> to_lowercase_if_changed(std::string_view text) {
  if (!changes_when(text, CaseMapping::Lower)) return std::nullopt;
  return map_case(text, CaseMapping::Lower);
}

std::optional<String> to_uppercase_if_changed(std::string_view text) {
  if (!changes_when(text, CaseMapping::Upper)) return std::nullopt;
  return map_case(text, CaseMapping::Upper);
}

std::optional<String> ascii_lowercase_if_changed(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && !(text[first] >= 'A' && text[first] <= 'Z')) ++first;
  if (first == text.size()) return std::nullopt;
  String out(text.data(), text.size());
  // Everything before first is known to need no change. Bytes of multi-byte characters lie outside
  // A to Z, so UTF-8 sequences stay intact.
  for (std::size_t i = first; i < out.size(); ++i) {
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 32);
  }
  return out;
}

}  // namespace velk
