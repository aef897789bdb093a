#include "ecmascript/url_encoding/url_encoding.h"

#include <array>

#include "span/span.h"

namespace velk {

namespace {

constexpr std::string_view kUnreserved =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.!~*'()";
constexpr std::string_view kReserved = "#$&+,/:;=?@";

// Per byte: bit 0 kept by encodeURIComponent, bit 1 kept by encodeURI, bit 2 reserved (decodeURI
// leaves its escape as written).
constexpr std::uint8_t kKeptByComponent = 1;
constexpr std::uint8_t kKeptByUri = 2;
constexpr std::uint8_t kReservedByte = 4;

constexpr std::array<std::uint8_t, 256> make_byte_classes() {
  std::array<std::uint8_t, 256> classes{};
  for (char c : kUnreserved)
    classes[static_cast<unsigned char>(c)] |= kKeptByComponent | kKeptByUri;
  for (char c : kReserved) classes[static_cast<unsigned char>(c)] |= kKeptByUri | kReservedByte;
  return classes;
}
constexpr std::array<std::uint8_t, 256> kByteClasses = make_byte_classes();

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

UriResult encode(std::string_view text, std::uint8_t kept_class) {
  if (!is_valid_utf8(text)) return {};
  std::size_t first = 0;
  while (first < text.size() &&
         (kByteClasses[static_cast<unsigned char>(text[first])] & kept_class)) {
    ++first;
  }
  if (first == text.size()) return {UriResult::Outcome::Unchanged, {}};
  constexpr char kHex[] = "0123456789ABCDEF";
  String out;
  out.reserve(text.size() + (text.size() - first) * 2);
  out.append(text.data(), first);
  for (std::size_t i = first; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (kByteClasses[byte] & kept_class) {
      out.push_back(static_cast<char>(byte));
      continue;
    }
    out.push_back('%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 15]);
  }
  return {UriResult::Outcome::Changed, std::move(out)};
}

// Decoding byte by byte and validating the whole output at the end gives the engine's answer:
// a raw character in the input is complete UTF-8 of its own, so an escaped lead byte can only be
// completed by escaped continuation bytes, exactly as the engine requires.
UriResult decode(std::string_view text, bool keep_reserved) {
  if (!is_valid_utf8(text)) return {};
  if (text.find('%') == std::string_view::npos) return {UriResult::Outcome::Unchanged, {}};
  String out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      out.push_back(text[i++]);
      continue;
    }
    if (text.size() - i < 3) return {};
    int high = hex_digit_value(text[i + 1]);
    int low = hex_digit_value(text[i + 2]);
    if (high < 0 || low < 0) return {};
    auto value = static_cast<unsigned char>(high * 16 + low);
    if (keep_reserved && (kByteClasses[value] & kReservedByte)) {
      out.append(text.data() + i, 3);
    } else {
      out.push_back(static_cast<char>(value));
    }
    i += 3;
  }
  if (!is_valid_utf8(out)) return {};
  return {UriResult::Outcome::Changed, std::move(out)};
}

}  // namespace

UriResult apply_uri_function(UriFunction function, std::string_view text) {
  switch (function) {
    case UriFunction::EncodeUri:
      return encode(text, kKeptByUri);
    case UriFunction::EncodeUriComponent:
      return encode(text, kKeptByComponent);
    case UriFunction::DecodeUri:
      return decode(text, true);
    case UriFunction::DecodeUriComponent:
      return decode(text, false);
  }
  return {};
}

}  // namespace velk
