#pragma once

// The state of one parse and the token cursor every production works through.
//
// Layout of the parser (shared by every file in src/parser/):
// - `ParserState` (this header) holds the lexer, the current token, the error list, the one slot
//   for the fatal error, the grammar context byte, the side tables and the module-record
//   builder. The cursor and error operations are its member functions, so the hot path
//   (`advance`, `at`, `eat`) is inline.
// - Grammar productions are free functions `parse_*(ParserState& p, ...)` declared in
//   "parser/parser.h" and defined across the .cpp files of src/parser/ (expressions, statements,
//   functions, classes, modules, ...). Every production returns a node, a placeholder when it
//   gave up.
//
// Error discipline: a recoverable error is `push_error`ed and parsing goes on. A fatal error goes
// through `set_fatal_error`: only the first one is kept, and the lexer jumps to the end of the
// text so that every later token is `Eof` and all loops unwind. Speculation takes a checkpoint,
// tries a reading, and counts as failed exactly when a fatal error is pending afterwards; the
// checkpoint then restores everything, including the side tables of the cover grammar.
//
// Escaped keywords: `advance()` reports a keyword written with escapes only when it is a reserved
// word (`break` ... `with`, `true`, `false`, `null`); a contextual keyword (`async`, `let`, `of`,
// `get`, `static`, `await`, `yield`, ...) is a plain name unless it is used as a keyword, and the
// productions that use it as one step over it with `advance_keyword()`. Names after `.` and
// property keys use `advance_name()`, which reports nothing.
//
// Nesting: every production that recurses once per nesting level of the source (parentheses,
// brackets, braces, functions, classes, templates, statements, unary prefixes, right-associative
// operators, types) holds a `NestingGuard` for its duration; beyond `kMaxNestingDepth` levels the
// guard raises one fatal error and the production returns its placeholder.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "diagnostics/diagnostic.h"
#include "parser/lexer/lexer.h"
#include "parser/lexer/token.h"
#include "parser/lexer/token_kind.h"
#include "parser/module_record.h"
#include "span/limits.h"
#include "span/source_type.h"
#include "span/span.h"

namespace velk {

struct AssignmentExpression;

// A bracket that the token scan of `arrow_parameters_may_start` met and has not seen closed.
struct OpenBracket {
  enum class Kind : std::uint8_t { Paren, Bracket, Curly, Substitution };
  std::uint32_t start;
  Kind kind;
};

// The four parse switches.
struct ParseOptions {
  // Parse the pattern of every regular-expression literal and report its errors.
  bool parse_regex_patterns = false;
  // Accept `return` outside functions.
  bool allow_top_level_return = false;
  // Keep parenthesized expressions as `ParenthesizedExpression` nodes.
  bool keep_parentheses = false;
  // Read `%Name(args)` as a V8 runtime call.
  bool allow_v8_runtime_calls = false;
  // Where the caller's text held lone surrogates, sorted by offset; the text holds U+FFFD there.
  std::span<const SourceLoneSurrogate> lone_surrogates;
};

// The grammar context byte. A production that changes bits for a sub-parse saves the whole byte
// and writes it back afterwards; checkpoints neither save nor restore it.
using ContextFlags = std::uint8_t;
namespace context {
inline constexpr ContextFlags IN = 0x01;
inline constexpr ContextFlags YIELD = 0x02;
inline constexpr ContextFlags AWAIT = 0x04;
inline constexpr ContextFlags RETURN = 0x08;
inline constexpr ContextFlags DECORATOR = 0x10;
inline constexpr ContextFlags DISALLOW_CONDITIONAL_TYPES = 0x20;
inline constexpr ContextFlags AMBIENT = 0x40;
}  // namespace context

// A saved parser position. Consumed exactly once, by `restore_parser` or by
// `destroy_parser_checkpoint`.
struct ParserCheckpoint {
  LexerCheckpoint lexer;
  LexToken token;
  std::optional<VelkDiagnostic> fatal_error;
  std::uint64_t fatal_error_count = 0;
  bool fatal_error_at_lexer_end = false;
  std::uint64_t error_count = 0;
  std::uint32_t previous_token_end = 0;
  // Lengths of the side-table undo logs, so that entries made by a failed attempt go with it.
  // The annotation flags of the current token, which reading ahead overwrites.
  bool has_pure_comment = false;
  bool has_no_side_effects_comment = false;
  std::uint32_t cover_log_length = 0;
  std::uint32_t trailing_log_length = 0;
};

// A stack of words on the heap that grows by doubling. Unlike a vector, it takes a whole record's
// words with one room check and one copy, and it never zeroes words it is about to overwrite.
class ScratchStack {
 public:
  ScratchStack() = default;
  ~ScratchStack() { heap_free(words_); }
  ScratchStack(const ScratchStack&) = delete;
  ScratchStack& operator=(const ScratchStack&) = delete;

