#pragma once

// What the parser, the printer and the compressor know of each operator: its text, how tightly it
// binds, which way a chain of it groups, and its family. The operator enumerations and their texts
// come from the tree's schema; precedence and grouping are written down here and nowhere else.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ast/generated/ast.h"

namespace velk {

// How tightly an expression binds, loosest first. The parser's precedence climbing takes an
// operator while it binds tighter than the level it parses at; the printer puts an expression in
// parentheses when it binds no tighter than its position asks for.
enum class Precedence : std::uint8_t {
  Lowest = 0,
  Comma = 1,
  Spread = 2,
  Yield = 3,
  Assign = 4,
  Conditional = 5,
  Coalesce = 6,
  LogicalOr = 7,
  LogicalAnd = 8,
  BitwiseOr = 9,
  BitwiseXor = 10,
  BitwiseAnd = 11,
  Equals = 12,
  Compare = 13,
  Shift = 14,
  Add = 15,
  Multiply = 16,
  Exponentiation = 17,
  Prefix = 18,
  Postfix = 19,
  New = 20,
  Call = 21,
  Member = 22,
};

constexpr bool operator<(Precedence a, Precedence b) {
  return static_cast<std::uint8_t>(a) < static_cast<std::uint8_t>(b);
}
constexpr bool operator<=(Precedence a, Precedence b) { return !(b < a); }
constexpr bool operator>(Precedence a, Precedence b) { return b < a; }
constexpr bool operator>=(Precedence a, Precedence b) { return !(a < b); }

// `a - b - c` is `(a - b) - c`; `a ** b ** c` is `a ** (b ** c)`, and so are chains of assignments
// and of prefix operators.
enum class Associativity : std::uint8_t { Left, Right };

// Which enumeration an operator belongs to, and so which expression it forms.
enum class OperatorFamily : std::uint8_t { Binary, Logical, Assignment, Unary, Update };

struct OperatorTraits {
  // The enumerator's value: the table is indexed by it, which the checks below hold it to.
  std::uint8_t code;
  std::string_view text;
  Precedence precedence;
  Associativity associativity;
  OperatorFamily family;
};

namespace operator_table {

template <class Op>
constexpr OperatorTraits entry(Op op, Precedence precedence, OperatorFamily family,
                               Associativity associativity = Associativity::Left) {
  return {static_cast<std::uint8_t>(op), as_text(op), precedence, associativity, family};
}

constexpr OperatorTraits binary(BinaryOperator op, Precedence precedence,
                                Associativity associativity = Associativity::Left) {
  return entry(op, precedence, OperatorFamily::Binary, associativity);
}

inline constexpr OperatorTraits kBinary[] = {
    binary(BinaryOperator::LooseEqual, Precedence::Equals),
    binary(BinaryOperator::LooseNotEqual, Precedence::Equals),
    binary(BinaryOperator::StrictEqual, Precedence::Equals),
    binary(BinaryOperator::StrictNotEqual, Precedence::Equals),
    binary(BinaryOperator::Less, Precedence::Compare),
    binary(BinaryOperator::LessOrEqual, Precedence::Compare),
    binary(BinaryOperator::Greater, Precedence::Compare),
    binary(BinaryOperator::GreaterOrEqual, Precedence::Compare),
    binary(BinaryOperator::Add, Precedence::Add),
    binary(BinaryOperator::Subtract, Precedence::Add),
    binary(BinaryOperator::Multiply, Precedence::Multiply),
    binary(BinaryOperator::Divide, Precedence::Multiply),
    binary(BinaryOperator::Remainder, Precedence::Multiply),
    binary(BinaryOperator::Exponent, Precedence::Exponentiation, Associativity::Right),
    binary(BinaryOperator::ShiftLeft, Precedence::Shift),
    binary(BinaryOperator::ShiftRight, Precedence::Shift),
    binary(BinaryOperator::UnsignedShiftRight, Precedence::Shift),
    binary(BinaryOperator::BitwiseOr, Precedence::BitwiseOr),
    binary(BinaryOperator::BitwiseXor, Precedence::BitwiseXor),
    binary(BinaryOperator::BitwiseAnd, Precedence::BitwiseAnd),
    binary(BinaryOperator::In, Precedence::Compare),
    binary(BinaryOperator::Instanceof, Precedence::Compare),
};

inline constexpr OperatorTraits kLogical[] = {
    entry(LogicalOperator::Or, Precedence::LogicalOr, OperatorFamily::Logical),
    entry(LogicalOperator::And, Precedence::LogicalAnd, OperatorFamily::Logical),
    entry(LogicalOperator::Coalesce, Precedence::Coalesce, OperatorFamily::Logical),
};

constexpr OperatorTraits assignment(AssignmentOperator op) {
  return entry(op, Precedence::Assign, OperatorFamily::Assignment, Associativity::Right);
}

inline constexpr OperatorTraits kAssignment[] = {
    assignment(AssignmentOperator::Assign),
    assignment(AssignmentOperator::AddAssign),
    assignment(AssignmentOperator::SubtractAssign),
    assignment(AssignmentOperator::MultiplyAssign),
    assignment(AssignmentOperator::DivideAssign),
    assignment(AssignmentOperator::RemainderAssign),
    assignment(AssignmentOperator::ExponentAssign),
    assignment(AssignmentOperator::ShiftLeftAssign),
    assignment(AssignmentOperator::ShiftRightAssign),
    assignment(AssignmentOperator::UnsignedShiftRightAssign),
    assignment(AssignmentOperator::BitwiseOrAssign),
    assignment(AssignmentOperator::BitwiseXorAssign),
    assignment(AssignmentOperator::BitwiseAndAssign),
    assignment(AssignmentOperator::OrAssign),
    assignment(AssignmentOperator::AndAssign),
    assignment(AssignmentOperator::CoalesceAssign),
};

constexpr OperatorTraits unary(UnaryOperator op) {
  return entry(op, Precedence::Prefix, OperatorFamily::Unary, Associativity::Right);
}

inline constexpr OperatorTraits kUnary[] = {
    unary(UnaryOperator::Plus),       unary(UnaryOperator::Minus),
    unary(UnaryOperator::LogicalNot), unary(UnaryOperator::BitwiseNot),
    unary(UnaryOperator::Typeof),     unary(UnaryOperator::Void),
    unary(UnaryOperator::Delete),
};

// The prefix form; `a++` binds at Postfix.
inline constexpr OperatorTraits kUpdate[] = {
    entry(UpdateOperator::Increment, Precedence::Prefix, OperatorFamily::Update,
          Associativity::Right),
    entry(UpdateOperator::Decrement, Precedence::Prefix, OperatorFamily::Update,
          Associativity::Right),
};

template <std::size_t N>
constexpr bool indexed_by_code(const OperatorTraits (&table)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].code != i || table[i].text.empty()) return false;
  }
  return true;
}

