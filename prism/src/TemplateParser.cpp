#include "prism/Errors.h"
#include "prism/Evaluate.h"
#include "prism/Node.h"
#include "prism/Processor.h"

#include "CharClass.h"

#include <algorithm>
#include <stdexcept>

namespace prism {
namespace {

using detail::IsSpace;

NodeList& ChildrenOf(Node& node) {
    return std::visit(
        [](auto& content) -> NodeList& {
            if constexpr (requires { content.children; }) {
                return content.children;
            } else {
                throw std::logic_error("template node without children used as a block");
            }
        },
        node.content);
}

// Text and expressions never hold the block open: the scanner keeps one pass over the working
// text, splicing included files into it at the point of their directive.
class TemplateParser {
  public:
    TemplateParser(Processor& processor, std::string& text)
        : mProcessor(processor), mText(text), mEnd(text.size()), mRoot(std::make_shared<Node>()),
          mCurrent(mRoot.get()) {
        mRoot->content = Node::Block{};
    }

    std::shared_ptr<Node> Run() {
        while (mPos < mEnd) {
            if (mOneLine) {
                const char c = mText[mPos];
                if (!IsSpace(c)) {
                    mNonSpace = true;
                }
                if (c == '\n') {
                    if (mNonSpace) {
                        CloseOneLineBlock();
                    } else {
                        mOneLine = false;
                    }
                }
            }
            if (mText[mPos] == '@') {
                Directive();
            } else {
                ++mPos;
            }
        }
        Flush(mEnd);
        if (mCurrent != mRoot.get()) {
            throw SyntaxError("Unterminated block");
        }
        return mRoot;
    }

  private:
    void CloseOneLineBlock() {
        Flush(mPos + 1);
        // Only reachable at the root after an "@end" inside a one-line body closed its block.
        if (mCurrent == mRoot.get()) {
            throw SyntaxError("Unmatched end at " + mText.substr(mPos));
        }
        mCurrent = mCurrent->parent;
        mOneLine = false;
        // The line break starts the following text as well; output trimming drops the blank line.
        mSeg = mPos;
    }

    void Flush(std::size_t upTo) {
        auto node = std::make_shared<Node>();
        node->content = Node::Text{mText.substr(mSeg, upTo - mSeg)};
        Append(std::move(node), mCurrent);
    }

    Node* Append(std::shared_ptr<Node> node, Node* parent) {
        node->parent = parent;
        Node* raw = node.get();
        ChildrenOf(*parent).push_back(std::move(node));
        return raw;
    }

    template <typename Content>
    Node* AppendNew(Content content) {
        auto node = std::make_shared<Node>();
        node->content = std::move(content);
        return Append(std::move(node), mCurrent);
    }

    // Skips one character after a directive without examining it.
    void ResumeAfter(std::size_t pos) {
        mSeg = pos;
        mPos = std::min(pos + 1, mEnd);
    }

    void OpenBlock(Node* block, std::size_t pos) {
        mCurrent = block;
        mOneLine = true;
        mNonSpace = false;
        mSeg = pos;
        mPos = pos;
    }

    void Directive() {
        const std::size_t at = mPos;
        Flush(at);
        std::size_t pos = at + 1;
        if (pos < mEnd && mText[pos] == '{') {
            AppendNew(Node::Output{ParseBracedExpression(mText, pos, mEnd)});
            ResumeAfter(pos);
            return;
        }
        const std::string name = ScanDirectiveName(mText, pos, mEnd);
        if (name == "if") {
            auto condition = ParseParenthesisedExpression(mText, pos, mEnd);
            OpenBlock(AppendNew(Node::If{std::move(condition), {}, nullptr, {}}), pos);
        } else if (name == "for") {
            auto expression = ParseParenthesisedExpression(mText, pos, mEnd);
            OpenBlock(AppendNew(Node::For{std::move(expression), {}}), pos);
        } else if (name == "elseif") {
            Node* owner = RequireOwner();
            auto node = std::make_shared<Node>();
            node->content = Node::ElseIf{ParseParenthesisedExpression(mText, pos, mEnd), {}, owner};
            std::get<Node::If>(owner->content).elseIfs.push_back(node);
            OpenBlock(Append(std::move(node), owner->parent), pos);
        } else if (name == "else") {
            Node* owner = RequireOwner();
            auto node = std::make_shared<Node>();
            node->content = Node::Else{};
            std::get<Node::If>(owner->content).elseBlock = node;
            OpenBlock(Append(std::move(node), owner->parent), pos);
        } else if (name == "end") {
            if (mCurrent == mRoot.get()) {
                throw SyntaxError("Unmatched end at " + mText.substr(pos));
            }
            mCurrent = mCurrent->parent;
            ResumeAfter(pos);
        } else if (name == "include") {
            Include(at, pos);
        } else {
            // Unknown directives vanish from the output.
            ResumeAfter(pos);
        }
    }