  std::size_t size() const { return size_; }
  const std::uint64_t* data() const { return words_; }
  // Room for `count` more words at the top; `push_words` of at most that many needs no check.
  std::uint64_t* push_words(std::size_t count) {
    if (capacity_ - size_ < count) [[unlikely]]
      grow(count);
    std::uint64_t* top = words_ + size_;
    size_ += count;
    return top;
  }
  void truncate(std::size_t size) { size_ = size; }

 private:
  void grow(std::size_t count) {
    std::size_t capacity = capacity_ == 0 ? 256 : 2 * capacity_;
    while (capacity - size_ < count) capacity *= 2;
    words_ = static_cast<std::uint64_t*>(heap_realloc(words_, capacity * sizeof(std::uint64_t)));
    capacity_ = capacity;
  }

  std::uint64_t* words_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

class ParserState {
 public:
  // `lexer_text` is the text the lexer reads.
  ParserState(Allocator& arena, std::string_view lexer_text, ParseOptions options,
              SourceType source_type);
  ParserState(const ParserState&) = delete;
  ParserState& operator=(const ParserState&) = delete;

  // ---- Side tables ------------------------------------------------------------------------

  // Outcomes of speculative readings, keyed by `attempt_key` (start offset and context byte).
  // They only grow: an attempt's outcome depends on nothing but the text from its start and the
  // context it runs in, so an outcome recorded inside an outer attempt that was rolled back still
  // holds, and keeping it is what stops nested attempts from repeating exponentially. A failure
  // caused by the nesting limit is kept as well, although an attempt starting shallower might
  // get further: that matters only for text nested about as deep as the limit, and forgetting it
  // would re-read the text below that start once per enclosing level.
  //
  // Starts where a speculative arrow-function parse failed; never tried again there.
  FlatHashSet<std::uint64_t> failed_arrow_starts;
  // Starts of `<` where a TypeScript type argument list failed, tried after an expression or
  // read inside a type.
  FlatHashSet<std::uint64_t> failed_type_argument_starts;
  // At a `(` in a type: whether a function type starts there.
  FlatHashMap<std::uint64_t, bool> function_type_starts;
  // At a `(`, keyed by its offset: false when the token after the matching `)` shows that no
  // arrow function starts there (see `arrow_parameters_may_start`). It depends on the tokens
  // alone, not on the context.
  FlatHashMap<std::uint32_t, bool> arrow_parameter_starts;
  // Shorthand properties written `name = value`, keyed by the property's start. Change only
  // through the functions below, which keep the undo log that checkpoints roll back.
  FlatHashMap<std::uint32_t, AssignmentExpression*> cover_initialized_names;
  // The span of the trailing comma of an array or object literal, keyed by the literal's start.
  FlatHashMap<std::uint32_t, Span> trailing_commas;
  ModuleRecordBuilder module_record_builder;
  // The elements of the lists being read, innermost last (see `ScratchList`).
  ScratchStack list_scratch;
  // The open brackets of the scan behind `arrow_parameters_may_start`.
  Vec<OpenBracket> bracket_scratch;

  // ---- Cursor and errors ------------------------------------------------------------------

