#pragma once

#include <string>
#include <vector>

namespace Kit {

// Mapping ids as the settings keep them: each id followed by ",".
template <typename Map> std::string JoinIdList(const Map& mappings) {
    std::string joined;
    for (const auto& [id, mapping] : mappings) {
        joined += id;
        joined += ',';
    }
    return joined;
}

// Every piece before a "," is an item, empty ones too; a last piece after the final "," is one only
// when it is not empty.
inline std::vector<std::string> SplitIdList(const std::string& list) {
    std::vector<std::string> items;
    std::string::size_type start = 0;
    while (start < list.size()) {
        const std::string::size_type comma = list.find(',', start);
        if (comma == std::string::npos) {
            items.push_back(list.substr(start));
            break;
        }
        items.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

} // namespace Kit
