#pragma once

#include "kit/core/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

class Console;

// Word 0 is the command's name. 0 means success; anything else is a failure code. The output may be
// null; a handler only appends to it.
using CommandHandler = std::function<std::int32_t(
    std::shared_ptr<Console> console, const std::vector<std::string>& words, std::string* output)>;

enum class ArgumentType : std::int32_t {
    TEXT = 0,
    NUMBER = 1,
};

// Documentation of one argument; nothing checks the words against it.
struct CommandArgument {
    std::string Info;
    ArgumentType Type = ArgumentType::TEXT;
    bool Optional = false;
};

struct CommandEntry {
    CommandHandler Handler;
    std::string HelpText;
    std::vector<CommandArgument> Arguments;
};

// The table of console commands, which runs one command line at a time. A line is cut at every
// single space, with no quoting and no trimming; word 0 names the command, exactly and
// case-sensitively. Main thread only.
class Console : public Component {
  public:
    using CommandTable = std::map<std::string, CommandEntry>;

    Console();
    ~Console() override;

    // Keeps the first entry of a name: a second registration is refused with a warning.
    void AddCommand(const std::string& name, CommandEntry entry);
    bool HasCommand(const std::string& name) const;
    // Throws std::out_of_range "Command not found: <name>" for an unknown name.
    CommandEntry& GetCommand(const std::string& name);
    // In byte-wise name order.
    const CommandTable& GetCommandTable() const { return mCommandTable; }

    // "<info> " per required argument, "[info] " per optional one.
    static std::string BuildUsage(const CommandEntry& entry);
    std::string BuildUsage(const std::string& name);

    // The handler's result; 0 also when no command of that name exists (ask HasCommand to tell the
    // two apart). The console must be owned by a shared pointer, which the handler receives.
    // Exceptions of the handler pass through.
    std::int32_t Run(const std::string& line, std::string* output);

  protected:
    void OnInit(const nlohmann::json& initJson) override;

  private:
    CommandTable mCommandTable;
};

} // namespace Kit