    // The If an "@elseif" or "@else" belongs to: the open If chain, or the one-line If chain that
    // ended just before with only text since.
    Node* FindOwner() {
        if (std::holds_alternative<Node::If>(mCurrent->content)) {
            return mCurrent;
        }
        if (const auto* elseIf = std::get_if<Node::ElseIf>(&mCurrent->content)) {
            return elseIf->owner;
        }
        const NodeList& list = ChildrenOf(*mCurrent);
        if (!mNonSpace || list.size() < 2) {
            return nullptr;
        }
        Node* previous = list[list.size() - 2].get();
        if (std::holds_alternative<Node::If>(previous->content)) {
            return previous;
        }
        if (const auto* elseIf = std::get_if<Node::ElseIf>(&previous->content)) {
            return elseIf->owner;
        }
        return nullptr;
    }

    Node* RequireOwner() {
        Node* owner = FindOwner();
        if (owner == nullptr) {
            throw SyntaxError("Else without if");
        }
        return owner;
    }

    void Include(std::size_t at, std::size_t pos) {
        if (mProcessor.includeLoader == nullptr) {
            throw RuntimeError("Include loader not set");
        }
        // Each entry is the end of an included text that encloses the scan position.
        while (!mIncludeEnds.empty() && mIncludeEnds.back() <= at) {
            mIncludeEnds.pop_back();
        }
        if (mIncludeEnds.size() >= kMaxIncludeDepth) {
            throw RuntimeError("Includes nested too deeply");
        }
        if (mIncludes >= kMaxIncludes) {
            throw RuntimeError("Too many includes");
        }
        ++mIncludes;
        const auto expression = ParseParenthesisedExpression(mText, pos, mEnd);
        const Value pathValue = Evaluate(mProcessor, *expression);
        const std::string& path = std::get<std::string>(pathValue);
        const std::optional<std::string> loaded = mProcessor.includeLoader(path);
        if (!loaded) {
            throw SyntaxError("Failed to load include from" + path);
        }
        const std::string body = Preprocess(*loaded);
        if (body.size() > kMaxWorkingText - std::min(mText.size(), kMaxWorkingText)) {
            throw RuntimeError("Included text too large");
        }
        mText.insert(pos, body);
        mEnd += body.size();
        for (std::size_t& end : mIncludeEnds) {
            end = std::max(end, pos) + body.size();
        }
        mIncludeEnds.push_back(pos + body.size());
        mSeg = pos;
        mPos = pos;
    }

    Processor& mProcessor;
    std::string& mText;
    std::size_t mPos = 0;
    std::size_t mEnd;
    std::size_t mSeg = 0;
    std::shared_ptr<Node> mRoot;
    Node* mCurrent;
    bool mOneLine = false;
    bool mNonSpace = false;
    std::vector<std::size_t> mIncludeEnds;
    std::size_t mIncludes = 0;
};

// Reads from `pos` until the brackets balance; returns where the run started.
std::size_t ScanBalanced(const std::string& text, std::size_t& pos, std::size_t end, char open, char close,
                         const char* unterminated) {
    end = std::min(end, text.size());
    const std::size_t start = pos;
    int depth = 0;
    do {
        if (pos >= end) {
            throw SyntaxError(unterminated);
        }
        const char c = text[pos++];
        if (c == open) {
            ++depth;
        } else if (c == close) {
            --depth;
        }
    } while (depth != 0);
    return start;
}

} // namespace

std::shared_ptr<Node> Parse(Processor& processor, std::string& text) {
    return TemplateParser(processor, text).Run();
}

std::string ScanParenthesised(const std::string& text, std::size_t& pos, std::size_t end) {
    const std::size_t start = ScanBalanced(text, pos, end, '(', ')', "Unterminated parenthesis");
    return text.substr(start, pos - start);
}

std::string ScanBraced(const std::string& text, std::size_t& pos, std::size_t end) {
    if (pos >= text.size() || text[pos] != '{') {
        throw SyntaxError("Unterminated accolade");
    }
    const std::size_t start = ScanBalanced(text, pos, end, '{', '}', "Unterminated accolade");
    return text.substr(start + 1, pos - start - 2);
}

std::string ScanDirectiveName(const std::string& text, std::size_t& pos, std::size_t end) {
    end = std::min(end, text.size());
    const std::size_t start = pos;
    while (pos < end && ((text[pos] >= 'A' && text[pos] <= 'Z') || (text[pos] >= 'a' && text[pos] <= 'z') ||
                         text[pos] == '_')) {
        ++pos;
    }
    return text.substr(start, pos - start);
}

std::shared_ptr<ast::ASTNode> ParseParenthesisedExpression(const std::string& text, std::size_t& pos,
                                                           std::size_t end) {
    return ParseExpression(Tokenize(ScanParenthesised(text, pos, end)));
}

std::shared_ptr<ast::ASTNode> ParseBracedExpression(const std::string& text, std::size_t& pos,
                                                    std::size_t end) {
    return ParseExpression(Tokenize(ScanBraced(text, pos, end)));
}

} // namespace prism
