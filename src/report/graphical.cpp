/*
 * Draws a diagnostic as text: a wrapped title, framed source excerpts with marks under the
 * labelled spans, and a wrapped help note. Labels are first grouped into frames; each frame then
 * reads its excerpt, picks the lines to show and measures its gutters before it writes a line,
 * because all rows must share the same widths. Labels that fit on one line are underlined below
 * it, while longer ones run as bars through a gutter left of the text. Output is only ever
 * appended, so text written before a failure stays in the string.
 */
#include "report/graphical.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "report/lines.h"
#include "report/width.h"

namespace velk {

namespace {

// Counted from the end of the earlier excerpt to the first line of the next one, context lines
// included.
constexpr std::uint64_t kMostLinesBetweenJoinedLabels = 4;

// No gutter or run of spaces in front of a mark grows past this many columns.
constexpr std::uint64_t kMaxPadding = 65535;
// Frames up to this many lines are drawn whole.
constexpr std::size_t kWholeFrameLines = 16;

// A label prepared for drawing.
struct Highlight {
  // Points into the caller's labels, and `lines` views the text stored there, so the vector of
  // labels must outlive its highlights and must not be changed while they are in use.
  const LabeledSpan* source;
  Vec<std::string_view> lines;  // the label text cut at every LF; empty without text
  bool has_text = false;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;

  std::uint64_t end() const { return offset + length; }
  // The end used for "does it reach into this line": a bare point still occupies one byte.
  std::uint64_t reach() const { return offset + (length == 0 ? 1 : length); }

