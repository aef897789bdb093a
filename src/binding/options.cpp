/*
 * Turns the options object into nested records by reading one named property at a time. Control
 * runs from minify_options_from_js down through the readers of the inner records, which are passed
 * as callbacks to shared helpers. Each optional key goes through read_optional, which separates an
 * absent key from a present one and adds the key's place to a conversion failure as the calls
 * unwind. Values are converted into locals and stored only on success, so a nested record is
 * either complete or left unset. The outermost record can still hold the keys read before a
 * failure, so callers must discard it then.
 */
#include "binding/options.h"

#include <utility>

#include "binding/napi.h"
#include "binding/values.h"

namespace velk {

namespace {

// One property of `object`, read through a key string made for the read. `type` is
// napi_undefined when the key is absent; null is a value like any other.
MaybeFailure read_field(napi_env env, napi_value object, std::string_view key, napi_value& value,
                        napi_valuetype& type) {
  // Both handles made here stay alive until the enclosing handle scope closes, since no scope is
  // opened per key.
  napi_value key_value = nullptr;
  napi_status status = napi::create_string_utf8(env, key.data(), key.size(), &key_value);
  if (status != napi_ok) {
    return failure_with_name(status, "Failed to create property key with `", key);
  }
  // This can run JavaScript, such as a getter or a proxy trap, so the order of the reads is
  // visible to the caller and a read can fail with an exception pending.
  status = napi::get_property(env, object, key_value, &value);
  if (status != napi_ok)
    return failure_with_name(status, "Failed to get property with field `", key);
  // A key explicitly set to undefined gives the same type as a missing one, so the callers treat
  // the two alike.
  return type_of(env, value, type);
}

// Reads an optional key: nothing happens when it is absent; otherwise `convert(value, type)`
// fills the field, and its failure gets the key's place appended.
template <class Convert>
MaybeFailure read_optional(napi_env env, napi_value object, std::string_view record,
                           std::string_view key, Convert&& convert) {
  napi_value value = nullptr;
  napi_valuetype type = napi_undefined;
  // A failed read leaves without a place appended; its text already names the key.
  if (MaybeFailure failed = read_field(env, object, key, value, type)) return failed;
  if (type == napi_undefined) return std::nullopt;
  // Null gets this far, so whether it is accepted depends on the converter.
  MaybeFailure failed = convert(value, type);
  // Nested calls build the path from the inside out: for `{compress: {unused: 1}}` the inner call
  // appends CompressOptions.unused, then the outer one appends MinifyOptions.compress.
  if (failed) failed->on_field(record, key);
  return failed;
}

// Gives three states: an absent key leaves `out` as it was, while true and false both engage it.
// Code that uses the field must therefore test for presence before it tests the value.
MaybeFailure read_optional_bool(napi_env env, napi_value object, std::string_view record,
                                std::string_view key, std::optional<bool>& out) {
  return read_optional(env, object, record, key, [&](napi_value value, napi_valuetype) {
    bool flag = false;
    MaybeFailure failed = bool_from_js(env, value, flag);
    if (!failed) out = flag;
    return failed;
  });
}

// Picks the alternative from the JavaScript type without coercion: the string "false" is stored as
// text, not as the boolean. Numbers, null and objects match neither branch and fail.
MaybeFailure read_optional_bool_or_string(napi_env env, napi_value object, std::string_view record,
                                          std::string_view key, std::optional<BoolOrString>& out) {
  return read_optional(
      env, object, record, key, [&](napi_value value, napi_valuetype type) -> MaybeFailure {
        if (type == napi_boolean) {
          bool flag = false;
          MaybeFailure failed = bool_from_js(env, value, flag);
          if (!failed) out = flag;
          return failed;
        }
        if (type == napi_string) {
          String text;
          MaybeFailure failed = string_from_js(env, value, text);
          if (!failed) out = std::move(text);
          return failed;
        }
        return failure(napi_invalid_arg, "Value is non of these types `bool`, `String`, ");
      });
}

// The list is built aside and moved in whole, so an element that fails to convert leaves `out`
// untouched instead of holding the elements before it.
MaybeFailure read_optional_string_list(napi_env env, napi_value object, std::string_view record,
                                       std::string_view key, std::optional<Vec<String>>& out) {
  return read_optional(env, object, record, key, [&](napi_value value, napi_valuetype) {
    Vec<String> list;
    MaybeFailure failed = string_list_from_js(env, value, list);
    if (!failed) out = std::move(list);
    return failed;
  });
}

// A key that takes `true`/`false` or a record (any value of type object, arrays included).
template <class Record, class Reader>
MaybeFailure read_optional_bool_or_record(napi_env env, napi_value object, std::string_view record,
                                          std::string_view key, std::string_view inner_name,
                                          Reader reader,
                                          std::optional<std::variant<bool, Record>>& out) {
  // `inner_name` serves only the error text; the record that is built comes from the `Record`
  // argument and `reader`, so a call has to keep the three in step.
  return read_optional(
      env, object, record, key, [&](napi_value value, napi_valuetype type) -> MaybeFailure {
        if (type == napi_boolean) {
          bool flag = false;
          MaybeFailure failed = bool_from_js(env, value, flag);
          if (!failed) out = flag;
          return failed;
        }
        // Null and functions have types of their own in Node-API and fall through to the failure
        // below. An empty object or array passes, and when the record has only optional keys it
        // gives an engaged record with every field absent, which differs from both `true` and a
        // missing key.
        if (type == napi_object) {
          Record inner;
          // The reader calls the same helpers one level down, so a failure returned here already
          // carries the inner places.
          MaybeFailure failed = reader(env, value, inner);
          if (!failed) out = std::move(inner);
          return failed;
        }
        BindingFailure failed = failure(napi_invalid_arg, "Value is non of these types `bool`, `");
        failed.message.append(inner_name);
        failed.message.append("`, ");
        return failed;
      });
}

// A key whose value is read as a record whatever its type.
template <class Record, class Reader>
MaybeFailure read_optional_record(napi_env env, napi_value object, std::string_view record,
                                  std::string_view key, Reader reader, std::optional<Record>& out) {
  // There is no type test, so a primitive reaches the reader. `treeshake: true` gives an engaged
  // record with no fields set, because a boolean has none of those keys, whereas `keepNames: true`
  // under `compress` fails on its first required key.
  return read_optional(env, object, record, key, [&](napi_value value, napi_valuetype) {
    Record inner;
    MaybeFailure failed = reader(env, value, inner);
    if (!failed) out = std::move(inner);
    return failed;
  });
}

// Unlike the optional readers, this writes straight into a plain bool, so absence can't be
// represented and has to be an error.
MaybeFailure read_required_bool(napi_env env, napi_value object, std::string_view record,
                                std::string_view key, bool& out) {
  napi_value value = nullptr;
  napi_valuetype type = napi_undefined;
  if (MaybeFailure failed = read_field(env, object, key, value, type)) return failed;
  // No place is appended for the missing key itself, only by the enclosing optional reads:
  // `{compress: {keepNames: {}}}` names `function` in the text, followed by
  // CompressOptions.keepNames and MinifyOptions.compress.
  if (type == napi_undefined) return failure_with_name(napi_invalid_arg, "Missing field `", key);
  MaybeFailure failed = bool_from_js(env, value, out);
  if (failed) failed->on_field(record, key);
  return failed;
}

// Accepts one string or an array of strings and keeps them as different alternatives, so "a" and
// ["a"] aren't merged into one form here.
MaybeFailure read_target(napi_env env, napi_value object, std::optional<TargetOption>& out) {
  return read_optional(env, object, "CompressOptions", "target",
                       [&](napi_value value, napi_valuetype type) -> MaybeFailure {
                         if (type == napi_string) {
                           String text;
                           MaybeFailure failed = string_from_js(env, value, text);
                           if (!failed) out = std::move(text);
                           return failed;
                         }
                         // The value's type can't settle this, since an array reports napi_object
                         // like any other object; a separate query is needed.
                         bool is_array = false;
                         napi_status status = napi::is_array(env, value, &is_array);
                         if (status != napi_ok)
                           return failure(status, "Failed to tell whether a value is an array");
                         // Plain objects, numbers, booleans and null all end here, before any
                         // element is read.
                         if (!is_array) {
                           return failure(napi_invalid_arg,
                                          "Value is non of these types `String`, `Array<T>`, ");
                         }
                         Vec<String> list;
                         MaybeFailure failed = string_list_from_js(env, value, list);
                         if (!failed) out = std::move(list);
                         return failed;
                       });
}

// A zero that converts is stored as an engaged value, so it stays distinct from an absent key.
MaybeFailure read_max_iterations(napi_env env, napi_value object,
                                 std::optional<std::uint8_t>& out) {
  return read_optional(env, object, "CompressOptions", "maxIterations",
                       [&](napi_value value, napi_valuetype) {
                         std::uint8_t number = 0;
                         MaybeFailure failed = uint8_from_js(env, value, number);
                         if (!failed) out = number;
                         return failed;
                       });
}

MaybeFailure read_treeshake(napi_env env, napi_value object, std::optional<TreeShakeOptions>& out) {
  return read_optional_record<TreeShakeOptions>(env, object, "CompressOptions", "treeshake",
                                                treeshake_options_from_js, out);
}

}  // namespace

// The three middle keys take a boolean or a record, and the choice is kept in the variant; nothing
// here expands `true` into default options.
MaybeFailure minify_options_from_js(napi_env env, napi_value value, MinifyOptions& out) {
  constexpr std::string_view kRecord = "MinifyOptions";
  if (MaybeFailure f = read_optional_bool(env, value, kRecord, "module", out.module)) return f;
  if (MaybeFailure f = read_optional_bool_or_record<CompressOptions>(
          env, value, kRecord, "compress", "CompressOptions", compress_options_from_js,
          out.compress)) {
    return f;
  }
  // An earlier failure returns before this point, so the getters of later keys don't run and only
  // the first problem is reported.
  if (MaybeFailure f = read_optional_bool_or_record<MangleOptions>(
          env, value, kRecord, "mangle", "MangleOptions", mangle_options_from_js, out.mangle)) {
    return f;
  }
  if (MaybeFailure f = read_optional_bool_or_record<CodegenOptions>(
          env, value, kRecord, "codegen", "CodegenOptions", codegen_options_from_js, out.codegen)) {
    return f;
  }
  return read_optional_bool(env, value, kRecord, "sourcemap", out.sourcemap);
}

// Here `unused` takes a boolean or a string, while `keepNames` and `treeshake` are read as records
// whatever their type.
MaybeFailure compress_options_from_js(napi_env env, napi_value value, CompressOptions& out) {
  constexpr std::string_view kRecord = "CompressOptions";
  if (MaybeFailure f = read_target(env, value, out.target)) return f;
  if (MaybeFailure f = read_optional_bool(env, value, kRecord, "dropConsole", out.drop_console)) {
    return f;
  }
  if (MaybeFailure f = read_optional_bool(env, value, kRecord, "dropDebugger", out.drop_debugger)) {
    return f;
  }
  if (MaybeFailure f = read_optional_bool_or_string(env, value, kRecord, "unused", out.unused)) {
    return f;
  }
  if (MaybeFailure f = read_optional_record<CompressOptionsKeepNames>(
          env, value, kRecord, "keepNames", compress_keep_names_from_js, out.keep_names)) {
    return f;
  }
  if (MaybeFailure f = read_optional_bool(env, value, kRecord, "joinVars", out.join_vars)) {
    return f;
  }
  if (MaybeFailure f = read_optional_bool(env, value, kRecord, "sequences", out.sequences)) {
    return f;
  }
  if (MaybeFailure f =
          read_optional_string_list(env, value, kRecord, "dropLabels", out.drop_labels)) {
    return f;
  }
  if (MaybeFailure f = read_max_iterations(env, value, out.max_iterations)) return f;
  // Treeshake keys sit deepest, so a bad `annotations` value collects three places:
  // TreeShakeOptions.annotations, CompressOptions.treeshake and MinifyOptions.compress.
  return read_treeshake(env, value, out.treeshake);
}

// All four keys are optional, so an object with none of them succeeds and leaves `out` unchanged.
MaybeFailure treeshake_options_from_js(napi_env env, napi_value value, TreeShakeOptions& out) {
  constexpr std::string_view kRecord = "TreeShakeOptions";
  if (MaybeFailure f = read_optional_bool(env, value, kRecord, "annotations", out.annotations)) {
    return f;
  }
  if (MaybeFailure f = read_optional_string_list(env, value, kRecord, "manualPureFunctions",
                                                 out.manual_pure_functions)) {
    return f;
  }
  if (MaybeFailure f = read_optional_bool_or_string(env, value, kRecord, "propertyReadSideEffects",
                                                    out.property_read_side_effects)) {
    return f;
  }
  return read_optional_bool(env, value, kRecord, "unknownGlobalSideEffects",
                            out.unknown_global_side_effects);
}

// `keepNames` accepts a boolean here, unlike the key of the same name under `compress`, so the two
// need different helpers.
MaybeFailure mangle_options_from_js(napi_env env, napi_value value, MangleOptions& out) {
  constexpr std::string_view kRecord = "MangleOptions";
  if (MaybeFailure f = read_optional_bool(env, value, kRecord, "toplevel", out.toplevel)) return f;
  if (MaybeFailure f = read_optional_bool_or_record<MangleOptionsKeepNames>(
          env, value, kRecord, "keepNames", "MangleOptionsKeepNames", mangle_keep_names_from_js,
          out.keep_names)) {
    return f;
  }
  return read_optional_bool(env, value, kRecord, "debug", out.debug);
}

MaybeFailure codegen_options_from_js(napi_env env, napi_value value, CodegenOptions& out) {
  return read_optional_bool(env, value, "CodegenOptions", "removeWhitespace",
                            out.remove_whitespace);
}

// Reached only for an object, as a boolean `keepNames` is handled by the caller. Both keys are
// required: `{function: true}` fails on the missing `class`.
MaybeFailure mangle_keep_names_from_js(napi_env env, napi_value value,
                                       MangleOptionsKeepNames& out) {
  constexpr std::string_view kRecord = "MangleOptionsKeepNames";
  if (MaybeFailure f = read_required_bool(env, value, kRecord, "function", out.function_names)) {
    return f;
  }
  return read_required_bool(env, value, kRecord, "class", out.class_names);
}

// Has the same two required keys as the mangle reader, but fills a separate record type and
// reports its own record name in failures.
MaybeFailure compress_keep_names_from_js(napi_env env, napi_value value,
                                         CompressOptionsKeepNames& out) {
  constexpr std::string_view kRecord = "CompressOptionsKeepNames";
  if (MaybeFailure f = read_required_bool(env, value, kRecord, "function", out.function_names)) {
    return f;
  }
  return read_required_bool(env, value, kRecord, "class", out.class_names);
}

}  // namespace velk
