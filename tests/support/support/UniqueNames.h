#pragma once

#include <filesystem>
#include <string_view>

namespace KorvaneTest {

// Whether the text is a decimal time, "-" and a decimal counter, as the launcher's file names carry.
inline bool IsUniqueSuffix(std::string_view text) {
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    const auto digits = [&text] {
        std::size_t n = 0;
        while (n < text.size() && text[n] >= '0' && text[n] <= '9') {
            ++n;
        }
        text.remove_prefix(n);
        return n > 0;
    };
    if (!digits() || !text.starts_with('-')) {
        return false;
    }
    text.remove_prefix(1);
    return digits() && text.empty();
}

// Whether the name is the prefix, a unique suffix and the ending.
inline bool IsUniqueName(std::string_view name, std::string_view prefix, std::string_view ending) {
    return name.size() > prefix.size() + ending.size() && name.starts_with(prefix) &&
           name.ends_with(ending) &&
           IsUniqueSuffix(name.substr(prefix.size(), name.size() - prefix.size() - ending.size()));
}

// Whether the folder holds an entry whose name begins with the prefix, such as a temporary file.
inline bool HasEntryStartingWith(const std::filesystem::path& folder, std::string_view prefix) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().native().starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

} // namespace KorvaneTest