  // Compares by content, not by address, so two labels with equal span and text count as the same
  // one. The `has_text` test comes before the text comparison because an absent label must not be
  // dereferenced.
  bool same_as(const Highlight& other) const {
    return offset == other.offset && length == other.length && has_text == other.has_text &&
           (!has_text || *source->label == *other.source->label);
  }
};

// The argument must not be a temporary, as the result keeps its address.
Highlight make_highlight(const LabeledSpan& label) {
  Highlight h;
  h.source = &label;
  h.offset = label.span.offset;
  h.length = label.span.length;
  if (label.label) {
    h.has_text = true;
    std::string_view text = *label.label;
    std::size_t start = 0;
    // Text without LF gives one line and "a\nb" gives two. A closing LF adds an empty last line,
    // and empty text still gives one empty line, so `lines` has at least one entry whenever
    // `has_text` is set.
    while (true) {
      std::size_t lf = text.find('\n', start);
      if (lf == std::string_view::npos) {
        h.lines.push_back(text.substr(start));
        break;
      }
      h.lines.push_back(text.substr(start, lf - start));
      start = lf + 1;
    }
  }
  return h;
}

// A line as the byte range from `start` up to `end`, in the same source offsets as the highlights,
// so the tests below compare them directly.
struct LineSpan {
  std::uint64_t start;
  std::uint64_t end;
  explicit LineSpan(const ReportLine& line) : start(line.offset), end(line.offset + line.length) {}
};

// Uses `end` and not `reach`, so an empty label needs no byte of its own to fit.
bool on_line_only(const Highlight& h, LineSpan l) {
  return h.offset >= l.start && h.end() <= l.end;
}

// A label that begins exactly at `end` is not inside.
bool starts_inside(const Highlight& h, LineSpan l) {
  return h.offset >= l.start && h.offset < l.end;
}

// For a line covering 10 to 20, a label from 5 to 10 stops short of it, one from 5 to 11 reaches
// in, and an empty label at 10 does too because its reach is 11.
bool reaches_inside(const Highlight& h, LineSpan l) {
  return h.reach() > l.start && h.reach() <= l.end;
}

// A label touches a line in one of three ways: it begins there, runs across the whole line, or
// finishes there.
bool applies(const Highlight& h, LineSpan l) {
  return starts_inside(h, l) || (h.offset < l.start && h.reach() > l.end) || reaches_inside(h, l);
}

// Labels that both begin and finish on the line are left out, since they are marked below the text
// instead.
bool applies_to_gutter(const Highlight& h, LineSpan l) {
  return applies(h, l) && !(starts_inside(h, l) && reaches_inside(h, l));
}

bool passes_by(const Highlight& h, LineSpan l) { return h.offset < l.start && h.end() > l.end; }

// Has no upper bound: a label far below the line passes as well. Callers must have checked
// `applies` first.
bool starts_on(const Highlight& h, LineSpan l) { return h.offset >= l.start; }

// Both limits count, so a label ending exactly where the line begins passes here although it does
// not touch the line. This too relies on an earlier `applies`.
bool ends_on(const Highlight& h, LineSpan l) { return h.end() >= l.start && h.end() <= l.end; }

// Which part of a label's text a row carries: all of it, the first of several lines, or a later
// one.
enum class LabelLineMode { SingleLine, BlockFirst, BlockRest };

void append_repeated(String& out, char c, std::uint64_t count) { out.append(count, c); }

// Zero counts as one digit; 100 gives 3.
std::uint64_t decimal_digits(std::uint64_t value) {
  std::uint64_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

// Writes the rows of one frame. It keeps references to the output, settings, labels and
// highlights, so it must not outlive them, and both widths are fixed for the whole frame so that
// the columns line up.
class FrameWriter {
 public:
  FrameWriter(String& out, const GraphicalSettings& settings, const Vec<LabeledSpan>& labels,
              const Vec<Highlight>& highlights, std::uint64_t gutter_width,
              std::uint64_t number_width)
      : out_(out),
        chars_(settings.characters),
        tab_width_(settings.tab_width),
        labels_(labels),
        highlights_(highlights),
        gutter_(gutter_width),
        number_width_(number_width) {}

  // Writes the source line, then one row of marks for labels within it, then their texts, and last
  // the texts of longer labels that finish here.
  void write_line(const ReportLine& line) {
    LineSpan span(line);
    const ShownLine shown(line, labels_);
    LineWidths widths(shown.text(), tab_width_);

    // Number gutter, line gutter, then the text with its tabs expanded.
    fmt::format_to(std::back_inserter(out_), " {:>{}} {} ", line.number, number_width_,
                   chars_.vbar);
    write_line_gutter(span);
    write_expanded(shown.text(), widths);
    out_ += '\n';

    Vec<const Highlight*> single;
    Vec<const Highlight*> multi;
    for (const Highlight& h : highlights_) {
      if (!applies(h, span)) continue;
      (on_line_only(h, span) ? single : multi).push_back(&h);
    }

    if (!single.empty()) {
      // Holds the column of each label's joint, by the same index as `single`; the text rows below
      // need it to hang from the right place.
      Vec<std::uint64_t> bars;
      write_no_number_gutter();
      write_mark_gutter(span, LabelLineMode::SingleLine);
      std::uint64_t highest = 0;
      for (const Highlight* h : single) {
        // Marks on one row cannot overlap, so a label begins no earlier than the previous one
        // ended. With columns 4 to 8 and 6 to 10, the second is drawn from 8 to 10.
        std::uint64_t start =
            std::max(visual_column(line, shown, widths, h->offset, true), highest);
        // At least one column wide, even when the previous mark has already covered the label's
        // own columns.
        std::uint64_t end =
            h->length == 0
                ? start + 1
                : std::max(visual_column(line, shown, widths, h->end(), false), start + 1);
        // Columns 4 to 8 put the joint at 6: two underlines, the joint, one underline. Since `end`
        // is at least `start + 1`, the joint stays below `end` and the count `end - bar - 1`
        // cannot wrap.
        std::uint64_t bar = (start + end) / 2;
        append_repeated(out_, ' ', std::min(start - highest, kMaxPadding));
        append_repeated(out_, chars_.underline, bar - start);
        if (h->length == 0) {
          out_ += chars_.uarrow;
        } else if (h->has_text) {
          out_ += chars_.underbar;
        } else {
          out_ += chars_.underline;
        }
        append_repeated(out_, chars_.underline, end - bar - 1);
        highest = std::max(highest, end);
        bars.push_back(bar);
      }
      out_ += '\n';

      // Goes from right to left: the rightmost text sits directly under the marks, and the bars of
      // labels further left run down past it to their own rows. Testing before the decrement lets
      // the unsigned index stop at zero.
      for (std::size_t k = single.size(); k-- > 0;) {
        const Highlight* h = single[k];
        if (!h->has_text) continue;
        for (std::size_t part = 0; part < h->lines.size(); ++part) {
          LabelLineMode mode = h->lines.size() == 1 ? LabelLineMode::SingleLine
                               : part == 0          ? LabelLineMode::BlockFirst
                                                    : LabelLineMode::BlockRest;
          write_label_line(span, single, bars, *h, h->lines[part], mode);
        }
      }
    }

    for (const Highlight* h : multi) {
      // The text of a longer label belongs to its last line only; where it begins or passes by,
      // the gutter alone shows it.
      if (!h->has_text || !ends_on(*h, span) || starts_on(*h, span)) continue;
      if (h->lines.size() == 1) {
        write_no_number_gutter();
        write_mark_gutter(span, LabelLineMode::SingleLine);
        out_ += chars_.hbar;
        out_ += ' ';
        out_ += h->lines[0];
        out_ += '\n';
        continue;
      }
      // The first row ends in a crossing and the later rows in a bar. `write_mark_gutter` leaves
      // one column less in the block modes, so crossing and bars fall into the same column.
      write_no_number_gutter();
      write_mark_gutter(span, LabelLineMode::BlockFirst);
      out_ += chars_.rcross;
      out_ += ' ';
      out_ += h->lines[0];
      out_ += '\n';
      for (std::size_t part = 1; part < h->lines.size(); ++part) {
        write_no_number_gutter();
        write_mark_gutter(span, LabelLineMode::BlockRest);
        out_ += chars_.vbar;
        out_ += ' ';
        out_ += h->lines[part];
        out_ += '\n';
      }
    }
  }

  // The line that stands for the lines left out from `first` on: the bars of the labels that
  // pass by, then the cut mark.
  void write_elision(const ReportLine& first) {
    write_no_number_gutter();
    write_line_gutter(LineSpan(first));
    out_ += kCutMark;
    out_ += '\n';
  }

  // Takes as many columns as the numbered start of a source line, which keeps the vertical rule
  // straight.
  void write_no_number_gutter() {
    out_ += ' ';
    append_repeated(out_, ' ', number_width_);
    out_ += ' ';
    out_ += chars_.vbar_break;
    out_ += ' ';
  }

 private:
  // Fills `gutter_ + 3` columns whichever branch is taken. With a width of 2, a label finishing in
  // the first slot gives a crossing, two bars, an arrow and one space, five in all; an empty
  // gutter gives five spaces.
  void write_line_gutter(LineSpan span) {
    if (gutter_ == 0) return;
    String gutter;
    bool arrow = false;
    std::uint64_t i = 0;
    for (const Highlight& h : highlights_) {
      if (!applies_to_gutter(h, span)) continue;
      std::uint64_t bars = gutter_ > i ? gutter_ - i : 0;
      if (starts_on(h, span)) {
        gutter += chars_.ltop;
        append_repeated(gutter, chars_.hbar, bars);
        gutter += chars_.rarrow;
        arrow = true;
        // The arrow runs across the remaining slots, so no later label can be drawn in this row.
        break;
      }
      if (ends_on(h, span)) {
        gutter += h.has_text ? chars_.lcross : chars_.lbot;
        append_repeated(gutter, chars_.hbar, bars);
        gutter += chars_.rarrow;
        arrow = true;
        break;
      }
      gutter += passes_by(h, span) ? chars_.vbar : ' ';
      ++i;
    }
    out_ += gutter;
    std::uint64_t pad = arrow ? 1 : 3;
    if (gutter_ > gutter.size()) pad += gutter_ - gutter.size();
    append_repeated(out_, ' ', pad);
  }

  // The counterpart of `write_line_gutter` for rows below the text: a label that goes on keeps its
  // bar, and the first one that finishes here turns towards its text.
  void write_mark_gutter(LineSpan span, LabelLineMode mode) {
    if (gutter_ == 0) return;
    std::uint64_t columns = 0;
    std::uint64_t i = 0;
    for (const Highlight& h : highlights_) {
      if (!applies_to_gutter(h, span)) continue;
      if (!on_line_only(h, span) && ends_on(h, span)) {
        std::uint64_t rest = gutter_ > i ? gutter_ - i : 0;
        if (mode == LabelLineMode::BlockRest) {
          append_repeated(out_, ' ', rest + 2);
        } else {
          out_ += chars_.lbot;
          append_repeated(out_, chars_.hbar,
                          mode == LabelLineMode::BlockFirst ? rest + 1 : rest + 2);
        }
        // Counts one column more than the block modes draw; the caller fills that column with the
        // crossing or bar. For width 1, a single row draws four columns, while a block row draws
        // three and the caller's mark is the fourth.
        columns += rest + 3;
        break;
      }
      out_ += chars_.vbar;
      columns += 1;
      ++i;
    }
    if (gutter_ + 3 > columns) append_repeated(out_, ' ', gutter_ + 3 - columns);
  }

  // The label must be an entry of `single`, because its text and the line break are written only
  // when the loop meets it.
  void write_label_line(LineSpan span, const Vec<const Highlight*>& single,
                        const Vec<std::uint64_t>& bars, const Highlight& label,
                        std::string_view text, LabelLineMode mode) {
    write_no_number_gutter();
    write_mark_gutter(span, LabelLineMode::SingleLine);
    // One more than the columns already written. With joints at 2 and 6 and the second label
    // wanted, the row gets two spaces, a bar, three spaces and then the corner at column 6.
    std::uint64_t counter = 1;
    for (std::size_t k = 0; k < single.size(); ++k) {
      if (counter < bars[k] + 1) {
        append_repeated(out_, ' ', bars[k] + 1 - counter);
        counter = bars[k] + 1;
      }
      if (!single[k]->same_as(label)) {
        out_ += chars_.vbar;
        counter += 1;
        continue;
      }
      // Each mode takes four columns before the text, so the lines of a block start in the same
      // column, with the bar under the crossing.
      switch (mode) {
        case LabelLineMode::SingleLine:
          out_ += chars_.lbot;
          out_ += chars_.hbar;
          out_ += chars_.hbar;
          out_ += ' ';
          break;
        case LabelLineMode::BlockFirst:
          out_ += chars_.lbot;
          out_ += chars_.hbar;
          out_ += chars_.rcross;
          out_ += ' ';
          break;
        case LabelLineMode::BlockRest:
          out_ += "  ";
          out_ += chars_.vbar;
          out_ += ' ';
          break;
      }
      out_ += text;
      out_ += '\n';
      return;
    }
  }

  // Tabs are widened by the same `LineWidths` that places the marks, so text and underlines agree
  // whatever the terminal's own tab stops are.
  void write_expanded(std::string_view text, const LineWidths& widths) {
    if (text.find('\t') == std::string_view::npos) {
      out_ += text;
      return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\t') {
        append_repeated(out_, ' ', widths.width_before(i + 1) - widths.width_before(i));
      } else {
        out_ += text[i];
      }
    }
  }

  // The display column at which byte `offset` of the source sits on `line` as it is shown. An
  // offset inside a character moves to that character's start (`at_start`) or past its end.
  static std::uint64_t visual_column(const ReportLine& line, const ShownLine& shown,
                                     const LineWidths& widths, std::uint64_t offset,
                                     bool at_start) {
    std::uint64_t i = offset >= line.offset ? offset - line.offset : 0;
    const std::uint64_t size = line.text.size();
    // For a three-byte character at bytes 2 to 4, offset 3 moves back to 2 for a start and on to 5
    // for an end. The bounds tests come first so that the index stays within the text.
    while (i > 0 && i < size && is_utf8_continuation(line.text[i])) {
      i = at_start ? i - 1 : i + 1;
    }
    // An offset beyond the line's text, such as the end of a label that covers the line break,
    // lands one column after the last character.
    return widths.width_before(shown.shown_byte(std::min(i, size))) + (i > size ? 1 : 0);
  }

  String& out_;
  const CharacterSet& chars_;
  unsigned tab_width_;
  const Vec<LabeledSpan>& labels_;
  const Vec<Highlight>& highlights_;
  std::uint64_t gutter_;
  std::uint64_t number_width_;
};

}  // namespace

// A false result means an excerpt could not be read; the title is already in `out` by then and the
// help note is left out.
bool GraphicalHandler::render_report(String& out, const ReportableDiagnostic& diagnostic) const {
  out += '\n';
  write_causes(out, diagnostic);
  if (!write_snippets(out, diagnostic, diagnostic.source_text())) return false;
  write_footer(out, diagnostic);
  return true;
}

// A diagnostic without a severity is drawn as an error. The code, when there is one, goes in front
// of the message, so both wrap as one paragraph.
void GraphicalHandler::write_causes(String& out, const ReportableDiagnostic& diagnostic) const {
  std::string_view mark = settings_.characters.error;
  switch (diagnostic.severity().value_or(Severity::Error)) {
    case Severity::Error:
      break;
    case Severity::Warning:
      mark = settings_.characters.warning;
      break;
    case Severity::Advice:
      mark = settings_.characters.advice;
      break;
  }
  String title;
  if (std::optional<String> code = diagnostic.code()) {
    title = std::move(*code);
    title += ": ";
  }
  diagnostic.write_message(title);
  String first_indent = to_heap_string("  ");
  first_indent += mark;
  first_indent += ' ';
  String later_indent = to_heap_string("  ");
  later_indent += settings_.characters.vbar;
  later_indent += ' ';
  // The test keeps the subtraction from going below zero on very narrow widths.
  std::size_t width = settings_.width > 2 ? settings_.width - 2 : 0;
  out += fill_text(title, width, first_indent, later_indent);
  out += '\n';
}

// Without a source or without labels there is nothing to draw, and that counts as success. Only a
// failed read gives false.
bool GraphicalHandler::write_snippets(String& out, const ReportableDiagnostic& diagnostic,
                                      const SourceReader* source) const {
  if (source == nullptr) return true;
  std::optional<Vec<LabeledSpan>> stored = diagnostic.labels();
  if (!stored) return true;
  Vec<LabeledSpan> labels = clamped_sorted_labels(*stored, source->text());
  const std::uint64_t context = settings_.context_lines;

  struct Frame {
    LabeledSpan label;
    SpanExcerpt excerpt;
  };
  Vec<Frame> frames;
  for (const LabeledSpan& label : labels) {
    std::optional<SpanExcerpt> excerpt = source->read_span(label.span, context, context);
    if (!excerpt) return false;
    if (!frames.empty()) {
      Frame& last = frames.back();
      // Labels a few lines apart share a frame; farther apart each gets its own, so that a frame
      // never reads the lines between two distant labels (`line_count` is where the last excerpt
      // ends, counted from the start of the text).
      if (last.excerpt.line + last.excerpt.line_count >= excerpt->line &&
          excerpt->line <= last.excerpt.line_count + kMostLinesBetweenJoinedLabels) {
        // The later label may end before the earlier one, so the larger end is taken: 10 to 50
        // joined with 20 to 30 stays 10 to 50. The start comes from the earlier label, which
        // relies on the labels being in order.
        std::uint64_t end = std::max(last.label.span.end(), label.span.end());
        LabeledSpan joined(last.label.label,
                           SourceSpan(last.label.span.offset, end - last.label.span.offset));
        if (std::optional<SpanExcerpt> joined_excerpt =
                source->read_span(joined.span, context, context)) {
          last.label = std::move(joined);
          last.excerpt = *joined_excerpt;
          continue;
        }
      }
    }
    // Also reached when the joined span cannot be read; the label then gets a frame of its own.
    frames.push_back(Frame{label, *excerpt});
  }
  // Drawing waits until the grouping is done, since a later label can still widen the last frame.
  // Each frame receives all labels, because one from another frame may touch its context lines.
  for (const Frame& frame : frames) {
    if (!write_code_frame(out, *source, frame.label, labels)) return false;
  }
  return true;
}

bool GraphicalHandler::write_code_frame(String& out, const SourceReader& source,
                                        const LabeledSpan& frame,
                                        const Vec<LabeledSpan>& labels) const {
  const std::uint64_t context = settings_.context_lines;
  std::optional<SpanExcerpt> excerpt = source.read_span(frame.span, context, context);
  if (!excerpt) return false;
  Vec<ReportLine> lines = split_excerpt_lines(*excerpt);

  // The label that names the frame's line and column: the first primary one inside the frame,
  // else simply the first inside.
  const LabeledSpan* primary = nullptr;
  const LabeledSpan* first_inside = nullptr;
  for (const LabeledSpan& label : labels) {
    if (label.span.offset < frame.span.offset || label.span.end() > frame.span.end()) continue;
    if (first_inside == nullptr) first_inside = &label;
    if (label.primary) {
      primary = &label;
      break;
    }
  }
  if (primary == nullptr) primary = first_inside != nullptr ? first_inside : &frame;

  Vec<Highlight> highlights;
  highlights.reserve(labels.size());
  for (const LabeledSpan& label : labels) highlights.push_back(make_highlight(label));

  // A long frame shows the lines around each start and end of a label, and one elision line for
  // each stretch between: a label thousands of lines long costs a few lines, not thousands.
  Vec<bool> shown(lines.size(), lines.size() <= kWholeFrameLines);
  if (lines.size() > kWholeFrameLines) {
    // Finds the last line that starts at or before the offset and shows it with its context. With
    // lines starting at 0, 10 and 20, offset 15 finds index 1, and a context of 1 shows indexes 0
    // to 2.
    auto show_around = [&](std::uint64_t offset) {
      auto after =
          std::upper_bound(lines.begin(), lines.end(), offset,
                           [](std::uint64_t o, const ReportLine& l) { return o < l.offset; });
      const std::size_t at = after == lines.begin() ? 0 : std::size_t(after - lines.begin()) - 1;
      const std::size_t from = at > context ? at - context : 0;
      const std::size_t to = std::min(lines.size() - 1, at + context);
      for (std::size_t i = from; i <= to; ++i) shown[i] = true;
    };
    for (const LabeledSpan& label : labels) {
      // Without this test, a label outside the excerpt would be moved to its first or last line
      // and show lines for no reason.
      if (label.span.end() < lines.front().offset ||
          label.span.offset > lines.back().offset + lines.back().length) {
        continue;
      }
      show_around(label.span.offset);
      // Uses the last byte covered, not the end, which may already be the start of the next line.
      // An empty label has no such byte and uses its offset.
      show_around(label.span.end() > label.span.offset ? label.span.end() - 1 : label.span.offset);
    }
    // One line left out would take one line to say so.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
      if (!shown[i] && shown[i - 1] && shown[i + 1]) shown[i] = true;
    }
  }

