/*
 * Expands the kind list into two tables, display texts and enumerator names, and looks both up by
 * kind number, which works because the enum comes from the same list in the same order.
 */
#include "parser/lexer/token_kind.h"

#include "allocator/fatal.h"

namespace velk {
namespace {

constexpr std::string_view kKindTexts[kTokenKindCount] = {
#define VELK_TOKEN_KIND_TEXT(name, text) std::string_view(text),
    VELK_TOKEN_KINDS(VELK_TOKEN_KIND_TEXT)
#undef VELK_TOKEN_KIND_TEXT
};

constexpr std::string_view kKindNames[kTokenKindCount] = {
#define VELK_TOKEN_KIND_NAME(name, text) std::string_view(#name),
    VELK_TOKEN_KINDS(VELK_TOKEN_KIND_NAME)
#undef VELK_TOKEN_KIND_NAME
};

}  // namespace

std::string_view kind_text(TokenKind kind) {
  // The enum's byte could hold values up to 255, beyond the table's last index of 168.
  VELK_ASSERT(kind_number(kind) < kTokenKindCount, "token kind out of range");
  return kKindTexts[kind_number(kind)];
}

std::string_view kind_name(TokenKind kind) {
  VELK_ASSERT(kind_number(kind) < kTokenKindCount, "token kind out of range");
  return kKindNames[kind_number(kind)];
}

void write_kind_name(TokenKind kind, String& out) { out.append(kind_name(kind)); }

}  // namespace velk
