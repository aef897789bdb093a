/*
 * Describes a source by three independent choices, language, module kind and JSX variant, and
 * declares how they are derived from a file name. The name's extension is matched first, and the
 * language, kind and variant follow from it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velk {

enum class Language : std::uint8_t { JavaScript = 0, TypeScript = 1, TypeScriptDefinition = 2 };
enum class ModuleKind : std::uint8_t { Script = 0, Module = 1 };
enum class LanguageVariant : std::uint8_t { Standard = 0, Jsx = 1 };

// The values double as positions in the name table that source_kind_from_extension searches, so
// the two must keep the same order.
enum class FileExtension : std::uint8_t {
  Js = 0,
  Mjs = 1,
  Cjs = 2,
  Jsx = 3,
  Ts = 4,
  Mts = 5,
  Cts = 6,
  Tsx = 7,
};

struct SourceType {
  Language language = Language::JavaScript;
  ModuleKind module_kind = ModuleKind::Module;
  LanguageVariant variant = LanguageVariant::Standard;

  // True for declaration files as well; is_typescript_definition() tells them apart.
  constexpr bool is_typescript() const { return language != Language::JavaScript; }
  constexpr bool is_typescript_definition() const {
    return language == Language::TypeScriptDefinition;
  }
  constexpr bool is_javascript() const { return language == Language::JavaScript; }
  constexpr bool is_module() const { return module_kind == ModuleKind::Module; }
  constexpr bool is_script() const { return module_kind == ModuleKind::Script; }
  constexpr bool is_jsx() const { return variant == LanguageVariant::Jsx; }

  static constexpr SourceType js_script() {
    return {Language::JavaScript, ModuleKind::Script, LanguageVariant::Standard};
  }
  static constexpr SourceType js_module() {
    return {Language::JavaScript, ModuleKind::Module, LanguageVariant::Standard};
  }

  // The source type of a file name from its extension; nothing when the name has no extension
  // this system knows (the caller decides the fallback).
  static std::optional<SourceType> from_file_name(std::string_view path);

  friend constexpr bool operator==(SourceType a, SourceType b) = default;
};
static_assert(sizeof(SourceType) == 3);

// Expects the extension without its dot and matches case exactly: "ts" is found, while ".ts" and
// "TS" give nothing.
std::optional<FileExtension> source_kind_from_extension(std::string_view extension);

}  // namespace velk
