#pragma once

// Which language a minify call parses: from the `module` option and the file name.

#include <optional>
#include <string_view>

#include "span/source_type.h"

namespace velk {

// The last component of a "/"-separated path, skipping repeated and trailing separators and "."
// components; nothing for "..", for "/" alone and for the empty text. A backslash is an ordinary
// character.
std::optional<std::string_view> path_file_name(std::string_view path);

// The text after the last "." of a file name; nothing when it has no ".", or only a leading one.
std::optional<std::string_view> file_name_extension(std::string_view file_name);

// Given a file name without its final ".ts": whether one of its last two "."-separated pieces is
// exactly "d" (`a.d.ts`, `a.d.css.ts`, `d.ts`).
bool is_declaration_stem(std::string_view stem);

// `module` true reads JavaScript as a module whatever the name. Otherwise the extension picks the
// language, and a name this system has no language for gives JavaScript; `module` false reads
// any of them as a script, and without the option the extension also decides between script and
// module (a name without a known extension gives a module). Never fails.
SourceType source_type_for(std::optional<bool> module, std::string_view file_name);

}  // namespace velk
