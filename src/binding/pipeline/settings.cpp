/*
 * Resolves the caller's optional fields into the settings the minifier runs with. Control starts
 * in `minifier_options_from`, which settles compression first and mangling second; compression in
 * turn resolves its targets and its tree shaking. The first invalid value ends the whole chain,
 * and its text travels back up unchanged.
 */
#include "binding/pipeline/settings.h"

#include "binding/pipeline/format_text.h"

namespace velk {

namespace {

// A text is split at commas; the entries of a list are parsed one by one, never split.
std::optional<String> engine_targets_from(const TargetOption& target, EngineTargets& out) {
  if (const String* text = std::get_if<String>(&target)) {
    return EngineTargets::from_target(*text, out);
  }
  const Vec<String>& entries = std::get<Vec<String>>(target);
  // The views borrow the strings of `entries`, so they must not be used after the caller's options
  // are gone.
  Vec<std::string_view> items(entries.begin(), entries.end());
  return EngineTargets::from_target_list(items, out);
}

}  // namespace

std::optional<String> minifier_options_from(const MinifyOptions& options, MinifierSettings& out) {
  out = MinifierSettings{};
  if (!options.compress) {
    out.compress = CompressSettings::defaults();
  } else if (const bool* enabled = std::get_if<bool>(&*options.compress)) {
    // With `false` nothing is assigned, so the field keeps what a fresh `MinifierSettings` holds.
    if (*enabled) out.compress = CompressSettings::defaults();
  } else {
    // Filled in a local, so a failure halfway leaves no partly resolved compression in `out`.
    CompressSettings compress;
    if (auto error =
            compress_settings_from(std::get<CompressOptions>(*options.compress), compress)) {
      return error;
    }
    out.compress = std::move(compress);
  }

  if (!options.mangle) {
    out.mangle = MangleSettings{};
  } else if (const bool* enabled = std::get_if<bool>(&*options.mangle)) {
    if (*enabled) out.mangle = MangleSettings{};
  } else {
    const MangleOptions& mangle = std::get<MangleOptions>(*options.mangle);
    MangleSettings settings;
    // An absent `toplevel` or `debug` is written as false, while an absent `keep_names` leaves the
    // two name flags as `MangleSettings` sets them.
    settings.top_level = mangle.toplevel.value_or(false);
    if (mangle.keep_names) {
      if (const bool* keep = std::get_if<bool>(&*mangle.keep_names)) {
        // One boolean answers for functions and classes alike; only the record form can tell them
        // apart.
        settings.keep_function_names = *keep;
        settings.keep_class_names = *keep;
      } else {
        const auto& keep_names = std::get<MangleOptionsKeepNames>(*mangle.keep_names);
        settings.keep_function_names = keep_names.function_names;
        settings.keep_class_names = keep_names.class_names;
      }
    }
    settings.debug = mangle.debug.value_or(false);
    out.mangle = settings;
  }
  return std::nullopt;
}

std::optional<String> compress_settings_from(const CompressOptions& options,
                                             CompressSettings& out) {
  out = CompressSettings::defaults();
  if (options.target) {
    // An error from here on leaves `out` partly filled, so a caller must discard it.
    if (auto error = engine_targets_from(*options.target, out.target)) return error;
  }

  if (options.unused) {
    if (const bool* flag = std::get_if<bool>(&*options.unused)) {
      // `true` gives Remove, `false` gives Keep and "keep_assign" gives KeepAssign; the comparison
      // is exact, so "Keep_Assign" is an error.
      out.unused = *flag ? UnusedMode::Remove : UnusedMode::Keep;
    } else {
      const String& text = std::get<String>(*options.unused);
      if (text != "keep_assign") {
        return format_text("Invalid unused option: `{}`.", std::string_view(text));
      }
      out.unused = UnusedMode::KeepAssign;
    }
  }

  if (options.treeshake) {
    if (auto error = treeshake_settings_from(*options.treeshake, out.treeshake)) return error;
  }

  if (options.drop_labels) {
    // Labels are added to those the defaults hold instead of replacing them.
    for (const String& label : *options.drop_labels) out.drop_labels.insert(label);
  }

  if (options.keep_names) {
    out.keep_function_names = options.keep_names->function_names;
    out.keep_class_names = options.keep_names->class_names;
  }

  // Assigned even when absent, unlike the four flags below, which keep their default unless the
  // caller gave a value.
  out.max_iterations = options.max_iterations;
  if (options.drop_console) out.drop_console = *options.drop_console;
  if (options.drop_debugger) out.drop_debugger = *options.drop_debugger;
  if (options.join_vars) out.join_vars = *options.join_vars;
  if (options.sequences) out.sequences = *options.sequences;
  return std::nullopt;
}

std::optional<String> treeshake_settings_from(const TreeShakeOptions& options,
                                              TreeShakeSettings& out) {
  // Starts afresh, so whatever the compression defaults put into `treeshake` is lost once the
  // caller gives this record, even an empty one.
  out = TreeShakeSettings{};
  out.annotations = options.annotations.value_or(true);
  if (options.manual_pure_functions) out.manual_pure_functions = *options.manual_pure_functions;
  if (options.property_read_side_effects) {
    if (const bool* flag = std::get_if<bool>(&*options.property_read_side_effects)) {
      // `true` and the text "always" both end as All, and `false` as None; without the option the
      // value of a fresh `TreeShakeSettings` stays.
      out.property_read_side_effects =
          *flag ? PropertyReadSideEffects::All : PropertyReadSideEffects::None;
    } else {
      const String& text = std::get<String>(*options.property_read_side_effects);
      if (text != "always") {
        return format_text("Invalid propertyReadSideEffects value: '{}'. Expected 'always'.",
                           std::string_view(text));
      }
      out.property_read_side_effects = PropertyReadSideEffects::All;
    }
  }
  out.unknown_global_side_effects = options.unknown_global_side_effects.value_or(true);
  return std::nullopt;
}

}  // namespace velk
