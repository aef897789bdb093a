// The module record builder: recording, the sorting of export entries and the duplicate-export
// checks.

#include "parser/module_record.h"

#include "allocator/fatal.h"
#include "ast/ast.h"
#include "parser/diagnostics/parse_diagnostics.h"

namespace velk {

namespace {

// Builds a module record in two stages. While the parser runs, the add methods append export
// entries to one unsorted list, group module requests by specifier and keep the latest span of an
// exported name, setting older spans aside as duplicates. Sorting waits for `finish`, since
// `export { a }` may stand above the import that binds `a`, and that import turns the entry into
// an indirect one. `finish` then reports duplicates from the lists gathered so far and moves the
// record out, so it has to come after the last add call.
SpannedName export_name_of(const ModuleExportName& name) {
  if (name.is_identifier_name()) {
    const IdentifierName& n = name.as_identifier_name();
    return SpannedName{n.span, n.name};
  }
  if (name.is_identifier_reference()) {
    const IdentifierReference& n = name.as_identifier_reference();
    return SpannedName{n.span, n.name};
  }
  const StringLiteral& s = name.as_string_literal();
  return SpannedName{s.span, s.value};
}

// Every name that a binding pattern binds, in source order. Patterns nest as deeply as the
// parser allowed, so one native level per pattern level is safe.
template <class F>
void for_each_bound_name(const BindingPattern& pattern, F&& f) {
  BindingPatternKind kind = pattern.kind;
  switch (kind.tag) {
    case BindingPatternKindTag::BindingIdentifier:
      f(*kind.as_binding_identifier());
      return;
    case BindingPatternKindTag::ObjectPattern: {
      ObjectPattern* object = kind.as_object_pattern();
      // Just the value side is walked, since a property key binds nothing: `{a: b, ...c}` yields
      // `b`, then `c`. Visiting the rest element last keeps the source order.
      for (const BindingProperty& property : object->properties)
        for_each_bound_name(property.value, f);
      if (object->rest != nullptr) for_each_bound_name(object->rest->argument, f);
      return;
    }
    case BindingPatternKindTag::ArrayPattern: {
      ArrayPattern* array = kind.as_array_pattern();
      for (const BindingPattern& element : array->elements) {
        if (element.optional != 2) for_each_bound_name(element, f);
      }
      if (array->rest != nullptr) for_each_bound_name(array->rest->argument, f);
      return;
    }
    case BindingPatternKindTag::AssignmentPattern:
      // The default value on the right binds no name, so `[a = 1, {b}]` yields `a` and `b`.
      for_each_bound_name(kind.as_assignment_pattern()->left, f);
      return;
  }
}

}  // namespace

bool export_name_default_span(const ExportExportName& name, Span* span) {
  // `export { x as default }` arrives with the tag `Name` and the text "default", so the text has
  // to be compared as well as the tag. `*span` is written just when the result is true.
  if (name.tag == ExportExportName::Tag::Default ||
      (name.tag == ExportExportName::Tag::Name && name.name.name == std::string_view("default"))) {
    *span = name.name.span;
    return true;
  }
  return false;
}

void ModuleRecordBuilder::add_exported_name(std::string_view name, Span span) {
  // `try_emplace` leaves an existing entry alone, so `it->second` is still the older span and must
  // be saved before it is overwritten. For one name exported at spans A, B and C, the list
  // receives A and then B, while the map ends with C. The map key borrows the text, which must
  // outlive the record.
  auto [it, inserted] = record_.exported_names.try_emplace(name, span);
  if (!inserted) {
    duplicate_exports_.push(DuplicateExport{it->second, name});
    it->second = span;
  }
}

void ModuleRecordBuilder::add_requested_module(std::string_view specifier,
                                               const RequestedModule& module) {
  // Looking first avoids building a list for a specifier that already has one. Two statements that
  // name "m" share one key and add two requests under it, in call order.
  auto it = record_.requested_modules.find(specifier);
  if (it == record_.requested_modules.end()) {
    it = record_.requested_modules.emplace(specifier, ArenaVector<RequestedModule>(*allocator_))
             .first;
  }
  it->second.push(module);
}

void ModuleRecordBuilder::add_import_meta(Span span) {
  record_.import_meta_spans.push(span);
  // `import.meta` is valid in modules alone, so it marks the text as a module. A dynamic import,
  // which scripts may also use, leaves the flag as it is.
  record_.uses_module_syntax = true;
}

void ModuleRecordBuilder::add_export_named_declaration(const ExportNamedDeclaration& declaration) {
  const bool type_only = declaration.export_kind == ImportOrExportKind::Type;
  const bool has_source = !declaration.source.is_absent();
  // The request is recorded once per statement and before the specifiers are read, so `export {}
  // from "m"` still requests "m" although it adds no export entry.
  if (has_source) {
    add_requested_module(
        declaration.source.value,
        RequestedModule{declaration.span, declaration.source.span, type_only, false});
  }
  // A declaration exports a binding under its own name, so one name fills both the export and the
  // local side. `span` covers the bound identifier for variables and the inner declaration for the
  // other kinds, while `declaration_span` covers the whole export statement.
  auto export_local = [&](Span span, const SpannedName& name) {
    ExportEntry entry;
    entry.span = span;
    entry.declaration_span = declaration.span;
    entry.import_name.tag = ExportImportName::Tag::Null;
    entry.export_name = ExportExportName{ExportExportName::Tag::Name, name};
    entry.local_name = ExportLocalName{ExportLocalName::Tag::Name, name};
    entry.type_only = type_only;
    add_export_entry(entry);
    add_exported_name(name.name, name.span);
  };
  Declaration exported = declaration.declaration;
  if (!exported.is_absent()) {
    Span span = exported.span();
    switch (exported.tag) {
      case DeclarationKind::VariableDeclaration:
        for (const VariableDeclarator& declarator :
             exported.as_variable_declaration()->declarations) {
          // One declarator may bind several names: `export const {a, b: [c]} = x` adds separate
          // entries for `a` and `c`.
          for_each_bound_name(declarator.id, [&](const BindingIdentifier& id) {
            export_local(id.span, SpannedName{id.span, id.name});
          });
        }
        break;
      case DeclarationKind::FunctionDeclaration: {
        const Function* function = exported.as_function_declaration();
        // A function without a name has nothing to export under, so no entry is made.
        if (!function->id.is_absent()) {
          export_local(span, SpannedName{function->id.span, function->id.name});
        }
        break;
      }
      case DeclarationKind::ClassDeclaration: {
        const Class* klass = exported.as_class_declaration();
        if (!klass->id.is_absent()) export_local(span, SpannedName{klass->id.span, klass->id.name});
        break;
      }
      case DeclarationKind::TSTypeAliasDeclaration: {
        const BindingIdentifier& id = exported.as_ts_type_alias_declaration()->id;
        export_local(span, SpannedName{id.span, id.name});
        break;
      }
      case DeclarationKind::TSInterfaceDeclaration: {
        const BindingIdentifier& id = exported.as_ts_interface_declaration()->id;
        export_local(span, SpannedName{id.span, id.name});
        break;
      }
      case DeclarationKind::TSEnumDeclaration: {
        const BindingIdentifier& id = exported.as_ts_enum_declaration()->id;
        export_local(span, SpannedName{id.span, id.name});
        break;
      }
      case DeclarationKind::TSModuleDeclaration: {
        const TSModuleDeclarationName& name = exported.as_ts_module_declaration()->id;
        // A module declaration whose name is not an identifier creates no binding and adds no
        // entry.
        if (name.is_identifier()) {
          export_local(span, SpannedName{name.as_identifier().span, name.as_identifier().name});
        }
        break;
      }
      case DeclarationKind::TSImportEqualsDeclaration: {
        const BindingIdentifier& id = exported.as_ts_import_equals_declaration()->id;
        export_local(span, SpannedName{id.span, id.name});
        break;
      }
    }
  }
  for (const ExportSpecifier& specifier : declaration.specifiers) {
    SpannedName local = export_name_of(specifier.local);
    SpannedName exported_name = export_name_of(specifier.exported);
    ExportEntry entry;
    entry.span = specifier.span;
    entry.declaration_span = declaration.span;
    entry.export_name = ExportExportName{ExportExportName::Tag::Name, exported_name};
    // `export { type A, b }` marks `A` alone as type-only, while `export type { A, b }` marks
    // both.
    entry.type_only = specifier.export_kind == ImportOrExportKind::Type || type_only;
    // With a source, the first name belongs to the other module: `export { a as b } from "m"` has
    // import name `a`, export name `b` and no local name. Without one, `a` is a local name and
    // there is no import name.
    if (has_source) {
      entry.has_module_request = true;
      entry.module_request = SpannedName{declaration.source.span, declaration.source.value};
      entry.import_name = ExportImportName{ExportImportName::Tag::Name, local};
      entry.local_name.tag = ExportLocalName::Tag::Null;
    } else {
      entry.import_name.tag = ExportImportName::Tag::Null;
      entry.local_name = ExportLocalName{ExportLocalName::Tag::Name, local};
    }
    add_export_entry(entry);
    // Duplicates are judged by the outer name, so `export { a, a as b }` has none.
    add_exported_name(exported_name.name, exported_name.span);
  }
  // Reached even when nothing is exported, so a bare `export {}` is enough to make the text a
  // module.
  record_.uses_module_syntax = true;
}

ModuleRecord ModuleRecordBuilder::finish(Diagnostics& diagnostics) {
  for (const ExportEntry& entry : export_entries_) {
    if (entry.has_module_request) {
      // An entry with the tag `All` names the namespace it exports, so it goes with the indirect
      // entries and not with the stars.
      if (entry.import_name.tag == ExportImportName::Tag::AllButDefault) {
        record_.star_export_entries.push(entry);
      } else {
        record_.indirect_export_entries.push(entry);
      }
      continue;
    }
    if (entry.local_name.tag == ExportLocalName::Tag::Name) {
      const ImportEntry* import = nullptr;
      // A linear search for each named local export, stopping at the first import that binds the
      // name.
      for (const ImportEntry& candidate : record_.import_entries) {
        if (candidate.local_name.name == entry.local_name.name.name) {
          import = &candidate;
          break;
        }
      }
      if (import != nullptr) {
        // A namespace import creates a real local binding for the namespace object, so its export
        // stays local. Other imports are aliases of a binding in another module.
        if (import->import_name.tag == ImportImportName::Tag::NamespaceObject) {
          record_.local_export_entries.push(entry);
        } else {
          // The export is rewritten to point past the import: `import { a as b } from "m"; export
          // { b as c }` becomes a request for "m" with import name `a` and export name `c`.
          ExportEntry indirect;
          indirect.span = entry.span;
          indirect.declaration_span = import->declaration_span;
          indirect.has_module_request = true;
          indirect.module_request = import->module_request;
          indirect.import_name.tag = ExportImportName::Tag::Name;
          indirect.import_name.name = import->import_name.tag == ImportImportName::Tag::Default
                                          ? import->local_name
                                          : import->import_name.name;
          indirect.export_name = entry.export_name;
          indirect.local_name.tag = ExportLocalName::Tag::Null;
          indirect.type_only = import->type_only;
          record_.indirect_export_entries.push(indirect);
        }
        continue;
      }
    }
    record_.local_export_entries.push(entry);
  }

  for (const DuplicateExport& duplicate : duplicate_exports_) {
    // A name enters the duplicate list after it is in the map, and names are not removed, so the
    // lookup finds it. Each older span is paired with the newest one: A with C, then B with C.
    auto it = record_.exported_names.find(duplicate.name);
    VELK_ASSERT(it != record_.exported_names.end(), "duplicate export of a name never exported");
    diagnostics.push_back(
        diagnostics::duplicated_export(duplicate.name, duplicate.span, it->second));
  }
  Vec<Span> default_spans;
  // Star entries are skipped because they leave out the default binding. Local entries come first,
  // so the spans need not be in source order.
  for (const ArenaVector<ExportEntry>* list :
       {&record_.local_export_entries, &record_.indirect_export_entries}) {
    for (const ExportEntry& entry : *list) {
      Span span;
      if (export_name_default_span(entry.export_name, &span)) default_spans.push_back(span);
    }
  }
  // One diagnostic covers all the default exports together, however many there are.
  if (default_spans.size() >= 2) {
    diagnostics.push_back(diagnostics::duplicated_default_export(default_spans));
  }
  // A member is not moved implicitly on return, so the move is spelled out. Afterwards `record_`
  // is in a moved-from state, and the builder must not be used to read the record.
  return std::move(record_);
}

}  // namespace velk
