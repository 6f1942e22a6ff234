#include "prism/Ast.h"
#include "prism/Errors.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <system_error>

namespace prism {
namespace {

using namespace ast;

// Recursive descent, weakest level first. The levels are not the usual ones: "*" binds more
// weakly than "/", "+" and "-", and ".." binds strongest.
class ExpressionParser {
  public:
    explicit ExpressionParser(const std::vector<Token>& tokens) : mTokens(tokens) {}

    NodePtr ParseAssign() {
        NodePtr left = ParseOr();
        while (Accept(TokenKind::Assign)) {
            // Only a plain variable can be assigned to; anything else fails the variant access.
            std::string name = std::get<VariableNode>(left->AsVariant()).name;
            NodePtr value = ParseOr();
            left = Make(AssignNode{std::move(name), std::move(value)});
        }
        return left;
    }

  private:
    template <typename NodeKind, NodePtr (ExpressionParser::*Next)()>
    NodePtr ParseBinary(TokenKind op) {
        NodePtr left = (this->*Next)();
        while (Accept(op)) {
            NodePtr right = (this->*Next)();
            NodeKind node;
            node.left = std::move(left);
            node.right = std::move(right);
            left = Make(std::move(node));
        }
        return left;
    }

    NodePtr ParseOr() { return ParseBinary<OrNode, &ExpressionParser::ParseAnd>(TokenKind::OrOr); }
    NodePtr ParseAnd() { return ParseBinary<AndNode, &ExpressionParser::ParseEqual>(TokenKind::AndAnd); }
    NodePtr ParseEqual() {
        return ParseBinary<EqualNode, &ExpressionParser::ParseMul>(TokenKind::EqualEqual);
    }
    NodePtr ParseMul() { return ParseBinary<MulNode, &ExpressionParser::ParseDiv>(TokenKind::Star); }
    NodePtr ParseDiv() { return ParseBinary<DivNode, &ExpressionParser::ParseAdd>(TokenKind::Slash); }
    NodePtr ParseAdd() { return ParseBinary<AddNode, &ExpressionParser::ParseSub>(TokenKind::Plus); }
    NodePtr ParseSub() { return ParseBinary<SubNode, &ExpressionParser::ParseIn>(TokenKind::Minus); }
    NodePtr ParseIn() { return ParseBinary<InNode, &ExpressionParser::ParseRange>(TokenKind::In); }
    NodePtr ParseRange() {
        return ParseBinary<RangeNode, &ExpressionParser::ParsePrimary>(TokenKind::DotDot);
    }

    NodePtr ParsePrimary() {
        // Every way down into a nested expression passes here: bound it, so that a template of
        // nothing but "(((" is refused instead of running out of stack.
        if (mDepth >= kMaxNesting) {
            throw SyntaxError("Expression nested too deeply");
        }
        struct Nesting {
            int& depth;
            explicit Nesting(int& d) : depth(d) { ++depth; }
            ~Nesting() { --depth; }
        } nesting(mDepth);
        const Token& token = Current();
        switch (token.kind) {
        case TokenKind::LeftParen: {
            Advance();
            NodePtr inner = ParseAssign();
            Expect(TokenKind::RightParen);
            return inner;
        }
        case TokenKind::Integer: {
            const int32_t value = std::stoi(token.text);
            Advance();
            return Make(IntegerNode{value});
        }
        case TokenKind::Float: {
            const float value = ToFloat(token.text);
            Advance();
            return Make(FloatNode{value});
        }
        case TokenKind::True:
        case TokenKind::False: {
            const int32_t value = token.kind == TokenKind::True ? 1 : 0;
            Advance();
            return Make(IntegerNode{value});
        }
        case TokenKind::String: {
            std::string text = token.text;
            Advance();
            return Make(StringNode{std::move(text)});
        }
        case TokenKind::Not:
            Advance();
            return Make(NotNode{ParsePrimary()});
        case TokenKind::If:
            Advance();
            return ParseInlineIf();
        case TokenKind::Identifier:
            return ParseName();
        default:
            throw std::runtime_error("Unexpected token");
        }
    }

    NodePtr ParseInlineIf() {
        IfNode node;
        node.condition = ParseAssign();
        Expect(TokenKind::Then);
        node.then = ParseAssign();
        while (Accept(TokenKind::ElseIf)) {
            auto branch = std::make_shared<ElseIfNode>();
            branch->condition = ParseAssign();
            Expect(TokenKind::Then);
            branch->value = ParseAssign();
            node.elseIfs.push_back(std::move(branch));
        }
        if (!Accept(TokenKind::Else)) {
            throw std::runtime_error("Unexpected token");
        }
        node.otherwise = ParseAssign();
        return Make(std::move(node));
    }

    NodePtr ParseName() {
        auto variable = std::make_shared<VariableNode>(VariableNode{Current().text});
        Advance();
        if (Accept(TokenKind::LeftBracket)) {
            ArrayAccessNode access{std::move(variable), {}};
            do {
                // An index is a primary: i + 1 needs parentheses.
                access.indices.push_back(ParsePrimary());
                Expect(TokenKind::RightBracket);
            } while (Accept(TokenKind::LeftBracket));
            return Make(std::move(access));
        }
        if (Accept(TokenKind::LeftParen)) {
            FunctionCallNode call{std::move(variable), {}};
            while (!Accept(TokenKind::RightParen)) {
                call.arguments.push_back(ParseAssign());
                if (!Accept(TokenKind::Comma) && Current().kind != TokenKind::RightParen) {
                    throw SyntaxError("Unexpected token");
                }
            }
            return Make(std::move(call));
        }
        return Make(std::move(*variable));
    }

    static float ToFloat(const std::string& text) {
        // from_chars reads '.' whatever the host's locale; the text is digits with one '.'.
        float value = 0.0f;
        const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range) {
            throw std::out_of_range("stof");
        }
        return value;
    }

    template <typename NodeKind>
    static NodePtr Make(NodeKind&& node) {
        return std::make_shared<ASTNode>(std::forward<NodeKind>(node));
    }

    const Token& Current() const {
        static const Token sEnd{TokenKind::End, {}};
        return mPos < mTokens.size() ? mTokens[mPos] : sEnd;
    }
    void Advance() {
        if (mPos < mTokens.size()) {
            ++mPos;
        }
    }
    bool Accept(TokenKind kind) {
        if (Current().kind != kind || kind == TokenKind::End) {
            return false;
        }
        Advance();
        return true;
    }
    void Expect(TokenKind kind) {
        if (!Accept(kind)) {
            throw SyntaxError("Unexpected token");
        }
    }

    static constexpr int kMaxNesting = 200;

    const std::vector<Token>& mTokens;
    std::size_t mPos = 0;
    int mDepth = 0;
};

} // namespace

std::shared_ptr<ast::ASTNode> ParseExpression(const std::vector<Token>& tokens) {
    return ExpressionParser(tokens).ParseAssign();
}

} // namespace prism
