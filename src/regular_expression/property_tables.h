#pragma once

// Constant tables of the Unicode property names and values that property escapes accept. Lookups
// are exact and case-sensitive; no Unicode database is consulted.

#include <string_view>

namespace velk::regex {

bool is_general_category_value(std::string_view text);
bool is_script_value(std::string_view text);
bool is_binary_property(std::string_view text);
bool is_property_of_strings(std::string_view text);

// `gc`/`General_Category` take a General_Category value, `sc`/`Script` and
// `scx`/`Script_Extensions` a Script value; any other name has no values.
bool is_valid_property_value(std::string_view name, std::string_view value);

}  // namespace velk::regex
