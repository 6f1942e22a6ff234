#include "prism/Errors.h"
#include "prism/Token.h"

#include "CharClass.h"

#include <string_view>

namespace prism {
namespace {

using detail::IsAlnum;
using detail::IsAlpha;
using detail::IsDigit;
using detail::IsSpace;

bool StartsWithAt(const std::string& text, std::size_t pos, std::string_view word) {
    return text.compare(pos, word.size(), word) == 0;
}

// Keywords are recognised as word beginnings: "inputs" reads as "in" followed by "puts".
bool StartsWithKeyword(const std::string& text, std::size_t pos) {
    const char c = text[pos];
    if (c != 'e' && c != 'f' && c != 'i' && c != 't') {
        return false;
    }
    for (std::string_view word : {"in", "if", "else", "elseif", "then", "true", "false"}) {
        if (StartsWithAt(text, pos, word)) {
            return true;
        }
    }
    return false;
}

std::size_t WordEnd(const std::string& text, std::size_t pos) {
    while (pos < text.size() && (IsAlnum(text[pos]) || text[pos] == '_')) {
        ++pos;
    }
    return pos;
}

[[noreturn]] void Unexpected(char c) {
    throw SyntaxError(std::string("Unexpected character ") + c);
}

} // namespace

std::vector<Token> Tokenize(const std::string& text) {
    std::vector<Token> tokens;
    const std::size_t size = text.size();
    std::size_t pos = 0;
    auto push = [&](TokenKind kind, std::size_t length) {
        tokens.push_back({kind, text.substr(pos, length)});
        pos += length;
    };

    while (pos < size) {
        const char c = text[pos];
        if (IsSpace(c)) {
            ++pos;
        } else if (c == '_' || (IsAlpha(c) && !StartsWithKeyword(text, pos))) {
            push(TokenKind::Identifier, WordEnd(text, pos) - pos);
        } else if (IsDigit(c)) {
            std::size_t stop = pos;
            while (stop < size && IsDigit(text[stop])) {
                ++stop;
            }
            // A '.' followed by another '.' belongs to the range operator.
            bool isFloat = false;
            if (stop < size && text[stop] == '.' && !(stop + 1 < size && text[stop + 1] == '.')) {
                isFloat = true;
                ++stop;
                while (stop < size && IsDigit(text[stop])) {
                    ++stop;
                }
            }
            push(isFloat ? TokenKind::Float : TokenKind::Integer, stop - pos);
        } else {
            switch (c) {
            case '(':
                push(TokenKind::LeftParen, 1);
                break;
            case ')':
                push(TokenKind::RightParen, 1);
                break;
            case '[':
                push(TokenKind::LeftBracket, 1);
                break;
            case ']':
                push(TokenKind::RightBracket, 1);
                break;
            case ',':
                push(TokenKind::Comma, 1);
                break;
            case '!':
                push(TokenKind::Not, 1);
                break;
            case '+':
                push(TokenKind::Plus, 1);
                break;
            case '-':
                push(TokenKind::Minus, 1);
                break;
            case '*':
                push(TokenKind::Star, 1);
                break;
            case '/':
                push(TokenKind::Slash, 1);
                break;
            case ';':
                ++pos;
                break;
            case '"': {
                // No escapes; a literal left open at the end of the text yields no token.
                const std::size_t close = text.find('"', pos + 1);
                if (close == std::string::npos) {
                    pos = size;
                } else {
                    tokens.push_back({TokenKind::String, text.substr(pos + 1, close - pos - 1)});
                    pos = close + 1;
                }
                break;
            }
            case '=':
                if (StartsWithAt(text, pos, "==")) {
                    push(TokenKind::EqualEqual, 2);
                } else {
                    push(TokenKind::Assign, 1);
                }
                break;
            case '&':
            case '|':
            case '.':
                if (pos + 1 < size && text[pos + 1] == c) {
                    push(c == '&' ? TokenKind::AndAnd : c == '|' ? TokenKind::OrOr : TokenKind::DotDot, 2);
                } else {
                    Unexpected(c);
                }
                break;
            default:
                // Letters reach here only at the start of a keyword.
                if (StartsWithAt(text, pos, "else")) {
                    push(TokenKind::Else, 4);
                } else if (StartsWithAt(text, pos, "false")) {
                    push(TokenKind::False, 5);
                } else if (StartsWithAt(text, pos, "include")) {
                    push(TokenKind::Identifier, WordEnd(text, pos) - pos);
                } else if (StartsWithAt(text, pos, "in")) {
                    push(TokenKind::In, 2);
                } else if (StartsWithAt(text, pos, "if")) {
                    push(TokenKind::If, 2);
                } else if (StartsWithAt(text, pos, "then")) {
                    push(TokenKind::Then, 4);
                } else if (StartsWithAt(text, pos, "true")) {
                    push(TokenKind::True, 4);
                } else {
                    Unexpected(c);
                }
                break;
            }
        }
    }
    tokens.push_back({TokenKind::End, {}});
    return tokens;
}

} // namespace prism
