/*
 * Chooses the language, JSX variant and module kind to parse with. The path is cut to its last
 * component, that to its extension, and the extension picks a source type, with TypeScript names
 * also checked for a declaration file. The `module` option is applied around this: true skips the
 * name altogether, false overrides the module kind afterwards.
 */
#include "binding/pipeline/source_type.h"

namespace velk {

std::optional<std::string_view> path_file_name(std::string_view path) {
  std::string_view rest = path;
  // Walks from the right: "src/a.ts/./" yields "", then ".", then "a.ts", which is returned.
  while (!rest.empty()) {
    std::size_t slash = rest.rfind('/');
    std::string_view component = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(0, slash);
    if (component.empty() || component == ".") continue;
    if (component == "..") return std::nullopt;
    return component;
  }
  return std::nullopt;
}

std::optional<std::string_view> file_name_extension(std::string_view file_name) {
  std::size_t dot = file_name.rfind('.');
  // ".js" therefore has no extension, while "a." has an empty one.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return file_name.substr(dot + 1);
}

bool is_declaration_stem(std::string_view stem) {
  std::string_view rest = stem;
  // Two pieces at most are looked at: "a.d.css" passes on its second, but "a.d.b.c" fails because
  // "c" and "b" use up both turns.
  for (int piece = 0; piece < 2; ++piece) {
    std::size_t dot = rest.rfind('.');
    std::string_view last = dot == std::string_view::npos ? rest : rest.substr(dot + 1);
    if (last == "d") return true;
    if (dot == std::string_view::npos) return false;
    rest = rest.substr(0, dot);
  }
  return false;
}

namespace {

SourceType source_type_from_name(std::string_view file_name) {
  std::optional<std::string_view> name = path_file_name(file_name);
  std::optional<std::string_view> extension;
  if (name) extension = file_name_extension(*name);
  if (extension && *extension == "js") return SourceType::js_script();
  if (!extension) return SourceType::js_module();
  std::optional<FileExtension> kind = source_kind_from_extension(*extension);
  if (!kind) return SourceType::js_module();

  SourceType type = SourceType::js_module();
  switch (*kind) {
    case FileExtension::Js:
      return SourceType::js_script();
    case FileExtension::Mjs:
      break;
    case FileExtension::Cjs:
      type.module_kind = ModuleKind::Script;
      break;
    case FileExtension::Jsx:
      type.variant = LanguageVariant::Jsx;
      break;
    case FileExtension::Ts:
      // Three characters are ".ts" with its dot, so "a.d.ts" leaves "a.d". `name` is present here,
      // since the extension was taken from it.
      type.language = is_declaration_stem(name->substr(0, name->size() - 3))
                          ? Language::TypeScriptDefinition
                          : Language::TypeScript;
      break;
    case FileExtension::Mts:
    case FileExtension::Cts: {
      std::string_view stem = name->substr(0, name->size() - 4);
      // Narrower than the ".ts" test: "a.d.mts" is a declaration file, but "a.d.css.mts" and
      // "d.mts" are not.
      bool declaration = stem.size() >= 2 && stem.substr(stem.size() - 2) == ".d";
      type.language = declaration ? Language::TypeScriptDefinition : Language::TypeScript;
      if (*kind == FileExtension::Cts) type.module_kind = ModuleKind::Script;
      break;
    }
    case FileExtension::Tsx:
      type.language = Language::TypeScript;
      type.variant = LanguageVariant::Jsx;
      break;
  }
  return type;
}

}  // namespace

SourceType source_type_for(std::optional<bool> module, std::string_view file_name) {
  if (module.value_or(false)) return SourceType::js_module();
  SourceType type = source_type_from_name(file_name);
  // An explicit script keeps the language the name gives: a `.ts` file then reads as a global
  // TypeScript script, a `.d.ts` file as global declarations.
  if (module.has_value()) type.module_kind = ModuleKind::Script;
  return type;
}

}  // namespace velk
