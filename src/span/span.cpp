/*
 * Checks and converts UTF-8 text, cuts spans out of it and derives a source type from a file name.
 * Validation and UTF-16 conversion share one strict decoder for non-ASCII sequences and step over
 * ASCII in blocks, so they accept exactly the same texts. File names pass through the same
 * validation before their extension is looked up.
 */
#include "span/span.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "allocator/fatal.h"
#include "span/source_type.h"

namespace velk {

namespace {

// The offset must not exceed the text size. Bytes 0x80 to 0xBF continue a character, so in the two
// bytes C3 A9 offset 1 is not a boundary, while 0 and 2 are.
bool is_char_boundary(std::string_view text, std::uint32_t offset) {
  if (offset == 0 || offset == text.size()) return true;
  auto byte = static_cast<unsigned char>(text[offset]);
  return byte < 0x80 || byte >= 0xC0;
}

// Eight bytes must be readable at `bytes`, with no alignment needed thanks to the memcpy. The mask
// picks the top bit of each byte, so byte order does not matter.
bool ascii_word(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080ull) == 0;
}

// The length of the strict UTF-8 sequence for one code point above ASCII at `i`, with the code
// point in `cp`; 0 when the bytes there are not one.
std::size_t read_sequence(std::string_view text, std::size_t i, std::uint32_t& cp) {
  const auto b = static_cast<unsigned char>(text[i]);
  std::size_t len;
  // The lead byte gives the length and the top bits of the code point. A stray continuation byte,
  // or one from 0xF8 up, matches no pattern.
  if ((b & 0xE0) == 0xC0) {
    len = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  // The length is checked before any further byte is read. Each continuation byte then adds six
  // bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Well-shaped bytes can still be invalid: C0 80 decodes to 0, which needs only one byte, and ED
  // A0 80 decodes to the surrogate 0xD800.
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
      cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return 0;
  }
  return len;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    // A block holding any non-ASCII byte falls through to single steps, and the block test is
    // tried again after each. Empty text is valid.
    if (i + 8 <= n && ascii_word(text.data() + i)) {
      i += 8;
    } else if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
    } else {
      std::uint32_t cp = 0;
      const std::size_t len = read_sequence(text, i, cp);
      if (len == 0) return false;
      i += len;
    }
  }
  return true;
}

bool is_ascii(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    if (!ascii_word(text.data() + i)) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

// On failure the units before the bad sequence have already been written to `out`, so its contents
// must be ignored.
std::optional<std::size_t> utf8_to_utf16(std::string_view text, char16_t* out) {
  std::size_t i = 0;
  std::size_t units = 0;
  const std::size_t n = text.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  while (i < n) {
#if defined(__SSE2__)
    // Sixteen ASCII bytes widen to sixteen units with two unpacks against zero.
    if (i + 16 <= n) {
      // No sequence yields more units than it has bytes, so `units` never passes `i`, and storing
      // sixteen units stays within the promised room.
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      if (_mm_movemask_epi8(chunk) == 0) {
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + units), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + units + 8),
                         _mm_unpackhi_epi8(chunk, zero));
        units += 16;
        i += 16;
        continue;
      }
    }
#endif
    if (i + 8 <= n && ascii_word(text.data() + i)) {
      for (std::size_t k = 0; k < 8; ++k) out[units + k] = bytes[i + k];
      units += 8;
      i += 8;
      continue;
    }
    if (bytes[i] < 0x80) {
      out[units++] = bytes[i++];
      continue;
    }
    std::uint32_t cp = 0;
    const std::size_t len = read_sequence(text, i, cp);
    if (len == 0) return std::nullopt;
    i += len;
    if (cp < 0x10000) {
      out[units++] = static_cast<char16_t>(cp);
    } else {
      // The 20 bits left after the subtraction are split into two halves. U+1F600 leaves 0xF600,
      // whose halves 0x3D and 0x200 give D83D DE00.
      cp -= 0x10000;
      out[units++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      out[units++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
  }
  return units;
}

std::string_view span_text(Span span, std::string_view source) {
  // The range is asserted first because the boundary test reads the byte at each offset. The
  // result views the bytes of `source` and is valid only while they are.
  VELK_ASSERT(span.start <= span.end && span.end <= source.size(), "span out of bounds");
  VELK_ASSERT(is_char_boundary(source, span.start) && is_char_boundary(source, span.end),
              "span is not on a character boundary");
  return source.substr(span.start, span.end - span.start);
}

std::optional<FileExtension> source_kind_from_extension(std::string_view extension) {
  static constexpr std::string_view kNames[] = {"js", "mjs", "cjs", "jsx",
                                                "ts", "mts", "cts", "tsx"};
  for (std::size_t i = 0; i < 8; ++i) {
    // The position in the table is the enum value, so reordering either one alone would return
    // wrong kinds.
    if (extension == kNames[i]) return static_cast<FileExtension>(i);
  }
  return std::nullopt;
}

std::optional<SourceType> SourceType::from_file_name(std::string_view path) {
  // Only '/' separates directories, and only the part after the last one is validated, so a dot in
  // a directory name is never taken for an extension.
  std::size_t slash = path.find_last_of('/');
  std::string_view file_name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (!is_valid_utf8(file_name)) return std::nullopt;
  std::size_t dot = file_name.rfind('.');
  // A name whose only dot comes first, such as ".ts", counts as having no extension.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::optional<FileExtension> extension = source_kind_from_extension(file_name.substr(dot + 1));
  if (!extension) return std::nullopt;

  SourceType type;
  FileExtension ext = *extension;
  type.module_kind =
      (ext == FileExtension::Cjs || ext == FileExtension::Cts) ? ModuleKind::Script
                                                               : ModuleKind::Module;
  type.variant = (ext == FileExtension::Jsx || ext == FileExtension::Tsx)
                     ? LanguageVariant::Jsx
                     : LanguageVariant::Standard;
  bool javascript = ext == FileExtension::Js || ext == FileExtension::Mjs ||
                    ext == FileExtension::Cjs || ext == FileExtension::Jsx;
  type.language = javascript ? Language::JavaScript : Language::TypeScript;

  // Both "a.d.ts" and "a.d.css.ts" are definitions: for the latter the last piece is "css" and the
  // one before it "d". A bare "d.ts" qualifies too, its whole stem being "d".
  if (ext == FileExtension::Ts) {
    // A declaration file has a "d" among the last two dot-separated pieces before ".ts".
    std::string_view stem = file_name.substr(0, file_name.size() - 3);
    std::size_t last_dot = stem.rfind('.');
    std::string_view last = last_dot == std::string_view::npos ? stem : stem.substr(last_dot + 1);
    bool is_definition = last == "d";
    if (!is_definition && last_dot != std::string_view::npos) {
      std::string_view before = stem.substr(0, last_dot);
      std::size_t second_dot = before.rfind('.');
      std::string_view second =
          second_dot == std::string_view::npos ? before : before.substr(second_dot + 1);
      is_definition = second == "d";
    }
    if (is_definition) type.language = Language::TypeScriptDefinition;
  } else if (ext == FileExtension::Mts || ext == FileExtension::Cts) {
    // Here the stem must end in ".d": "a.d.mts" is a definition, but "d.mts" and "a.d.css.mts"
    // stay plain TypeScript. The module kind set above is kept, so "a.d.cts" is a script.
    std::string_view stem = file_name.substr(0, file_name.size() - 4);
    if (stem.size() >= 2 && stem.substr(stem.size() - 2) == ".d") {
      type.language = Language::TypeScriptDefinition;
    }
  }
  return type;
}

}  // namespace velk
