/*
 * Implements the ownership of diagnostic texts and the building, editing and output of
 * diagnostics. A factory allocates one heap record and wraps its pointer; builder steps edit that
 * record and pass the pointer on by move, until the last holder destroys it. Move assignment and
 * destruction accept a diagnostic that has lost its record, but the builder steps, setters and
 * output methods dereference it untested, so they must not be called on a moved-from one.
 */
#include "diagnostics/diagnostic.h"

#include <fmt/format.h>

#include <cstring>
#include <new>

namespace velk {

DiagText DiagText::copy(std::string_view text) {
  // An empty text needs no buffer: it becomes the default borrowed empty view, and is_owned() is
  // false for it.
  if (text.empty()) return DiagText();
  char* bytes = static_cast<char*>(heap_alloc(text.size()));
  std::memcpy(bytes, text.data(), text.size());
  return DiagText(std::string_view(bytes, text.size()), true);
}

DiagText::DiagText(const DiagText& other) : data_(other.data_), size_(other.size_), owned_(false) {
  // The members start as a borrowed view, so the move assignment here finds owned_ false and does
  // not free the bytes that other still owns.
  if (other.owned_) *this = copy(other.view());
}

DiagText& DiagText::operator=(const DiagText& other) {
  if (this == &other) return *this;
  // The new bytes are complete before the move assignment releases the old text.
  if (other.owned_) return *this = copy(other.view());
  release();
  data_ = other.data_;
  size_ = other.size_;
  owned_ = false;
  return *this;
}

DiagText& DiagText::operator=(DiagText&& other) noexcept {
  // Without this test, release() would free the text before it is taken over, and a self-move
  // would lose it.
  if (this == &other) return *this;
  release();
  // The source is left as an empty borrowed text, so its destructor frees nothing.
  data_ = std::exchange(other.data_, "");
  size_ = std::exchange(other.size_, 0);
  owned_ = std::exchange(other.owned_, false);
  return *this;
}

void DiagText::release() noexcept {
  if (owned_) heap_free(const_cast<char*>(data_));
  data_ = "";
  size_ = 0;
  owned_ = false;
}

std::optional<String> VelkCode::display() const {
  if (scope && number) {
    String text = to_heap_string(scope->view());
    text += '(';
    text += number->view();
    text += ')';
    return text;
  }
  if (scope) return to_heap_string(scope->view());
  if (number) return to_heap_string(number->view());
  return std::nullopt;
}

VelkDiagnostic VelkDiagnostic::make(DiagText message, Severity severity) {
  // The record is constructed in place in a raw heap block, so ~VelkDiagnostic has to undo both
  // steps in turn: run the record's destructor, then free the block.
  void* block = heap_alloc(sizeof(VelkDiagnosticInner));
  auto* inner = new (block) VelkDiagnosticInner();
  inner->message = std::move(message);
  inner->severity = severity;
  return VelkDiagnostic(inner);
}

VelkDiagnostic VelkDiagnostic::error(DiagText message) {
  return make(std::move(message), Severity::Error);
}
VelkDiagnostic VelkDiagnostic::warning(DiagText message) {
  return make(std::move(message), Severity::Warning);
}
VelkDiagnostic VelkDiagnostic::advice(DiagText message) {
  return make(std::move(message), Severity::Advice);
}

VelkDiagnostic& VelkDiagnostic::operator=(VelkDiagnostic&& other) noexcept {
  if (this != &other) {
    // old adopts the current record and destroys it at the end of this block, after inner_ has
    // already taken the new one.
    VelkDiagnostic old(inner_);
    inner_ = std::exchange(other.inner_, nullptr);
  }
  return *this;
}

VelkDiagnostic::~VelkDiagnostic() {
  if (inner_ == nullptr) return;
  inner_->~VelkDiagnosticInner();
  heap_free(inner_);
}

VelkDiagnostic VelkDiagnostic::with_label(Span span) && {
  Vec<LabeledSpan> labels;
  labels.reserve(1);
  labels.push_back(LabeledSpan::at(span));
  set_labels(std::move(labels));
  return std::move(*this);
}

VelkDiagnostic VelkDiagnostic::with_two_labels(LabeledSpan first, LabeledSpan second) && {
  Vec<LabeledSpan> labels;
  labels.reserve(2);
  labels.push_back(std::move(first));
  labels.push_back(std::move(second));
  set_labels(std::move(labels));
  return std::move(*this);
}

VelkDiagnostic VelkDiagnostic::with_labels(Vec<LabeledSpan> labels) && {
  set_labels(std::move(labels));
  return std::move(*this);
}

VelkDiagnostic VelkDiagnostic::with_help(DiagText help) && {
  set_help(std::move(help));
  return std::move(*this);
}

VelkDiagnostic VelkDiagnostic::with_severity(Severity severity) && {
  inner_->severity = severity;
  return std::move(*this);
}

VelkDiagnostic VelkDiagnostic::with_code(DiagText scope, DiagText number) && {
  inner_->code.scope = std::move(scope);
  inner_->code.number = std::move(number);
  return std::move(*this);
}

VelkDiagnostic VelkDiagnostic::with_error_code_num(DiagText number) && {
  // Leaves any scope in place, so after with_code this changes just the number.
  inner_->code.number = std::move(number);
  return std::move(*this);
}

VelkDiagnostic VelkDiagnostic::with_url(DiagText url) && {
  inner_->url = std::move(url);
  return std::move(*this);
}

void VelkDiagnostic::set_help(DiagText help) { inner_->help = std::move(help); }

void VelkDiagnostic::set_labels(Vec<LabeledSpan> labels) {
  // The old labels (and their texts) are released before the new list takes their place.
  inner_->labels.reset();
  inner_->labels = std::move(labels);
}

namespace {

void write_debug_string(String& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    // Only these five characters are escaped; other bytes, including those of multi-byte
    // characters and the remaining control characters, are copied unchanged.
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  out += '"';
}

// The write callback runs only when a value is present and supplies just the text between the
// parentheses.
template <class T, class Write>
void write_debug_optional(String& out, const std::optional<T>& value, Write write) {
  if (!value) {
    out += "None";
    return;
  }
  out += "Some(";
  write(*value);
  out += ')';
}

void write_debug_text(String& out, const OptionalDiagText& text) {
  write_debug_optional(out, text, [&](const DiagText& t) { write_debug_string(out, t.view()); });
}

}  // namespace

std::string_view severity_name(Severity severity) {
  switch (severity) {
    case Severity::Advice:
      return "Advice";
    case Severity::Warning:
      return "Warning";
    case Severity::Error:
      return "Error";
  }
  // Reached only for a value outside the enum, which is then named as an error.
  return "Error";
}

void VelkDiagnostic::write_debug(String& out) const {
  const VelkDiagnosticInner& d = *inner_;
  out += "VelkDiagnostic { inner: VelkDiagnosticInner { message: ";
  write_debug_string(out, d.message.view());
  out += ", labels: ";
  // Labels that were never set print as None, while an empty list prints as Some([]).
  write_debug_optional(out, d.labels, [&](const Vec<LabeledSpan>& labels) {
    out += '[';
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (i > 0) out += ", ";
      const LabeledSpan& label = labels[i];
      out += "LabeledSpan { label: ";
      write_debug_optional(out, label.label, [&](const String& t) { write_debug_string(out, t); });
      // Doubled braces in the pattern stand for literal ones: offset 3 and length 2 give `span:
      // SourceSpan { offset: SourceOffset(3), length: 2 }`.
      fmt::format_to(
          std::back_inserter(out),
          ", span: SourceSpan {{ offset: SourceOffset({}), length: {} }}, primary: {} }}",
          label.span.offset, label.span.length, label.primary);
    }
    out += ']';
  });
  out += ", help: ";
  write_debug_text(out, d.help);
  out += ", severity: ";
  out += severity_name(d.severity);
  out += ", code: VelkCode { scope: ";
  write_debug_text(out, d.code.scope);
  out += ", number: ";
  write_debug_text(out, d.code.number);
  out += " }, url: ";
  write_debug_text(out, d.url);
  out += " } }";
}

