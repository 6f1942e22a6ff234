#include "prism/Errors.h"
#include "prism/Processor.h"

#include "CharClass.h"

#include <string_view>

namespace prism {
namespace {

using detail::IsSpace;

// The first parenthesised group with something inside, as \(([^)]+)\) finds it; later groups are
// ignored.
std::optional<std::string_view> FieldList(std::string_view line) {
    for (std::size_t open = line.find('('); open != std::string_view::npos; open = line.find('(', open + 1)) {
        const std::size_t close = line.find(')', open + 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        if (close > open + 1) {
            return line.substr(open + 1, close - open - 1);
        }
    }
    return std::nullopt;
}

void AddField(HeaderFields& fields, std::string_view field) {
    const std::size_t equals = field.find('=');
    if (equals == std::string_view::npos) {
        fields[std::string(field)] = std::nullopt;
        return;
    }
    // Text after a second "=" is ignored.
    const std::string_view value = field.substr(equals + 1);
    fields[std::string(field.substr(0, equals))] = std::string(value.substr(0, value.find('=')));
}

// Fields are separated by commas; white space next to a comma goes with it, every other character
// (quotes, inner and outer spaces) stays in the key or value.
HeaderFields ParseHeaderFields(std::string_view line) {
    HeaderFields fields;
    const std::optional<std::string_view> list = FieldList(line);
    if (!list) {
        return fields;
    }
    std::size_t start = 0;
    while (start <= list->size()) {
        std::size_t comma = list->find(',', start);
        const bool last = comma == std::string_view::npos;
        std::size_t stop = last ? list->size() : comma;
        std::size_t first = start;
        if (start > 0) {
            while (first < stop && IsSpace((*list)[first])) {
                ++first;
            }
        }
        if (!last) {
            while (stop > first && IsSpace((*list)[stop - 1])) {
                --stop;
            }
        }
        if (stop > first) {
            AddField(fields, list->substr(first, stop - first));
        }
        if (last) {
            break;
        }
        start = comma + 1;
    }
    return fields;
}

} // namespace

std::string Preprocess(const std::string& text) {
    if (text.empty()) {
        throw RuntimeError("No data to process");
    }
    const std::size_t headerEnd = text.find('\n');
    const std::string_view header = std::string_view(text).substr(0, headerEnd);
    if (header.size() < 6 || header.substr(0, 6) != "@prism") {
        throw SyntaxError("Invalid prism file");
    }
    // A header without a field list has no type either.
    if (!ParseHeaderFields(header.substr(6)).contains("type")) {
        throw SyntaxError("Type not specified");
    }
    if (headerEnd == std::string::npos) {
        return {};
    }
    std::size_t bodyStart = headerEnd + 1;
    // One empty line after the header goes with it.
    if (bodyStart < text.size() && text[bodyStart] == '\n') {
        ++bodyStart;
    }
    std::string body = text.substr(bodyStart);
    if (!body.empty() && body.back() != '\n') {
        body.push_back('\n');
    }
    return body;
}

} // namespace prism
