#pragma once

// The characters and styles graphical reports are drawn with. Reports are plain ASCII with no
// terminal escapes: the host stores them as text, never writes them to a terminal itself.

#include <string_view>

namespace velk {

struct CharacterSet {
  char hbar;
  char vbar;
  char vbar_break;
  char uarrow;
  char rarrow;
  char ltop;
  char lbot;
  char lcross;
  char rcross;
  char underbar;
  char underline;
  std::string_view error;
  std::string_view warning;
  std::string_view advice;

  static constexpr CharacterSet ascii() {
    return CharacterSet{'-', '|', ':', '^', '>', ',', '`', '|', '|', '|', '^', "x", "!", ">"};
  }
};

// A style wraps a written value in terminal effects. The plain style adds nothing, and it is
// the only one reports use.
struct Style {
  std::string_view prefix;
  std::string_view suffix;
};

struct StyleSet {
  Style error;
  Style warning;
  Style advice;
  Style help;
  Style link;
  Style linenum;
  Style highlight;  // the one style labels take in turn

  static constexpr StyleSet plain() { return StyleSet{}; }
};

}  // namespace velk
