// Comments printed back for callers that ask for them: ordinary and JSDoc comments where they were
// attached, legal comments inline or gathered at the end. The minifier's pipeline turns every
// comment setting off, so there the table stays empty and nothing here writes output.

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "allocator/fatal.h"
#include "ast/jsx_pragmas.h"
#include "ast/ts_directives.h"
#include "codegen/codegen.h"

namespace velk {

namespace {

// Whether a leading comment enters the table under the settings.
bool wanted(const Comment& comment, const CodegenSettings& options) {
  const bool inline_legal = options.legal_comments.kind == LegalCommentKind::Inline;
  switch (comment.annotation) {
    case CommentAnnotation::None:
      return options.comments;
    case CommentAnnotation::Legal:
      return inline_legal;
    case CommentAnnotation::Jsdoc:
      return options.jsdoc_comments;
    case CommentAnnotation::JsdocLegal:
      return inline_legal || options.jsdoc_comments;
    case CommentAnnotation::Pure:
    case CommentAnnotation::NoSideEffects:
      // These print as annotations of their nodes.
      return false;
    case CommentAnnotation::Webpack:
    case CommentAnnotation::Vite:
    case CommentAnnotation::CoverageIgnore:
      return options.annotation_comments;
  }
  return false;
}

// Length of the line terminator at `i` (LF, CR LF, CR, U+2028, U+2029), or 0.
std::size_t terminator_length(std::string_view text, std::size_t i) {
  const auto b = static_cast<std::uint8_t>(text[i]);
  if (b == '\n') return 1;
  if (b == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
  if (b == 0xE2 && i + 2 < text.size() && static_cast<std::uint8_t>(text[i + 1]) == 0x80 &&
      (static_cast<std::uint8_t>(text[i + 2]) == 0xA8 ||
       static_cast<std::uint8_t>(text[i + 2]) == 0xA9)) {
    return 3;
  }
  return 0;
}

// Calls `line(text)` for each line of `text`, terminators removed.
template <class F>
void for_each_line(std::string_view text, F&& line) {
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t n = terminator_length(text, i);
    if (n == 0) {
      ++i;
      continue;
    }
    line(text.substr(start, i - start));
    i += n;
    start = i;
  }
  line(text.substr(start));
}

bool has_line_break(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (terminator_length(text, i) != 0) return true;
  }
  return false;
}

// The line without its leading Unicode white space.
std::string_view trim_leading_white_space(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size()) {
    const auto b = static_cast<std::uint8_t>(line[i]);
    if (b < 0x80) {
      if (b != ' ' && b != '\t' && b != '\v' && b != '\f') break;
      ++i;
      continue;
    }
    std::size_t next = i;
    UChar32 cp;
    U8_NEXT(line.data(), next, line.size(), cp);
    if (cp < 0 || !u_isUWhiteSpace(cp)) break;
    i = next;
  }
  return line.substr(i);
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The text two legal comments are compared by: a multi-line block comment line by line, each line
// re-indented by one tab, so that copies indented differently count as one.
String normalized_legal_text(const Comment& comment, std::string_view text) {
  if (!comment.is_block() || !has_line_break(text)) return to_heap_string(text);
  String normalized;
  for_each_line(text, [&](std::string_view line) {
    line = trim_leading_white_space(line);
    if (!starts_with(line, "/*")) normalized.push_back('\t');
    normalized.append(line.data(), line.size());
    if (!ends_with(line, "*/")) normalized.push_back('\n');
  });
  return normalized;
}

// The length of the binary or logical operator that `text` starts with, or 0. An operator token
// that goes on (`||=`, `>>=`, `->`) is none: the line it starts is not an operand's.
std::size_t binary_operator_length(std::string_view text) {
  static constexpr std::string_view kOperators[] = {
      "instanceof", "===", "!==", ">>>", "**", "==", "!=", "<=", ">=", "<<", ">>", "&&", "||",
      "??",         "in",  "&",   "|",   "^",  "+",  "-",  "*",  "/",  "%",  "<",  ">"};
  for (std::string_view op : kOperators) {
    if (text.substr(0, op.size()) != op) continue;
    if (op.size() == text.size()) return 0;
    const char next = text[op.size()];
    if (op.front() >= 'a' && op.front() <= 'z') {
      const bool word = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') ||
                        (next >= '0' && next <= '9') || next == '_' || next == '$' ||
                        static_cast<unsigned char>(next) >= 0x80 || next == '\\';
      return word ? 0 : op.size();
    }
    if (next == '=' || next == '>' || next == '/') return 0;
    // `++` and `--` are not binary.
    if ((op == "+" || op == "-") && next == op.front()) return 0;
    return op.size();
  }
  return 0;
}

}  // namespace

