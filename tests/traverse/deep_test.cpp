// The deepest trees the parser accepts, walked on a thread with a quarter of a Node Worker's
// stack: the walkers and the visitor recurse once per nesting level, which the parser bounds.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "minifier/keep_var.h"
#include "support/run_with_stack.h"
#include "support/traverse_run.h"
#include "traverse/tree_audit.h"
#include "traverse/visitor.h"

namespace velk::testing {
namespace {

constexpr std::size_t kStackBytes = kSmallStackBytes;

std::string repeat(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

bool accepted(const std::string& text, SourceType type) {
  Allocator arena;
  return parse(arena, text, ParseOptions{}, type).errors.empty();
}

// The text at the largest depth up to 4000 that the parser accepts.
template <class Make>
std::string deepest(Make make, SourceType type) {
  int low = 1, high = 4000;
  while (low < high) {
    int mid = (low + high + 1) / 2;
    if (accepted(make(mid), type)) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return make(low);
}

TEST(DeepWalk, DeepestAcceptedTreesFitAQuarterOfAWorkerStack) {
  const SourceType js = SourceType::js_module();
  const std::string sources[] = {
      deepest([](int n) { return repeat("function f(){", n) + repeat("}", n); }, js),
      deepest([](int n) { return repeat("()=>(", n) + "a" + repeat(")", n); }, js),
      deepest([](int n) { return repeat("[", n) + repeat("]", n); }, js),
      deepest([](int n) { return "x=" + repeat("{a:", n) + "1" + repeat("}", n); }, js),
      deepest([](int n) { return repeat("if(a){", n) + repeat("}", n); }, js),
      deepest([](int n) { return repeat("f(", n) + repeat(")", n); }, js),
      deepest([](int n) { return repeat("a?b:", n) + "c"; }, js),
      deepest([](int n) { return "let " + repeat("[", n) + "a" + repeat("]", n) + "=x"; }, js),
      deepest([](int n) { return repeat("[", n) + "a" + repeat("]", n) + "=x"; }, js),
      deepest([](int n) { return repeat("class A{m(){", n) + repeat("}}", n); }, js),
      deepest([](int n) { return "if(a)b;" + repeat("else if(a)b;", n); }, js),
      // A `**` chain takes no nesting level, at any length.
      "x=" + repeat("a**", 100000) + "a",
  };
  const std::string typescript[] = {
      deepest([](int n) { return "let x:" + repeat("A<", n) + "B" + repeat(">", n); }, kTypeScript),
      deepest([](int n) { return repeat("namespace A{", n) + repeat("}", n); }, kTypeScript),
  };
  const std::string jsx =
      deepest([](int n) { return "x=" + repeat("<a>", n) + repeat("</a>", n); }, kTsx);
  // The parse and the analysis run here; only the walks run on the small stack.
  auto walk_all = [](const std::string& source, SourceType type) {
    SCOPED_TRACE(source.substr(0, 24));
    Analysed run(source, type);
    ASSERT_TRUE(run.output.errors.empty());
    std::string walked, dumped;
    auto walks = [&] {
      RecordingPass pass;
      walk_program(pass, run.program(), *run.state);
      walked = std::move(pass.names);
      FlatHashSet<ReferenceId> found;
      ReferenceCollector collector(found);
      for (Statement statement : run.program().body) collector.visit_statement(statement);
      KeepVar keep(run.arena);
      for (Statement statement : run.program().body) keep.visit_statement(statement);
      audit_tree(run.program());
      dumped = dump_tree(run.program());
    };
    ASSERT_TRUE(run_with_stack(kStackBytes, walks));
    EXPECT_EQ(walked, dumped);
    EXPECT_FALSE(walked.empty());
  };
  for (const std::string& source : sources) walk_all(source, js);
  for (const std::string& source : typescript) walk_all(source, kTypeScript);
  walk_all(jsx, kTsx);
}

}  // namespace
}  // namespace velk::testing
