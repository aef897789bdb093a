// Postfix chains (calls, member accesses, optional chains, tagged templates, non-null assertions,
// instantiation expressions, `as` and `satisfies`) and `**` chains nest one node per link, and the
// parser reads them with loops, so their length has no bound: a million links must print, minified
// and readable, without one recursion per link, and read back as the same tree.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codegen/print_support.h"
#include "codegen/tree_diff.h"

namespace velk {
namespace {

constexpr std::size_t kLinks = 1000000;

struct Chain {
  std::string_view name;
  bool typescript;
  // The source is `head`, then `link` kLinks times, then `tail`.
  std::string_view head;
  std::string_view link;
  std::string_view tail;
  // The minified text the same way, when it is worth spelling out (empty: not checked).
  std::string_view printed_head;
  std::string_view printed_link;
  std::string_view printed_tail;
  // How many links one `link` adds: the chain repeats it kLinks / links_per_repeat times.
  std::size_t links_per_repeat = 1;
};

const Chain kChains[] = {
    {"calls", false, "x = a", "()", ";", "x=a", "()", ";"},
    {"members", false, "x = a", ".b", ";", "x=a", ".b", ";"},
    {"computed members", false, "x = a", "[0]", ";", "x=a", "[0]", ";"},
    {"optional members", false, "x = a", "?.b", ";", "x=a", "?.b", ";"},
    {"optional calls", false, "x = a", "?.()", ";", "x=a", "?.()", ";"},
    {"tagged templates", false, "x = a", "``", ";", "x=a", "``", ";"},
    {"String.raw", false, "x = String.raw", "`x${1}`", ";", "x=String.raw", "`x${1}`", ";"},
    {"private fields", false, "class C { #x; m() { this", ".#x", "; } }", "class C{#x;m(){this",
     ".#x", "}}"},
    {"mixed", false, "x = a", ".b()[0]`x`", "?.c?.[1]?.();", "x=a", ".b()[0]`x`", "?.c?.[1]?.();",
     4},
    {"exponents", false, "x = a", " ** b", ";", "x=a", "**b", ";"},
    {"exponents in parentheses", false, "x = -(a", " ** b", ") in c;", "x=-(a", "**b", ")in c;"},
    {"exponents of unary operands", false, "x = a", " ** (-b)", " ** -c;", "x=a", "**(-b)",
     "**-c;"},
    {"as", true, "x = a", " as T", ";", "x=a", " as T", ";"},
    {"satisfies", true, "x = a", " satisfies T", ";", "x=((a)", " satisfies T", ");"},
    {"as and satisfies", true, "x = a", " as T satisfies U", ";", "x=(a", " as T satisfies U", ");",
     2},
    {"non-null", true, "x = a", "!", ";", "x=a", "! ", ";"},
    {"non-null members", true, "x = a", "!.b", ";", "x=a", "! .b", ";", 2},
    {"optional non-null", true, "x = a", "?.b!", ";", "x=a", "?.b! ", ";", 2},
    {"instantiations", true, "x = a", "<T>.b", ";", "", "", "", 2},
    {"instantiations called", true, "x = a", "<T>.b()", ";", "", "", "", 3},
    {"mixed TypeScript", true, "x = a", "!.b<T>.c()`x`[0]!", "?.d as T satisfies U;", "", "", "",
     7},
};

std::string repeated(std::string_view head, std::string_view link, std::string_view tail,
                     std::size_t times) {
  std::string text(head);
  text.reserve(head.size() + link.size() * times + tail.size());
  for (std::size_t i = 0; i < times; ++i) text += link;
  text += tail;
  return text;
}

std::string print(const Program& program, const CodegenSettings& settings) {
  Codegen codegen = Codegen::create();
  codegen.with_options(settings);
  return std::string(std::move(codegen).build(program).code);
}

TEST(PrintLongChains, MillionLinksPrintAndReadBack) {
  for (const Chain& chain : kChains) {
    SCOPED_TRACE(std::string(chain.name));
    const SourceType type = chain.typescript ? SourceType{Language::TypeScript, ModuleKind::Module,
                                                          LanguageVariant::Standard}
                                             : SourceType::js_module();
    const std::size_t times = kLinks / chain.links_per_repeat;
    const std::string source = repeated(chain.head, chain.link, chain.tail, times);
    Allocator arena;
    ParseOutput first = parse(arena, source, ParseOptions{}, type);
    ASSERT_TRUE(first.errors.empty()) << testing::join_errors(first).substr(0, 200);
    for (bool minify : {true, false}) {
      SCOPED_TRACE(minify ? "minified" : "readable");
      const CodegenSettings settings = minify ? testing::minified() : testing::pretty();
      const std::string printed = print(first.program, settings);
      if (minify && !chain.printed_link.empty()) {
        EXPECT_TRUE(printed ==
                    repeated(chain.printed_head, chain.printed_link, chain.printed_tail, times))
            << printed.substr(0, 100) << " ... " << printed.substr(printed.size() - 100);
      }
      ParseOutput second = parse(arena, printed, ParseOptions{}, type);
      ASSERT_TRUE(second.errors.empty()) << testing::join_errors(second).substr(0, 200);
      if (!testing::same_program(first.program, second.program)) {
        std::vector<testing::TreeDifference> differences =
            testing::tree_differences(first.program, second.program);
        ADD_FAILURE() << "tree changed: "
                      << (differences.empty()
                              ? std::string("?")
                              : testing::describe(differences[0], first.program, second.program));
      }
      EXPECT_TRUE(print(second.program, settings) == printed) << "text not stable";
    }
  }
}

}  // namespace
}  // namespace velk
