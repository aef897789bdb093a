// JSX prints back as JSX. Text and attribute strings are copied as the tree holds them; the only
// whitespace minifying drops is the optional space before "/>" and before a spread attribute.

#include "allocator/fatal.h"
#include "codegen/codegen.h"

namespace velk {

// Takes an element or a fragment; whatever is not an element is treated as a fragment without a
// further check. Nested children and attribute values call the element and fragment printers
// directly and so skip the `<` check above, which concerns JSX used as an operand.
void Codegen::print_jsx(const Expression& expression) {
  // `a < <b/>` must not print as `a<<b/>`.
  if (code_.last_byte() == '<') print_hard_space();
  if (expression.is_jsx_element()) {
    print_jsx_element(*expression.as_jsx_element());
  } else {
    print_jsx_fragment(*expression.as_jsx_fragment());
  }
}

// A null closing element marks the self-closing form, and that one field decides both the `/` in
// the opening tag and whether a closing tag follows.
void Codegen::print_jsx_element(const JSXElement& element) {
  const JSXOpeningElement& opening = *element.opening_element;
  add_source_mapping(opening.span);
  print_byte('<');
  print_jsx_element_name(opening.name);
  // TSX `<Foo<string> />`: printed back, since the tree is printed as written.
  if (opening.type_arguments != nullptr) print_ts_type_arguments(*opening.type_arguments, 0);
  for (const JSXAttributeItem& item : opening.attributes) {
    if (item.is_attribute()) {
      // An attribute name needs real whitespace to stay apart from the tag name or the attribute
      // before it. A spread starts with `{`, which already separates it, so `<a b {...c} />` can
      // shrink to `<a b{...c}/>`.
      print_hard_space();
      print_jsx_attribute(*item.as_attribute());
    } else {
      print_soft_space();
      print_str("{...");
      print_expression(item.as_spread_attribute()->argument, Precedence::Comma, 0);
      print_byte('}');
    }
  }
  if (element.closing_element == nullptr) {
    print_soft_space();
    print_byte('/');
  }
  print_byte('>');
  // Nothing is printed between children, neither newline nor indent, because added whitespace
  // could become part of the rendered text.
  for (const JSXChild& child : element.children) print_jsx_child(child);
  if (element.closing_element != nullptr) {
    const JSXClosingElement& closing = *element.closing_element;
    // The closing tag prints from its own node, so it gets its own mapping. Type arguments belong
    // to the opening tag only and are not repeated.
    add_source_mapping(closing.span);
    print_str("</");
    print_jsx_element_name(closing.name);
    print_byte('>');
  }
}

void Codegen::print_jsx_fragment(const JSXFragment& fragment) {
  add_source_mapping(fragment.opening_fragment.span);
  print_str("<>");
  for (const JSXChild& child : fragment.children) print_jsx_child(child);
  add_source_mapping(fragment.closing_fragment.span);
  print_str("</>");
}

// Elements and fragments recurse back through here for their own children, so call depth grows
// with the nesting of the markup.
void Codegen::print_jsx_child(const JSXChild& child) {
  switch (child.tag) {
    case JSXChild::Kind::Text: {
      const JSXText* text = child.as_text();
      add_source_mapping(text->span);
      // Nothing is escaped here, so the value must already be in source form, with entities still
      // spelled as entities.
      print_str(text->value);
      return;
    }
    case JSXChild::Kind::Element:
      print_jsx_element(*child.as_element());
      return;
    case JSXChild::Kind::Fragment:
      print_jsx_fragment(*child.as_fragment());
      return;
    case JSXChild::Kind::ExpressionContainer:
      print_jsx_expression_container(*child.as_expression_container());
      return;
    case JSXChild::Kind::Spread:
      print_str("{...");
      print_expression(child.as_spread()->expression, Precedence::Lowest, 0);
      print_byte('}');
      return;
  }
  // Every listed kind returns from the switch, so this line is reached only when the tag holds a
  // value outside them.
  fatal_error("JSX child tag that cannot occur");
}

// Serves both children and attribute values. An empty expression has no code of its own, but
// comments may be attached at its end position, and they are printed between the braces.
void Codegen::print_jsx_expression_container(const JSXExpressionContainer& container) {
  print_byte('{');
  if (container.expression.is_empty_expression()) {
    // `{/* note */}`: the comment and the brace stay on one line.
    print_closing_comments(take_comments_at(container.expression.as_empty_expression().end));
  } else {
    print_expression(container.expression.as_expression(), Precedence::Lowest, 0);
  }
  print_byte('}');
}

void Codegen::print_jsx_attribute(const JSXAttribute& attribute) {
  const JSXAttributeName& name = attribute.name;
  if (name.is_identifier()) {
    print_jsx_identifier(*name.as_identifier());
  } else {
    const JSXNamespacedName* namespaced = name.as_namespaced_name();
    print_jsx_identifier(namespaced->namespace_part);
    print_byte(':');
    print_jsx_identifier(namespaced->name);
  }
  // An absent value is not an empty one: `<a b/>` prints the bare name, while an empty string
  // still prints `b=""`.
  if (!attribute.value.is_absent()) {
    print_byte('=');
    print_jsx_attribute_value(attribute.value);
  }
}

void Codegen::print_jsx_attribute_value(const JSXAttributeValue& value) {
  switch (value.tag) {
    case JSXAttributeValue::Kind::StringLiteral: {
      // JSX strings have no escapes: the quote is the one the value does not contain.
      const StringLiteral* literal = value.as_string_literal();
      std::string_view text = literal->value;
      // Double quotes are the default: `it's` prints as `"it's"`, and `say "hi"` switches to `'say
      // "hi"'`.
      const char quote = text.find('"') != std::string_view::npos ? '\'' : '"';
      add_source_mapping(literal->span);
      print_byte(quote);
      print_str(text);
      print_byte(quote);
      return;
    }
    case JSXAttributeValue::Kind::ExpressionContainer:
      print_jsx_expression_container(*value.as_expression_container());
      return;
    case JSXAttributeValue::Kind::Element:
      print_jsx_element(*value.as_element());
      return;
    case JSXAttributeValue::Kind::Fragment:
      print_jsx_fragment(*value.as_fragment());
      return;
  }
  fatal_error("JSX attribute value tag that cannot occur");
}

// An identifier reference goes through the scoping lookup, so a component tag follows a rename of
// its binding. A plain identifier and both halves of a namespaced name print exactly as the tree
// holds them.
void Codegen::print_jsx_element_name(const JSXElementName& name) {
  switch (name.tag) {
    case JSXElementName::Kind::Identifier:
      print_jsx_identifier(*name.as_identifier());
      return;
    case JSXElementName::Kind::IdentifierReference:
      print_identifier_reference(*name.as_identifier_reference());
      return;
    case JSXElementName::Kind::NamespacedName: {
      const JSXNamespacedName* namespaced = name.as_namespaced_name();
      print_jsx_identifier(namespaced->namespace_part);
      print_byte(':');
      print_jsx_identifier(namespaced->name);
      return;
    }
    case JSXElementName::Kind::MemberExpression: {
      const JSXMemberExpression* member = name.as_member_expression();
      print_jsx_member_object(member->object);
      print_byte('.');
      print_jsx_identifier(member->property);
      return;
    }
    case JSXElementName::Kind::ThisExpression:
      // Any separating space has to come before the mapping is added, so that the mapped position
      // is that of `this` itself.
      print_space_before_identifier();
      add_source_mapping(name.as_this_expression()->span);
      print_str("this");
      return;
  }
  fatal_error("JSX element name tag that cannot occur");
}

// Prints everything before the last dot; the caller adds the final property. For `<A.B.C.D/>` the
// object is `A.B.C`: the walk collects C, then B, stops at A, and the output is `A`, `.B`, `.C`,
// after which the caller writes `.D`. The loop keeps long chains off the call stack.
void Codegen::print_jsx_member_object(const JSXMemberExpressionObject& object) {
  // `<A.B.C.D/>` nests to the left; walk down to the first name, then print back up.
  Vec<const JSXIdentifier*> properties;
  JSXMemberExpressionObject current = object;
  while (current.is_member_expression()) {
    const JSXMemberExpression* member = current.as_member_expression();
    properties.push_back(&member->property);
    current = member->object;
  }
  print_reference_or_this(current);
  // The index is unsigned, so it is tested before being decremented; with no collected properties
  // the body never runs.
  for (std::size_t i = properties.size(); i-- > 0;) {
    print_byte('.');
    print_jsx_identifier(*properties[i]);
  }
}

// Adds no separating space, so the caller must already have printed a delimiter such as `<`, `.`,
// `:` or a space.
void Codegen::print_jsx_identifier(const JSXIdentifier& identifier) {
  add_source_mapping(identifier.span);
  print_str(identifier.name);
}

}  // namespace velk
