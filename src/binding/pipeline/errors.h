#pragma once

// The diagnostics of a call as binding-side error records, each with its rendered code frame.

#include <string_view>

#include "binding/pipeline/result.h"
#include "diagnostics/diagnostic.h"
#include "report/source.h"

namespace velk {

// Copies what an error object shows of the diagnostic; the code frame is left absent.
BindingError error_record_from_diagnostic(const VelkDiagnostic& diagnostic);

// The record of one diagnostic with its code frame rendered against `source`.
BindingError diagnostic_to_error(const NamedSourceRef& source, VelkDiagnostic diagnostic);

// The records of all diagnostics, in their order. One named source (copies of the file name and
// the source text) serves every code frame of the call; none is made without diagnostics.
Vec<BindingError> diagnostics_to_errors(std::string_view file_name, std::string_view source_text,
                                        Diagnostics diagnostics);

}  // namespace velk