  Lexer lexer;
  std::optional<VelkDiagnostic> fatal_error;
  std::uint64_t fatal_error_count = 0;
  // The fatal error was raised where the text stopped because of the lexer's own last error (an
  // `Eof` or `Undetermined` token that error reaches): that error already explains it, so the
  // entry drops the fatal error. Any other fatal error is kept.
  bool fatal_error_at_lexer_end = false;
  LexToken token;
  // The text the lexer reads (a single NUL byte for a text of 4 GiB or more).
  std::string_view source_text;
  Allocator* allocator;
  Diagnostics errors;
  std::uint32_t previous_token_end = 0;
  ParseOptions options;
  ContextFlags context = context::IN;
  SourceType source_type;
  bool is_typescript = false;
  // Current nesting level, see `NestingGuard`.
  std::uint32_t depth = 0;

  Allocator& arena() const { return *allocator; }

  // The current token.
  TokenKind kind() const { return token.kind; }
  bool at(TokenKind k) const { return token.kind == k; }
  Span token_span() const { return token.span(); }
  std::uint32_t token_start() const { return token.start; }
  // The token's value (escapes applied; strings without quotes).
  ArenaStringView token_value() const {
    // Names without escapes are their own source bytes: the common case, kept inline.
    if (!token.escaped && is_identifier_or_keyword(token.kind)) {
      return ArenaStringView(source_text.data() + token.start, token.end - token.start);
    }
    return lexer.token_value(token);
  }
  // The token's source bytes.
  std::string_view token_source() const {
    return source_text.substr(token.start, token.end - token.start);
  }
  std::string_view source_of(Span span) const {
    return source_text.substr(span.start, span.end - span.start);
  }
  bool has_fatal_error() const { return fatal_error.has_value(); }
  bool has_context(ContextFlags flags) const { return (context & flags) != 0; }
  // The next token, without moving (the current token's annotation flags are kept).
  LexToken peek_token() {
    bool pure = lexer.trivia.has_pure_comment;
    bool no_side_effects = lexer.trivia.has_no_side_effects_comment;
    LexToken next = lexer.peek_token();
    lexer.trivia.has_pure_comment = pure;
    lexer.trivia.has_no_side_effects_comment = no_side_effects;
    return next;
  }

  // Steps over the current token. An escaped reserved word is reported.
  void advance() {
    if (__builtin_expect(token.escaped, 0) && is_escaped_reserved_word(token.kind)) {
      report_escaped_keyword(token.span());
    }
    bump();
  }
  // Steps over a word that is used as a keyword here: an escaped one is always reported.
  void advance_keyword() {
    if (__builtin_expect(token.escaped, 0) && is_any_keyword(token.kind)) {
      report_escaped_keyword(token.span());
    }
    bump();
  }
  // Steps over a token read as a name (after `.`, a property key): never reported.
  void advance_name() { bump(); }
  // Steps over the current token with no test at all (punctuators).
  void bump() {
    previous_token_end = token.end;
    // Copied as 16 whole bytes: the member-wise assignment moves 13 bytes as two overlapping
    // 8-byte words through the stack, and the second load stalls on the two stores before it.
    const LexToken next = lexer.next_token();
    std::memcpy(static_cast<void*>(&token), &next, sizeof(LexToken));
  }
  // Steps over the current token when it is `k`.
  bool eat(TokenKind k) {
    if (token.kind != k) return false;
    advance();
    return true;
  }
  // Demands `k`: reports the fatal expected-kind error when the token differs, then advances in
  // either case.
  void expect(TokenKind k) {
    if (token.kind != k) report_expected_kind(k);
    advance();
  }
  // As `expect`, with an "Opened here" label at the bracket that `k` closes.
  void expect_closing(TokenKind k, Span opening);

  // The fatal "Expected `{expected}` but found `{found}`".
  void report_expected_kind(TokenKind expected);
  void report_escaped_keyword(Span span);
  // Automatic semicolon insertion at the end of a statement.
  void expect_statement_end();
  // True when the current token may end a statement (the test `expect_statement_end` makes).
  bool can_insert_semicolon() const {
    return token.kind == TokenKind::Semicolon || token.kind == TokenKind::RCurly ||
           token.kind == TokenKind::Eof || token.is_on_new_line;
  }

  void push_error(VelkDiagnostic diagnostic) { errors.push_back(std::move(diagnostic)); }
  // Keeps the first fatal error only; moves the lexer to the end of the text.
  void set_fatal_error(VelkDiagnostic diagnostic);
  // The current token is unexpected: the lexer's last error at `Eof`/`Undetermined`, a merge-
  // conflict marker, or "Unexpected token". Fatal.
  void report_unexpected();
  // A merge-conflict marker of seven equal bytes at the current token.
  std::optional<Span> find_conflict_marker() const;