void append_utf8(String& out, std::uint32_t c) {
  // The replacement happens before the length is chosen, so U+FFFD takes the three-byte branch and
  // comes out as EF BF BD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For U+00E9, 0xE9 >> 6 is 3 and gives C3; the low six bits, 0x29, give A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // U+1F600 splits into 0, 0x1F, 0x18 and 0, giving F0 9F 98 80.
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

String utf8_of(std::uint32_t code_point) {
  String text;
  append_utf8(text, code_point);
  return text;
}

void VelkDiagnostic::write_message(String& out) const { out += inner_->message.view(); }

std::optional<String> VelkDiagnostic::code() const { return inner_->code.display(); }

std::optional<Severity> VelkDiagnostic::severity() const { return inner_->severity; }

std::optional<String> VelkDiagnostic::help() const {
  if (!inner_->help) return std::nullopt;
  return to_heap_string(inner_->help->view());
}

std::optional<String> VelkDiagnostic::url() const {
  if (!inner_->url) return std::nullopt;
  return to_heap_string(inner_->url->view());
}

std::optional<Vec<LabeledSpan>> VelkDiagnostic::labels() const {
  if (!inner_->labels) return std::nullopt;
  // Returns a copy, so edits to it do not reach the diagnostic; set_labels does that.
  return *inner_->labels;
}

}  // namespace velk
