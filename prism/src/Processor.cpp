#include "prism/Processor.h"
#include "prism/Execute.h"
#include "prism/Node.h"

#include "CharClass.h"

#include <string_view>
#include <utility>

namespace prism {
namespace {

// Every line trimmed, blank lines dropped, each kept line ending in "\n".
std::string Normalise(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) {
            stop = text.size();
        }
        std::size_t first = start;
        std::size_t last = stop;
        while (first < last && detail::IsSpace(text[first])) {
            ++first;
        }
        while (last > first && detail::IsSpace(text[last - 1])) {
            --last;
        }
        if (last > first) {
            result.append(text.substr(first, last - first));
            result.push_back('\n');
        }
        start = stop + 1;
    }
    return result;
}

} // namespace

void Processor::SetVariables(const Variables& vars) {
    static constexpr std::pair<const char*, const char*> kReserved[] = {
        {"@if", "Reserved keyword if"},         {"@else", "Reserved keyword else"},
        {"@elseif", "Reserved keyword elseif"}, {"@for", "Reserved keyword for"},
        {"@end", "Reserved keyword end"},       {"@prism", "Reserved keyword prism"},
    };
    for (const auto& [key, message] : kReserved) {
        if (vars.contains(key)) {
            throw SyntaxError(message);
        }
    }
    if (&vars != &variables) {
        variables = vars;
    }
}

void Processor::Load(const std::string& text) {
    source = Preprocess(text);
}

std::string Processor::Process() {
    std::string working = source;
    const std::shared_ptr<Node> root = Parse(*this, working);
    steps = 0;
    Execute(*this, std::get<Node::Block>(root->content).children);
    return Normalise(output.view());
}

} // namespace prism