void Codegen::collect_comments(const Program& program) {
  comments_.clear();
  const bool any = options_.comments || options_.jsdoc_comments || options_.annotation_comments ||
                   options_.legal_comments.kind != LegalCommentKind::None;
  if (!any) return;
  for (const Comment& comment : program.comments) {
    if (!comment.is_leading() || !wanted(comment, options_)) continue;
    comments_[comment.attached_to].push_back(comment);
  }
}

void Codegen::print_jsx_pragma_comments(const Program& program) {
  if (!program.source_type.is_jsx()) return;
  const JsxPragmas pragmas = read_jsx_pragmas(program.source_text, program.comments);
  for (const Comment* comment : pragmas.comments) {
    if (comment->is_leading() && wanted(*comment, options_) &&
        comments_.contains(comment->attached_to)) {
      continue;
    }
    print_comment(comment->span(), comment->kind);
    print_byte('\n');
  }
}

void Codegen::print_file_directive_comments(const Program& program) {
  const std::uint32_t start = program.hashbang.is_absent() ? 0 : program.hashbang.span.end;
  const Vec<const Comment*> directives = read_file_directive_comments(
      program.source_text, program.comments, start, program.source_type.is_typescript());
  for (const Comment* comment : directives) {
    // Printed where it stands when the settings keep it; the JSX pragma comments print next.
    if (comment->is_leading() && wanted(*comment, options_) &&
        comments_.contains(comment->attached_to)) {
      continue;
    }
    if (program.source_type.is_jsx() && has_jsx_pragma(span_text(comment->span(), source_text_))) {
      continue;
    }
    print_comment(comment->span(), comment->kind);
    print_byte('\n');
  }
}

void Codegen::collect_suppression_comments(const Program& program) {
  suppressions_.clear();
  suppression_aliases_.clear();
  if (!program.source_type.is_typescript()) return;
  const std::string_view text = program.source_text;
  for (const SuppressionComment& found :
       read_suppression_comments(program.source_text, program.comments)) {
    const Comment& comment = *found.comment;
    // A comment the settings print where it stands is not printed twice.
    if (comment.is_leading() && wanted(comment, options_)) continue;
    Vec<Comment>& covering = suppressions_[found.covered];
    covering.push_back(comment);
    // Compression drops the parentheses around a covered expression: what it prints then
    // starts at the first token inside one of them. Looked for once per covered line.
    if (covering.size() > 1) continue;
    std::uint32_t inner = found.covered;
    // A covered line that starts at the operator of a binary or logical chain covers the operand
    // after it, which the chain's printer looks up by its own start. Only an operand on the same
    // line: a comment or a line break between leaves the line to the operator alone.
    if (const std::size_t length = binary_operator_length(text.substr(inner))) {
      std::uint32_t operand = inner + static_cast<std::uint32_t>(length);
      while (operand < text.size() && (text[operand] == ' ' || text[operand] == '\t')) ++operand;
      const bool comment = operand + 1 < text.size() && text[operand] == '/' &&
                           (text[operand + 1] == '/' || text[operand + 1] == '*');
      if (operand < text.size() && text[operand] != '\n' && text[operand] != '\r' && !comment) {
        inner = operand;
        suppression_aliases_.try_emplace(inner, found.covered);
      }
    }
    while (inner < text.size() && text[inner] == '(') {
      ++inner;
      while (inner < text.size() && (text[inner] == ' ' || text[inner] == '\t' ||
                                     text[inner] == '\n' || text[inner] == '\r')) {
        ++inner;
      }
      suppression_aliases_.try_emplace(inner, found.covered);
    }
  }
}