static_assert(indexed_by_code(kBinary) &&
              std::size(kBinary) == static_cast<std::size_t>(BinaryOperator::Instanceof) + 1);
static_assert(indexed_by_code(kLogical) &&
              std::size(kLogical) == static_cast<std::size_t>(LogicalOperator::Coalesce) + 1);
static_assert(indexed_by_code(kAssignment) &&
              std::size(kAssignment) ==
                  static_cast<std::size_t>(AssignmentOperator::CoalesceAssign) + 1);
static_assert(indexed_by_code(kUnary) &&
              std::size(kUnary) == static_cast<std::size_t>(UnaryOperator::Delete) + 1);
static_assert(indexed_by_code(kUpdate) &&
              std::size(kUpdate) == static_cast<std::size_t>(UpdateOperator::Decrement) + 1);

}  // namespace operator_table

constexpr const OperatorTraits& traits_of(BinaryOperator op) {
  return operator_table::kBinary[static_cast<std::uint8_t>(op)];
}
constexpr const OperatorTraits& traits_of(LogicalOperator op) {
  return operator_table::kLogical[static_cast<std::uint8_t>(op)];
}
constexpr const OperatorTraits& traits_of(AssignmentOperator op) {
  return operator_table::kAssignment[static_cast<std::uint8_t>(op)];
}
constexpr const OperatorTraits& traits_of(UnaryOperator op) {
  return operator_table::kUnary[static_cast<std::uint8_t>(op)];
}
constexpr const OperatorTraits& traits_of(UpdateOperator op) {
  return operator_table::kUpdate[static_cast<std::uint8_t>(op)];
}

template <class Op>
constexpr std::string_view operator_text(Op op) {
  return traits_of(op).text;
}
template <class Op>
constexpr Precedence precedence_of(Op op) {
  return traits_of(op).precedence;
}
template <class Op>
constexpr bool is_right_associative(Op op) {
  return traits_of(op).associativity == Associativity::Right;
}

// `==`, `!=`, `===` and `!==`.
constexpr bool is_equality_operator(BinaryOperator op) {
  return precedence_of(op) == Precedence::Equals;
}

// `<`, `<=`, `>` and `>=`: the operators that compare their operands' values (`in` and
// `instanceof` bind as tightly but ask other questions).
constexpr bool is_relational_operator(BinaryOperator op) {
  return precedence_of(op) == Precedence::Compare && op != BinaryOperator::In &&
         op != BinaryOperator::Instanceof;
}

// The equality and relational operators: their value is a boolean, and they convert their operands
// only the way a comparison does.
constexpr bool is_comparison_operator(BinaryOperator op) {
  return is_equality_operator(op) || is_relational_operator(op);
}

}  // namespace velk
