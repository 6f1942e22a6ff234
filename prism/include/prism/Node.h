#pragma once

#include "prism/Ast.h"

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace prism {

class Processor;
struct Node;
using NodeList = std::vector<std::shared_ptr<Node>>;

// One node of a parsed template. Children are owned by their block; `parent` and `owner` are
// plain back links, so the tree holds no cycles and needs no explicit release.
struct Node {
    struct Block {
        NodeList children;
    };
    struct Text {
        std::string text;
    };
    struct Output {
        std::shared_ptr<ast::ASTNode> expression;
    };
    struct If {
        std::shared_ptr<ast::ASTNode> condition;
        NodeList children;
        std::shared_ptr<Node> elseBlock;
        NodeList elseIfs;
    };
    struct ElseIf {
        std::shared_ptr<ast::ASTNode> condition;
        NodeList children;
        Node* owner = nullptr;
    };
    struct Else {
        NodeList children;
    };
    struct For {
        std::shared_ptr<ast::ASTNode> expression;
        NodeList children;
    };

    std::variant<Block, Text, Output, If, ElseIf, Else, For> content;
    Node* parent = nullptr;
};

// Included files may nest this deep; a deeper include raises RuntimeError.
inline constexpr std::size_t kMaxIncludeDepth = 16;
// Bounds on the whole expansion of one Parse, so that files including each other several times
// cannot grow the text exponentially within the depth bound. Each raises its own RuntimeError.
inline constexpr std::size_t kMaxIncludes = 1024;
inline constexpr std::size_t kMaxWorkingText = std::size_t{4} << 20;

// Parses a template body into a tree whose root is a Block. `text` is the working copy of the
// body: includes are spliced into it.
std::shared_ptr<Node> Parse(Processor& processor, std::string& text);

// Scanners over text[pos, end): each returns what it read and moves `pos` past it.
std::string ScanParenthesised(const std::string& text, std::size_t& pos, std::size_t end);
std::string ScanBraced(const std::string& text, std::size_t& pos, std::size_t end);
std::string ScanDirectiveName(const std::string& text, std::size_t& pos, std::size_t end);

std::shared_ptr<ast::ASTNode> ParseParenthesisedExpression(const std::string& text, std::size_t& pos,
                                                           std::size_t end);
std::shared_ptr<ast::ASTNode> ParseBracedExpression(const std::string& text, std::size_t& pos,
                                                    std::size_t end);

// Diagnostic printout of a node tree to standard output; each item starts with `depth` '>'.
void DumpNode(const Node& node, int depth);

} // namespace prism
