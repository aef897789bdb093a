#include "report/narratable.h"

#include <fmt/format.h>

#include <iterator>

#include "report/lines.h"
#include "report/width.h"

namespace velk {

namespace {

constexpr std::uint64_t kMostLinesBetweenJoinedLabels = 4;

std::string_view severity_word(std::optional<Severity> severity) {
  switch (severity.value_or(Severity::Error)) {
    case Severity::Error:
      break;
    case Severity::Warning:
      return "warning";
    case Severity::Advice:
      return "advice";
  }
  return "error";
}

// Where the lines that a narration names columns on come from: the whole source text and its
// index.
struct ColumnSource {
  std::string_view text;
  const LineIndex* index;
};

// The display column of byte `k` of a line, counted from 0 (from 1 on the first side). A `k`
// inside a character or past the text counts the characters that begin before it.
std::uint64_t narrated_column(const ReportLine& line, std::uint64_t k, bool first_side,
                              const ColumnSource& source) {
  const std::string_view text = line.text;
  const std::uint64_t side = first_side ? 1 : 0;
  // Printable ASCII is one column a byte, both counted as a string and character by character;
  // a bundle's line is megabytes of it, and every label on it would otherwise count them all.
  if (k <= line.plain_bytes || (line.plain_bytes == text.size() && k > text.size())) {
    return std::min<std::uint64_t>(k, text.size()) + side;
  }
  // Far into a line the index's running sums stand in for counting from the line's start.
  const bool from_index = k > kWholeLineBytes && source.index != nullptr &&
                          line.offset + text.size() <= source.text.size() &&
                          (text.empty() || !is_utf8_continuation(text[0]));
  if (k == 0 || (k <= text.size() && (k == text.size() || !is_utf8_continuation(text[k])))) {
    if (from_index) {
      return source.index->width_sums(source.text, line.offset, line.offset + k).string_width +
             side;
    }
    return string_width(text.substr(0, k)) + side;
  }
  if (from_index) {
    // The characters that begin before `k` end at the first character boundary at or after it.
    std::uint64_t end = std::min<std::uint64_t>(k, text.size());
    while (end > 0 && end < text.size() && is_utf8_continuation(text[end])) --end;
    while (end < k && end < text.size()) {
      std::size_t length;
      decode_char(text, end, length);
      end += length;
    }
    const LineIndex::WidthSums sums =
        source.index->width_sums(source.text, line.offset, line.offset + end);
    return sums.string_width - sums.controls + side;
  }
  std::uint64_t width = 0;
  for (std::size_t i = 0; i < text.size() && i < k;) {
    std::size_t length;
    width += char_width(decode_char(text, i, length));
    i += length;
  }
  return width + side;
}

void write_placement(String& out, const ReportLine& line, const LabeledSpan& label,
                     const ColumnSource& source) {
  const std::uint64_t o = label.span.offset;
  const std::uint64_t n = label.span.length;
  const std::uint64_t e = o + n;
  const std::uint64_t line_end = line.offset + line.text.size();
  const bool starts_after = o >= line.offset;
  const bool ends_before = line.at_end || e <= line_end;
  auto out_it = std::back_inserter(out);
  // The last line of an excerpt also takes the labels that run past the excerpt's end; one that
  // only begins below this line (and its break) lies on another line of the text, and naming it
  // here would send the reader to the wrong place.
  if (o > line.offset + line.length) return;
  if (starts_after && ends_before) {
    std::uint64_t first = narrated_column(line, o - line.offset, true, source);
    std::uint64_t last = n == 0 ? first : narrated_column(line, e - line.offset, false, source);
    if (first == last) {
      fmt::format_to(out_it, "    label at line {}, column {}", line.number, first);
    } else {
      fmt::format_to(out_it, "    label at line {}, columns {} to {}", line.number, first, last);
    }
  } else if (starts_after && o <= line_end) {
    fmt::format_to(out_it, "    label starting at line {}, column {}", line.number,
                   narrated_column(line, o - line.offset, true, source));
  } else if (ends_before && e >= line.offset) {
    fmt::format_to(out_it, "    label ending at line {}, column {}", line.number,
                   narrated_column(line, e - line.offset, false, source));
  } else {
    return;
  }
  if (label.label) {
    out += ": ";
    out += *label.label;
  }
  out += '\n';
}

}  // namespace

bool NarratableHandler::render_report(String& out, const ReportableDiagnostic& diagnostic) const {
  diagnostic.write_message(out);
  out += '\n';
  out += "    Diagnostic severity: ";
  out += severity_word(diagnostic.severity());
  out += '\n';
  if (!write_snippets(out, diagnostic, diagnostic.source_text())) return false;
  write_footer(out, diagnostic);
  return true;
}

bool NarratableHandler::write_snippets(String& out, const ReportableDiagnostic& diagnostic,
                                       const SourceReader* source) const {
  if (source == nullptr) return true;
  std::optional<Vec<LabeledSpan>> stored = diagnostic.labels();
  if (!stored) return true;
  Vec<LabeledSpan> labels = clamped_sorted_labels(*stored, source->text());
  const std::uint64_t context = context_lines_;

  struct Group {
    SourceSpan span;
    SpanExcerpt excerpt;  // the first member's, kept for the joining test
  };
  Vec<Group> groups;
  for (const LabeledSpan& label : labels) {
    std::optional<SpanExcerpt> excerpt = source->read_span(label.span, context, context);
    if (!excerpt) return false;
    if (!groups.empty()) {
      Group& last = groups.back();
      // Labels a few lines apart share a frame; farther apart each gets its own, so that a frame
      // never reads the lines between two distant labels (`line_count` is where the last excerpt
      // ends, counted from the start of the text).
      if (last.excerpt.line + last.excerpt.line_count >= excerpt->line &&
          excerpt->line <= last.excerpt.line_count + kMostLinesBetweenJoinedLabels) {
        std::uint64_t length = label.span.end() >= last.span.end()
                                   ? label.span.end() - last.span.offset
                                   : last.span.length;
        SourceSpan joined(last.span.offset, length);
        if (source->read_span(joined, context, context)) {
          last.span = joined;
          continue;
        }
      }
    }
    groups.push_back(Group{label.span, *excerpt});
  }

  for (const Group& group : groups) {
    std::optional<SpanExcerpt> excerpt = source->read_span(group.span, context, context);
    if (!excerpt) return false;
    out += "Begin snippet";
    if (excerpt->name) {
      out += " for ";
      out += *excerpt->name;
    }
    fmt::format_to(std::back_inserter(out), " starting at line {}, column {}\n\n",
                   excerpt->line + 1, excerpt->column + 1);
    const ColumnSource columns{source->text(), excerpt->lines};
    for (const ReportLine& line : split_excerpt_lines(*excerpt)) {
      fmt::format_to(std::back_inserter(out), "snippet line {}: ", line.number);
      out += ShownLine(line, labels).text();
      out += '\n';
      for (const LabeledSpan& label : labels) write_placement(out, line, label, columns);
    }
  }
  return true;
}

void NarratableHandler::write_footer(String& out, const ReportableDiagnostic& diagnostic) const {
  if (std::optional<String> help = diagnostic.help()) {
    out += "diagnostic help: ";
    out += *help;
    out += '\n';
  }
  if (std::optional<String> code = diagnostic.code()) {
    out += "diagnostic code: ";
    out += *code;
    out += '\n';
  }
}

}  // namespace velk
