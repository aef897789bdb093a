/*
 * Defines every token kind once, in a macro list that is expanded into the enum here and into the
 * text tables of the source file, so numbers, names and texts cannot drift apart. The predicates
 * sort kinds into groups by comparing a kind's number with the first and last member of a run in
 * that list. A kind's place therefore decides which predicates accept it: one inserted inside a
 * run joins that group with no other edit, and one moved out of it leaves.
 */
#pragma once

// The vocabulary shared by the lexer and the parser. Kind numbers are fixed: the byte handlers,
// the keyword matcher and the parser's range tests all rely on the order below.

#include <cstdint>
#include <string_view>

#include "allocator/heap.h"

namespace velk {

// X(enumerator, display text); the position in this list is the kind's number.
#define VELK_TOKEN_KINDS(X)                     \
  X(Eof, "EOF")                       /* 0 */   \
  X(Undetermined, "Unknown")          /* 1 */   \
  X(Skip, "Skipped")                  /* 2 */   \
  X(HashbangComment, "#!")            /* 3 */   \
  X(Ident, "Identifier")              /* 4 */   \
  X(Await, "await")                   /* 5 */   \
  X(Break, "break")                   /* 6 */   \
  X(Case, "case")                     /* 7 */   \
  X(Catch, "catch")                   /* 8 */   \
  X(Class, "class")                   /* 9 */   \
  X(Const, "const")                   /* 10 */  \
  X(Continue, "continue")             /* 11 */  \
  X(Debugger, "debugger")             /* 12 */  \
  X(Default, "default")               /* 13 */  \
  X(Delete, "delete")                 /* 14 */  \
  X(Do, "do")                         /* 15 */  \
  X(Else, "else")                     /* 16 */  \
  X(Enum, "enum")                     /* 17 */  \
  X(Export, "export")                 /* 18 */  \
  X(Extends, "extends")               /* 19 */  \
  X(Finally, "finally")               /* 20 */  \
  X(For, "for")                       /* 21 */  \
  X(Function, "function")             /* 22 */  \
  X(If, "if")                         /* 23 */  \
  X(Import, "import")                 /* 24 */  \
  X(In, "in")                         /* 25 */  \
  X(Instanceof, "instanceof")         /* 26 */  \
  X(New, "new")                       /* 27 */  \
  X(Return, "return")                 /* 28 */  \
  X(Super, "super")                   /* 29 */  \
  X(Switch, "switch")                 /* 30 */  \
  X(This, "this")                     /* 31 */  \
  X(Throw, "throw")                   /* 32 */  \
  X(Try, "try")                       /* 33 */  \
  X(Typeof, "typeof")                 /* 34 */  \
  X(Var, "var")                       /* 35 */  \
  X(Void, "void")                     /* 36 */  \
  X(While, "while")                   /* 37 */  \
  X(With, "with")                     /* 38 */  \
  X(Async, "async")                   /* 39 */  \
  X(From, "from")                     /* 40 */  \
  X(Get, "get")                       /* 41 */  \
  X(Meta, "meta")                     /* 42 */  \
  X(Of, "of")                         /* 43 */  \
  X(Set, "set")                       /* 44 */  \
  X(Target, "target")                 /* 45 */  \
  X(Accessor, "accessor")             /* 46 */  \
  X(Source, "source")                 /* 47 */  \
  X(Defer, "defer")                   /* 48 */  \
  X(Abstract, "abstract")             /* 49 */  \
  X(As, "as")                         /* 50 */  \
  X(Asserts, "asserts")               /* 51 */  \
  X(Assert, "assert")                 /* 52 */  \
  X(Any, "any")                       /* 53 */  \
  X(Boolean, "boolean")               /* 54 */  \
  X(Constructor, "constructor")       /* 55 */  \
  X(Declare, "declare")               /* 56 */  \
  X(Infer, "infer")                   /* 57 */  \
  X(Intrinsic, "intrinsic")           /* 58 */  \
  X(Is, "is")                         /* 59 */  \
  X(KeyOf, "keyof")                   /* 60 */  \
  X(Module, "module")                 /* 61 */  \
  X(Namespace, "namespace")           /* 62 */  \
  X(Never, "never")                   /* 63 */  \
  X(Out, "out")                       /* 64 */  \
  X(Readonly, "readonly")             /* 65 */  \
  X(Require, "require")               /* 66 */  \
  X(Number, "number")                 /* 67 */  \
  X(Object, "object")                 /* 68 */  \
  X(Satisfies, "satisfies")           /* 69 */  \
  X(String, "string")                 /* 70 */  \
  X(Symbol, "symbol")                 /* 71 */  \
  X(Type, "type")                     /* 72 */  \
  X(Undefined, "undefined")           /* 73 */  \
  X(Unique, "unique")                 /* 74 */  \
  X(Using, "using")                   /* 75 */  \
  X(Unknown, "unknown")               /* 76 */  \
  X(Global, "global")                 /* 77 */  \
  X(BigInt, "bigint")                 /* 78 */  \
  X(Override, "override")             /* 79 */  \
  X(Implements, "implements")         /* 80 */  \
  X(Interface, "interface")           /* 81 */  \
  X(Let, "let")                       /* 82 */  \
  X(Package, "package")               /* 83 */  \
  X(Private, "private")               /* 84 */  \
  X(Protected, "protected")           /* 85 */  \
  X(Public, "public")                 /* 86 */  \
  X(Static, "static")                 /* 87 */  \
  X(Yield, "yield")                   /* 88 */  \
  X(True, "true")                     /* 89 */  \
  X(False, "false")                   /* 90 */  \
  X(Null, "null")                     /* 91 */  \
  X(Amp, "&")                         /* 92 */  \
  X(Amp2, "&&")                       /* 93 */  \
  X(Amp2Eq, "&&=")                    /* 94 */  \
  X(AmpEq, "&=")                      /* 95 */  \
  X(Bang, "!")                        /* 96 */  \
  X(Caret, "^")                       /* 97 */  \
  X(CaretEq, "^=")                    /* 98 */  \
  X(Colon, ":")                       /* 99 */  \
  X(Comma, ",")                       /* 100 */ \
  X(Dot, ".")                         /* 101 */ \
  X(Dot3, "...")                      /* 102 */ \
  X(Eq, "=")                          /* 103 */ \
  X(Eq2, "==")                        /* 104 */ \
  X(Eq3, "===")                       /* 105 */ \
  X(GtEq, ">=")                       /* 106 */ \
  X(LAngle, "<")                      /* 107 */ \
  X(LBrack, "[")                      /* 108 */ \
  X(LCurly, "{")                      /* 109 */ \
  X(LParen, "(")                      /* 110 */ \
  X(LtEq, "<=")                       /* 111 */ \
  X(Minus, "-")                       /* 112 */ \
  X(Minus2, "--")                     /* 113 */ \
  X(MinusEq, "-=")                    /* 114 */ \
  X(Neq, "!=")                        /* 115 */ \
  X(Neq2, "!==")                      /* 116 */ \
  X(Percent, "%")                     /* 117 */ \
  X(PercentEq, "%=")                  /* 118 */ \
  X(Pipe, "|")                        /* 119 */ \
  X(Pipe2, "||")                      /* 120 */ \
  X(Pipe2Eq, "||=")                   /* 121 */ \
  X(PipeEq, "|=")                     /* 122 */ \
  X(Plus, "+")                        /* 123 */ \
  X(Plus2, "++")                      /* 124 */ \
  X(PlusEq, "+=")                     /* 125 */ \
  X(Question, "?")                    /* 126 */ \
  X(Question2, "??")                  /* 127 */ \
  X(Question2Eq, "?\?=")              /* 128 */ \
  X(QuestionDot, "?.")                /* 129 */ \
  X(RAngle, ">")                      /* 130 */ \
  X(RBrack, "]")                      /* 131 */ \
  X(RCurly, "}")                      /* 132 */ \
  X(RParen, ")")                      /* 133 */ \
  X(Semicolon, ";")                   /* 134 */ \
  X(ShiftLeft, "<<")                  /* 135 */ \
  X(ShiftLeftEq, "<<=")               /* 136 */ \
  X(ShiftRight, ">>")                 /* 137 */ \
  X(ShiftRight3, ">>>")               /* 138 */ \
  X(ShiftRight3Eq, ">>>=")            /* 139 */ \
  X(ShiftRightEq, ">>=")              /* 140 */ \
  X(Slash, "/")                       /* 141 */ \
  X(SlashEq, "/=")                    /* 142 */ \
  X(Star, "*")                        /* 143 */ \
  X(Star2, "**")                      /* 144 */ \
  X(Star2Eq, "**=")                   /* 145 */ \
  X(StarEq, "*=")                     /* 146 */ \
  X(Tilde, "~")                       /* 147 */ \
  X(Arrow, "=>")                      /* 148 */ \
  X(Decimal, "decimal")               /* 149 */ \
  X(Float, "float")                   /* 150 */ \
  X(Binary, "binary")                 /* 151 */ \
  X(Octal, "octal")                   /* 152 */ \
  X(Hex, "hex")                       /* 153 */ \
  X(PositiveExponential, "float")     /* 154 */ \
  X(NegativeExponential, "float")     /* 155 */ \
  X(DecimalBigInt, "decimal bigint")  /* 156 */ \
  X(BinaryBigInt, "binary bigint")    /* 157 */ \
  X(OctalBigInt, "octal bigint")      /* 158 */ \
  X(HexBigInt, "hex bigint")          /* 159 */ \
  X(Str, "string")                    /* 160 */ \
  X(RegExp, "/regexp/")               /* 161 */ \
  X(NoSubstitutionTemplate, "${}")    /* 162 */ \
  X(TemplateHead, "${")               /* 163 */ \
  X(TemplateMiddle, "${expr}")        /* 164 */ \
  X(TemplateTail, "}")                /* 165 */ \
  X(PrivateIdentifier, "#identifier") /* 166 */ \
  X(JSXText, "jsx")                   /* 167 */ \
  X(At, "@")                          /* 168 */

// One byte holds up to 256 kinds, and the list uses 0 to 168.
enum class TokenKind : std::uint8_t {
// No enumerator is given a value, so each takes its place in the list as its number; the display
// text is ignored here.
#define VELK_TOKEN_KIND_ENUMERATOR(name, text) name,
  VELK_TOKEN_KINDS(VELK_TOKEN_KIND_ENUMERATOR)
#undef VELK_TOKEN_KIND_ENUMERATOR
};

// Written out by hand, so it has to be raised with each added kind. It also sizes the text tables,
// where a count that is too small fails to compile.
inline constexpr std::uint32_t kTokenKindCount = 169;
// Ties the count to the list through its last entry, 168 + 1 = 169, so At has to stay last. A kind
// inserted anywhere before it breaks the build until the count is updated.
static_assert(static_cast<std::uint32_t>(TokenKind::At) + 1 == kTokenKindCount);

// The text a diagnostic shows for a kind ("EOF", "Identifier", "=>", "float", ...).
std::string_view kind_text(TokenKind kind);
// The enumerator's name ("QuestionDot"), for the messages of internal invariant failures.
std::string_view kind_name(TokenKind kind);
// Appends to `out` and keeps what it already holds.
void write_kind_name(TokenKind kind, String& out);

// The unsigned number serves both as a table index and as the value the range tests compare.
constexpr std::uint8_t kind_number(TokenKind kind) { return static_cast<std::uint8_t>(kind); }

// Both ends belong to the range, and `first` must not come after `last` in the list, or nothing
// matches. The predicates below name their end kinds instead of numbers, so they follow the list
// when kinds shift, as long as the same kinds still begin and end each run.
constexpr bool kind_in(TokenKind kind, TokenKind first, TokenKind last) {
  return kind_number(kind) >= kind_number(first) && kind_number(kind) <= kind_number(last);
}

// Numbers 5 to 91: reserved, contextual and strict-mode words, then yield, true, false and null.
// Ident, at 4, sits just before the range and is left out.
constexpr bool is_any_keyword(TokenKind kind) {
  return kind_in(kind, TokenKind::Await, TokenKind::Null);
}
// The keyword range widened by one to take in Ident, 4 to 91. This fits places where ECMAScript
// accepts any identifier name, such as a property name after a dot. A private identifier is number
// 166 and does not match.
constexpr bool is_identifier_or_keyword(TokenKind kind) {
  return kind_in(kind, TokenKind::Ident, TokenKind::Null);
}
// Numbers 5 to 38, which include await. The words yield, true, false and null stand later in the
// list, at 88 to 91, so this returns false for them and a caller that cares has to test them
// apart.
constexpr bool is_reserved_keyword(TokenKind kind) {
  return kind_in(kind, TokenKind::Await, TokenKind::With);
}
// Numbers 39 to 79, from async to override. This run starts right after With and ends right before
// Implements, so no kind is both contextual and in one of the neighbouring groups.
constexpr bool is_contextual_keyword(TokenKind kind) {
  return kind_in(kind, TokenKind::Async, TokenKind::Override);
}
// Numbers 80 to 87, which include let. Yield comes next at 88 and is outside the range;
// is_identifier_reference_kind handles it by context.
constexpr bool is_strict_mode_reserved_keyword(TokenKind kind) {
  return kind_in(kind, TokenKind::Implements, TokenKind::Static);
}
// Numbers 149 to 159, with the bigint forms at the end. The string literal kind, Str, follows
// directly at 160.
constexpr bool is_number_kind(TokenKind kind) {
  return kind_in(kind, TokenKind::Decimal, TokenKind::HexBigInt);
}
// The last four number kinds, 156 to 159, so whatever passes here passes is_number_kind too.
constexpr bool is_bigint_kind(TokenKind kind) {
  return kind_in(kind, TokenKind::DecimalBigInt, TokenKind::HexBigInt);
}
// Numbers 162 to 165: a whole template without substitutions, then head, middle and tail.
constexpr bool is_template_part(TokenKind kind) {
  return kind_in(kind, TokenKind::NoSubstitutionTemplate, TokenKind::TemplateTail);
}

// Contextual keywords are not identifier references here: the parser tests them by name.
constexpr bool is_identifier_reference_kind(TokenKind kind, bool in_yield_context,
                                            bool in_await_context) {
  // Yield and await depend on where they stand: each names a variable unless its own context flag
  // is set, and the other flag has no effect on it. With in_yield_context set and in_await_context
  // clear, Yield gives false and Await gives true.
  switch (kind) {
    case TokenKind::Ident:
      return true;
    case TokenKind::Yield:
      return !in_yield_context;
    case TokenKind::Await:
      return !in_await_context;
    // Contextual words such as async or of land here as well, so false does not mean that the word
    // cannot be a name.
    default:
      return false;
  }
}

// The keyword kind that `text` spells, or `Ident`.
TokenKind keyword_kind(std::string_view text);

}  // namespace velk
