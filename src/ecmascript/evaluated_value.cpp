/*
 * Compares, converts and copies constant JavaScript values by switching on the kind of their
 * payload. The `as_` methods consume the value and move a BigInt or string out of it, while
 * `to_number`, `to_boolean` and `clone` leave it intact. `utf16_less` stands apart: it steps two
 * UTF-8 texts in parallel through `Utf16Units`, whose state is a byte position and a low surrogate
 * still to be given.
 */
#include "ecmascript/evaluated_value.h"

#include "data_structures/text.h"
#include "ecmascript/numbers/number_to_string.h"
#include "ecmascript/numbers/string_to_number.h"

namespace velk {

namespace {

// Walks a UTF-8 text as UTF-16 code units.
class Utf16Units {
 public:
  explicit Utf16Units(std::string_view text) : text_(text) {}
  // A pending low surrogate still counts as input after the last byte is read; otherwise the
  // second half of a final pair would be dropped.
  bool done() const { return pending_ == 0 && position_ >= text_.size(); }
  std::uint32_t next() {
    if (pending_ != 0) {
      std::uint32_t unit = pending_;
      pending_ = 0;
      return unit;
    }
    std::uint32_t cp = decode_utf8(text_, position_);
    if (cp < 0x10000) return cp;
    // Splits a code point above 0xFFFF into a surrogate pair: U+1F600 leaves 0xF600, so 0xD83D is
    // returned now and 0xDE00 waits for the next call.
    cp -= 0x10000;
    pending_ = 0xDC00 + (cp & 0x3FF);
    return 0xD800 + (cp >> 10);
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::uint32_t pending_ = 0;
};

}  // namespace

bool utf16_less(std::string_view a, std::string_view b) {
  Utf16Units x(a);
  Utf16Units y(b);
  while (!x.done() && !y.done()) {
    const std::uint32_t ux = x.next();
    const std::uint32_t uy = y.next();
    // Byte order would differ here: U+FF61 precedes U+1F600 in UTF-8, but its unit 0xFF61 is
    // greater than 0xD83D, so it sorts after.
    if (ux != uy) return ux < uy;
  }
  // With no differing unit the shorter text is less; equal texts give false.
  return x.done() && !y.done();
}

std::optional<double> EvaluatedValue::as_number() && {
  if (!is_number()) return std::nullopt;
  return number_value();
}

std::optional<BigInt> EvaluatedValue::as_bigint() && {
  if (!is_big_int()) return std::nullopt;
  return std::move(std::get<BigInt>(payload_));
}

std::optional<JsString> EvaluatedValue::as_string() && {
  if (!is_string()) return std::nullopt;
  return std::move(std::get<JsString>(payload_));
}

std::optional<bool> EvaluatedValue::as_boolean() && {
  if (!is_boolean()) return std::nullopt;
  return boolean_value();
}

std::optional<double> EvaluatedValue::to_number() const {
  switch (kind()) {
    case ValueKind::Number:
      return number_value();
    case ValueKind::BigInt:
      return std::nullopt;
    case ValueKind::String:
      return string_to_number(string_value().view());
    case ValueKind::Boolean:
      return boolean_value() ? 1.0 : 0.0;
    case ValueKind::Undefined:
      return std::numeric_limits<double>::quiet_NaN();
    case ValueKind::Null:
      return 0.0;
  }
  return std::nullopt;
}

bool EvaluatedValue::to_boolean() const {
  switch (kind()) {
    case ValueKind::Number: {
      const double n = number_value();
      // NaN is the one number unequal to itself, and -0 equals 0, so both are falsy.
      return n == n && n != 0;
    }
    case ValueKind::BigInt:
      return !big_int_value().is_zero();
    case ValueKind::String:
      return !string_value().view().empty();
    case ValueKind::Boolean:
      return boolean_value();
    case ValueKind::Undefined:
    case ValueKind::Null:
      return false;
  }
  return false;
}

EvaluatedValue EvaluatedValue::clone() const {
  switch (kind()) {
    case ValueKind::BigInt:
      return big_int(big_int_value().clone());
    case ValueKind::String:
      return string(string_value().clone());
    case ValueKind::Number:
      return number(number_value());
    case ValueKind::Boolean:
      return boolean(boolean_value());
    case ValueKind::Undefined:
      return undefined();
    case ValueKind::Null:
      break;
  }
  return null();
}

JsString constant_to_js_string(EvaluatedValue value) {
  switch (value.kind()) {
    case ValueKind::Number:
      return JsString::owned(String(number_to_js_string(value.number_value()).view()));
    case ValueKind::BigInt:
      return JsString::owned(value.big_int_value().to_decimal());
    case ValueKind::String:
      // Moves the text out of the by-value parameter, so an owned text changes hands without a
      // copy.
      return *std::move(value).as_string();
    case ValueKind::Boolean:
      return JsString::borrowed(value.boolean_value() ? "true" : "false");
    case ValueKind::Undefined:
      return JsString::borrowed("undefined");
    case ValueKind::Null:
      break;
  }
  return JsString::borrowed("null");
}

}  // namespace velk
