/*
 * Gives each kind of syntax node a fixed number that fits in one byte, and turns that number back
 * into its name. Semantic code compares these numbers to decide what a node's parent or ancestor
 * is, and export_specifier_content uses them to pick the type to which an untyped node pointer is
 * cast. The enum, the count and the name switch are kept in step by hand: a new kind needs an
 * enumerator at the end, a higher count and a case of its own.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace velk {

// One number per kind of syntax record the semantic walk records. The numbering is part of the
// node table that later stages read, so new kinds go at the end.
enum class NodeKind : std::uint8_t {
  // The values are written out so that moving a line cannot renumber the kinds. As `Program` is 0,
  // a zero-filled kind reads as a program and not as "none".
  Program = 0,
  // Four kinds tell identifiers apart by role. In `let x = y.z`, `x` is a binding, `y` a reference
  // and `z` a plain name; labels of loops and blocks have the fourth.
  IdentifierName = 1,
  IdentifierReference = 2,
  BindingIdentifier = 3,
  LabelIdentifier = 4,
  ThisExpression = 5,
  ArrayExpression = 6,
  // The hole in an array literal such as `[1, , 2]`.
  Elision = 7,
  ObjectExpression = 8,
  ObjectProperty = 9,
  TemplateLiteral = 10,
  TaggedTemplateExpression = 11,
  TemplateElement = 12,
  // Member access is split by syntax: `a[b]` is computed, `a.b` static and `a.#b` private. A test
  // for member access in general has to name all three.
  ComputedMemberExpression = 13,
  StaticMemberExpression = 14,
  PrivateFieldExpression = 15,
  CallExpression = 16,
  NewExpression = 17,
  MetaProperty = 18,
  SpreadElement = 19,
  Argument = 20,
  // `x++` and `--x` are updates, whereas `-x`, `!x` and `typeof x` are unary expressions.
  UpdateExpression = 21,
  UnaryExpression = 22,
  BinaryExpression = 23,
  // `#p in obj` has its own kind, because its left side is a private name and not an expression;
  // `"p" in obj` is a BinaryExpression.
  PrivateInExpression = 24,
  LogicalExpression = 25,
  ConditionalExpression = 26,
  AssignmentExpression = 27,
  // Destructuring into existing targets, as in `[a] = b`, is kept apart from destructuring that
  // declares names: `let [a] = b` uses ArrayPattern, number 67.
  ArrayAssignmentTarget = 28,
  ObjectAssignmentTarget = 29,
  AssignmentTargetRest = 30,
  AssignmentTargetWithDefault = 31,
  AssignmentTargetPropertyIdentifier = 32,
  AssignmentTargetPropertyProperty = 33,
  SequenceExpression = 34,
  Super = 35,
  AwaitExpression = 36,
  // Stands around a whole optional chain such as `a?.b.c`.
  ChainExpression = 37,
  // Parentheses are kept as nodes, so a direct look at a parent or operand may meet one first.
  // check_enum unwraps them for that reason.
  ParenthesizedExpression = 38,
  Directive = 39,
  Hashbang = 40,
  // Together with Program and TSModuleBlock, one of the three kinds whose statement lists
  // export_specifier_content searches for a declaration.
  BlockStatement = 41,
  VariableDeclaration = 42,
  VariableDeclarator = 43,
  EmptyStatement = 44,
  ExpressionStatement = 45,
  IfStatement = 46,
  DoWhileStatement = 47,
  WhileStatement = 48,
  ForStatement = 49,
  ForInStatement = 50,
  ForOfStatement = 51,
  ContinueStatement = 52,
  BreakStatement = 53,
  ReturnStatement = 54,
  WithStatement = 55,
  SwitchStatement = 56,
  SwitchCase = 57,
  LabeledStatement = 58,
  ThrowStatement = 59,
  TryStatement = 60,
  CatchClause = 61,
  CatchParameter = 62,
  DebuggerStatement = 63,
  // A binding with a default, such as `a = 1` in a parameter list or a destructuring pattern;
  // plain assignment is AssignmentExpression.
  AssignmentPattern = 64,
  ObjectPattern = 65,
  BindingProperty = 66,
  ArrayPattern = 67,
  BindingRestElement = 68,
  // There is no separate number for declarations, expressions and body-less signatures. The node's
  // FunctionType tells them apart; arrow functions do have a kind of their own.
  Function = 69,
  FormalParameters = 70,
  FormalParameter = 71,
  FunctionBody = 72,
  ArrowFunctionExpression = 73,
  YieldExpression = 74,
  // Class declarations and class expressions share this number. It is one of the three owners
  // under which check_type_parameter accepts `in` and `out`.
  Class = 75,
  ClassBody = 76,
  // Constructors, getters, setters and ordinary methods all use this kind, abstract or not; the
  // node's own `kind` and `type` fields make the difference.
  MethodDefinition = 77,
  PropertyDefinition = 78,
  PrivateIdentifier = 79,
  StaticBlock = 80,
  // A class field written with the `accessor` keyword, kept apart from the plain field of
  // PropertyDefinition.
  AccessorProperty = 81,
  // The call form `import("m")`, which is an expression; the static `import` statement is
  // ImportDeclaration.
  ImportExpression = 82,
  ImportDeclaration = 83,
  ImportSpecifier = 84,
  ImportDefaultSpecifier = 85,
  ImportNamespaceSpecifier = 86,
  WithClause = 87,
  ImportAttribute = 88,
  // Covers `export const a = 1`, `export { a }` and `export { a } from "m"`. Whether a declaration
  // or a source is present separates them, as in statement_namespace_content.
  ExportNamedDeclaration = 89,
  ExportDefaultDeclaration = 90,
  ExportAllDeclaration = 91,
  ExportSpecifier = 92,
  // V8's `%Name()` syntax for calling engine intrinsics, which is not part of standard JavaScript.
  V8IntrinsicExpression = 93,
  // Literals have no common kind. Their numbers run without a gap from 94 to 99, while template
  // literals are far away at 10.
  BooleanLiteral = 94,
  NullLiteral = 95,
  NumericLiteral = 96,
  StringLiteral = 97,
  BigIntLiteral = 98,
  RegExpLiteral = 99,
  // JSX kinds run from 100 to 114. An element and a fragment differ in that `<>...</>` has neither
  // a tag name nor attributes.
  JSXElement = 100,
  JSXOpeningElement = 101,
  JSXClosingElement = 102,
  JSXFragment = 103,
  JSXOpeningFragment = 104,
  JSXClosingFragment = 105,
  JSXNamespacedName = 106,
  JSXMemberExpression = 107,
  JSXExpressionContainer = 108,
  JSXEmptyExpression = 109,
  // As the parent of an expression container, this kind is what makes an empty container an error.
  JSXAttribute = 110,
  JSXSpreadAttribute = 111,
  JSXIdentifier = 112,
  JSXSpreadChild = 113,
  JSXText = 114,
  // First of the TypeScript kinds: the `this: T` entry in a parameter list, which has a type but
  // takes no argument.
  TSThisParameter = 115,
  TSEnumDeclaration = 116,
  TSEnumBody = 117,
  TSEnumMember = 118,
  TSTypeAnnotation = 119,
  TSLiteralType = 120,
  TSConditionalType = 121,
  TSUnionType = 122,
  TSIntersectionType = 123,
  TSParenthesizedType = 124,
  TSTypeOperator = 125,
  TSArrayType = 126,
  TSIndexedAccessType = 127,
  TSTupleType = 128,
  TSNamedTupleMember = 129,
  TSOptionalType = 130,
  TSRestType = 131,
  // The keyword types run from 132 to 145, with TSThisType at 143 among them, so a test over that
  // range also catches `this` used as a type.
  TSAnyKeyword = 132,
  TSStringKeyword = 133,
  TSBooleanKeyword = 134,
  TSNumberKeyword = 135,
  TSNeverKeyword = 136,
  TSIntrinsicKeyword = 137,
  TSUnknownKeyword = 138,
  TSNullKeyword = 139,
  TSUndefinedKeyword = 140,
  TSVoidKeyword = 141,
  TSSymbolKeyword = 142,
  TSThisType = 143,
  TSObjectKeyword = 144,
  TSBigIntKeyword = 145,
  TSTypeReference = 146,
  TSQualifiedName = 147,
  // The arguments in `f<string>()`, as opposed to TSTypeParameterDeclaration, the list that
  // introduces names in `function f<T>()`.
  TSTypeParameterInstantiation = 148,
  // A single parameter within such a list. check_type_parameter climbs two parents from here, past
  // the list, to reach the owner.
  TSTypeParameter = 149,
  TSTypeParameterDeclaration = 150,
  TSTypeAliasDeclaration = 151,
  TSClassImplements = 152,
  TSInterfaceDeclaration = 153,
  TSInterfaceBody = 154,
  TSPropertySignature = 155,
  TSIndexSignature = 156,
  TSCallSignatureDeclaration = 157,
  TSMethodSignature = 158,
  TSConstructSignatureDeclaration = 159,
  TSIndexSignatureName = 160,
  TSInterfaceHeritage = 161,
  TSTypePredicate = 162,
  // `namespace A.B {}` nests one of these directly inside another, without a TSModuleBlock between
  // them, so code that climbs has to expect both kinds.
  TSModuleDeclaration = 163,
  TSModuleBlock = 164,
  TSTypeLiteral = 165,
  TSInferType = 166,
  TSTypeQuery = 167,
  TSImportType = 168,
  TSImportTypeQualifiedName = 169,
  TSFunctionType = 170,
  TSConstructorType = 171,
  TSMappedType = 172,
  TSTemplateLiteralType = 173,
  TSAsExpression = 174,
  TSSatisfiesExpression = 175,
  TSTypeAssertion = 176,
  // Covers both `import A = B.C` and `import A = require("m")`; in the second form the reference
  // is a TSExternalModuleReference.
  TSImportEqualsDeclaration = 177,
  TSExternalModuleReference = 178,
  TSNonNullExpression = 179,
  // Decorators are not a TypeScript-only construct, yet they sit among the TS numbers, so the
  // range 115 to 183 is not purely TypeScript.
  Decorator = 180,
  TSExportAssignment = 181,
  TSNamespaceExportDeclaration = 182,
  TSInstantiationExpression = 183,
  // Both `?T` and `T?` have this kind, and the node's `postfix` flag records the side.
  // JSDocNonNullableType does the same for `!T` and `T!`.
  JSDocNullableType = 184,
  JSDocNonNullableType = 185,
  JSDocUnknownType = 186,
};

// One more than the highest number, 186, so an array of this size can be indexed by any kind.
// Nothing derives it from the enum: a kind added as 187 requires 188 here.
inline constexpr std::uint32_t kNodeKindCount = 187;

// Returns the enumerator's spelling as a view of a string literal, so the result stays valid for
// the whole run and costs no allocation. Being constexpr, it can also be used at compile time.
constexpr std::string_view node_kind_name(NodeKind kind) {
  switch (kind) {
    // The cases follow the order of the enum, which makes a gap easy to spot. As there is no
    // `default`, compilers that warn about unhandled enumerators can point out a forgotten one.
    case NodeKind::Program:
      return "Program";
    case NodeKind::IdentifierName:
      return "IdentifierName";
    case NodeKind::IdentifierReference:
      return "IdentifierReference";
    case NodeKind::BindingIdentifier:
      return "BindingIdentifier";
    case NodeKind::LabelIdentifier:
      return "LabelIdentifier";
    case NodeKind::ThisExpression:
      return "ThisExpression";
    case NodeKind::ArrayExpression:
      return "ArrayExpression";
    case NodeKind::Elision:
      return "Elision";
    case NodeKind::ObjectExpression:
      return "ObjectExpression";
    case NodeKind::ObjectProperty:
      return "ObjectProperty";
    case NodeKind::TemplateLiteral:
      return "TemplateLiteral";
    case NodeKind::TaggedTemplateExpression:
      return "TaggedTemplateExpression";
    case NodeKind::TemplateElement:
      return "TemplateElement";
    case NodeKind::ComputedMemberExpression:
      return "ComputedMemberExpression";
    case NodeKind::StaticMemberExpression:
      return "StaticMemberExpression";
    case NodeKind::PrivateFieldExpression:
      return "PrivateFieldExpression";
    case NodeKind::CallExpression:
      return "CallExpression";
    case NodeKind::NewExpression:
      return "NewExpression";
    case NodeKind::MetaProperty:
      return "MetaProperty";
    case NodeKind::SpreadElement:
      return "SpreadElement";
    case NodeKind::Argument:
      return "Argument";
    case NodeKind::UpdateExpression:
      return "UpdateExpression";
    case NodeKind::UnaryExpression:
      return "UnaryExpression";
    case NodeKind::BinaryExpression:
      return "BinaryExpression";
    case NodeKind::PrivateInExpression:
      return "PrivateInExpression";
    case NodeKind::LogicalExpression:
      return "LogicalExpression";
    case NodeKind::ConditionalExpression:
      return "ConditionalExpression";
    case NodeKind::AssignmentExpression:
      return "AssignmentExpression";
    case NodeKind::ArrayAssignmentTarget:
      return "ArrayAssignmentTarget";
    case NodeKind::ObjectAssignmentTarget:
      return "ObjectAssignmentTarget";
    case NodeKind::AssignmentTargetRest:
      return "AssignmentTargetRest";
    case NodeKind::AssignmentTargetWithDefault:
      return "AssignmentTargetWithDefault";
    case NodeKind::AssignmentTargetPropertyIdentifier:
      return "AssignmentTargetPropertyIdentifier";
    case NodeKind::AssignmentTargetPropertyProperty:
      return "AssignmentTargetPropertyProperty";
    case NodeKind::SequenceExpression:
      return "SequenceExpression";
    case NodeKind::Super:
      return "Super";
    case NodeKind::AwaitExpression:
      return "AwaitExpression";
    case NodeKind::ChainExpression:
      return "ChainExpression";
    case NodeKind::ParenthesizedExpression:
      return "ParenthesizedExpression";
    case NodeKind::Directive:
      return "Directive";
    case NodeKind::Hashbang:
      return "Hashbang";
    case NodeKind::BlockStatement:
      return "BlockStatement";
    case NodeKind::VariableDeclaration:
      return "VariableDeclaration";
    case NodeKind::VariableDeclarator:
      return "VariableDeclarator";
    case NodeKind::EmptyStatement:
      return "EmptyStatement";
    case NodeKind::ExpressionStatement:
      return "ExpressionStatement";
    case NodeKind::IfStatement:
      return "IfStatement";
    case NodeKind::DoWhileStatement:
      return "DoWhileStatement";
    case NodeKind::WhileStatement:
      return "WhileStatement";
    case NodeKind::ForStatement:
      return "ForStatement";
    case NodeKind::ForInStatement:
      return "ForInStatement";
    case NodeKind::ForOfStatement:
      return "ForOfStatement";
    case NodeKind::ContinueStatement:
      return "ContinueStatement";
    case NodeKind::BreakStatement:
      return "BreakStatement";
    case NodeKind::ReturnStatement:
      return "ReturnStatement";
    case NodeKind::WithStatement:
      return "WithStatement";
    case NodeKind::SwitchStatement:
      return "SwitchStatement";
    case NodeKind::SwitchCase:
      return "SwitchCase";
    case NodeKind::LabeledStatement:
      return "LabeledStatement";
    case NodeKind::ThrowStatement:
      return "ThrowStatement";
    case NodeKind::TryStatement:
      return "TryStatement";
    case NodeKind::CatchClause:
      return "CatchClause";
    case NodeKind::CatchParameter:
      return "CatchParameter";
    case NodeKind::DebuggerStatement:
      return "DebuggerStatement";
    case NodeKind::AssignmentPattern:
      return "AssignmentPattern";
    case NodeKind::ObjectPattern:
      return "ObjectPattern";
    case NodeKind::BindingProperty:
      return "BindingProperty";
    case NodeKind::ArrayPattern:
      return "ArrayPattern";
    case NodeKind::BindingRestElement:
      return "BindingRestElement";
    // The name is as coarse as the kind: a function declaration, a function expression and the
    // function inside a method all give "Function".
    case NodeKind::Function:
      return "Function";
    case NodeKind::FormalParameters:
      return "FormalParameters";
    case NodeKind::FormalParameter:
      return "FormalParameter";
    case NodeKind::FunctionBody:
      return "FunctionBody";
    case NodeKind::ArrowFunctionExpression:
      return "ArrowFunctionExpression";
    case NodeKind::YieldExpression:
      return "YieldExpression";
    case NodeKind::Class:
      return "Class";
    case NodeKind::ClassBody:
      return "ClassBody";
    case NodeKind::MethodDefinition:
      return "MethodDefinition";
    case NodeKind::PropertyDefinition:
      return "PropertyDefinition";
    case NodeKind::PrivateIdentifier:
      return "PrivateIdentifier";
    case NodeKind::StaticBlock:
      return "StaticBlock";
    case NodeKind::AccessorProperty:
      return "AccessorProperty";
    case NodeKind::ImportExpression:
      return "ImportExpression";
    case NodeKind::ImportDeclaration:
      return "ImportDeclaration";
    case NodeKind::ImportSpecifier:
      return "ImportSpecifier";
    case NodeKind::ImportDefaultSpecifier:
      return "ImportDefaultSpecifier";
    case NodeKind::ImportNamespaceSpecifier:
      return "ImportNamespaceSpecifier";
    case NodeKind::WithClause:
      return "WithClause";
    case NodeKind::ImportAttribute:
      return "ImportAttribute";
    case NodeKind::ExportNamedDeclaration:
      return "ExportNamedDeclaration";
    case NodeKind::ExportDefaultDeclaration:
      return "ExportDefaultDeclaration";
    case NodeKind::ExportAllDeclaration:
      return "ExportAllDeclaration";
    case NodeKind::ExportSpecifier:
      return "ExportSpecifier";
    case NodeKind::V8IntrinsicExpression:
      return "V8IntrinsicExpression";
    case NodeKind::BooleanLiteral:
      return "BooleanLiteral";
    case NodeKind::NullLiteral:
      return "NullLiteral";
    case NodeKind::NumericLiteral:
      return "NumericLiteral";
    case NodeKind::StringLiteral:
      return "StringLiteral";
    case NodeKind::BigIntLiteral:
      return "BigIntLiteral";
    case NodeKind::RegExpLiteral:
      return "RegExpLiteral";
    case NodeKind::JSXElement:
      return "JSXElement";
    case NodeKind::JSXOpeningElement:
      return "JSXOpeningElement";
    case NodeKind::JSXClosingElement:
      return "JSXClosingElement";
    case NodeKind::JSXFragment:
      return "JSXFragment";
    case NodeKind::JSXOpeningFragment:
      return "JSXOpeningFragment";
    case NodeKind::JSXClosingFragment:
      return "JSXClosingFragment";
    case NodeKind::JSXNamespacedName:
      return "JSXNamespacedName";
    case NodeKind::JSXMemberExpression:
      return "JSXMemberExpression";
    case NodeKind::JSXExpressionContainer:
      return "JSXExpressionContainer";
    case NodeKind::JSXEmptyExpression:
      return "JSXEmptyExpression";
    case NodeKind::JSXAttribute:
      return "JSXAttribute";
    case NodeKind::JSXSpreadAttribute:
      return "JSXSpreadAttribute";
    case NodeKind::JSXIdentifier:
      return "JSXIdentifier";
    case NodeKind::JSXSpreadChild:
      return "JSXSpreadChild";
    case NodeKind::JSXText:
      return "JSXText";
    case NodeKind::TSThisParameter:
      return "TSThisParameter";
    case NodeKind::TSEnumDeclaration:
      return "TSEnumDeclaration";
    case NodeKind::TSEnumBody:
      return "TSEnumBody";
    case NodeKind::TSEnumMember:
      return "TSEnumMember";
    case NodeKind::TSTypeAnnotation:
      return "TSTypeAnnotation";
    case NodeKind::TSLiteralType:
      return "TSLiteralType";
    case NodeKind::TSConditionalType:
      return "TSConditionalType";
    case NodeKind::TSUnionType:
      return "TSUnionType";
    case NodeKind::TSIntersectionType:
      return "TSIntersectionType";
    case NodeKind::TSParenthesizedType:
      return "TSParenthesizedType";
    case NodeKind::TSTypeOperator:
      return "TSTypeOperator";
    case NodeKind::TSArrayType:
      return "TSArrayType";
    case NodeKind::TSIndexedAccessType:
      return "TSIndexedAccessType";
    case NodeKind::TSTupleType:
      return "TSTupleType";
    case NodeKind::TSNamedTupleMember:
      return "TSNamedTupleMember";
    case NodeKind::TSOptionalType:
      return "TSOptionalType";
    case NodeKind::TSRestType:
      return "TSRestType";
    // The result names the node and not the source text: for the type `any` it is "TSAnyKeyword".
    // Text quoted from the user's code has to come from the node's span.
    case NodeKind::TSAnyKeyword:
      return "TSAnyKeyword";
    case NodeKind::TSStringKeyword:
      return "TSStringKeyword";
    case NodeKind::TSBooleanKeyword:
      return "TSBooleanKeyword";
    case NodeKind::TSNumberKeyword:
      return "TSNumberKeyword";
    case NodeKind::TSNeverKeyword:
      return "TSNeverKeyword";
    case NodeKind::TSIntrinsicKeyword:
      return "TSIntrinsicKeyword";
    case NodeKind::TSUnknownKeyword:
      return "TSUnknownKeyword";
    case NodeKind::TSNullKeyword:
      return "TSNullKeyword";
    case NodeKind::TSUndefinedKeyword:
      return "TSUndefinedKeyword";
    case NodeKind::TSVoidKeyword:
      return "TSVoidKeyword";
    case NodeKind::TSSymbolKeyword:
      return "TSSymbolKeyword";
    case NodeKind::TSThisType:
      return "TSThisType";
    case NodeKind::TSObjectKeyword:
      return "TSObjectKeyword";
    case NodeKind::TSBigIntKeyword:
      return "TSBigIntKeyword";
    case NodeKind::TSTypeReference:
      return "TSTypeReference";
    case NodeKind::TSQualifiedName:
      return "TSQualifiedName";
    case NodeKind::TSTypeParameterInstantiation:
      return "TSTypeParameterInstantiation";
    case NodeKind::TSTypeParameter:
      return "TSTypeParameter";
    case NodeKind::TSTypeParameterDeclaration:
      return "TSTypeParameterDeclaration";
    case NodeKind::TSTypeAliasDeclaration:
      return "TSTypeAliasDeclaration";
    case NodeKind::TSClassImplements:
      return "TSClassImplements";
    case NodeKind::TSInterfaceDeclaration:
      return "TSInterfaceDeclaration";
    case NodeKind::TSInterfaceBody:
      return "TSInterfaceBody";
    case NodeKind::TSPropertySignature:
      return "TSPropertySignature";
    case NodeKind::TSIndexSignature:
      return "TSIndexSignature";
    case NodeKind::TSCallSignatureDeclaration:
      return "TSCallSignatureDeclaration";
    case NodeKind::TSMethodSignature:
      return "TSMethodSignature";
    case NodeKind::TSConstructSignatureDeclaration:
      return "TSConstructSignatureDeclaration";
    case NodeKind::TSIndexSignatureName:
      return "TSIndexSignatureName";
    case NodeKind::TSInterfaceHeritage:
      return "TSInterfaceHeritage";
    case NodeKind::TSTypePredicate:
      return "TSTypePredicate";
    case NodeKind::TSModuleDeclaration:
      return "TSModuleDeclaration";
    case NodeKind::TSModuleBlock:
      return "TSModuleBlock";
    case NodeKind::TSTypeLiteral:
      return "TSTypeLiteral";
    case NodeKind::TSInferType:
      return "TSInferType";
    case NodeKind::TSTypeQuery:
      return "TSTypeQuery";
    case NodeKind::TSImportType:
      return "TSImportType";
    case NodeKind::TSImportTypeQualifiedName:
      return "TSImportTypeQualifiedName";
    case NodeKind::TSFunctionType:
      return "TSFunctionType";
    case NodeKind::TSConstructorType:
      return "TSConstructorType";
    case NodeKind::TSMappedType:
      return "TSMappedType";
    case NodeKind::TSTemplateLiteralType:
      return "TSTemplateLiteralType";
    case NodeKind::TSAsExpression:
      return "TSAsExpression";
    case NodeKind::TSSatisfiesExpression:
      return "TSSatisfiesExpression";
    case NodeKind::TSTypeAssertion:
      return "TSTypeAssertion";
    case NodeKind::TSImportEqualsDeclaration:
      return "TSImportEqualsDeclaration";
    case NodeKind::TSExternalModuleReference:
      return "TSExternalModuleReference";
    case NodeKind::TSNonNullExpression:
      return "TSNonNullExpression";
    // One of the names after the first TS entry that lack the "TS" prefix, as do the three JSDoc
    // ones, so the prefix does not identify everything numbered from 115 up.
    case NodeKind::Decorator:
      return "Decorator";
    case NodeKind::TSExportAssignment:
      return "TSExportAssignment";
    case NodeKind::TSNamespaceExportDeclaration:
      return "TSNamespaceExportDeclaration";
    case NodeKind::TSInstantiationExpression:
      return "TSInstantiationExpression";
    case NodeKind::JSDocNullableType:
      return "JSDocNullableType";
    case NodeKind::JSDocNonNullableType:
      return "JSDocNonNullableType";
    case NodeKind::JSDocUnknownType:
      return "JSDocUnknownType";
  }
  // Reached only when the value matches no enumerator, for instance 200 cast from a raw byte.
  // Callers then get an empty view, not an error.
  return "";
}

}  // namespace velk
