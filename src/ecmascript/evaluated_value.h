#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "allocator/heap.h"
#include "data_structures/text.h"
#include "ecmascript/numbers/big_int.h"

namespace velk {

// A string value: borrowed text that outlives the value (a literal of the tree, a fixed word)
// or text the value owns (a concatenation, a number's text). UTF-8; positions and comparisons
// are in UTF-16 code units where the language counts them (`utf16_length`, `utf16_less`).
class JsString {
 public:
  static JsString borrowed(std::string_view text) {
    JsString s;
    s.borrowed_ = text;
    return s;
  }
  static JsString owned(String text) {
    JsString s;
    s.owned_ = std::move(text);
    s.is_owned_ = true;
    return s;
  }
  std::string_view view() const { return is_owned_ ? std::string_view(owned_) : borrowed_; }
  bool is_owned() const { return is_owned_; }
  JsString clone() const { return is_owned_ ? owned(owned_) : borrowed(borrowed_); }

 private:
  std::string_view borrowed_;
  String owned_;
  bool is_owned_ = false;
};

// Whether `a` sorts before `b` by UTF-16 code units, as the language compares strings.
bool utf16_less(std::string_view a, std::string_view b);

struct UndefinedValue {};
struct NullValue {};

enum class ValueKind : std::uint8_t { Number, BigInt, String, Boolean, Undefined, Null };

// A JavaScript value that constant evaluation found. Move-only (a BigInt or an owned text is
// freed with the value); `clone` copies.
class EvaluatedValue {
 public:
  static EvaluatedValue number(double value) { return EvaluatedValue(value); }
  static EvaluatedValue big_int(BigInt value) { return EvaluatedValue(std::move(value)); }
  static EvaluatedValue string(JsString value) { return EvaluatedValue(std::move(value)); }
  static EvaluatedValue borrowed_string(std::string_view text) {
    return EvaluatedValue(JsString::borrowed(text));
  }
  static EvaluatedValue boolean(bool value) { return EvaluatedValue(value); }
  static EvaluatedValue undefined() { return EvaluatedValue(UndefinedValue{}); }
  static EvaluatedValue null() { return EvaluatedValue(NullValue{}); }

  EvaluatedValue(EvaluatedValue&&) noexcept = default;
  EvaluatedValue& operator=(EvaluatedValue&&) noexcept = default;

  ValueKind kind() const { return static_cast<ValueKind>(payload_.index()); }
  bool is_number() const { return kind() == ValueKind::Number; }
  bool is_big_int() const { return kind() == ValueKind::BigInt; }
  bool is_string() const { return kind() == ValueKind::String; }
  bool is_boolean() const { return kind() == ValueKind::Boolean; }
  bool is_undefined() const { return kind() == ValueKind::Undefined; }
  bool is_null() const { return kind() == ValueKind::Null; }

  double number_value() const { return std::get<double>(payload_); }
  const BigInt& big_int_value() const { return std::get<BigInt>(payload_); }
  const JsString& string_value() const { return std::get<JsString>(payload_); }
  bool boolean_value() const { return std::get<bool>(payload_); }

  // The payload when the value is of that kind; none otherwise. The value is consumed.
  std::optional<double> as_number() &&;
  std::optional<BigInt> as_bigint() &&;
  std::optional<JsString> as_string() &&;
  std::optional<bool> as_boolean() &&;

  // ToNumber of the value; none for a BigInt (which has no Number conversion without loss).
  std::optional<double> to_number() const;
  // ToBoolean of the value.
  bool to_boolean() const;

  EvaluatedValue clone() const;

 private:
  using Payload = std::variant<double, BigInt, JsString, bool, UndefinedValue, NullValue>;
  template <typename T>
  explicit EvaluatedValue(T&& value) : payload_(std::forward<T>(value)) {}
  Payload payload_;
};

using OptionalValue = std::optional<EvaluatedValue>;

// ToString of a value (always defined for these kinds); a borrowed text stays borrowed.
JsString constant_to_js_string(EvaluatedValue value);

}  // namespace velk