  // The gutter is as wide as the largest number of longer labels on one shown line; hidden lines
  // do not widen it.
  std::uint64_t gutter = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!shown[i]) continue;
    const ReportLine& line = lines[i];
    LineSpan span(line);
    std::uint64_t count = 0;
    for (const Highlight& h : highlights) {
      if (applies_to_gutter(h, span) && !on_line_only(h, span)) ++count;
    }
    gutter = std::max(gutter, count);
  }
  gutter = std::min(gutter, kMaxPadding);
  // The last line has the largest number, so its digits fit all the others.
  const std::uint64_t number_width = lines.empty() ? 1 : decimal_digits(lines.back().number);

  // Read again without context, because the frame's excerpt starts at its context lines and would
  // give their position, not the label's.
  std::optional<SpanExcerpt> position = source.read_span(primary->span, 0, 0);
  if (!position) return false;
  const CharacterSet& chars = settings_.characters;
  append_repeated(out, ' ', number_width + 2);
  out += chars.ltop;
  out += chars.hbar;
  fmt::format_to(std::back_inserter(out), "[{}:{}:{}]\n", position->name.value_or(""),
                 position->line + 1, position->column + 1);

  if (!lines.empty()) {
    FrameWriter writer(out, settings_, labels, highlights, gutter, number_width);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (shown[i]) {
        writer.write_line(lines[i]);
      } else if (i == 0 || shown[i - 1]) {
        // Only the first line of a hidden stretch writes the elision row; the rest of the stretch
        // writes nothing.
        writer.write_elision(lines[i]);
      }
    }
  }

  append_repeated(out, ' ', number_width + 2);
  out += chars.lbot;
  append_repeated(out, chars.hbar, 4);
  out += '\n';
  return true;
}

void GraphicalHandler::write_footer(String& out, const ReportableDiagnostic& diagnostic) const {
  std::optional<String> help = diagnostic.help();
  if (!help) return;
  // Both indents are 8 columns wide, so wrapped help text lines up under its first word.
  std::size_t width = settings_.width > 4 ? settings_.width - 4 : 0;
  out += fill_text(*help, width, "  help: ", "        ");
  out += '\n';
}

}  // namespace velk
