// Compile-time checks of the numbers that every stage switches on: tags, absent markers and the
// sizes of the values that vectors of the tree hold. The parser, the printers, the walkers and
// the compressor all rely on them, so a schema edit that moves one must fail the build here.

#include <cstdint>

#include "ast/comment.h"
#include "ast/generated/ast.h"
#include "ast/literal_kinds.h"

namespace velk {
namespace {

// Takes any enumeration, so one helper serves both the variant tags and the plain operator
// enumerations below. The cast keeps only the low eight bits: an enumerator of 256 would read as
// 0, so a number check alone does not prove that a type is one byte wide.
template <class E>
constexpr std::uint8_t tag_of(E e) {
  return static_cast<std::uint8_t>(e);
}

// The `#` operator turns the arguments into text, so a failing check names its variant, as in
// "Expression::TemplateLiteral". The caller supplies the closing semicolon.
#define VELK_CHECK_TAG(Enum, Variant, value) \
  static_assert(tag_of(Enum::Kind::Variant) == (value), #Enum "::" #Variant)

// Expression's numbers that code relies on (the literals first, the members after a gap).
VELK_CHECK_TAG(Expression, BooleanLiteral, 0);
VELK_CHECK_TAG(Expression, TemplateLiteral, 6);
VELK_CHECK_TAG(Expression, Identifier, 7);
VELK_CHECK_TAG(Expression, V8IntrinsicExpression, 39);
VELK_CHECK_TAG(Expression, ComputedMemberExpression, 48);
VELK_CHECK_TAG(Expression, StaticMemberExpression, 49);
VELK_CHECK_TAG(Expression, PrivateFieldExpression, 50);

// Every enumeration that includes Expression holds each of its variants under the same number,
// so that a value converts by copying its tag.
#define VELK_SHARES_EXPRESSION_TAG(Enum, Variant) \
  static_assert(tag_of(Enum::Kind::Variant) == tag_of(ExpressionKind::Variant), #Enum)
// The include below expands this once for each Expression variant, which yields six checks per
// variant without a list kept by hand. An enumeration that takes in Expression is only covered
// when it has a row here. The helper macro must stay defined until after the include, because it
// is expanded there and not at this definition.
#define VELK_EXPRESSION_VARIANT(Variant)                             \
  VELK_SHARES_EXPRESSION_TAG(ArrayExpressionElement, Variant);       \
  VELK_SHARES_EXPRESSION_TAG(Argument, Variant);                     \
  VELK_SHARES_EXPRESSION_TAG(PropertyKey, Variant);                  \
  VELK_SHARES_EXPRESSION_TAG(ForStatementInit, Variant);             \
  VELK_SHARES_EXPRESSION_TAG(ExportDefaultDeclarationKind, Variant); \
  VELK_SHARES_EXPRESSION_TAG(JSXExpression, Variant);
#include "ast/generated/nodes.def"
#undef VELK_SHARES_EXPRESSION_TAG
// One past the last member access, 50, and below 64, where the enumerations that include
// Expression start their own variants.
static_assert(Expression::kAbsentTag == 51);

// Numbers from 64 up belong to the including enumeration and mean different things in each: 65 is
// Elision here but PrivateIdentifier in PropertyKey. Such a tag can only be read together with its
// type.
VELK_CHECK_TAG(ArrayExpressionElement, SpreadElement, 64);
VELK_CHECK_TAG(ArrayExpressionElement, Elision, 65);
VELK_CHECK_TAG(Argument, SpreadElement, 64);
VELK_CHECK_TAG(PropertyKey, StaticIdentifier, 64);
VELK_CHECK_TAG(PropertyKey, PrivateIdentifier, 65);
// The call and the non-null assertion are numbered apart from Expression, where they are 15 and
// 37, so converting needs a mapping. Copying the tag of a call would give 0, which is
// BooleanLiteral there. The member accesses keep 48 to 50 and can be copied.
VELK_CHECK_TAG(ChainElement, CallExpression, 0);
VELK_CHECK_TAG(ChainElement, TSNonNullExpression, 1);
VELK_CHECK_TAG(ChainElement, ComputedMemberExpression, 48);
VELK_CHECK_TAG(ChainElement, StaticMemberExpression, 49);
VELK_CHECK_TAG(ChainElement, PrivateFieldExpression, 50);
VELK_CHECK_TAG(ObjectPropertyKind, ObjectProperty, 0);
VELK_CHECK_TAG(ObjectPropertyKind, SpreadProperty, 1);
VELK_CHECK_TAG(MemberExpression, ComputedMemberExpression, 48);
VELK_CHECK_TAG(MemberExpression, StaticMemberExpression, 49);
VELK_CHECK_TAG(MemberExpression, PrivateFieldExpression, 50);

// Patterns and assignment targets.
static_assert(tag_of(BindingPatternKindTag::BindingIdentifier) == 0);
static_assert(tag_of(BindingPatternKindTag::AssignmentPattern) == 3);
// An identifier is 0 here but 7 in Expression, so turning an expression into a target has to map
// the tag, while a static member access stays 49 on both sides.
VELK_CHECK_TAG(SimpleAssignmentTarget, AssignmentTargetIdentifier, 0);
VELK_CHECK_TAG(SimpleAssignmentTarget, TSAsExpression, 1);
VELK_CHECK_TAG(SimpleAssignmentTarget, TSSatisfiesExpression, 2);
VELK_CHECK_TAG(SimpleAssignmentTarget, TSNonNullExpression, 3);
VELK_CHECK_TAG(SimpleAssignmentTarget, TSTypeAssertion, 4);
VELK_CHECK_TAG(SimpleAssignmentTarget, StaticMemberExpression, 49);
VELK_CHECK_TAG(AssignmentTarget, TSTypeAssertion, 4);
VELK_CHECK_TAG(AssignmentTarget, ArrayAssignmentTarget, 8);
VELK_CHECK_TAG(AssignmentTarget, ObjectAssignmentTarget, 9);
VELK_CHECK_TAG(AssignmentTarget, PrivateFieldExpression, 50);
VELK_CHECK_TAG(AssignmentTargetMaybeDefault, ObjectAssignmentTarget, 9);
// The default form gets a number of its own, 16, while the plain targets keep theirs, as
// ObjectAssignmentTarget does with 9 in both enumerations.
VELK_CHECK_TAG(AssignmentTargetMaybeDefault, AssignmentTargetWithDefault, 16);
static_assert(AssignmentTargetMaybeDefault::kAbsentTag == 51);
VELK_CHECK_TAG(AssignmentTargetProperty, AssignmentTargetPropertyProperty, 1);
VELK_CHECK_TAG(ClassElement, StaticBlock, 0);
VELK_CHECK_TAG(ClassElement, TSIndexSignature, 4);

// Statements, declarations and modules.
VELK_CHECK_TAG(Statement, BlockStatement, 0);
VELK_CHECK_TAG(Statement, DebuggerStatement, 3);
VELK_CHECK_TAG(Statement, ExpressionStatement, 6);
VELK_CHECK_TAG(Statement, ForStatement, 9);
VELK_CHECK_TAG(Statement, TryStatement, 15);
VELK_CHECK_TAG(Statement, WithStatement, 17);
// Declarations start at 32 and module declarations at 64, apart from the plain statements that
// start at 0. Checking both ends of a range, such as 32 and 39, also catches a variant inserted
// between them that shifts the later ones.
VELK_CHECK_TAG(Statement, VariableDeclaration, 32);
VELK_CHECK_TAG(Statement, FunctionDeclaration, 33);
VELK_CHECK_TAG(Statement, ClassDeclaration, 34);
VELK_CHECK_TAG(Statement, TSTypeAliasDeclaration, 35);
VELK_CHECK_TAG(Statement, TSImportEqualsDeclaration, 39);
VELK_CHECK_TAG(Statement, ImportDeclaration, 64);
VELK_CHECK_TAG(Statement, ExportNamedDeclaration, 67);
VELK_CHECK_TAG(Statement, TSNamespaceExportDeclaration, 69);
// The same ends as in Statement, so a declaration becomes a statement by copying its tag; the
// module declarations below match in the same way.
VELK_CHECK_TAG(Declaration, VariableDeclaration, 32);
VELK_CHECK_TAG(Declaration, TSImportEqualsDeclaration, 39);
VELK_CHECK_TAG(ModuleDeclaration, ImportDeclaration, 64);
VELK_CHECK_TAG(ModuleDeclaration, TSNamespaceExportDeclaration, 69);
static_assert(Statement::kAbsentTag == 70);
// Just below the first declaration, whereas Statement's marker lies just above its last variant.
// Copying a tag therefore holds only for a value that is present: an absent Declaration, 31, would
// not read as an absent Statement, 70.
static_assert(Declaration::kAbsentTag == 31);
// A variable declaration has three numbers depending on its holder: 32 in Statement, 64 here,
// after the range taken over from Expression, and 16 in ForStatementLeft, between the patterns and
// the member accesses.
VELK_CHECK_TAG(ForStatementInit, VariableDeclaration, 64);
static_assert(ForStatementInit::kAbsentTag == 65);
VELK_CHECK_TAG(ForStatementLeft, AssignmentTargetIdentifier, 0);
VELK_CHECK_TAG(ForStatementLeft, ObjectAssignmentTarget, 9);
VELK_CHECK_TAG(ForStatementLeft, VariableDeclaration, 16);
VELK_CHECK_TAG(ForStatementLeft, ComputedMemberExpression, 48);
// Functions and classes are 33 and 34 in Statement but 64 and 65 here, because this enumeration
// includes Expression and keeps the low numbers for it.
VELK_CHECK_TAG(ExportDefaultDeclarationKind, FunctionDeclaration, 64);
VELK_CHECK_TAG(ExportDefaultDeclarationKind, ClassDeclaration, 65);
VELK_CHECK_TAG(ExportDefaultDeclarationKind, TSInterfaceDeclaration, 66);
VELK_CHECK_TAG(ImportDeclarationSpecifier, ImportNamespaceSpecifier, 2);
VELK_CHECK_TAG(ModuleExportName, IdentifierName, 0);
VELK_CHECK_TAG(ModuleExportName, IdentifierReference, 1);
VELK_CHECK_TAG(ModuleExportName, StringLiteral, 2);
static_assert(ModuleExportName::kAbsentTag == 3);
VELK_CHECK_TAG(ImportAttributeKey, StringLiteral, 1);

// JSX.
VELK_CHECK_TAG(JSXElementName, ThisExpression, 4);
VELK_CHECK_TAG(JSXMemberExpressionObject, ThisExpression, 2);
VELK_CHECK_TAG(JSXAttributeValue, Fragment, 3);
static_assert(JSXAttributeValue::kAbsentTag == 4);
VELK_CHECK_TAG(JSXExpression, EmptyExpression, 64);
VELK_CHECK_TAG(JSXChild, Spread, 4);

// TypeScript.
VELK_CHECK_TAG(TSType, TSAnyKeyword, 0);
VELK_CHECK_TAG(TSType, TSVoidKeyword, 13);
VELK_CHECK_TAG(TSType, TSNamedTupleMember, 24);
VELK_CHECK_TAG(TSType, TSTemplateLiteralType, 26);
VELK_CHECK_TAG(TSType, TSTypeReference, 32);
VELK_CHECK_TAG(TSType, JSDocUnknownType, 37);
static_assert(TSType::kAbsentTag == 38);
// A tuple element takes over the numbers of TSType and adds its own from 64; the check of
// JSDocUnknownType, 37 in both, covers the shared part.
VELK_CHECK_TAG(TSTupleElement, TSOptionalType, 64);
VELK_CHECK_TAG(TSTupleElement, TSRestType, 65);
VELK_CHECK_TAG(TSTupleElement, JSDocUnknownType, 37);
VELK_CHECK_TAG(TSLiteral, UnaryExpression, 5);
VELK_CHECK_TAG(TSTypeName, ThisExpression, 2);
VELK_CHECK_TAG(TSTypeQueryExprName, TSImportType, 3);
static_assert(TSImportTypeQualifier::kAbsentTag == 2);
VELK_CHECK_TAG(TSTypePredicateName, This, 1);
VELK_CHECK_TAG(TSSignature, TSMethodSignature, 4);
VELK_CHECK_TAG(TSEnumMemberName, TemplateString, 3);
static_assert(TSModuleDeclarationBody::kAbsentTag == 2);
VELK_CHECK_TAG(TSModuleReference, ExternalModuleReference, 3);

// One-byte enumerations.
static_assert(tag_of(BinaryOperator::Instanceof) == 21);
static_assert(tag_of(LogicalOperator::Coalesce) == 2);
static_assert(tag_of(AssignmentOperator::CoalesceAssign) == 15);
static_assert(tag_of(UnaryOperator::Delete) == 6);
static_assert(tag_of(UpdateOperator::Decrement) == 1);
// Absence is one more value of the byte itself, here 2, so an optional phase needs no separate
// flag. Code that switches on it has to handle that value too.
static_assert(tag_of(kImportPhaseAbsent) == 2);
static_assert(tag_of(kTSAccessibilityAbsent) == 3);
static_assert(tag_of(TSMappedTypeModifierOperator::None) == 3);
static_assert(tag_of(VariableDeclarationKind::AwaitUsing) == 4);
static_assert(tag_of(FunctionType::TSEmptyBodyFunctionExpression) == 3);
static_assert(tag_of(FormalParameterKind::Signature) == 3);
static_assert(tag_of(NumberBase::Hex) == 4);
static_assert(tag_of(BigIntBase::Hex) == 3);
static_assert(tag_of(CommentAnnotation::CoverageIgnore) == 8);
// The widths need their own check, since `tag_of` narrows whatever it is given.
static_assert(sizeof(BinaryOperator) == 1 && sizeof(TSAccessibility) == 1);
static_assert(sizeof(RegExpFlags) == 1);

// Values held in place by vectors and parents: a tag byte and one pointer-sized payload word.
static_assert(sizeof(Expression) == 16 && sizeof(Statement) == 16 && sizeof(TSType) == 16);
// An elision keeps its span directly in the payload word instead of a pointer to a record, so Span
// must not outgrow a pointer.
static_assert(sizeof(Span) <= sizeof(void*), "a span fits the payload word of Elision");
// Three 4-byte offsets and four 1-byte fields fill the 16 bytes exactly, so one more field of any
// size breaks this.
static_assert(sizeof(Comment) == 16);
static_assert(alignof(Program) <= 8 && alignof(Function) <= 8);

}  // namespace
}  // namespace velk
