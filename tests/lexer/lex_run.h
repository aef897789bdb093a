#pragma once

// Lexes a whole text and keeps what the tests look at: the tokens, their values and the
// diagnostics written as "message@start-end".

#include <fmt/format.h>

#include <ostream>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "parser/lexer/lexer.h"

namespace velk::testing {

// A text built by the helpers below; gtest prints it as a quoted text, not byte by byte.
struct Text {
  String text;
  friend bool operator==(const Text& a, std::string_view b) { return a.text == b; }
  friend void PrintTo(const Text& t, std::ostream* out) {
    *out << '"' << std::string_view(t.text) << '"';
  }
};

inline Text describe_errors(const Vec<VelkDiagnostic>& errors) {
  String out;
  for (const VelkDiagnostic& error : errors) {
    if (!out.empty()) out += "; ";
    out.append(error.message());
    const Vec<LabeledSpan>* labels = error.label_list();
    if (labels != nullptr && !labels->empty()) {
      const SourceSpan& span = labels->front().span;
      fmt::format_to(std::back_inserter(out), "@{}-{}", span.offset, span.end());
    }
  }
  return Text{out};
}

struct LexRun {
  Allocator arena;
  Lexer lexer;
  Vec<LexToken> tokens;

  explicit LexRun(std::string_view text, SourceType type = SourceType::js_module())
      : lexer(arena, text, type) {
    // Bounded so that a lexer that fails to advance ends the test instead of hanging it.
    for (int i = 0; i < 100000; ++i) {
      LexToken token = lexer.next_token();
      tokens.push_back(token);
      if (token.kind == TokenKind::Eof) break;
    }
  }

  // The kind names of every token before the final `Eof`, separated by spaces.
  Text kinds() const {
    String out;
    for (const LexToken& token : tokens) {
      if (token.kind == TokenKind::Eof) break;
      if (!out.empty()) out += ' ';
      out.append(kind_name(token.kind));
    }
    return Text{out};
  }
  Text errors() const { return describe_errors(lexer.errors); }
  std::string_view value(std::size_t i) const { return lexer.token_value(tokens[i]).view(); }
  std::string_view text(std::size_t i) const {
    return lexer.source_text().substr(tokens[i].start, tokens[i].end - tokens[i].start);
  }
};

}  // namespace velk::testing
