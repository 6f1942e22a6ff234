#pragma once

#include "prism/Ast.h"
#include "prism/Value.h"

namespace prism {

class Processor;

// Computes the value of an expression against the processor's variables.
Value Evaluate(Processor& processor, const ast::ASTNode& node);

// Conditions hold only for the integer 1.
bool IsTrue(const Value& value);

} // namespace prism
