#include "binding/values.h"

#include <fmt/format.h>

#include <cstring>
#include <iterator>

#include "binding/napi.h"
#include "binding/pipeline/format_text.h"
#include "span/span.h"

namespace velk {

namespace {

// Throws a new Error with the given `code` and `message`. When even that cannot be made, nothing
// more can be done from here: the call still returns without a value.
void throw_error(napi_env env, std::string_view code_name, std::string_view text) {
  napi_value code = nullptr;
  napi_value message = nullptr;
  napi_value error = nullptr;
  if (napi::create_string_utf8(env, code_name.data(), code_name.size(), &code) != napi_ok ||
      napi::create_string_utf8(env, text.data(), text.size(), &message) != napi_ok ||
      napi::create_error(env, code, message, &error) != napi_ok) {
    return;
  }
  napi::throw_(env, error);
}

}  // namespace

MaybeFailure string_from_js(napi_env env, napi_value value, String& out) {
  std::size_t length = 0;
  napi_status status = napi::get_value_string_utf8(env, value, nullptr, 0, &length);
  if (status != napi_ok) return failure(status, "Failed to convert a JavaScript value to a string");
  out.resize(length);
  std::size_t written = 0;
  // The buffer has room for the terminating NUL the host writes after the text.
  status = napi::get_value_string_utf8(env, value, out.data(), length + 1, &written);
  if (status != napi_ok) return failure(status, "Failed to convert a JavaScript value to a string");
  out.resize(written);
  return std::nullopt;
}

MaybeFailure bool_from_js(napi_env env, napi_value value, bool& out) {
  napi_status status = napi::get_value_bool(env, value, &out);
  if (status != napi_ok)
    return failure(status, "Failed to convert a JavaScript value to a boolean");
  return std::nullopt;
}

MaybeFailure uint8_from_js(napi_env env, napi_value value, std::uint8_t& out) {
  std::uint32_t number = 0;
  napi_status status = napi::get_value_uint32(env, value, &number);
  if (status != napi_ok) return failure(status, "Failed to convert a JavaScript value to a number");
  if (number > 0xFF) {
    return BindingFailure{
        napi_generic_failure,
        format_text("Number {} is out of range: expected an integer from 0 to 255", number)};
  }
  out = static_cast<std::uint8_t>(number);
  return std::nullopt;
}

MaybeFailure type_of(napi_env env, napi_value value, napi_valuetype& out) {
  napi_status status = napi::type_of(env, value, &out);
  if (status != napi_ok) return failure(status, "Failed to read the type of a JavaScript value");
  return std::nullopt;
}

MaybeFailure string_list_from_js(napi_env env, napi_value value, Vec<String>& out) {
  bool is_array = false;
  napi_status status = napi::is_array(env, value, &is_array);
  if (status != napi_ok) return failure(status, "Failed to tell whether a value is an array");
  if (!is_array) return failure(napi_invalid_arg, "Given napi value is not an array");
  std::uint32_t length = 0;
  status = napi::get_array_length(env, value, &length);
  if (status != napi_ok) return failure(status, "Failed to read the length of an array");
  out.clear();
  out.reserve(length);
  for (std::uint32_t i = 0; i < length; ++i) {
    napi_value element = nullptr;
    status = napi::get_element(env, value, i, &element);
    if (status != napi_ok) {
      return failure_with_name(status, "Failed to get element with index `", format_text("{}", i));
    }
    String text;
    if (MaybeFailure failed = string_from_js(env, element, text)) return failed;
    out.push_back(std::move(text));
  }
  return std::nullopt;
}

MaybeFailure source_text_from_js(napi_env env, napi_value value, String& out,
                                 Vec<LoneSurrogate>& lone_surrogates) {
  lone_surrogates.clear();
  // The text is read as UTF-16 and converted here: the host hands over UTF-16 by copying (or
  // widening) its own units, where its UTF-8 reads cost about ten instructions a character each
  // for a string that holds anything outside Latin-1 (one "µ" in a bundle is enough).
  std::size_t length = 0;
  napi_status status = napi::get_value_string_utf16(env, value, nullptr, 0, &length);
  if (status != napi_ok) return failure(status, "Failed to convert a JavaScript value to a string");
  // Not zero-filled first: the host writes every unit.
  auto* units = static_cast<char16_t*>(heap_alloc((length + 1) * sizeof(char16_t)));
  std::size_t written = 0;
  status = napi::get_value_string_utf16(env, value, units, length + 1, &written);
  if (status == napi_ok) utf16_to_utf8(std::u16string_view(units, written), out, lone_surrogates);
  heap_free(units);
  if (status != napi_ok) return failure(status, "Failed to convert a JavaScript value to a string");
  return std::nullopt;
}

namespace {

// The host decodes UTF-8 in two reads of a few instructions per byte; a result holds megabytes of
// code, nearly all ASCII, which is handed over as it is (all ASCII) or as UTF-16 decoded here.
// Short texts are not worth a buffer.
constexpr std::size_t kDecodedTextBytes = 4096;

napi_status create_string(napi_env env, std::string_view text, napi_value* out) {
  if (text.size() >= kDecodedTextBytes) {
    if (is_ascii(text)) return napi::create_string_latin1(env, text.data(), text.size(), out);
    // Not zero-filled first: the conversion writes every unit the host reads.
    auto* units = static_cast<char16_t*>(heap_alloc(text.size() * sizeof(char16_t)));
    // Text that is not strict UTF-8 goes to the host, which writes U+FFFD for what it cannot read.
    std::optional<std::size_t> length = utf8_to_utf16(text, units);
    napi_status status = napi_ok;
    if (length) status = napi::create_string_utf16(env, units, *length, out);
    heap_free(units);
    if (length) return status;
  }
  return napi::create_string_utf8(env, text.data(), text.size(), out);
}

}  // namespace

MaybeFailure string_to_js(napi_env env, std::string_view text, napi_value& out) {
  napi_status status = create_string(env, text, &out);
  if (status != napi_ok) return failure(status, "Failed to create napi String");
  return std::nullopt;
}

MaybeFailure null_to_js(napi_env env, napi_value& out) {
  napi_status status = napi::get_null(env, &out);
  if (status != napi_ok) return failure(status, "Failed to get napi null");
  return std::nullopt;
}

MaybeFailure optional_string_to_js(napi_env env, const std::optional<String>& text,
                                   napi_value& out) {
  if (!text) return null_to_js(env, out);
  return string_to_js(env, *text, out);
}

MaybeFailure uint32_to_js(napi_env env, std::uint32_t number, napi_value& out) {
  napi_status status = napi::create_uint32(env, number, &out);
  if (status != napi_ok) return failure(status, "Failed to create napi Number");
  return std::nullopt;
}

MaybeFailure array_to_js(napi_env env, std::size_t length, napi_value& out) {
  napi_status status = napi::create_array_with_length(env, length, &out);
  if (status != napi_ok) return failure(status, "Failed to create napi Array");
  return std::nullopt;
}

MaybeFailure object_to_js(napi_env env, napi_value& out) {
  napi_status status = napi::create_object(env, &out);
  if (status != napi_ok) return failure(status, "Failed to create napi Object");
  return std::nullopt;
}

MaybeFailure string_list_to_js(napi_env env, const Vec<String>& texts, napi_value& out) {
  if (MaybeFailure failed = array_to_js(env, texts.size(), out)) return failed;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    napi_value element = nullptr;
    if (MaybeFailure failed = string_to_js(env, texts[i], element)) return failed;
    if (MaybeFailure failed = set_element(env, out, static_cast<std::uint32_t>(i), element)) {
      return failed;
    }
  }
  return std::nullopt;
}