FlatHashMap<std::uint32_t, Vec<Comment>>::iterator Codegen::find_suppression(std::uint32_t offset,
                                                                             bool expression) {
  auto it = suppressions_.find(offset);
  if (it != suppressions_.end() || !expression || suppression_aliases_.empty()) return it;
  auto alias = suppression_aliases_.find(offset);
  return alias == suppression_aliases_.end() ? it : suppressions_.find(alias->second);
}

bool Codegen::print_suppression_comments(std::uint32_t offset, bool expression) {
  auto it = find_suppression(offset, expression);
  if (it == suppressions_.end()) return false;
  // Taken out: a statement printed twice would not be covered twice.
  Vec<Comment> comments = std::move(it->second);
  suppressions_.erase(it);
  if (!code_.empty() && code_.last_byte() != '\n') print_byte('\n');
  for (const Comment& comment : comments) {
    print_comment(comment.span(), comment.kind);
    print_byte('\n');
  }
  return true;
}

void Codegen::finish_suppressed_statement() {
  print_semicolon_if_needed();
  print_byte('\n');
}

void Codegen::end_suppressed_line() {
  // A line break the element or the separator printed has ended it already.
  if (code_.empty() || code_.last_byte() != '\n') print_byte('\n');
}

void Codegen::print_comments_at(std::uint32_t offset) {
  auto it = comments_.find(offset);
  if (it == comments_.end()) return;
  // Taken out first: a comment prints at most once, whoever asks for it.
  Vec<Comment> comments = std::move(it->second);
  comments_.erase(it);
  print_comments(comments);
}

void Codegen::print_leading_comments_and_indent(std::uint32_t offset) {
  if (comments_.empty() || !comments_.contains(offset)) return;
  print_comments_at(offset);
  print_indent();
}

void Codegen::print_comments(const Vec<Comment>& comments) {
  if (comments.empty()) return;
  for (std::size_t i = 0; i < comments.size(); ++i) {
    const Comment& comment = comments[i];
    if (i == 0) {
      if (!comment.preceded_by_newline()) {
        print_indent();
      } else if (!code_.empty()) {
        const std::uint8_t last = code_.last_byte();
        if (last == '\n') {
          print_indent();
        } else if (last != '\t') {
          print_byte('\n');
          print_indent();
        }
      }
    } else if (comment.preceded_by_newline()) {
      print_byte('\n');
      print_indent();
    } else if (comment.is_legal() && comment.is_leading()) {
      print_byte('\n');
    }
    print_comment(comment.span(), comment.kind);
  }
  const Comment& last = comments.back();
  if (last.is_block() && !last.followed_by_newline()) {
    // The next token follows on the same line, after one space.
    print_next_indent_as_space_ = true;
  } else {
    print_byte('\n');
  }
}

void Codegen::print_comment(Span span, CommentKind kind) {
  const std::string_view text = span_text(span, source_text_);
  if (kind == CommentKind::Line) {
    print_str_escaping_script_close(text);
    return;
  }
  // A block comment is re-indented to the current level, line by line.
  for_each_line(text, [&](std::string_view line) {
    if (!starts_with(line, "/*")) print_indent();
    std::string_view rest = trim_leading_white_space(line);
    print_str_escaping_script_close(rest);
    if (!ends_with(rest, "*/")) print_byte('\n');
  });
}

Vec<Comment> Codegen::take_comments_at(std::uint32_t offset) {
  if (comments_.empty()) return {};
  auto it = comments_.find(offset);
  if (it == comments_.end()) return {};
  Vec<Comment> comments = std::move(it->second);
  comments_.erase(it);
  return comments;
}

bool Codegen::comments_on_own_lines(const Vec<Comment>& comments) {
  for (const Comment& comment : comments) {
    if (comment.newlines != 0) return true;
  }
  return false;
}

void Codegen::print_closing_comments(const Vec<Comment>& comments) {
  if (comments.empty()) return;
  print_comments(comments);
  print_next_indent_as_space_ = false;
}

