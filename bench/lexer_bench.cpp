// Lexing throughput on a large real bundle: the TypeScript compiler's typescript.js from the npm
// dev dependencies (read as data only). The driver reads the token stream as a parser would need
// it: regular expressions where an operand is expected and template continuations after the `}`
// of a substitution, so that the whole file lexes without errors.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "bench_files.h"
#include "parser/lexer/lexer.h"

namespace velk {
namespace {

// After these a `/` divides; elsewhere it starts a regular expression.
bool ends_an_operand(TokenKind kind) {
  switch (kind) {
    case TokenKind::Ident:
    case TokenKind::Str:
    case TokenKind::RegExp:
    case TokenKind::RParen:
    case TokenKind::RBrack:
    case TokenKind::RCurly:
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateTail:
    case TokenKind::PrivateIdentifier:
    case TokenKind::This:
    case TokenKind::Super:
    case TokenKind::True:
    case TokenKind::False:
    case TokenKind::Null:
      return true;
    default:
      return is_number_kind(kind) || is_contextual_keyword(kind) ||
             is_strict_mode_reserved_keyword(kind);
  }
}

struct LexCounts {
  std::uint64_t tokens = 0;
  std::uint64_t errors = 0;
};

// Kept out of line so that profiles can single out one pass.
[[gnu::noinline]] LexCounts lex_like_a_parser(std::string_view text) {
  Allocator arena;
  Lexer lexer(arena, text, SourceType::js_script());
  lexer.read_hashbang();
  // One entry per open `{` or `${`: true for a template substitution.
  Vec<bool> braces;
  TokenKind previous = TokenKind::Undetermined;
  LexCounts counts;
  for (;;) {
    LexToken token = lexer.next_token();
    switch (token.kind) {
      case TokenKind::Slash:
      case TokenKind::SlashEq:
        if (!ends_an_operand(previous)) token = lexer.read_regex(token.kind).token;
        break;
      case TokenKind::LCurly:
        braces.push_back(false);
        break;
      case TokenKind::TemplateHead:
        braces.push_back(true);
        break;
      case TokenKind::RCurly:
        if (!braces.empty()) {
          bool substitution = braces.back();
          braces.pop_back();
          if (substitution) {
            token = lexer.read_template_continuation(token.start);
            if (token.kind == TokenKind::TemplateMiddle) braces.push_back(true);
          }
        }
        break;
      default:
        break;
    }
    ++counts.tokens;
    if (token.kind == TokenKind::Eof) break;
    previous = token.kind;
  }
  counts.errors = lexer.errors.size();
  return counts;
}

void BM_LexTypeScriptJs(benchmark::State& state) {
  const String& text = typescript_source();
  if (text.empty()) {
    state.SkipWithError("node_modules/typescript/lib/typescript.js not found (npm install)");
    return;
  }
  LexCounts counts;
  for (auto _ : state) {
    counts = lex_like_a_parser(text);
    benchmark::DoNotOptimize(counts);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["tokens"] = static_cast<double>(counts.tokens);
  state.counters["errors"] = static_cast<double>(counts.errors);
}
BENCHMARK(BM_LexTypeScriptJs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk
