#pragma once

#include <string>
#include <vector>

namespace prism {

enum class TokenKind {
    Identifier,
    Integer,
    Float,
    LeftParen,
    RightParen,
    LeftBracket,
    RightBracket,
    Comma,
    OrOr,
    AndAnd,
    EqualEqual,
    Assign,
    Not,
    Plus,
    Minus,
    Star,
    Slash,
    In,
    String,
    If,
    Then,
    Else,
    ElseIf,
    DotDot,
    True,
    False,
    End,
};

struct Token {
    TokenKind kind;
    std::string text;
};

// Splits expression text into tokens; the list always ends with one End token.
std::vector<Token> Tokenize(const std::string& text);

} // namespace prism