MaybeFailure optional_string_list_to_js(napi_env env, const std::optional<Vec<String>>& texts,
                                        napi_value& out) {
  if (!texts) return null_to_js(env, out);
  return string_list_to_js(env, *texts, out);
}

MaybeFailure optional_index_list_to_js(napi_env env,
                                       const std::optional<Vec<std::uint32_t>>& indices,
                                       napi_value& out) {
  if (!indices) return null_to_js(env, out);
  if (MaybeFailure failed = array_to_js(env, indices->size(), out)) return failed;
  for (std::size_t i = 0; i < indices->size(); ++i) {
    napi_value element = nullptr;
    if (MaybeFailure failed = uint32_to_js(env, (*indices)[i], element)) return failed;
    if (MaybeFailure failed = set_element(env, out, static_cast<std::uint32_t>(i), element)) {
      return failed;
    }
  }
  return std::nullopt;
}

MaybeFailure set_field(napi_env env, napi_value object, std::string_view key, napi_value value) {
  napi_value key_value = nullptr;
  napi_status status = napi::create_string_utf8(env, key.data(), key.size(), &key_value);
  if (status == napi_ok) status = napi::set_property(env, object, key_value, value);
  if (status != napi_ok)
    return failure_with_name(status, "Failed to set property with field `", key);
  return std::nullopt;
}

MaybeFailure set_element(napi_env env, napi_value array, std::uint32_t index, napi_value value) {
  napi_status status = napi::set_element(env, array, index, value);
  if (status != napi_ok) {
    return failure_with_name(status, "Failed to set element with index `",
                             format_text("{}", index));
  }
  return std::nullopt;
}

void throw_failure(napi_env env, const BindingFailure& failure) {
  if (failure.status == napi_pending_exception) return;
  bool pending = false;
  if (napi::is_exception_pending(env, &pending) == napi_ok && pending) {
    napi_value exception = nullptr;
    if (napi::get_and_clear_last_exception(env, &exception) == napi_ok) {
      napi::throw_(env, exception);
      return;
    }
    // The pending exception could not be taken over; a plain error still tells the caller that
    // the call failed, and the process carries on.
    throw_error(env, status_name(napi_generic_failure), failure.message);
    return;
  }
  throw_error(env, status_name(failure.status), failure.message);
}

}  // namespace velk
