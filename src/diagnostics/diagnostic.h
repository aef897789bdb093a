#pragma once

// The diagnostic record every stage produces: a message, the source ranges it points at, an
// optional help text, a severity, an optional code and an optional link.
//
// A diagnostic owns everything it holds and points into no source text or arena, so it outlives
// the call that made it. It is one pointer wide; vectors of diagnostics move pointers only.

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "allocator/heap.h"
#include "span/span.h"

namespace velk {

// Ordered from least to most serious; the binding maps these to its own `Severity` object.
enum class Severity : std::uint8_t { Advice = 0, Warning = 1, Error = 2 };

// Either a borrowed constant text (a message literal of the program, never freed) or an owned
// heap copy (a text formatted at run time, freed with its holder). Copying an owned text copies
// its bytes; copying a constant copies the view.
class DiagText {
 public:
  DiagText() noexcept = default;
  // String literals are the program's own constants: borrowed, never copied.
  template <std::size_t N>
  DiagText(const char (&literal)[N]) noexcept  // NOLINT(google-explicit-constructor)
      : data_(literal), size_(N - 1), owned_(false) {}
  // A formatted text: taken over as an owned text.
  DiagText(const String& text) : DiagText(copy(text)) {}  // NOLINT(google-explicit-constructor)
  DiagText(String&& text) : DiagText(copy(text)) {}       // NOLINT(google-explicit-constructor)

  // A constant text that lives for the whole process (a literal, a table entry).
  static DiagText constant(std::string_view text) noexcept { return DiagText(text, false); }
  // An owned copy of any text.
  static DiagText copy(std::string_view text);
  // An owned text formatted from a pattern, e.g. DiagText::format("Invalid Character `{}`", c).
  template <class... Args>
  static DiagText format(fmt::format_string<Args...> pattern, Args&&... args) {
    String text;
    fmt::format_to(std::back_inserter(text), pattern, std::forward<Args>(args)...);
    return copy(text);
  }

  DiagText(const DiagText& other);
  DiagText& operator=(const DiagText& other);
  DiagText(DiagText&& other) noexcept
      : data_(std::exchange(other.data_, "")),
        size_(std::exchange(other.size_, 0)),
        owned_(std::exchange(other.owned_, false)) {}
  DiagText& operator=(DiagText&& other) noexcept;
  ~DiagText() { release(); }

  std::string_view view() const noexcept { return std::string_view(data_, size_); }
  bool is_owned() const noexcept { return owned_; }
  friend bool operator==(const DiagText& a, const DiagText& b) { return a.view() == b.view(); }

 private:
  DiagText(std::string_view text, bool owned) noexcept
      : data_(text.data()), size_(text.size()), owned_(owned) {}
  void release() noexcept;

  const char* data_ = "";
  std::size_t size_ = 0;
  bool owned_ = false;
};

using OptionalDiagText = std::optional<DiagText>;

// A byte offset into the source text.
using SourceOffset = std::uint64_t;

// A marked byte range of the source text.
struct SourceSpan {
  SourceOffset offset = 0;
  std::uint64_t length = 0;

  constexpr SourceSpan() = default;
  constexpr SourceSpan(SourceOffset o, std::uint64_t n) : offset(o), length(n) {}
  // An inverted span (end before start) would wrap to a length of about 4 GiB and send every
  // reader of the label out of bounds; it is kept as an empty mark at its start instead.
  static constexpr SourceSpan from_span(Span span) {
    return SourceSpan(span.start, span.end >= span.start ? span.end - span.start : 0);
  }
  constexpr std::uint64_t end() const { return offset + length; }
  friend constexpr bool operator==(SourceSpan a, SourceSpan b) = default;
};

// A source range to mark, with an optional text written beside it. The primary label gives the
// code frame its line and column.
struct LabeledSpan {
  std::optional<String> label;
  SourceSpan span;
  bool primary = false;

  LabeledSpan() = default;
  LabeledSpan(std::optional<String> text, SourceSpan range, bool is_primary = false)
      : label(std::move(text)), span(range), primary(is_primary) {}

  // A bare marker without text.
  static LabeledSpan at(Span range) {
    return LabeledSpan(std::nullopt, SourceSpan::from_span(range));
  }
  // A marker with a text.
  static LabeledSpan labeled(Span range, std::string_view text) {
    return LabeledSpan(to_heap_string(text), SourceSpan::from_span(range));
  }
  // The same label, marked primary.
  LabeledSpan&& as_primary() && {
    primary = true;
    return std::move(*this);
  }

  std::optional<std::string_view> label_text() const {
    if (!label) return std::nullopt;
    return std::string_view(*label);
  }
  friend bool operator==(const LabeledSpan&, const LabeledSpan&) = default;
};

// An optional code: a family such as "TS" and a number within it, both as text.
struct VelkCode {
  OptionalDiagText scope;
  OptionalDiagText number;

