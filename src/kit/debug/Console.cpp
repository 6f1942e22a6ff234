/*
 * Maps command names to handlers and runs text lines against them. Run splits a line at spaces,
 * looks up the first word and passes the handler the console, the words and an optional output
 * string.
 */
#include "kit/debug/Console.h"

#include "kit/log/Log.h"
#include "kit/utils/StringHelper.h"

#include <stdexcept>

namespace Kit {

Console::Console() : Component("Console") {}

Console::~Console() {
    KIT_LOG_TRACE("destruct console");
}

void Console::OnInit(const nlohmann::json&) {}

void Console::AddCommand(const std::string& name, CommandEntry entry) {
    // The first registration of a name wins; a later one is logged and dropped.
    if (mCommandTable.contains(name)) {
        KIT_LOG_WARN("Attempting to add command {} that already exists", name);
        return;
    }
    mCommandTable.emplace(name, std::move(entry));
}

bool Console::HasCommand(const std::string& name) const {
    return mCommandTable.contains(name);
}

// Throws for an unknown name, unlike Run, so check HasCommand first when the name is uncertain.
CommandEntry& Console::GetCommand(const std::string& name) {
    const auto found = mCommandTable.find(name);
    if (found == mCommandTable.end()) {
        throw std::out_of_range("Command not found: " + name);
    }
    return found->second;
}

std::string Console::BuildUsage(const CommandEntry& entry) {
    std::string usage;
    for (const CommandArgument& argument : entry.Arguments) {
        // Required arguments get angle brackets, optional ones square: "name" and optional "count"
        // give "<name> [count] ", with the trailing space kept.
        usage += Sprintf(argument.Optional ? "[%s] " : "<%s> ", argument.Info.c_str());
    }
    return usage;
}

std::string Console::BuildUsage(const std::string& name) {
    return BuildUsage(GetCommand(name));
}

std::int32_t Console::Run(const std::string& line, std::string* output) {
    const std::vector<std::string> words = SplitString(line, " ");
    if (words.empty()) {
        KIT_LOG_INFO("Could not parse command: {}", line);
        return 0;
    }
    const auto found = mCommandTable.find(words[0]);
    if (found == mCommandTable.end()) {
        KIT_LOG_INFO("Command handler not found: {}", words[0]);
        // An unknown command also returns 0, so callers cannot tell it from a handler that
        // returned 0.
        return 0;
    }
    const auto self = std::static_pointer_cast<Console>(SharedFromThis());
    // The handler receives the command name as words[0]; its arguments begin at words[1].
    const std::int32_t result = found->second.Handler(self, words, output);
    if (output != nullptr) {
        KIT_LOG_INFO("Command \"{}\" returned {} with output: {}", line, result, *output);
    } else {
        KIT_LOG_INFO("Command \"{}\" returned {}", line, result);
    }
    return result;
}

} // namespace Kit
