// JSX elements, fragments, attributes, children and the check that a closing tag names its
// opening tag.

#include "parser/jsx/jsx.h"

#include "parser/diagnostics/parse_diagnostics.h"
#include "parser/parser.h"
#include "parser/ts/typescript.h"

namespace velk {

namespace {

using namespace diagnostics;

// Demands `expected`, then reads the next token as a JSX child token.
void expect_then_read_jsx_child(ParserState& p, TokenKind expected) {
  // The report does not return early: the token is stepped over even when it is not the expected
  // one.
  if (!p.at(expected)) p.report_expected_kind(expected);
  // This path replaces the token by hand, so it must also move `previous_token_end`. Callers build
  // their spans from it straight after this call.
  p.previous_token_end = p.token.end;
  // The child reading is needed because text between tags is not JavaScript. In `<a>it's</a>` an
  // ordinary read after `>` would take the quote for the start of a string.
  p.token = p.lexer.read_jsx_child();
}

// Closes a construct and picks how the token behind it is read. Among children, what follows
// `</b>` is text or another child. Elsewhere, as in `f(<b/>)`, it is an ordinary token, here the
// `)`. A wrong flag gives the caller a token from the wrong reading.
void take_closing(ParserState& p, TokenKind kind, bool in_jsx_child) {
  if (in_jsx_child) {
    expect_then_read_jsx_child(p, kind);
  } else {
    p.expect(kind);
  }
}

// True for a lowercase ASCII first letter or a dash at any place: `div` and `My-tag` pass, `Foo`,
// `_x` and `$x` do not. An empty name fails both tests.
bool is_intrinsic_name(std::string_view name) {
  return (!name.empty() && name[0] >= 'a' && name[0] <= 'z') ||
         name.find('-') != std::string_view::npos;
}

ThisExpression* this_at(ParserState& p, Span span) {
  ThisExpression* node = p.arena().make<ThisExpression>();
  node->span = span;
  return node;
}

JSXElementName placeholder_member_name(ParserState& p) {
  return JSXElementName(
      p.arena().make<JSXMemberExpression>(placeholder_jsx_member_expression(p.arena())));
}

bool member_objects_match(JSXMemberExpressionObject a, JSXMemberExpressionObject b);

// Compares dotted names from the right. For `a.b.c` it checks `c`, then `b`, and leaves the
// leftmost `a` to `member_objects_match`.
bool members_match(const JSXMemberExpression* a, const JSXMemberExpression* b) {
  // Walks down the object chains in a loop: `a.b.c...` may be long.
  while (true) {
    if (a->property.name != b->property.name) return false;
    if (a->object.tag != b->object.tag) return false;
    // Only an object that is no member expression is passed on, so the two functions do not call
    // each other in turn, however long the chain is.
    if (!a->object.is_member_expression()) return member_objects_match(a->object, b->object);
    a = a->object.as_member_expression();
    b = b->object.as_member_expression();
  }
}

bool member_objects_match(JSXMemberExpressionObject a, JSXMemberExpressionObject b) {
  if (a.tag != b.tag) return false;
  if (a.is_identifier_reference()) {
    return a.as_identifier_reference()->name == b.as_identifier_reference()->name;
  }
  if (a.is_member_expression()) {
    return members_match(a.as_member_expression(), b.as_member_expression());
  }
  // Both sides have the same tag and are neither a reference nor a member, which leaves `this`
  // against `this`. There is no name to compare.
  return true;
}

bool element_names_match(JSXElementName a, JSXElementName b) {
  // The tags must agree before the switch, since each case reads `b` through the accessor chosen
  // by the tag of `a`.
  if (a.tag != b.tag) return false;
  switch (a.tag) {
    case JSXElementNameKind::Identifier:
      return a.as_identifier()->name == b.as_identifier()->name;
    case JSXElementNameKind::IdentifierReference:
      return a.as_identifier_reference()->name == b.as_identifier_reference()->name;
    case JSXElementNameKind::NamespacedName:
      return a.as_namespaced_name()->namespace_part.name ==
                 b.as_namespaced_name()->namespace_part.name &&
             a.as_namespaced_name()->name.name == b.as_namespaced_name()->name.name;
    case JSXElementNameKind::MemberExpression:
      return members_match(a.as_member_expression(), b.as_member_expression());
    case JSXElementNameKind::ThisExpression:
      return true;
  }
  return false;
}

// Lets more through than a name can start with. A string, number or private name goes on to
// `parse_jsx_element`, where `parse_jsx_identifier` reports it as unexpected.
bool can_start_nested_element(TokenKind kind) {
  return is_identifier_or_keyword(kind) || kind == TokenKind::Str ||
         kind == TokenKind::PrivateIdentifier || is_number_kind(kind);
}

// Entered on the token after `=`. All nested constructs get `false` for `in_jsx_child`, because
// another attribute or the end of the tag follows the value, not text.
JSXAttributeValue parse_jsx_attribute_value(ParserState& p) {
  const std::uint32_t start = p.token_start();
  switch (p.kind()) {
    case TokenKind::LAngle:
      p.bump();
      if (p.at(TokenKind::RAngle)) return JSXAttributeValue(parse_jsx_fragment(p, start, false));
      if (can_start_nested_element(p.kind())) {
        return JSXAttributeValue(parse_jsx_element(p, start, false));
      }
      // `<` followed by anything else leaves the switch, so the error below is reported at the
      // token after the `<`.
      break;
    case TokenKind::LCurly:
      p.bump();
      return JSXAttributeValue(parse_jsx_expression_container(p, start, false));
    case TokenKind::Str: {
      StringLiteral* literal = p.arena().make<StringLiteral>();
      literal->span = p.token_span();
      literal->value = p.token_value();
      literal->raw = ArenaStringView(p.token_source());
      literal->lone_surrogates = p.token.lone_surrogates ? 1 : 0;
      p.bump();
      return JSXAttributeValue(literal);
    }
    default:
      break;
  }
  p.report_unexpected();
  return placeholder_jsx_attribute_value(p.arena());
}

JSXAttributeItem parse_jsx_attribute(ParserState& p) {
  const std::uint32_t start = p.token_start();
  // A brace in attribute position can only open a spread: `{...x}` is read whole, while `{x}` is
  // reported where `...` is demanded.
  if (p.at(TokenKind::LCurly)) {
    p.bump();
    p.expect(TokenKind::Dot3);
    // The braces hold an expression of their own, so the IN flag is set whatever the surrounding
    // context had. The saved flags are put back before the rest of the tag is read.
    const ContextFlags saved = p.context;
    p.context |= context::IN;
    Expression argument = parse_expression(p);
    p.context = saved;
    p.expect(TokenKind::RCurly);
    JSXSpreadAttribute* spread = p.arena().make<JSXSpreadAttribute>();
    spread->span = Span(start, p.previous_token_end);
    spread->argument = argument;
    return JSXAttributeItem(spread);
  }
  JSXAttribute* attribute = p.arena().make<JSXAttribute>();
  JSXIdentifier name = parse_jsx_identifier(p);
  if (p.at(TokenKind::Colon)) {
    p.bump();
    JSXIdentifier local = parse_jsx_identifier(p);
    // The span runs from the first name to the end of the second: `xlink:href` at offset 5 gets 5
    // to 15.
    attribute->name = JSXAttributeName(p.arena().make<JSXNamespacedName>(
        JSXNamespacedName{Span(start, p.previous_token_end), name, local}));
  } else {
    attribute->name = JSXAttributeName(p.arena().make<JSXIdentifier>(name));
  }
  if (p.at(TokenKind::Eq)) {
    // Only the token right after `=` is read as an attribute value.
    p.lexer.in_jsx_attribute_value = true;
    // This step reads the token after `=`, so the lexer flag has to be up before it and down again
    // before the value is parsed. Left up, it would also govern the tokens inside a nested element
    // or expression.
    p.bump();
    p.lexer.in_jsx_attribute_value = false;
    attribute->value = parse_jsx_attribute_value(p);
  }
  // Without `=` the value keeps its default and the span covers the name alone, as for `disabled`
  // in `<input disabled>`.
  attribute->span = Span(start, p.previous_token_end);
  return JSXAttributeItem(attribute);
}

// Children up to the parent's closing tag.
ArenaVector<JSXChild> parse_jsx_children(ParserState& p) {
  ArenaVector<JSXChild> children(p.arena());
  // The loop takes no part of the closing tag. When `parse_jsx_child` meets `</` it goes back to
  // the `<`, which the caller then expects as its current token.
  while (!p.has_fatal_error()) {
    std::optional<JSXChild> child = parse_jsx_child(p);
    if (!child) break;
    children.push(*child);
  }
  return children;
}

// Result for an element nested too deeply. It reads no tokens, but fills the opening element, its
// name and both lists, so code that walks the tree finds the parts it finds in a parsed element.
JSXElement* empty_element(ParserState& p) {
  JSXElement* element = p.arena().make<JSXElement>();
  JSXOpeningElement* opening = p.arena().make<JSXOpeningElement>();
  opening->name = JSXElementName::make_this_expression(this_at(p, Span()));
  opening->attributes = ArenaVector<JSXAttributeItem>(p.arena());
  element->opening_element = opening;
  element->children = ArenaVector<JSXChild>(p.arena());
  return element;
}

}  // namespace

JSXIdentifier parse_jsx_identifier(ParserState& p) {
  // Keywords count as names here, as in `<label for="x" class="y">`.
  if (!is_identifier_or_keyword(p.kind())) {
    p.report_unexpected();
    // The name handed back is empty, so callers that look at its text test for a fatal error
    // first.
    return JSXIdentifier{Span(), ArenaStringView()};
  }
  const std::uint32_t start = p.token_start();
  const std::uint32_t end = p.token.end;
  // An ordinary token stops before a dash. The name is extended only when the dash touches the
  // token and the lexer still stands at the token's end, because the tail is read from the lexer's
  // own position.
  if (end < p.source_text.size() && p.source_text[end] == '-' && p.lexer.offset() == end) {
    // For `data-id` at offset 3 the token first covers 3 to 7, and reading the tail moves its end
    // to 10.
    p.token.end = p.lexer.read_jsx_identifier_tail();
    // A keyword extended by a dash, such as `for-x`, is no longer that keyword.
    p.token.kind = TokenKind::Ident;
  }
  p.advance();
  // The name is cut from the source text and not taken from the token's value, so an escape in it
  // stays as written.
  return JSXIdentifier{Span(start, p.previous_token_end),
                       ArenaStringView(p.source_text.substr(start, p.previous_token_end - start))};
}

// The form of the name decides the node: `a.b` is a member expression, `a:b` a namespaced name,
// `this` a this expression, `div` a plain JSX identifier and `Foo` a reference to a variable.
JSXElementName parse_jsx_element_name(ParserState& p) {
  const std::uint32_t start = p.token_start();
  JSXIdentifier first = parse_jsx_identifier(p);
  if (p.at(TokenKind::Dot)) {
    if (p.has_fatal_error()) {
      p.report_unexpected();
      return placeholder_member_name(p);
    }
    // The leftmost part of a dotted name is a reference or `this` whatever its case. `a` alone is
    // intrinsic, but in `a.b` it refers to a variable.
    JSXMemberExpressionObject object =
        first.name == std::string_view("this")
            ? JSXMemberExpressionObject::make_this_expression(this_at(p, first.span))
            : JSXMemberExpressionObject(p.arena().make<IdentifierReference>(
                  IdentifierReference{first.span, first.name, ReferenceId()}));
    // The dot tested above is still the current token, so the loop runs at least once and `member`
    // is set when it ends normally.
    JSXMemberExpression* member = nullptr;
    while (p.at(TokenKind::Dot)) {
      p.bump();
      JSXIdentifier property = parse_jsx_identifier(p);
      if (p.has_fatal_error()) return placeholder_member_name(p);
      // `parse_jsx_identifier` accepts dashes for every name, so a property has to be checked
      // here: `a.b-c` is a fatal error at `b-c`.
      if (property.name.view().find('-') != std::string_view::npos) {
        p.set_fatal_error(unexpected_token(property.span));
        return placeholder_member_name(p);
      }
      // Each step wraps what was built so far as the object of the next property. For `a.b.c` at
      // offset 10 the inner node spans 10 to 13 and the outer one 10 to 15.
      member = p.arena().make<JSXMemberExpression>(
          JSXMemberExpression{Span(start, p.previous_token_end), object, property});
      object = JSXMemberExpressionObject(member);
    }
    return JSXElementName(member);
  }
  if (p.at(TokenKind::Colon)) {
    p.bump();
    JSXIdentifier local = parse_jsx_identifier(p);
    return JSXElementName(p.arena().make<JSXNamespacedName>(
        JSXNamespacedName{Span(start, p.previous_token_end), first, local}));
  }
  // A name that failed to parse is empty and would otherwise end up below as a reference without a
  // name.
  if (p.has_fatal_error()) return JSXElementName::make_this_expression(this_at(p, Span()));
  const std::string_view text = first.name.view();
  if (is_intrinsic_name(text)) {
    // `this` begins with a lowercase letter, so it passes the intrinsic test and has to be sorted
    // out before the plain identifier is made.
    if (text == "this") return JSXElementName::make_this_expression(this_at(p, first.span));
    return JSXElementName(p.arena().make<JSXIdentifier>(first));
  }
  return JSXElementName(p.arena().make<IdentifierReference>(
      IdentifierReference{first.span, first.name, ReferenceId()}));
}

// `start` is the offset of the `<`, which has been stepped over; the current token is the name.
// The guard lives until the function returns, so elements nested in children and in attribute
// values both count towards the depth.
JSXElement* parse_jsx_element(ParserState& p, std::uint32_t start, bool in_jsx_child) {
  NestingGuard guard(p);
  if (guard.too_deep()) return empty_element(p);
  const std::uint32_t name_start = p.token_start();
  JSXElementName name = parse_jsx_element_name(p);
  const Span name_span(name_start, p.previous_token_end);
  JSXOpeningElement* opening = p.arena().make<JSXOpeningElement>();
  opening->name = name;
  if (p.is_typescript) opening->type_arguments = parse_split_type_arguments(p);
  opening->attributes = ArenaVector<JSXAttributeItem>(p.arena());
  // `<` also ends the list, and the demand for `>` below then reports it. The fatal error test
  // stops the loop when an attribute cannot be read.
  while (!p.at(TokenKind::LAngle) && !p.at(TokenKind::RAngle) && !p.at(TokenKind::Slash) &&
         !p.has_fatal_error()) {
    opening->attributes.push(parse_jsx_attribute(p));
  }
  bool self_closing = false;
  if (p.at(TokenKind::Slash)) {
    p.bump();
    // A self-closed element has no children of its own, so what follows its `>` belongs to the
    // parent and `in_jsx_child` decides the reading.
    take_closing(p, TokenKind::RAngle, in_jsx_child);
    self_closing = true;
  } else {
    // The `>` of an opening tag is followed by this element's own children, so the child reading
    // applies whatever `in_jsx_child` says.
    expect_then_read_jsx_child(p, TokenKind::RAngle);
  }
  opening->span = Span(start, p.previous_token_end);
  JSXElement* element = p.arena().make<JSXElement>();
  element->opening_element = opening;
  element->children = ArenaVector<JSXChild>(p.arena());
  if (!self_closing) {
    element->children = parse_jsx_children(p);
    const std::uint32_t closing_start = p.token_start();
    p.expect(TokenKind::LAngle);
    p.expect(TokenKind::Slash);
    const std::uint32_t closing_name_start = p.token_start();
    JSXElementName closing_name = parse_jsx_element_name(p);
    const Span closing_name_span(closing_name_start, p.previous_token_end);
    take_closing(p, TokenKind::RAngle, in_jsx_child);
    JSXClosingElement* closing = p.arena().make<JSXClosingElement>();
    closing->span = Span(closing_start, p.previous_token_end);
    closing->name = closing_name;
    element->closing_element = closing;
    // After a fatal error either name may be a placeholder, and comparing them would add a
    // misleading mismatch. A real mismatch such as `<a></b>` is pushed as an error and the element
    // is still completed.
    if (!p.has_fatal_error() && !element_names_match(name, closing_name)) {
      p.push_error(jsx_closing_tag_mismatch(name_span, closing_name_span, p.source_of(name_span)));
    }
  }
  // For `<a>x</a>` at offset 0 the opening tag spans 0 to 3, the closing tag 4 to 8 and the
  // element 0 to 8.
  element->span = Span(start, p.previous_token_end);
  return element;
}

JSXFragment* parse_jsx_fragment(ParserState& p, std::uint32_t start, bool in_jsx_child) {
  JSXFragment* fragment = p.arena().make<JSXFragment>();
  // The list is set up before the depth check, so the early return below hands out a fragment with
  // an empty child list.
  fragment->children = ArenaVector<JSXChild>(p.arena());
  NestingGuard guard(p);
  if (guard.too_deep()) return fragment;
  expect_then_read_jsx_child(p, TokenKind::RAngle);
  fragment->opening_fragment.span = Span(start, p.previous_token_end);
  fragment->children = parse_jsx_children(p);
  const std::uint32_t closing_start = p.token_start();
  p.expect(TokenKind::LAngle);
  p.expect(TokenKind::Slash);
  take_closing(p, TokenKind::RAngle, in_jsx_child);
  fragment->closing_fragment.span = Span(closing_start, p.previous_token_end);
  fragment->span = Span(start, p.previous_token_end);
  return fragment;
}

std::optional<JSXChild> parse_jsx_child(ParserState& p) {
  const std::uint32_t start = p.token_start();
  switch (p.kind()) {
    case TokenKind::LAngle: {
      // Whether `<` opens a child or the parent's closing tag shows only in the token after it, so
      // the state is saved before stepping over it. Each way out of this case gives the checkpoint
      // up exactly once, by destroying or restoring it.
      ParserCheckpoint saved = p.checkpoint();
      p.bump();
      if (is_identifier_or_keyword(p.kind())) {
        p.destroy_parser_checkpoint(std::move(saved));
        return JSXChild(parse_jsx_element(p, start, true));
      }
      if (p.at(TokenKind::RAngle)) {
        p.destroy_parser_checkpoint(std::move(saved));
        return JSXChild(parse_jsx_fragment(p, start, true));
      }
      if (p.at(TokenKind::Slash)) {
        // Going back makes `<` the current token again, since the parent demands both `<` and `/`
        // itself.
        p.restore_parser(std::move(saved));
        return std::nullopt;
      }
      p.destroy_parser_checkpoint(std::move(saved));
      p.report_unexpected();
      return std::nullopt;
    }
    case TokenKind::LCurly: {
      p.bump();
      if (!p.at(TokenKind::Dot3)) return JSXChild(parse_jsx_expression_container(p, start, true));
      p.bump();
      const ContextFlags saved = p.context;
      p.context |= context::IN;
      Expression expression = parse_expression(p);
      p.context = saved;
      // A spread child occurs only among children, so no flag is needed to choose the reading
      // after its `}`.
      expect_then_read_jsx_child(p, TokenKind::RCurly);
      JSXSpreadChild* spread = p.arena().make<JSXSpreadChild>();
      spread->span = Span(start, p.previous_token_end);
      spread->expression = expression;
      return JSXChild(spread);
    }
    case TokenKind::JSXText: {
      JSXText* text = p.arena().make<JSXText>();
      // The text is taken out of the current token before that token is overwritten below.
      text->span = p.token_span();
      text->value = p.token_value();
      text->raw = ArenaStringView(p.token_source());
      // JSX text ends at `<` or `{`, which are child tokens as well.
      p.previous_token_end = p.token.end;
      p.token = p.lexer.read_jsx_child();
      return JSXChild(text);
    }
    default:
      // The end of the text arrives here too, so an element that is never closed, like `<a>b`, is
      // reported at this point.
      p.report_unexpected();
      return std::nullopt;
  }
}

JSXExpressionContainer* parse_jsx_expression_container(ParserState& p, std::uint32_t start,
                                                       bool in_jsx_child) {
  JSXExpressionContainer* container = p.arena().make<JSXExpressionContainer>();
  if (p.at(TokenKind::RCurly)) {
    // The empty expression covers what lies between the braces: for `{ }` at offset 4 that is 5 to
    // 6. A comment in the braces falls inside this span.
    container->expression = JSXExpression::make_empty_expression(Span(start + 1, p.token_start()));
    if (in_jsx_child) {
      expect_then_read_jsx_child(p, TokenKind::RCurly);
    } else {
      p.bump();
    }
  } else {
    const ContextFlags saved = p.context;
    p.context |= context::IN;
    container->expression = JSXExpression(parse_expression(p));
    p.context = saved;
    take_closing(p, TokenKind::RCurly, in_jsx_child);
  }
  container->span = Span(start, p.previous_token_end);
  return container;
}

// The entries of the expression parser, which has stepped over the `<` at `start`.
Expression parse_jsx_element(ParserState& p, std::uint32_t start) {
  // In expression position ordinary JavaScript follows the element, hence `false`.
  return Expression(parse_jsx_element(p, start, false));
}

Expression parse_jsx_fragment(ParserState& p, std::uint32_t start) {
  return Expression(parse_jsx_fragment(p, start, false));
}

}  // namespace velk
