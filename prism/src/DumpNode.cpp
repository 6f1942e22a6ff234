/*
 * Prints template nodes to standard output, marking depth with '>' and handing the expressions
 * inside them to DumpAST, which indents with spaces. Nodes with a body share DumpBlock, which
 * recurses through DumpNode for the children.
 */
#include "prism/Node.h"

#include "Overloaded.h"

#include <iostream>
#include <string>

namespace prism {
namespace {

using detail::Overloaded;

std::ostream& Prefix(int depth) {
    return std::cout << std::string(static_cast<std::size_t>(depth > 0 ? depth : 0), '>');
}

// A null expression means the block has none, as for Else. At depth 1 a For prints ">For", its
// expression indented by two spaces, its children starting with ">>", and then ">End".
void DumpBlock(const char* label, const ast::ASTNode* expression, const NodeList& children, int depth) {
    Prefix(depth) << label << '\n';
    if (expression != nullptr) {
        ast::DumpAST(*expression, depth + 1);
    }
    for (const auto& child : children) {
        DumpNode(*child, depth + 1);
    }
    Prefix(depth) << "End\n";
}

} // namespace

void DumpNode(const Node& node, int depth) {
    std::visit(Overloaded{
                   [&](const Node::Block&) { Prefix(depth); },
                   [&](const Node::Text& n) { Prefix(depth) << n.text << '\n'; },
                   [&](const Node::Output& n) {
                       Prefix(depth) << "Variable\n";
                       ast::DumpAST(*n.expression, depth + 1);
                   },
                   [&](const Node::If& n) { DumpBlock("If", n.condition.get(), n.children, depth); },
                   [&](const Node::ElseIf& n) { DumpBlock("ElseIf", n.condition.get(), n.children, depth); },
                   [&](const Node::For& n) { DumpBlock("For", n.expression.get(), n.children, depth); },
                   [&](const Node::Else& n) { DumpBlock("Else", nullptr, n.children, depth); },
               },
               node.content);
}

} // namespace prism
