#pragma once

// The state and primitives every printer of the code generator shares: the output buffer, the
// whitespace primitives, the token-separation rules, literal texts and source-map recording. The
// tree printers (class Codegen) build on this.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "allocator/heap.h"
#include "codegen/code_buffer.h"
#include "codegen/settings.h"
#include "codegen/source_scan.h"
#include "sourcemap/mapping_recorder.h"
#include "span/span.h"

namespace velk {

// The operator last written by the operator-spacing rules.
enum class OperatorKind : std::uint8_t { Binary = 0, Unary = 1, Update = 2, None = 3 };

// What print_space_before_identifier does after each last byte: the ASCII identifier parts need
// a space, a slash may end a regular expression, and a non-ASCII byte ends a character that has
// to be decoded.
namespace before_identifier {
enum Action : std::uint8_t {
  kNoSpace = 0,
  kSpace = 1,
  kSpaceAfterRegExp = 2,
  kDecodeLast = 3,
};
struct BeforeIdentifierTable {
  std::uint8_t action[256] = {};
  constexpr BeforeIdentifierTable() {
    for (int b = 0; b < 256; ++b) {
      const bool part = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                        (b >= '0' && b <= '9') || b == '$' || b == '_';
      action[b] = b >= 0x80 ? kDecodeLast : part ? kSpace : b == '/' ? kSpaceAfterRegExp : kNoSpace;
    }
  }
};
inline constexpr BeforeIdentifierTable kTable{};
}  // namespace before_identifier

class CodegenCore {
 public:
  CodegenCore() = default;
  // Installs the settings: a new empty buffer with their indentation, and the default quote.
  void install_options(CodegenSettings settings);

  // ---- Printing primitives and token separation (usable without a tree) -------------------------
  CodeBuffer& code() { return code_; }
  const CodegenSettings& options() const { return options_; }
  bool minify() const { return options_.minify; }
  std::uint32_t indent() const { return indent_; }
  void set_indent(std::uint32_t level) { indent_ = level; }
  void set_print_next_indent_as_space() { print_next_indent_as_space_ = true; }
  bool print_next_indent_as_space() const { return print_next_indent_as_space_; }

  void print_byte(std::uint8_t b) { code_.print_byte(b); }
  void print_str(std::string_view s) { code_.print_str(s); }
  void print_hard_space() { code_.print_byte(' '); }
  void print_soft_space() {
    if (!options_.minify) code_.print_byte(' ');
  }
  void print_soft_newline() {
    if (!options_.minify) code_.print_byte('\n');
  }
  void print_indent() {
    if (options_.minify) return;
    if (print_next_indent_as_space_) {
      code_.print_byte(' ');
      print_next_indent_as_space_ = false;
      return;
    }
    code_.print_indent_bytes(indent_);
  }
  void print_semicolon() { code_.print_byte(';'); }
  // A statement that ends with ";": owed until the next statement when minifying.
  void print_semicolon_after_statement() {
    if (options_.minify) {
      needs_semicolon_ = true;
    } else {
      code_.print_str(";\n");
    }
  }
  void print_semicolon_if_needed() {
    if (needs_semicolon_) {
      code_.print_byte(';');
      needs_semicolon_ = false;
    }
  }

  // A space when the previous byte would run into an identifier or keyword written next.
  void print_space_before_identifier() {
    switch (before_identifier::kTable.action[code_.last_byte()]) {
      case before_identifier::kNoSpace:
        return;
      case before_identifier::kSpace:
        code_.print_byte(' ');
        return;
      case before_identifier::kSpaceAfterRegExp:
        // A regular expression's closing slash would take the identifier as its flags.
        if (code_.len() == prev_reg_exp_end_) code_.print_byte(' ');
        return;
      default:
        print_space_before_identifier_after_non_ascii();
        return;
    }
  }
  // The fusion rule for the operator about to be written ("+ +", "- -", "-- >", "<! --").
  void print_space_before_operator(OperatorKind kind, std::uint8_t code) {
    // Only an operator written right before this one can fuse with it.
    if (prev_op_kind_ != OperatorKind::None && prev_op_end_ == code_.len()) {
      print_space_after_adjacent_operator(kind, code);
    }
  }
  void record_operator(OperatorKind kind, std::uint8_t code) {
    prev_op_kind_ = kind;
    prev_op_code_ = code;
    prev_op_end_ = code_.len();
  }
  void print_str_escaping_script_close(std::string_view text);

