#include "span/span.h"

#include "allocator/fatal.h"
#include "span/source_type.h"

namespace velk {

namespace {

bool is_char_boundary(std::string_view text, std::uint32_t offset) {
  if (offset == 0 || offset == text.size()) return true;
  auto byte = static_cast<unsigned char>(text[offset]);
  return byte < 0x80 || byte >= 0xC0;
}


}  // namespace

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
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
      return false;
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

std::string_view span_text(Span span, std::string_view source) {
  VELK_ASSERT(span.start <= span.end && span.end <= source.size(), "span out of bounds");
  VELK_ASSERT(is_char_boundary(source, span.start) && is_char_boundary(source, span.end),
              "span is not on a character boundary");
  return source.substr(span.start, span.end - span.start);
}

std::optional<FileExtension> source_kind_from_extension(std::string_view extension) {
  static constexpr std::string_view kNames[] = {"js", "mjs", "cjs", "jsx",
                                                "ts", "mts", "cts", "tsx"};
  for (std::size_t i = 0; i < 8; ++i) {
    if (extension == kNames[i]) return static_cast<FileExtension>(i);
  }
  return std::nullopt;
}

std::optional<SourceType> SourceType::from_file_name(std::string_view path) {
  std::size_t slash = path.find_last_of('/');
  std::string_view file_name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (!is_valid_utf8(file_name)) return std::nullopt;
  std::size_t dot = file_name.rfind('.');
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
    std::string_view stem = file_name.substr(0, file_name.size() - 4);
    if (stem.size() >= 2 && stem.substr(stem.size() - 2) == ".d") {
      type.language = Language::TypeScriptDefinition;
    }
  }
  return type;
}

}  // namespace velk
