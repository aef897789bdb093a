// JSX and TSX sources: elements, fragments, names, attributes, children and the closing-tag
// check.

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "parse_run.h"

namespace velk {
namespace {

using testing::ParseRun;

// Parses short JSX and TSX snippets with ParseRun and compares the error messages, the node kinds
// and the source offsets with expected values. The tree checks share one route: the messages must
// be empty, then `element_of` takes the first statement's expression and the test walks down from
// that element. The order matters because a fatal error leaves the program without statements, so
// there would be no first expression to read. Tag-name kinds and whole-source messages run as
// parameterized tables, while labels, spans and deep nesting have tests of their own.
const SourceType kJsx = *SourceType::from_file_name("a.jsx");
const SourceType kTsx = *SourceType::from_file_name("a.tsx");

// Returns null when the first expression is some other kind of node, so callers can assert on it.
// It reads statement 0 without a check, so the text must have parsed to at least one statement.
const JSXElement* element_of(const ParseRun& run) {
  Expression expression = run.first_expression();
  return expression.is_jsx_element() ? expression.as_jsx_element() : nullptr;
}

TEST(Jsx, AttributesAndChildren) {
  ParseRun run("<div class=\"a\" data-x={1} {...p}>text{x}</div>;", kJsx);
  ASSERT_EQ(run.messages(), "");
  const JSXElement* element = element_of(run);
  ASSERT_NE(element, nullptr);
  const JSXOpeningElement* opening = element->opening_element;
  ASSERT_TRUE(opening->name.is_identifier());
  EXPECT_EQ(opening->name.as_identifier()->name, std::string_view("div"));
  ASSERT_EQ(opening->attributes.size(), 3u);
  const JSXAttribute* class_attribute = opening->attributes[0].as_attribute();
  EXPECT_TRUE(class_attribute->value.is_string_literal());
  const JSXAttribute* data = opening->attributes[1].as_attribute();
  // The hyphen belongs to the name: `data-x` is one identifier, not a subtraction.
  EXPECT_EQ(data->name.as_identifier()->name, std::string_view("data-x"));
  EXPECT_TRUE(data->value.is_expression_container());
  EXPECT_TRUE(opening->attributes[2].is_spread_attribute());
  // The text child ends at `{`, so `text{x}` gives two children, the text and the container.
  ASSERT_EQ(element->children.size(), 2u);
  EXPECT_TRUE(element->children[0].is_text());
  EXPECT_EQ(element->children[0].as_text()->value, std::string_view("text"));
  EXPECT_TRUE(element->children[1].is_expression_container());
}

struct NameCase {
  const char* source;
  JSXElementNameKind kind;
};

// GoogleTest finds this by argument-dependent lookup and prints the source of a failing case
// instead of the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.source; }

class JsxNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(JsxNames, TagNameKinds) {
  ParseRun run(GetParam().source, kJsx);
  ASSERT_EQ(run.messages(), "") << GetParam().source;
  const JSXElement* element = element_of(run);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->opening_element->name.tag, GetParam().kind) << GetParam().source;
}

// The spelling decides the kind. `Foo` and `_x` are references to a binding, while the hyphen in
// `my-el` makes it a plain identifier, as the lower-case `div` is above. `this` has its own kind
// alone but becomes a member expression once a dot follows. The last row also has a closing tag,
// so a name of four parts must match part by part.
INSTANTIATE_TEST_SUITE_P(
    All, JsxNames,
    ::testing::Values(NameCase{"<Foo />;", JSXElementNameKind::IdentifierReference},
                      NameCase{"<foo.bar />;", JSXElementNameKind::MemberExpression},
                      NameCase{"<this.x />;", JSXElementNameKind::MemberExpression},
                      NameCase{"<a:b />;", JSXElementNameKind::NamespacedName},
                      NameCase{"<this />;", JSXElementNameKind::ThisExpression},
                      NameCase{"<my-el />;", JSXElementNameKind::Identifier},
                      NameCase{"<_x />;", JSXElementNameKind::IdentifierReference},
                      NameCase{"<a.b.c.d></a.b.c.d>;", JSXElementNameKind::MemberExpression}));

// `messages` uses the format of `ParseRun::messages`: a newline ends every message, and an empty
// string means the source is valid.
struct SourceCase {
  const char* source;
  const char* messages;
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.source; }

class JsxSources : public ::testing::TestWithParam<SourceCase> {};

TEST_P(JsxSources, Messages) {
  ParseRun run(GetParam().source, kJsx);
  EXPECT_EQ(run.messages(), GetParam().messages) << GetParam().source;
}

// A mismatched closing tag is reported with the full name of the opening tag, such as `a.b` or
// `a:b`. A fragment has no name to compare, so `<></a>` fails earlier, at the `>` expected after
// `</`. In `<a><b></a>;` the `</a>` is taken as the closing tag of `b`, which is a recoverable
// error; `a` is then still open when the text ends, which adds the second message.
INSTANTIATE_TEST_SUITE_P(
    All, JsxSources,
    ::testing::Values(
        SourceCase{"<>a</>;", ""}, SourceCase{"<a>{}</a>;", ""},
        SourceCase{"<a>{/* c */}</a>;", ""}, SourceCase{"<a>{...b}</a>;", ""},
        SourceCase{"<a b=<c /> />;", ""}, SourceCase{"<a b=<></> />;", ""},
        SourceCase{"<a.b></a.b>;", ""}, SourceCase{"<a><b><c/></b>x<>y</></a>;", ""},
        SourceCase{"<a b='x' c=\"&amp;\" d>&nbsp;text\n more</a>;", ""},
        SourceCase{"const x = cond ? <a /> : <b></b>;", ""}, SourceCase{"f(<a />, <b />);", ""},
        SourceCase{"<a b={<c>{d}</c>} />;", ""}, SourceCase{"<a.b-c />;", "Unexpected token\n"},
        SourceCase{"<a></b>;", "Expected corresponding JSX closing tag for 'a'.\n"},
        SourceCase{"<a.b></a.c>;", "Expected corresponding JSX closing tag for 'a.b'.\n"},
        SourceCase{"<a:b></a:c>;", "Expected corresponding JSX closing tag for 'a:b'.\n"},
        SourceCase{"<></a>;", "Expected `>` but found `Identifier`\n"},
        SourceCase{"<a b=1 />;", "Unexpected token\n"},
        SourceCase{"<a><b></a>;",
                   "Expected corresponding JSX closing tag for 'b'.\nUnexpected token\n"}));

TEST(Jsx, ClosingTagMismatchLabels) {
  ParseRun run("<a></b>;", kJsx);
  ASSERT_EQ(run.output.errors.size(), 1u);
  EXPECT_EQ(run.output.errors[0].message(), "Expected corresponding JSX closing tag for 'a'.");
  std::optional<Vec<LabeledSpan>> labels = run.output.errors[0].labels();
  ASSERT_TRUE(labels.has_value());
  ASSERT_EQ(labels->size(), 2u);
  bool saw_expected = false;
  bool saw_opened = false;
  // Labels are recognised by their text, so the test doesn't depend on their order. In `<a></b>;`
  // the opening name is at offset 1 and the closing name at offset 5.
  for (const LabeledSpan& label : *labels) {
    ASSERT_TRUE(label.label.has_value());
    if (*label.label == "Expected `</a>`") {
      saw_expected = true;
      EXPECT_TRUE(label.primary);
      EXPECT_EQ(label.span.offset, 5u);
    } else if (*label.label == "Opened here") {
      saw_opened = true;
      EXPECT_EQ(label.span.offset, 1u);
    }
  }
  EXPECT_TRUE(saw_expected);
  EXPECT_TRUE(saw_opened);
}

// The missing closing tag discards the whole program, so no partial element is left in the body.
TEST(Jsx, UnclosedElementAtEndIsFatal) {
  ParseRun run("<a>", kJsx);
  EXPECT_EQ(run.output.errors.size(), 1u);
  EXPECT_EQ(run.statement_count(), 0u);
}

TEST(Jsx, EmptyExpressionSpansTheInsideOfTheBraces) {
  ParseRun run("<a>{ }</a>;", kJsx);
  ASSERT_EQ(run.messages(), "");
  const JSXExpressionContainer* container = element_of(run)->children[0].as_expression_container();
  ASSERT_TRUE(container->expression.is_empty_expression());
  // In `<a>{ }</a>` the braces are at 3 and 5, so the span 4 to 5 covers just the space between
  // them.
  EXPECT_EQ(container->expression.span(), Span(4, 5));
}

// Spans are half-open. The element ends at 14, before the semicolon, and its parts meet without
// gaps: opening tag 0 to 9, text 9 to 10, closing tag 10 to 14.
TEST(Jsx, Spans) {
  ParseRun run("<a b=\"c\">x</a>;", kJsx);
  ASSERT_EQ(run.messages(), "");
  const JSXElement* element = element_of(run);
  EXPECT_EQ(element->span, Span(0, 14));
  EXPECT_EQ(element->opening_element->span, Span(0, 9));
  EXPECT_EQ(element->opening_element->attributes[0].as_attribute()->span, Span(3, 8));
  EXPECT_EQ(element->children[0].as_text()->span, Span(9, 10));
  EXPECT_EQ(element->closing_element->span, Span(10, 14));
}

TEST(Tsx, TypeArgumentsOnTagNames) {
  ParseRun run("<Foo<string> x={1} />;", kTsx);
  ASSERT_EQ(run.messages(), "");
  EXPECT_NE(element_of(run)->opening_element->type_arguments, nullptr);
  // `<<` opens the arguments and a generic function type.
  ParseRun generic("<Component<<T>(v: T) => void> />;", kTsx);
  ASSERT_EQ(generic.messages(), "");
  const TSTypeParameterInstantiation* arguments =
      element_of(generic)->opening_element->type_arguments;
  ASSERT_NE(arguments, nullptr);
  ASSERT_EQ(arguments->params.size(), 1u);
  // The `<<` must be split in two: the first `<` opens the tag's type arguments and the second the
  // type parameters of the function type, which would be null if the split went wrong.
  EXPECT_NE(arguments->params[0].as_ts_function_type()->type_parameters, nullptr);
}

// In TSX `<T>(x)</T>` is an element with `(x)` as its text. A generic arrow needs a comma or an
// `extends` after the type parameter to be told apart from a tag.
TEST(Tsx, AngleStartsJsxNotAGenericArrow) {
  ParseRun element("<T>(x)</T>;", kTsx);
  EXPECT_EQ(element.messages(), "");
  EXPECT_NE(element_of(element), nullptr);
  ParseRun arrow("const f = <T,>(x: T) => x;", kTsx);
  EXPECT_EQ(arrow.messages(), "");
  ParseRun constrained("const f = <T extends unknown>(x: T) => x;", kTsx);
  EXPECT_EQ(constrained.messages(), "");
}

// Elements and fragments are both tried, since either could nest without limit. No tag is closed,
// so the depth grows with each one read.
TEST(JsxNesting, DeepElementsStopWithTheNestingError) {
  String deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  ParseRun run(deep, kJsx);
  EXPECT_EQ(run.output.errors.size(), 1u);
  String fragments;
  for (int i = 0; i < 100000; ++i) fragments += "<>";
  ParseRun run_fragments(fragments, kJsx);
  EXPECT_EQ(run_fragments.output.errors.size(), 1u);
}

}  // namespace
}  // namespace velk
