// JSX printed back as JSX: tags, attributes, children and text, with the printed text parsed
// again to the same tree.

#include <gtest/gtest.h>

#include <string_view>

#include "codegen/print_support.h"

namespace velk {
namespace {

using testing::expect_round_trip;
using testing::minified;
using testing::pretty;

// Both types set the Jsx variant, without which "<" would not open an element. The second adds
// TypeScript syntax, for type arguments and the postfix "!".
constexpr SourceType kJsx{Language::JavaScript, ModuleKind::Module, LanguageVariant::Jsx};
constexpr SourceType kTsx{Language::TypeScript, ModuleKind::Module, LanguageVariant::Jsx};

struct Case {
  std::string_view source;
  std::string_view expected;
};

// The array length is deduced, so a table can grow without a count to update. One settings value
// and one source type hold for a whole table, which is why tests with mixed modes call this twice.
template <std::size_t N>
void run(const Case (&cases)[N], const CodegenSettings& settings, SourceType type = kJsx) {
  for (const Case& c : cases) expect_round_trip(c.source, c.expected, settings, type, false);
}

TEST(PrintJsx, ElementsAndAttributes) {
  // JSX attribute strings have no backslash escapes, so the quote must be one the value does not
  // contain: 'a' becomes "a", but the value with double quotes keeps its single ones. When
  // minifying, the space before a spread and before "/>" goes, while the one between named
  // attributes stays.
  const Case cases[] = {
      {"<br />;", "<br/>;"},
      {"<div className='a' {...p} />;", "<div className=\"a\"{...p}/>;"},
      {"<input disabled/>;", "<input disabled/>;"},
      {"<a title='say \"hi\"'/>;", "<a title='say \"hi\"'/>;"},
      {"<a title=\"it's\"/>;", "<a title=\"it's\"/>;"},
      {"<a b={x + 1} c=<d /> e=<></> />;", "<a b={x+1} c=<d/> e=<></>/>;"},
      {"<svg:rect xlink:href=\"x\"/>;", "<svg:rect xlink:href=\"x\"/>;"},
      {"<my-tag data-x=\"1\"/>;", "<my-tag data-x=\"1\"/>;"},
      {"<Foo.Bar.Baz/>;", "<Foo.Bar.Baz/>;"},
      {"<this.Comp/>;", "<this.Comp/>;"},
      {"<this/>;", "<this/>;"},
      {"<A></A>;", "<A></A>;"},
      {"<A.B></A.B>;", "<A.B></A.B>;"},
  };
  run(cases, minified());
  const Case pretty_cases[] = {
      {"<br />;", "<br />;\n"},
      {"<div className='a' {...p} />;", "<div className=\"a\" {...p} />;\n"},
  };
  run(pretty_cases, pretty());
}

TEST(PrintJsx, ChildrenAndText) {
  // Text between tags is printed exactly as written, with its spaces, line break and entities,
  // because white space there is part of the program. In a container the braces already delimit
  // the expression, so a sequence loses its parentheses.
  const Case cases[] = {
      {"<></>;", "<></>;"},
      {"<a>{}</a>;", "<a>{}</a>;"},
      {"<a>{/* gone */}</a>;", "<a>{}</a>;"},
      {"<a>  hello\n   world  </a>;", "<a>  hello\n   world  </a>;"},
      {"<a>&amp; &#123; x</a>;", "<a>&amp; &#123; x</a>;"},
      {"<a>{x}{...y}<b/>text<>f</></a>;", "<a>{x}{...y}<b/>text<>f</></a>;"},
      {"<a>{(x, y)}</a>;", "<a>{x,y}</a>;"},
  };
  run(cases, minified());
}

TEST(PrintJsx, InExpressions) {
  // The space in "a< <b/>" must survive minifying, since "<<" would read as a shift operator.
  const Case cases[] = {
      {"a < <b/>;", "a< <b/>;"},
      {"f(<a/>, <b/>);", "f(<a/>,<b/>);"},
      {"x = cond ? <a/> : <b/>;", "x=cond?<a/>:<b/>;"},
      {"let e = <div>{items.map(i => <p key={i}>{i}</p>)}</div>;",
       "let e=<div>{items.map(i=><p key={i}>{i}</p>)}</div>;"},
  };
  run(cases, minified());
}

// An element is an operand of unary operators only: before a postfix operator, and as the callee
// of `new`, it keeps its parentheses.
TEST(PrintJsx, ParenthesesBeforePostfixOperatorsAndNew) {
  // An empty argument list after `new` is dropped, as in the seventh case, but the parentheses
  // around the element stay. The unary minus in the last case needs none.
  const Case cases[] = {
      {"(<b a=\"1\"/>).props.a;", "(<b a=\"1\"/>).props.a;"},
      {"(<b/>)();", "(<b/>)();"},
      {"(<b/>)[0];", "(<b/>)[0];"},
      {"(<b/>)?.x;", "(<b/>)?.x;"},
      {"(<b/>)`t`;", "(<b/>)`t`;"},
      {"(<></>).x;", "(<></>).x;"},
      {"new (<b/>)();", "new(<b/>);"},
      {"new (<b/>)(1);", "new(<b/>)(1);"},
      {"x = -<b/>;", "x=-<b/>;"},
  };
  run(cases, minified());
  const Case tsx_cases[] = {
      {"(<b/>)!;", "(<b/>)! ;"},
      {"(<b/>)!.x;", "(<b/>)! .x;"},
  };
  run(tsx_cases, minified(), kTsx);
}

TEST(PrintJsx, TsxTypeArgumentsAndTypeParameters) {
  // The comma in "<T,>" has to be kept: in TSX a bare "<T>" before the parameters would be read as
  // an opening tag.
  const Case cases[] = {
      {"<Foo<string> x={1} />;", "<Foo<string> x={1}/>;"},
      {"let f = <T,>(x: T) => <a>{x as any}</a>;", "let f=<T,>(x:T)=><a>{x as any}</a>;"},
  };
  run(cases, minified(), kTsx);
}

}  // namespace
}  // namespace velk
