#pragma once

// Reports: a diagnostic paired with the handler that renders it and, for the binding, with the
// named source its labels point into.

#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "allocator/heap.h"
#include "diagnostics/diagnostic.h"
#include "report/source.h"
#include "report/theme.h"

namespace velk {

// An owning pointer to a heap value (possibly of a derived type) in mimalloc memory.
template <class T>
class HeapBox {
 public:
  HeapBox() = default;
  template <class U, class... Args>
  static HeapBox make(Args&&... args) {
    static_assert(std::is_base_of_v<T, U>);
    void* block = heap_alloc(sizeof(U));
    U* value = new (block) U(std::forward<Args>(args)...);
    HeapBox box;
    box.value_ = value;
    box.block_ = block;
    return box;
  }
  HeapBox(HeapBox&& other) noexcept
      : value_(std::exchange(other.value_, nullptr)),
        block_(std::exchange(other.block_, nullptr)) {}
  HeapBox& operator=(HeapBox&& other) noexcept {
    if (this != &other) {
      reset();
      value_ = std::exchange(other.value_, nullptr);
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }
  HeapBox(const HeapBox&) = delete;
  HeapBox& operator=(const HeapBox&) = delete;
  ~HeapBox() { reset(); }

  void reset() noexcept {
    if (value_ == nullptr) return;
    value_->~T();
    heap_free(block_);
    value_ = nullptr;
    block_ = nullptr;
  }
  T* get() const { return value_; }
  T* operator->() const { return value_; }
  T& operator*() const { return *value_; }
  explicit operator bool() const { return value_ != nullptr; }

 private:
  T* value_ = nullptr;
  void* block_ = nullptr;
};

// A report handler: turns a diagnostic into its report text.
class ReportFormatter {
 public:
  virtual ~ReportFormatter() = default;
  // Appends the whole report of `diagnostic`. False when the report cannot be drawn (a label
  // beyond its source text); what was appended until then stays.
  virtual bool render_report(String& out, const ReportableDiagnostic& diagnostic) const = 0;
  // The display form of a report: the diagnostic's message.
  virtual void write_message_chain(String& out, const ReportableDiagnostic& diagnostic) const {
    diagnostic.write_message(out);
  }
  virtual void note_caller() const {}
};

// The settings a handler is built from. Every setting left unset takes the default the
// comments give; the report hook leaves all of them unset.
struct HandlerOptions {
  // Unset: decided by the NO_GRAPHICS environment variable.
  std::optional<bool> graphical;
  std::optional<std::uint32_t> width;          // 80
  std::optional<std::uint32_t> context_lines;  // 1
  std::optional<std::uint32_t> tab_width;      // 4
  std::optional<String> footer;                // none

  HeapBox<ReportFormatter> build() const;
};

// Whether the environment asks for graphical reports: NO_GRAPHICS unset, not valid UTF-8, or
// exactly "0". Read anew on every call.
bool graphics_enabled_by_environment();

// A handler for `diagnostic` from the process-wide report hook, installed on first use.
HeapBox<ReportFormatter> make_report_handler(const ReportableDiagnostic& diagnostic);

class ErrorReport;

// A diagnostic with the source its labels point into.
class SourcedDiagnostic final : public ReportableDiagnostic {
 public:
  SourcedDiagnostic(HeapBox<ErrorReport> inner, NamedSourceRef source);

  void write_debug(String& out) const override;
  void write_message(String& out) const override;
  std::optional<String> code() const override;
  std::optional<Severity> severity() const override;
  std::optional<String> help() const override;
  std::optional<String> url() const override;
  const SourceReader* source_text() const override;
  std::optional<Vec<LabeledSpan>> labels() const override;

  const NamedSourceRef& source() const { return source_; }

 private:
  const ReportableDiagnostic& inner_diagnostic() const;

  HeapBox<ErrorReport> inner_;
  NamedSourceRef source_;
};

// A payload (a diagnostic, or a diagnostic with its source) and the handler that renders it.
class ErrorReport {
 public:
  using Payload = std::variant<VelkDiagnostic, SourcedDiagnostic>;

  ErrorReport(HeapBox<ReportFormatter> handler, Payload payload)
      : handler_(std::move(handler)), payload_(std::move(payload)) {}

  // A heap report of `payload` with a handler from `make_report_handler`.
  static HeapBox<ErrorReport> make(Payload payload);

  const ReportableDiagnostic& diagnostic() const;
  // The debug form: the handler's full rendering of the payload. Always yields a text: a report
  // that cannot be drawn falls back to the message.
  String debug_text() const;
  // The display form: the message.
  String display_text() const;

 private:
  HeapBox<ReportFormatter> handler_;
  Payload payload_;
};

// The code frame text the binding stores on an error object: the diagnostic is reported against
// `source` exactly as the binding pairs them, and the outer report's rendering is returned.
String render_codeframe(VelkDiagnostic diagnostic, const NamedSourceRef& source);

}  // namespace velk
