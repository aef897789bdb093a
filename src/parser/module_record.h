#pragma once

// What a module imports and exports, collected while the parser reads the text, in the shape of
// the ECMAScript module records: import entries, export entries (sorted into local, indirect and
// star entries when the parse ends), the requested specifiers, dynamic imports and `import.meta`.

#include <cstdint>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "diagnostics/diagnostic.h"
#include "span/span.h"

namespace velk {

struct ExportNamedDeclaration;

// A name with the span it was written at. The text borrows the source (or the arena for names
// written with escapes).
struct SpannedName {
  Span span;
  ArenaStringView name;
};

struct ImportImportName {
  enum class Tag : std::uint8_t { Name = 0, NamespaceObject = 1, Default = 2 };
  Tag tag = Tag::Name;
  // `Name`: the imported name. `NamespaceObject` and `Default`: only `name.span` is used.
  SpannedName name;
};

struct ImportEntry {
  Span declaration_span;
  SpannedName module_request;
  ImportImportName import_name;
  SpannedName local_name;
  bool type_only = false;
};

struct ExportImportName {
  enum class Tag : std::uint8_t { Name = 0, All = 1, AllButDefault = 2, Null = 3 };
  Tag tag = Tag::Null;
  SpannedName name;
};

struct ExportExportName {
  enum class Tag : std::uint8_t { Name = 0, Default = 1, Null = 2 };
  Tag tag = Tag::Null;
  // `Name`: the name; `Default`: `name.span` is the `default` keyword.
  SpannedName name;
};

struct ExportLocalName {
  enum class Tag : std::uint8_t { Name = 0, Default = 1, Null = 2 };
  Tag tag = Tag::Null;
  SpannedName name;
};

struct ExportEntry {
  Span span;
  Span declaration_span;
  bool has_module_request = false;
  SpannedName module_request;
  ExportImportName import_name;
  ExportExportName export_name;
  ExportLocalName local_name;
  bool type_only = false;
};

// The span under which an entry exports the default binding: the `default` keyword, or a name
// spelled exactly "default"; nothing otherwise.
bool export_name_default_span(const ExportExportName& name, Span* span);

struct RequestedModule {
  Span declaration_span;
  Span span;
  bool type_only = false;
  bool from_import = false;
};

struct DynamicImport {
  Span span;
  Span module_request;
};

struct ModuleRecord {
  ModuleRecord() = default;
  explicit ModuleRecord(Allocator& arena)
      : import_entries(arena),
        local_export_entries(arena),
        indirect_export_entries(arena),
        star_export_entries(arena),
        dynamic_import_calls(arena),
        import_meta_spans(arena) {}

  FlatHashMap<std::string_view, ArenaVector<RequestedModule>> requested_modules;
  ArenaVector<ImportEntry> import_entries;
  ArenaVector<ExportEntry> local_export_entries;
  ArenaVector<ExportEntry> indirect_export_entries;
  ArenaVector<ExportEntry> star_export_entries;
  FlatHashMap<std::string_view, Span> exported_names;
  ArenaVector<DynamicImport> dynamic_import_calls;
  ArenaVector<Span> import_meta_spans;
  bool uses_module_syntax = false;
};

// The record under construction, held by the parser state.
class ModuleRecordBuilder {
 public:
  explicit ModuleRecordBuilder(Allocator& arena)
      : allocator_(&arena), export_entries_(arena), duplicate_exports_(arena), record_(arena) {}

  void add_import_entry(const ImportEntry& entry) { record_.import_entries.push(entry); }
  void add_export_entry(const ExportEntry& entry) { export_entries_.push(entry); }
  // A name exported a second time keeps its newest span in `exported_names`; the older one is
  // remembered for the duplicate check.
  void add_exported_name(std::string_view name, Span span);
  void add_requested_module(std::string_view specifier, const RequestedModule& module);
  void add_import_meta(Span span);
  void add_dynamic_import(Span span, Span module_request) {
    record_.dynamic_import_calls.push(DynamicImport{span, module_request});
  }
  void set_uses_module_syntax() { record_.uses_module_syntax = true; }
  // Records the entries of `export {...}`, `export {...} from`, and `export <declaration>`.
  // Defined beside the tree code (module_record_tree.cpp) since it reads the declaration.
  void add_export_named_declaration(const ExportNamedDeclaration& declaration);

  // Sorts the export entries into local, indirect and star entries, then runs the duplicate-
  // export checks, appending their diagnostics to `diagnostics`. Call once, at the end.
  ModuleRecord finish(Diagnostics& diagnostics);

  const ModuleRecord& record() const { return record_; }
  ModuleRecord& record() { return record_; }
  const ArenaVector<ExportEntry>& export_entries() const { return export_entries_; }

 private:
  struct DuplicateExport {
    Span span;
    std::string_view name;
  };

  Allocator* allocator_;
  ArenaVector<ExportEntry> export_entries_;
  ArenaVector<DuplicateExport> duplicate_exports_;
  ModuleRecord record_;
};

}  // namespace velk