  bool is_present() const { return scope.has_value() || number.has_value(); }
  // "TS(1176)" with both parts, the one part alone otherwise; absent with neither.
  std::optional<String> display() const;
};

struct VelkDiagnosticInner {
  DiagText message;
  std::optional<Vec<LabeledSpan>> labels;
  OptionalDiagText help;
  Severity severity = Severity::Error;
  VelkCode code;
  OptionalDiagText url;
};

class SourceReader;

// The read-only view through which renderers and the binding's report see a diagnostic.
class ReportableDiagnostic {
 public:
  virtual ~ReportableDiagnostic() = default;

  // The structural form, for debugging.
  virtual void write_debug(String& out) const = 0;
  // The display text: the message.
  virtual void write_message(String& out) const = 0;
  virtual std::optional<String> code() const = 0;
  virtual std::optional<Severity> severity() const = 0;
  virtual std::optional<String> help() const = 0;
  virtual std::optional<String> url() const = 0;
  // The text the labels point into, when the diagnostic carries one.
  virtual const SourceReader* source_text() const = 0;
  // Copies of the labels in stored order; absent when no labels were ever set.
  virtual std::optional<Vec<LabeledSpan>> labels() const = 0;
};

class VelkDiagnostic final : public ReportableDiagnostic {
 public:
  // An Error with the given message and nothing else.
  static VelkDiagnostic error(DiagText message);
  static VelkDiagnostic warning(DiagText message);
  static VelkDiagnostic advice(DiagText message);

  VelkDiagnostic(VelkDiagnostic&& other) noexcept : inner_(std::exchange(other.inner_, nullptr)) {}
  VelkDiagnostic& operator=(VelkDiagnostic&& other) noexcept;
  VelkDiagnostic(const VelkDiagnostic&) = delete;
  VelkDiagnostic& operator=(const VelkDiagnostic&) = delete;
  ~VelkDiagnostic() override;

  // Builder steps. Each takes the diagnostic by value and hands the same one back, so that a
  // constructor reads `VelkDiagnostic::error("...").with_label(span)`.
  //
  // Replaces the labels by one bare marker over `span`.
  VelkDiagnostic with_label(Span span) &&;
  // Replaces the labels by the two given, in that order.
  VelkDiagnostic with_two_labels(LabeledSpan first, LabeledSpan second) &&;
  // Replaces the labels by the given list (any number, in order).
  VelkDiagnostic with_labels(Vec<LabeledSpan> labels) &&;
  VelkDiagnostic with_help(DiagText help) &&;
  VelkDiagnostic with_severity(Severity severity) &&;
  // A code of the given family and number, e.g. ("TS", "1176").
  VelkDiagnostic with_code(DiagText scope, DiagText number) &&;
  VelkDiagnostic with_error_code_num(DiagText number) &&;
  VelkDiagnostic with_url(DiagText url) &&;

  // In-place edits, for stages that adjust a diagnostic they already hold.
  void set_help(DiagText help);
  void set_labels(Vec<LabeledSpan> labels);

  const VelkDiagnosticInner& inner() const noexcept { return *inner_; }
  VelkDiagnosticInner& inner() noexcept { return *inner_; }
  std::string_view message() const noexcept { return inner_->message.view(); }
  std::optional<std::string_view> help_text() const {
    if (!inner_->help) return std::nullopt;
    return inner_->help->view();
  }
  Severity stored_severity() const noexcept { return inner_->severity; }
  // The labels as stored; null when no labels were ever set.
  const Vec<LabeledSpan>* label_list() const noexcept {
    return inner_->labels ? &*inner_->labels : nullptr;
  }
  // False only for a moved-from diagnostic.
  bool is_valid() const noexcept { return inner_ != nullptr; }

  // ReportableDiagnostic
  void write_debug(String& out) const override;
  void write_message(String& out) const override;
  std::optional<String> code() const override;
  std::optional<Severity> severity() const override;
  std::optional<String> help() const override;
  std::optional<String> url() const override;
  const SourceReader* source_text() const override { return nullptr; }
  std::optional<Vec<LabeledSpan>> labels() const override;

 private:
  explicit VelkDiagnostic(VelkDiagnosticInner* inner) noexcept : inner_(inner) {}
  static VelkDiagnostic make(DiagText message, Severity severity);

  VelkDiagnosticInner* inner_;
};

using Diagnostics = Vec<VelkDiagnostic>;

// Free forms of the builder steps and the release, for callers that prefer them.
inline VelkDiagnostic with_label(VelkDiagnostic diagnostic, Span span) {
  return std::move(diagnostic).with_label(span);
}
inline VelkDiagnostic with_two_labels(VelkDiagnostic diagnostic, LabeledSpan first,
                                      LabeledSpan second) {
  return std::move(diagnostic).with_two_labels(std::move(first), std::move(second));
}
// Frees the diagnostic and everything it owns.
inline void destroy_diagnostic(VelkDiagnostic diagnostic) { (void)diagnostic; }

std::string_view severity_name(Severity severity);

// Appends the UTF-8 form of a code point; a value that is no scalar value (a lone surrogate, or
// beyond U+10FFFF) is written as U+FFFD so that a diagnostic text is always valid UTF-8.
void append_utf8(String& out, std::uint32_t code_point);
String utf8_of(std::uint32_t code_point);

}  // namespace velk
