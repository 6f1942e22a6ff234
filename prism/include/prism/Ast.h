/*
 * Models a parsed expression as a tree that ParseExpression builds from tokens and that Evaluate
 * and DumpAST walk by visiting the variant inside each node. Children are held through shared
 * pointers, so a subtree lives as long as something refers to it.
 */
#pragma once

#include "prism/Token.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace prism::ast {

struct ASTNode;
using NodePtr = std::shared_ptr<ASTNode>;

struct VariableNode {
    std::string name;
};
struct IntegerNode {
    int32_t value;
};
struct FloatNode {
    float value;
};
struct StringNode {
    std::string text;
};
struct ArrayAccessNode {
    std::shared_ptr<VariableNode> array;
    std::vector<NodePtr> indices; // at least one
};
struct FunctionCallNode {
    std::shared_ptr<VariableNode> function;
    std::vector<NodePtr> arguments;
};
struct AssignNode {
    std::string name;
    NodePtr value;
};

// Each operator derives its own struct so that a visitor can select it by type, while code that
// treats operators alike can take a BinaryNode.
struct BinaryNode {
    NodePtr left;
    NodePtr right;
};
struct OrNode : BinaryNode {};
struct AndNode : BinaryNode {};
struct EqualNode : BinaryNode {};
struct AddNode : BinaryNode {};
struct SubNode : BinaryNode {};
struct MulNode : BinaryNode {};
struct DivNode : BinaryNode {};
struct InNode : BinaryNode {};
struct RangeNode : BinaryNode {};

struct NotNode {
    NodePtr operand;
};
struct ElseIfNode {
    NodePtr condition;
    NodePtr value;
};
struct IfNode {
    NodePtr condition;
    NodePtr then;
    std::vector<std::shared_ptr<ElseIfNode>> elseIfs;
    // Must be set: the evaluator and the dump dereference it without a null check.
    NodePtr otherwise;
};

using ASTVariant = std::variant<VariableNode, IntegerNode, FloatNode, StringNode, ArrayAccessNode,
                                FunctionCallNode, AssignNode, OrNode, AndNode, EqualNode, AddNode, SubNode,
                                MulNode, DivNode, InNode, RangeNode, NotNode, IfNode>;

// A struct rather than an alias, because the node types above need a name that can be declared
// before the variant is complete.
struct ASTNode : ASTVariant {
    using ASTVariant::ASTVariant;
    const ASTVariant& AsVariant() const { return *this; }
};

// Diagnostic printout to standard output, one line a node, indented by `depth` spaces.
void DumpAST(const ASTNode& node, int depth);

} // namespace prism::ast

namespace prism {

// Parses one expression from the first token; tokens after it are ignored.
std::shared_ptr<ast::ASTNode> ParseExpression(const std::vector<Token>& tokens);

} // namespace prism
