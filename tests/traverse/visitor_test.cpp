// The read-only visitor and the reference collector.

#include "traverse/visitor.h"

#include <gtest/gtest.h>

#include "support/traverse_run.h"

namespace velk::testing {
namespace {

// Every reference semantic analysis made is found by the collector.
TEST(ReferenceCollector, FindsEveryReferenceOfTheProgram) {
  const struct {
    const char* source;
    SourceType type;
  } cases[] = {
      {"let x: T; type U = typeof v; let w: import('m').N<O>;", kTypeScript},
      {"x = 1; ({ x, y: z.w } = o); [a, ...b] = c; x++;", SourceType::js_module()},
      {"function f() { return () => g; } class C { p = q; static { r } [s]() {} }"
       " @d class D extends E {}",
       kTypeScript},
      {"<A.B c={d}>{e}<F />{...g}</A.B>;", kTsx},
      {"export { h, i as j }; export default k; let h, i, k;", SourceType::js_module()},
      {"a.b + a(c)?.d;", SourceType::js_module()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Analysed run(c.source, c.type);
    ASSERT_TRUE(run.output.errors.empty()) << run.output.errors[0].message();
    FlatHashSet<ReferenceId> found;
    ReferenceCollector collector(found);
    for (Statement statement : run.program().body) collector.visit_statement(statement);
    const Scoping& scoping = run.state->scoping.scoping;
    // The size check and the loop below work together. Ids run from 0 to references_len() - 1, so
    // an equal size plus every index present means the set holds exactly those ids and no stray
    // one.
    EXPECT_EQ(found.size(), scoping.references_len());
    for (std::uint32_t i = 0; i < scoping.references_len(); ++i) {
      EXPECT_TRUE(found.contains(ReferenceId::from_index(i))) << "reference " << i;
    }
  }
}

// The program is parsed but not given to SemanticBuilder, which is where references get their ids,
// so the `x` in `x;` still has none when the collector reaches it.
TEST(ReferenceCollectorDeathTest, AReferenceWithoutAnIdEndsTheProcess) {
  Allocator arena;
  ParseOutput parsed = parse(arena, "x;", ParseOptions{}, SourceType::js_module());
  FlatHashSet<ReferenceId> found;
  ReferenceCollector collector(found);
  // EXPECT_DEATH runs the visit in a child process and matches the text against its stderr, so the
  // test binary itself goes on.
  EXPECT_DEATH(collector.visit_program(parsed.program), "has no reference id");
}

}  // namespace
}  // namespace velk::testing
