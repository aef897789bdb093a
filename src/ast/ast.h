#pragma once

// Everything of the syntax tree: records and enumerations, comments, placeholders, node methods,
// deep copy and structural equality.

#include "ast/ast_impl.h"
#include "ast/comment.h"
#include "ast/generated/ast.h"
#include "ast/generated/deep_copy.h"
#include "ast/generated/structural_eq.h"
#include "ast/literal_kinds.h"
#include "ast/operators.h"
#include "ast/placeholders.h"
#include "span/limits.h"