  // ---- Checkpoints ------------------------------------------------------------------------

  // The light form: lexer errors remembered by their number. For look-ahead.
  ParserCheckpoint checkpoint();
  // The full form: lexer errors copied. For attempts that run arbitrary sub-parsers.
  ParserCheckpoint full_checkpoint();
  void restore_parser(ParserCheckpoint&& checkpoint);
  void destroy_parser_checkpoint(ParserCheckpoint&& checkpoint);

  // ---- Side-table changes that checkpoints roll back ----------------------------------------

  void insert_cover_initialized_name(std::uint32_t start, AssignmentExpression* entry);
  // Removes and returns the entry under `start`, or null.
  AssignmentExpression* take_cover_initialized_name(std::uint32_t start);
  void insert_trailing_comma(std::uint32_t literal_start, Span comma);
  std::optional<Span> find_trailing_comma(std::uint32_t literal_start) const;

  // The key under which the outcome of an attempt at the current token is remembered.
  std::uint64_t attempt_key() const {
    return (static_cast<std::uint64_t>(token.start) << 8) | context;
  }

  // ---- Nesting ----------------------------------------------------------------------------

  // Enters one nesting level; false (with the fatal error raised) beyond `kMaxNestingDepth`.
  bool enter_nesting() {
    if (__builtin_expect(++depth > kMaxNestingDepth, 0)) {
      report_nesting_too_deep();
      return false;
    }
    return true;
  }
  void leave_nesting() { --depth; }

 private:
  static constexpr bool is_escaped_reserved_word(TokenKind k) {
    return kind_in(k, TokenKind::Break, TokenKind::With) ||
           kind_in(k, TokenKind::True, TokenKind::Null);
  }
  void report_nesting_too_deep();

  struct CoverLogEntry {
    std::uint32_t key;
    // The value before the change; null when the key was absent.
    AssignmentExpression* previous;
  };
  struct TrailingLogEntry {
    std::uint32_t key;
    bool had_previous;
    Span previous;
  };
  Vec<CoverLogEntry> cover_log_;
  Vec<TrailingLogEntry> trailing_log_;
};

// The elements of one list while it is read. They go onto the parser's scratch stack, above
// those of the enclosing lists, and `finish` copies them into the arena in one block of the exact
// size: growing an arena vector element by element would leave every outgrown buffer behind.
// Nested lists finish before their enclosing list takes its next element, so each list's
// elements stay contiguous; a list given up without `finish` is dropped on destruction.
template <class T>
class ScratchList {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8 && sizeof(T) % 8 == 0,
                "list elements are copied as whole words");
  static constexpr std::size_t kWords = sizeof(T) / 8;

 public:
  explicit ScratchList(ParserState& p) : stack_(p.list_scratch), base_(stack_.size()) {}
  ~ScratchList() { drop(); }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;

  void push(const T& element) { std::memcpy(stack_.push_words(kWords), &element, sizeof(T)); }
  ArenaVector<T> finish(Allocator& arena) {
    const std::size_t count = (stack_.size() - base_) / kWords;
    if (count == 0) return ArenaVector<T>(arena);
    // Element by element: most lists are short, where a call of `memcpy` would cost more than
    // the copy.
    const T* first = reinterpret_cast<const T*>(stack_.data() + base_);
    ArenaVector<T> list = ArenaVector<T>::collect_in(first, first + count, count, arena);
    drop();
    return list;
  }

 private:
  void drop() { stack_.truncate(base_); }

  ScratchStack& stack_;
  std::size_t base_;
};

// Holds one nesting level for a scope. Test `too_deep()` right after construction and return the
// production's placeholder when it is set (the fatal error is already raised).
class NestingGuard {
 public:
  explicit NestingGuard(ParserState& p) : p_(p), ok_(p.enter_nesting()) {}
  ~NestingGuard() { p_.leave_nesting(); }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  bool too_deep() const { return !ok_; }

 private:
  ParserState& p_;
  bool ok_;
};

}  // namespace velk