  // String literal text from its cooked value; the quote is chosen per string when minifying.
  void print_quoted_string(std::string_view value, bool lone_surrogates, bool allow_backtick);
  // The quote print_quoted_string would choose for `value`.
  std::uint8_t string_quote_for(std::string_view value, bool allow_backtick) const;
  // A finite, non-negative number in its shortest form.
  void print_number(double value);
  // "-" of a negative number: spaced like a unary minus, never recorded as the previous operator.
  void print_minus_sign();
  void print_bigint_text(std::string_view digits, Precedence precedence);

  // ---- Source-map recording --------------------------------------------------------------------
  void add_source_mapping(Span span) {
    if (recorder_ && !span.is_empty()) recorder_->add_source_mapping(code_.view(), span.start);
  }
  // Called just after the closing bracket of a node was printed: maps that bracket to the node's
  // own closing bracket, its last byte. Nothing when the node ends in another byte there (a node
  // made up from another one's span).
  void add_source_mapping_end(Span span) {
    if (recorder_ && !span.is_empty() && span.end <= source_text_.size() && code_.len() > 0 &&
        static_cast<std::uint8_t>(source_text_[span.end - 1]) == code_.last_byte()) {
      const std::string_view printed = code_.view();
      recorder_->add_source_mapping(printed.substr(0, printed.size() - 1), span.end - 1);
    }
  }
  // A mapping at a source offset found by scanning the source (kNoSourceOffset: none found).
  void add_source_mapping_at(std::uint32_t offset) {
    if (recorder_ && offset != kNoSourceOffset) recorder_->add_source_mapping(code_.view(), offset);
  }
  // Drops the mappings that would follow at the current output position (see claim_position).
  void claim_mapping_position() {
    if (recorder_) recorder_->claim_position(code_.view());
  }
  // `source_name` is the name the tree holds; the mapping is named when it was printed otherwise.
  void add_source_mapping_for_name(Span span, std::string_view printed_name,
                                   std::string_view source_name) {
    if (recorder_ && !span.is_empty()) {
      recorder_->add_source_mapping_for_name(code_.view(), span, printed_name, source_name);
    }
  }

  // Creates the recorder over `source_text` (normally a step of build; exposed for tests).
  void start_source_map(std::string_view source_text);

 protected:
  void print_space_before_identifier_after_non_ascii();
  void print_space_after_adjacent_operator(OperatorKind kind, std::uint8_t code);

  CodeBuffer code_;
  CodegenSettings options_;
  std::unique_ptr<MappingRecorder> recorder_;
  std::string_view source_text_;

  // Output positions consulted by the token-separation and parenthesis rules.
  std::size_t prev_op_end_ = 0;
  std::size_t prev_reg_exp_end_ = 0;
  std::size_t need_space_before_dot_ = 0;
  std::size_t start_of_stmt_ = 0;
  std::size_t start_of_arrow_expr_ = 0;
  std::size_t start_of_default_export_ = 0;
  std::uint32_t indent_ = 0;
  OperatorKind prev_op_kind_ = OperatorKind::None;
  std::uint8_t prev_op_code_ = 0;
  bool print_next_indent_as_space_ = false;
  bool is_jsx_ = false;
  bool is_typescript_ = false;
  bool needs_semicolon_ = false;
  std::uint8_t quote_ = '"';
};

}  // namespace velk