bool Codegen::print_comments_before_close(std::uint32_t offset) {
  if (comments_.empty()) return false;
  auto it = comments_.find(offset);
  if (it == comments_.end()) return false;
  Vec<Comment> comments = std::move(it->second);
  comments_.erase(it);
  for (const Comment& comment : comments) {
    print_byte('\n');
    print_indent();
    print_comment(comment.span(), comment.kind);
  }
  if (comments.empty()) return false;
  print_byte('\n');
  return true;
}

bool Codegen::print_arguments_with_comments(Span span, const ArenaVector<Argument>& arguments) {
  if (comments_.empty()) return false;
  const std::uint32_t close = span.end > 0 ? span.end - 1 : 0;
  bool found = comments_.contains(close);
  for (const Argument& argument : arguments) {
    if (found) break;
    found = comments_.contains(argument.span().start);
  }
  if (!found) return false;
  print_byte('(');
  if (!options_.minify) ++indent_;
  bool first = true;
  bool covered = false;
  for (const Argument& argument : arguments) {
    if (!first) print_byte(',');
    if (covered) end_suppressed_line();
    first = false;
    if (!print_comments_before_close(argument.span().start)) print_soft_newline();
    covered = print_expression_suppression(argument.span().start);
    print_indent();
    if (argument.is_spread_element()) {
      const SpreadElement* spread = argument.as_spread_element();
      add_source_mapping(spread->span);
      print_str("...");
      print_expression(spread->argument, Precedence::Comma, 0);
    } else {
      print_expression(argument.as_expression(), Precedence::Comma, 0);
    }
  }
  if (covered) end_suppressed_line();
  if (!print_comments_before_close(close)) print_soft_newline();
  if (!options_.minify) --indent_;
  print_indent();
  print_byte(')');
  add_source_mapping_end(span);
  return true;
}

bool Codegen::print_import_arguments_with_comments(const ImportExpression& expression) {
  if (comments_.empty() || !options_.annotation_comments) return false;
  const std::uint32_t close = expression.span.end > 0 ? expression.span.end - 1 : 0;
  const std::uint32_t source = expression.source.span().start;
  const bool has_options = !expression.options.is_absent();
  if (!comments_.contains(close) && !comments_.contains(source) &&
      !(has_options && comments_.contains(expression.options.span().start))) {
    return false;
  }
  print_byte('(');
  if (!options_.minify) ++indent_;
  if (!print_comments_before_close(source)) print_soft_newline();
  print_indent();
  print_expression(expression.source, Precedence::Comma, 0);
  if (has_options) {
    print_byte(',');
    if (!print_comments_before_close(expression.options.span().start)) print_soft_newline();
    print_indent();
    print_expression(expression.options, Precedence::Comma, 0);
  }
  if (!print_comments_before_close(close)) print_soft_newline();
  if (!options_.minify) --indent_;
  print_indent();
  print_byte(')');
  return true;
}

Vec<Comment> Codegen::print_legal_comments(const Program& program) {
  Vec<Comment> gathered;
  const LegalCommentKind mode = options_.legal_comments.kind;
  if (mode != LegalCommentKind::Eof && mode != LegalCommentKind::Linked &&
      mode != LegalCommentKind::External) {
    return gathered;
  }
  FlatHashSet<String> seen;
  for (const Comment& comment : program.comments) {
    if (!comment.is_legal() || comment.is_trailing()) continue;
    const std::string_view text = span_text(comment.span(), program.source_text);
    if (!seen.insert(normalized_legal_text(comment, text)).second) continue;
    gathered.push_back(comment);
  }
  if (gathered.empty()) return gathered;
  switch (mode) {
    case LegalCommentKind::Eof:
      print_byte('\n');
      for (const Comment& comment : gathered) {
        print_comment(comment.span(), comment.kind);
        print_byte('\n');
      }
      gathered.clear();
      break;
    case LegalCommentKind::Linked:
      print_byte('\n');
      print_str("/*! For license information please see ");
      print_str(options_.legal_comments.path);
      print_str(" */");
      break;
    default:
      break;
  }
  return gathered;
}

}  // namespace velk
