/*
 * Prints an expression tree to standard output by recursion, each level of children one space
 * deeper than its parent. DumpAST picks the printer by node type, and the two-operand nodes it
 * prints share one helper that calls back into DumpAST. Node types without a printer of their own
 * fall to a catch-all, which also leaves out everything below them.
 */
#include "prism/Ast.h"

#include "Overloaded.h"

#include <iostream>
#include <string>

namespace prism::ast {
namespace {

using detail::Overloaded;

// Returns the stream so that the caller can go on writing the same line. A negative depth counts
// as zero, since converting it to size_t would ask for an enormous string.
std::ostream& Indent(int depth) {
    return std::cout << std::string(static_cast<std::size_t>(depth > 0 ? depth : 0), ' ');
}

void DumpBinary(int depth, const char* label, const BinaryNode& node) {
    Indent(depth) << label << '\n';
    DumpAST(*node.left, depth + 1);
    DumpAST(*node.right, depth + 1);
}

} // namespace

void DumpAST(const ASTNode& node, int depth) {
    std::visit(Overloaded{
                   [&](const VariableNode& n) { Indent(depth) << "Variable: " << n.name << '\n'; },
                   [&](const IntegerNode& n) { Indent(depth) << "Integer: " << n.value << '\n'; },
                   [&](const FloatNode& n) { Indent(depth) << "Float: " << n.value << '\n'; },
                   [&](const ArrayAccessNode& n) {
                       Indent(depth) << "Array Access: " << n.array->name << '\n';
                       for (const auto& index : n.indices) {
                           DumpAST(*index, depth + 1);
                       }
                   },
                   [&](const OrNode& n) { DumpBinary(depth, "OR", n); },
                   [&](const AndNode& n) { DumpBinary(depth, "AND", n); },
                   [&](const EqualNode& n) { DumpBinary(depth, "EQUAL", n); },
                   [&](const InNode& n) { DumpBinary(depth, "IN", n); },
                   [&](const RangeNode& n) { DumpBinary(depth, "RANGE", n); },
                   [&](const NotNode& n) {
                       Indent(depth) << "NOT\n";
                       DumpAST(*n.operand, depth + 1);
                   },
                   [&](const IfNode& n) {
                       Indent(depth) << "IF\n";
                       DumpAST(*n.condition, depth + 1);
                       DumpAST(*n.then, depth + 1);
                       // Else-if parts get no label and sit at the same depth as the other parts.
                       // With one else-if, five subtrees follow the IF line: condition, value,
                       // else-if condition, else-if value and the final else.
                       for (const auto& branch : n.elseIfs) {
                           DumpAST(*branch->condition, depth + 1);
                           DumpAST(*branch->value, depth + 1);
                       }
                       DumpAST(*n.otherwise, depth + 1);
                   },
                   // Strings, calls, assignments and arithmetic print nothing.
                   [](const auto&) {},
               },
               node.AsVariant());
}

} // namespace prism::ast
