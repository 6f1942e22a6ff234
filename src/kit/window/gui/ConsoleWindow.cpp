/*
 * Draws a console window with Dear ImGui and runs the lines that are typed into it or bound to
 * keys. Typed text reaches Dispatch through SubmitInput, pressed keys through UpdateElement;
 * Dispatch echoes the line, hands it to the Console and prints the outcome into the per-channel
 * lists that DrawLines shows. The built-in commands are member functions registered with the
 * Console in OnInit, so a line leaves this class and comes back into one of the Run methods.
 * Drawing and commands share the selection, history and bindings without a lock, so calls from
 * several threads at once would race.
 */
#include "kit/window/gui/ConsoleWindow.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/debug/Console.h"
#include "kit/log/Log.h"
#include "kit/utils/StringHelper.h"

#include <imgui.h>
#include <nlohmann/json.hpp>
#include <spdlog/common.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace Kit {
namespace {

// Commands and their results go to this channel, and DrawElement shows the input line for it
// alone.
constexpr const char* kConsoleChannel = "Console";
// Line levels use spdlog's numbering, which DrawSelectors relies on for the level names: 2 is
// info, 4 is error. The same numbers index mLevelColours.
constexpr std::int32_t kInfo = 2;
constexpr std::int32_t kError = 4;

// The number of the GUI library's named key whose name matches the word, ignoring case.
std::optional<std::int32_t> FindKey(const std::string& word) {
    // Both sides are lowered, so "f1" and "F1" find the same key.
    const std::string wanted = ToLower(word);
    for (int key = ImGuiKey_NamedKey_BEGIN; key < ImGuiKey_NamedKey_END; ++key) {
        if (ToLower(ImGui::GetKeyName(static_cast<ImGuiKey>(key))) == wanted) {
            return key;
        }
    }
    return std::nullopt;
}

// How RunSet stores a value. The spelling of the word decides, not the type the variable has at
// present.
enum class ValueKind { Text, Integer, Decimal, Colour };

// "#" makes a colour; otherwise the leading digits and full stops decide: any full stop makes a
// decimal number, digits alone an integer, and a word that starts with anything else is text.
ValueKind Classify(const std::string& word) {
    if (!word.empty() && word[0] == '#') {
        return ValueKind::Colour;
    }
    // An empty word, or one such as "on" that ends the loop at once, stays Text.
    ValueKind kind = ValueKind::Text;
    for (const char c : word) {
        if (c == '.') {
            kind = ValueKind::Decimal;
        } else if (c >= '0' && c <= '9') {
            // A later digit must not turn a decimal back into an integer: "1.5" goes from Integer
            // to Decimal and stays there at the 5.
            if (kind != ValueKind::Decimal) {
                kind = ValueKind::Integer;
            }
        } else {
            break;
        }
    }
    return kind;
}

// The longest leading number of the text; nothing when there is none or it does not fit.
template <typename T, typename... Format>
std::optional<T> LeadingNumber(std::string_view text, Format... format) {
    T value{};
    // The extra argument is the base for an integer or the chars_format for a float. Parsing stops
    // at the first character that does not fit, so "12abc" gives 12, while "3000000000" read as a
    // 32-bit signed integer is out of range and gives nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, format...);
    if (error != std::errc{}) {
        return std::nullopt;
    }
    return value;
}

const char* TypeName(ArgumentType type) {
    switch (type) {
    case ArgumentType::TEXT:
        return " Type=Text";
    case ArgumentType::NUMBER:
        return " Type=Number";
    }
    return " Type=Unknown";
}

// A command may be run without a place for its output; the text is then dropped and the return
// code alone tells the result.
void AppendTo(std::string* output, const std::string& text) {
    if (output != nullptr) {
        *output += text;
    }
}

// ImGui takes a plain function pointer, so the window travels in UserData. DrawInputLine passes
// this there, and the cast relies on that exact type.
int ForwardCallback(ImGuiInputTextCallbackData* data) {
    return static_cast<ConsoleWindow*>(data->UserData)->CompletionCallback(data);
}

} // namespace

// The console may be null here; OnInit then looks for one in the context. A line's level is the
// index into the colour table, so its seven entries must stay in level order from 0 to 6. The
// level choices are listed in the combo box in the order given here, highest first.
ConsoleWindow::ConsoleWindow(std::shared_ptr<ConsoleVariable> variables, std::shared_ptr<Window> window,
                             std::shared_ptr<Console> console, const std::string& visibilityVariableName,
                             const std::string& name, ImVec2 originalSize, ImGuiWindowFlags windowFlags)
    : GuiWindow(std::move(variables), std::move(window), visibilityVariableName, false, name, originalSize,
                windowFlags),
      mChannelNames{"Console", "Logs"}, mLevelChoices{6, 5, 4, 3, 2, 1, 0},
      mLevelColours{{0.8f, 0.8f, 0.8f, 1.0f},     {0.9f, 0.9f, 0.9f, 1.0f},    {1.0f, 1.0f, 1.0f, 1.0f},
                    {1.0f, 0.875f, 0.125f, 1.0f}, {0.65f, 0.18f, 0.25f, 1.0f}, {0.95f, 0.11f, 0.25f, 1.0f},
                    {0.0f, 0.0f, 0.0f, 0.0f}},
      mConsole(std::move(console)) {}

ConsoleWindow::~ConsoleWindow() {
    KIT_LOG_TRACE("destruct console window");
}

void ConsoleWindow::OnInit(const nlohmann::json& initJson) {
    GuiWindow::OnInit(initJson);
    // A console given to the constructor wins over the one in the context. The lookup has to come
    // before RegisterCommands, which gives up when mConsole is null.
    if (const std::shared_ptr<Context> context = GetContext(); context && !mConsole) {
        mConsole = context->GetChildren().Get<Console>();
    }
    mInputText.fill(0);
    mFilterInput.fill(0);
    RegisterCommands();
}

// Adds the built-in commands to the console. The window must already be owned by a shared_ptr,
// because the handlers are built on a weak reference to it; without that, or without a console,
// nothing is registered.
void ConsoleWindow::RegisterCommands() {
    if (!mConsole) {
        return;
    }
    const auto self = std::dynamic_pointer_cast<ConsoleWindow>(GetSharedSelf());
    if (!self) {
        KIT_LOG_ERROR(
            "ConsoleWindow::OnInit: could not obtain shared_ptr to self; console commands will not be "
            "registered");
        return;
    }
    using Handler = std::int32_t (ConsoleWindow::*)(const std::vector<std::string>&, std::string*);
    struct BuiltIn {
        const char* name;
        const char* help;
        Handler handler;
        std::vector<const char*> arguments;
    };
    const BuiltIn builtIns[] = {
        {"set", "Sets a console variable.", &ConsoleWindow::RunSet, {"varName", "varValue"}},
        {"get", "Gets a console variable", &ConsoleWindow::RunGet, {"varName"}},
        {"help", "Shows all the commands", &ConsoleWindow::RunHelp, {}},
        {"clear", "Clear the console history", &ConsoleWindow::RunClear, {}},
        {"unbind", "Unbinds a key", &ConsoleWindow::RunUnbind, {"key"}},
        {"bind", "Binds key to commands", &ConsoleWindow::RunBind, {"key", "cmd"}},
        {"bind-toggle", "Bind key as a bool toggle", &ConsoleWindow::RunBindToggle, {"key", "cmd"}},
    };
    // A strong pointer in the handlers would form a cycle, with the window holding the console and
    // the console's handlers holding the window, so neither would be freed.
    const std::weak_ptr<ConsoleWindow> weak = self;
    for (const BuiltIn& builtIn : builtIns) {
        CommandEntry entry;
        // The console may outlive the window: a handler then does nothing and fails.
        entry.Handler = [weak, handler = builtIn.handler](std::shared_ptr<Console>,
                                                          const std::vector<std::string>& words,
                                                          std::string* output) -> std::int32_t {
            // The locked pointer keeps the window alive until the handler returns. The member
            // pointer is captured by copy because the table it comes from is local to
            // RegisterCommands.
            const std::shared_ptr<ConsoleWindow> window = weak.lock();
            return window ? ((*window).*handler)(words, output) : 1;
        };
        entry.HelpText = builtIn.help;
        // These entries feed the help text; the Run methods check the number of words themselves.
        for (const char* argument : builtIn.arguments) {
            entry.Arguments.push_back({argument, ArgumentType::TEXT, false});
        }
        mConsole->AddCommand(builtIn.name, std::move(entry));
    }
}

// Formats a printf-style message and stores it as one line of the channel, in two passes: the
// first measures the length, the second writes. The caller keeps ownership of args and must call
// va_end on it.
int ConsoleWindow::Append(const std::string& channel, std::int32_t level, const char* format, va_list args) {
    // vsnprintf uses up the list it is given, so the measuring pass works on a copy and args is
    // still fresh for the writing pass.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        KIT_LOG_ERROR("Error during formatting.");
        // This message has no conversions in it, so the nested trip through Append does not depend
        // on the arguments that just failed.
        return PrintError("There has been an error during formatting!");
    }
    // One byte more than the text, for the terminator vsnprintf writes; the resize below cuts it
    // off again. "> %s" with "help" measures 6, gets 7 bytes and is stored as 6 characters.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    // The first line creates the channel's list, so a channel needs no registration before it is
    // printed to. The selector offers just the names in mChannelNames, though.
    mLines[channel].push_back({std::move(text), level});
    return 0;
}

// Text that comes from a user or a command belongs in an argument for "%s", as Dispatch passes it;
// used as the format itself, a percent sign in it would be read as a conversion.
int ConsoleWindow::Print(const std::string& channel, std::int32_t level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = Append(channel, level, format, args);
    va_end(args);
    return result;
}

int ConsoleWindow::PrintInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = Append(kConsoleChannel, kInfo, format, args);
    va_end(args);
    return result;
}

int ConsoleWindow::PrintError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = Append(kConsoleChannel, kError, format, args);
    va_end(args);
    return result;
}

// The selection is kept as row indexes, so it goes together with the lines; otherwise it would
// mark whatever rows are added later at the same positions.
void ConsoleWindow::ClearLogs(const std::string& channel) {
    mLines[channel].clear();
    mExtraSelection.clear();
    mSelectedLine = -1;
}

void ConsoleWindow::ClearLogs() {
    for (auto& [channel, lines] : mLines) {
        lines.clear();
    }
    mExtraSelection.clear();
    mSelectedLine = -1;
}

void ConsoleWindow::ClearBindings() {
    mKeyCommands.clear();
    mKeyToggles.clear();
}

// Runs one line, typed or bound, and reports the result. The line enters the history before it is
// looked up, so unknown commands can be recalled and corrected, and the echo is printed first so
// that it stands above its own output.
void ConsoleWindow::Dispatch(const std::string& line) {
    mHintText = "None";
    mHistoryPosition = -1;
    mHistory.push_back(line);
    Print(kConsoleChannel, kInfo, "> %s", line.c_str());
    if (!mConsole) {
        return;
    }
    const std::vector<std::string> words = SplitString(line, " ");
    if (!mConsole->HasCommand(words[0])) {
        PrintError("[KVT] Command not found");
        return;
    }
    // A copy taken before the run, so the usage text printed on failure does not depend on what
    // the command does to the command table.
    const CommandEntry entry = mConsole->GetCommand(words[0]);
    std::string output;
    const std::int32_t result = mConsole->Run(line, &output);
    // Zero is success. A failure prints the code, then the command's own text if there is one,
    // then the usage.
    if (result != 0) {
        Print(kConsoleChannel, kError, "[KVT] Command Failed with code %d", result);
        if (!output.empty()) {
            Print(kConsoleChannel, kError, "%s", output.c_str());
        }
        Print(kConsoleChannel, kError, "[KVT] Usage: %s %s", words[0].c_str(),
              Console::BuildUsage(entry).c_str());
    } else if (!output.empty()) {
        Print(kConsoleChannel, kInfo, "%s", output.c_str());
    } else if (line != "clear") {
        // Confirms a command that had nothing to say. "clear" is left out because the message
        // would put a line back into the list it has just emptied.
        Print(kConsoleChannel, kInfo, "[KVT] Command Success!");
    }
}

// Fires the bound keys that are pressed in this frame. Repeat is on, so a key held down fires
// again at ImGui's repeat rate.
void ConsoleWindow::UpdateElement() {
    // Copies: a fired line may change the bindings.
    const std::map<std::int32_t, std::string> commands = mKeyCommands;
    for (const auto& [key, line] : commands) {
        if (ImGui::IsKeyPressed(static_cast<ImGuiKey>(key), true)) {
            Dispatch(line);
        }
    }
    // Copied after the bound lines have run, so a toggle that one of them removed does not fire in
    // the same frame.
    const std::map<std::int32_t, std::string> toggles = mKeyToggles;
    for (const auto& [key, variable] : toggles) {
        if (ImGui::IsKeyPressed(static_cast<ImGuiKey>(key), true)) {
            // A missing variable reads as 0, so the first press sets it to 1. Another non-zero
            // value, such as 5, goes to 0.
            const std::int32_t value =
                mConsoleVariables ? mConsoleVariables->GetInteger(variable.c_str(), 0) : 0;
            // Going through a "set" line gives a toggle the same echo, history entry and saving as
            // a typed command.
            Dispatch("set " + variable + " " + (value == 0 ? "1" : "0"));
        }
    }
}

// words[0] is the command itself, so the name and the value are words 1 and 2. A value that cannot
// be parsed returns 1 before the variable is changed or saved.
std::int32_t ConsoleWindow::RunSet(const std::vector<std::string>& words, std::string* output) {
    if (words.size() < 3) {
        AppendTo(output, "Not enough arguments.");
        return 1;
    }
    const std::string& name = words[1];
    const std::string& value = words[2];
    const ValueKind kind = Classify(value);
    if (!mConsoleVariables) {
        AppendTo(output, "Console variables unavailable.");
        return 1;
    }
    switch (kind) {
    case ValueKind::Integer: {
        const std::optional<std::int32_t> number = LeadingNumber<std::int32_t>(value);
        if (!number) {
            return 1;
        }
        mConsoleVariables->SetInteger(name.c_str(), *number);
        break;
    }
    case ValueKind::Decimal: {
        const std::optional<float> number = LeadingNumber<float>(value, std::chars_format::general);
        // A lone "." is classed as a decimal but holds no number, so it ends here.
        if (!number) {
            return 1;
        }
        mConsoleVariables->SetFloat(name.c_str(), *number);
        break;
    }
    case ValueKind::Colour: {
        // The "#" is skipped and the rest is read in base 16. "#" alone leaves an empty text,
        // which fails to parse.
        const std::optional<std::uint64_t> number =
            LeadingNumber<std::uint64_t>(std::string_view(value).substr(1), 16);
        if (!number) {
            return 1;
        }
        // Red sits in the top byte and alpha in the lowest: "#FF8000C0" gives red 255, green 128,
        // blue 0 and alpha 192. Of a longer number the low 32 bits are kept.
        const auto bits = static_cast<std::uint32_t>(*number);
        const RgbaColor colour{static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                               static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
        mConsoleVariables->SetColor(name.c_str(), colour);
        break;
    }
    case ValueKind::Text:
        mConsoleVariables->SetString(name.c_str(), value.c_str());
        break;
    }
    // Reached after a successful store, since the failed parses have returned above; each change
    // is therefore saved at once.
    mConsoleVariables->Save();
    return 0;
}

// Puts its answer in output. An unknown variable still returns 0, so Dispatch prints the message
// without a failure code or usage line.
std::int32_t ConsoleWindow::RunGet(const std::vector<std::string>& words, std::string* output) {
    if (words.size() < 2) {
        AppendTo(output, "Not enough arguments.");
        return 1;
    }
    if (!mConsoleVariables) {
        AppendTo(output, "Console variables unavailable.");
        return 1;
    }
    const char* name = words[1].c_str();
    const std::shared_ptr<const CVar> variable = mConsoleVariables->Get(name);
    if (!variable) {
        AppendTo(output, Sprintf("[KVT] Could not find variable %s", name));
        return 0;
    }
    // Type tells which of the value fields is meaningful, so it has to be checked before one is
    // read.
    switch (variable->Type) {
    case ConsoleVariableType::Integer:
        AppendTo(output, Sprintf("[KVT] Variable %s is %i", name, variable->IntegerValue));
        return 0;
    case ConsoleVariableType::Float:
        AppendTo(output, Sprintf("[KVT] Variable %s is %f", name, static_cast<double>(variable->FloatValue)));
        return 0;
    case ConsoleVariableType::String:
        AppendTo(output, Sprintf("[KVT] Variable %s is %s", name, variable->StringValue));
        return 0;
    case ConsoleVariableType::Color: {
        const RgbaColor& c = variable->ColorValue;
        const std::uint32_t bytes = static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
                                    (static_cast<std::uint32_t>(c.b) << 16) |
                                    (static_cast<std::uint32_t>(c.a) << 24);
        AppendTo(output, Sprintf("[KVT] Variable %s is %08X", name, bytes));
        return 0;
    }
    default:
        AppendTo(output, "[KVT] Loaded CVar with unsupported type: " +
                             std::to_string(static_cast<std::int32_t>(variable->Type)));
        return 1;
    }
}

// Builds a single text with line breaks in it, which Dispatch stores as one console line, so the
// whole help is one selectable row. mConsole is not tested here because RegisterCommands hands out
// this handler after testing it.
std::int32_t ConsoleWindow::RunHelp(const std::vector<std::string>&, std::string* output) {
    if (output == nullptr) {
        return 1;
    }
    *output += "Commands:";
    for (const auto& [name, entry] : mConsole->GetCommandTable()) {
        *output += "\n - " + name + ": " + entry.HelpText;
        if (entry.Arguments.empty()) {
            continue;
        }
        *output += "\n   - Arguments:";
        for (const CommandArgument& argument : entry.Arguments) {
            *output += "\n     - Info=" + argument.Info + TypeName(argument.Type);
            if (argument.Optional) {
                *output += " [Optional]";
            }
        }
    }
    return 0;
}

std::int32_t ConsoleWindow::RunClear(const std::vector<std::string>&, std::string*) {
    ClearLogs(GetCurrentChannel());
    return 0;
}

// The words from the third on are joined into the stored line: "bind F1 set gFlag 1" keeps the
// words set, gFlag and 1 for F1. A new binding replaces the key's old line, but a toggle on the
// same key lives in its own map and stays active.
std::int32_t ConsoleWindow::RunBind(const std::vector<std::string>& words, std::string* output) {
    if (words.size() < 3) {
        AppendTo(output, "Not enough arguments");
        return 1;
    }
    const std::optional<std::int32_t> key = FindKey(words[1]);
    if (!key) {
        return 0;
    }
    std::string line;
    for (std::size_t i = 2; i < words.size(); ++i) {
        line += words[i] + " ";
    }
    mKeyCommands[*key] = line;
    AppendTo(output, "Binding '" + words[1] + "' to " + line);
    return 0;
}

// A key can carry a command line and a toggle at once. Both are removed, and each is reported on a
// line of its own.
std::int32_t ConsoleWindow::RunUnbind(const std::vector<std::string>& words, std::string* output) {
    if (words.size() < 2) {
        AppendTo(output, "Not enough arguments");
        return 1;
    }
    const std::optional<std::int32_t> key = FindKey(words[1]);
    if (!key) {
        return 0;
    }
    std::string text;
    if (const auto found = mKeyCommands.find(*key); found != mKeyCommands.end()) {
        // The message has to be built before the erase, which destroys the line that found refers
        // to.
        text = "Unbound '" + words[1] + "' from " + found->second;
        mKeyCommands.erase(found);
    }
    if (const auto found = mKeyToggles.find(*key); found != mKeyToggles.end()) {
        if (!text.empty()) {
            text += "\n";
        }
        text += "Unbound toggle '" + words[1] + "' from " + found->second;
        mKeyToggles.erase(found);
    }
    if (text.empty()) {
        text = "Nothing bound to '" + words[1] + "'";
    }
    AppendTo(output, text);
    return 0;
}

// Stores the name of a variable, not a line; UpdateElement reads its value at the moment of the
// key press and builds the "set" line from it.
std::int32_t ConsoleWindow::RunBindToggle(const std::vector<std::string>& words, std::string* output) {
    if (words.size() < 3) {
        AppendTo(output, "Missing arguments");
        return 1;
    }
    const std::optional<std::int32_t> key = FindKey(words[1]);
    if (!key) {
        return 0;
    }
    mKeyToggles[*key] = words[2];
    PrintInfo("Binding toggle '%s' to %s", words[1].c_str(), words[2].c_str());
    return 0;
}

// ImGui calls this during text input: Tab comes from the completion flag, the arrows from the
// history flag, and an edit carries no key and so lands in the default case. The text is replaced
// with DeleteChars and InsertChars, which keep ImGui's own length and cursor in step with the
// buffer.
int ConsoleWindow::CompletionCallback(ImGuiInputTextCallbackData* data) {
    switch (data->EventKey) {
    case ImGuiKey_Tab:
        mCompletions.clear();
        if (mConsole) {
            for (const auto& [name, entry] : mConsole->GetCommandTable()) {
                // Matches anywhere in the name: "bind" lists bind, bind-toggle and unbind, and an
                // empty input line lists the whole table.
                if (name.find(data->Buf) != std::string::npos) {
                    mCompletions.push_back(name);
                }
            }
        }
        mCompletionOpen = !mCompletions.empty();
        mHintText = "None";
        break;
    case ImGuiKey_UpArrow:
        if (mHistory.empty()) {
            break;
        }
        // A position of -1 means that the history is not being browsed. With three stored lines,
        // Up moves to 2, 1, 0 and then stays on 0, the oldest.
        if (mHistoryPosition == -1) {
            mHistoryPosition = static_cast<std::int32_t>(mHistory.size()) - 1;
        } else if (mHistoryPosition > 0) {
            --mHistoryPosition;
        }
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, mHistory[static_cast<std::size_t>(mHistoryPosition)].c_str());
        mHintText = "None";
        break;
    case ImGuiKey_DownArrow:
        if (mHistory.empty()) {
            break;
        }
        // Steps towards the newest line. With three stored lines, Down from 2 gives -1, and the
        // input line is left empty.
        if (mHistoryPosition != -1) {
            mHistoryPosition =
                mHistoryPosition + 1 < static_cast<std::int32_t>(mHistory.size()) ? mHistoryPosition + 1 : -1;
        }
        data->DeleteChars(0, data->BufTextLen);
        if (mHistoryPosition != -1) {
            data->InsertChars(0, mHistory[static_cast<std::size_t>(mHistoryPosition)].c_str());
        }
        mHintText = "None";
        break;
    case ImGuiKey_Escape:
        mHistoryPosition = -1;
        data->DeleteChars(0, data->BufTextLen);
        mCompletionOpen = false;
        mHintText = "None";
        break;
    default: {
        mCompletionOpen = false;
        mHintText = "None";
        // The hint starts at three bytes of input; the old one was dropped just above, so deleting
        // back to two bytes hides it.
        if (!mConsole || data->BufTextLen < 3) {
            break;
        }
        const std::string word =
            SplitString(std::string(data->Buf, static_cast<std::size_t>(data->BufTextLen)), " ")[0];
        // The first command in table order that contains the first word supplies the hint. The
        // inner break leaves this loop, not the switch.
        for (const auto& [name, entry] : mConsole->GetCommandTable()) {
            if (name.find(word) != std::string::npos) {
                mHintText = name + " " + Console::BuildUsage(entry);
                break;
            }
        }
        break;
    }
    }
    return 0;
}

// The order matters: the selectors set the channel, level and filter that DrawLines uses, and the
// completion list is drawn before the input line so that a picked name, reported through
// submitted, can bring the keyboard focus back in the same frame.
void ConsoleWindow::DrawElement() {
    const ImVec2 position = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    const float bottom = position.y + size.y;
    bool submitted = false;

    if (mCompletionOpen) {
        DrawCompletionList(position.x, bottom, submitted);
    }
    DrawContextMenu();
    if (ImGui::Button("Clear")) {
        ClearLogs(mChannel);
    }
    DrawSelectors();
    DrawLines();
    if (mChannel != kConsoleChannel) {
        return;
    }
    DrawInputLine(position.x, bottom, submitted);
}

// Shows the matches in a separate window at the bottom edge of the console. Picking a name fills
// the input buffer but does not run it; submitted merely tells DrawInputLine to take the focus.
void ConsoleWindow::DrawCompletionList(float left, float bottom, bool& submitted) {
    // At most three rows of 20 pixels count towards the height: two matches ask for 40, five ask
    // for 60 and the rest are reached by scrolling.
    const int rows = static_cast<int>(std::min<std::size_t>(mCompletions.size(), 3));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(3.0f, 3.0f));
    ImGui::SetNextWindowSize(ImVec2(350.0f, 20.0f * static_cast<float>(rows)), ImGuiCond_Once);
    ImGui::SetNextWindowPos(ImVec2(left + 8.0f, bottom - 1.0f));
    ImGui::Begin("##WndAutocomplete", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
    ImGui::BeginChild("AC_Child", ImVec2(0.0f, 0.0f), ImGuiChildFlags_None,
                      ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, ImVec4(0.3f, 0.3f, 0.3f, 1.0f));
    if (ImGui::BeginTable("AC_History", 1)) {
        for (const std::string& name : mCompletions) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            // mCompletions was filled at an earlier Tab press, so the command is looked up again
            // before its help is fetched.
            const std::string help =
                mConsole && mConsole->HasCommand(name) ? mConsole->GetCommand(name).HelpText : "";
            if (ImGui::Selectable((name + " - " + help).c_str())) {
                mInputText.fill(0);
                // The name alone; typing on brings up its usage as the hint.
                name.copy(mInputText.data(), mInputText.size() - 1);
                // Closing changes the flag and leaves mCompletions alone, so the loop over it can
                // carry on.
                mCompletionOpen = false;
                submitted = true;
            }
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleColor();
    if (ImGui::IsKeyPressed(ImGuiKey_Escape, false)) {
        mCompletionOpen = false;
    }
    // EndChild and End must be called whatever BeginChild and Begin returned, and the style
    // variable is popped last because it was pushed first.
    ImGui::EndChild();
    ImGui::End();
    ImGui::PopStyleVar();
}

// Opens when the right button is released over the window or its children. The copy takes the row
// in mSelectedLine, not the rows in mExtraSelection.
void ConsoleWindow::DrawContextMenu() {
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) &&
        ImGui::IsMouseReleased(ImGuiMouseButton_Right)) {
        ImGui::OpenPopup("Context Menu");
    }
    if (ImGui::BeginPopup("Context Menu")) {
        if (ImGui::MenuItem("Copy Text")) {
            const std::vector<ConsoleLine>& lines = mLines[mChannel];
            // Switching the channel leaves mSelectedLine as it is, so the index may lie beyond the
            // end of the channel now shown.
            if (mSelectedLine >= 0 && static_cast<std::size_t>(mSelectedLine) < lines.size()) {
                ImGui::SetClipboardText(lines[static_cast<std::size_t>(mSelectedLine)].Text.c_str());
                mSelectedLine = -1;
            }
        }
        ImGui::EndPopup();
    }
}

void ConsoleWindow::DrawSelectors() {
    const bool sinkEnabled = mConsoleVariables && mConsoleVariables->GetInteger("gSinkEnabled", 0) != 0;
    if (sinkEnabled) {
        ImGui::SameLine();
        ImGui::SetNextItemWidth(150.0f);
        if (ImGui::BeginCombo("##channel", mChannel.c_str())) {
            for (const std::string& channel : mChannelNames) {
                const bool current = channel == mChannel;
                if (ImGui::Selectable(channel.c_str(), current)) {
                    mChannel = channel;
                }
                if (current) {
                    ImGui::SetItemDefaultFocus();
                }
            }
            ImGui::EndCombo();
        }
    } else {
        // With the sink switched off the channel falls back to the console, so nobody is left on a
        // log channel without a selector to leave it.
        mChannel = kConsoleChannel;
    }

    if (mChannel == kConsoleChannel) {
        // Shows command output from level 0 up, whatever level was chosen on a log channel before.
        mMinLevel = 0;
    } else {
        const auto levelName = [](std::int32_t level) {
            const auto name = spdlog::level::to_string_view(static_cast<spdlog::level::level_enum>(level));
            return std::string(name.data(), name.size());
        };
        ImGui::SameLine();
        ImGui::SetNextItemWidth(150.0f);
        if (ImGui::BeginCombo("##level", levelName(mMinLevel).c_str())) {
            for (const std::int32_t level : mLevelChoices) {
                // The choice is a lower bound: 3 shows levels 3 and above, and 6 hides levels 0 to
                // 5.
                if (ImGui::Selectable(levelName(level).c_str(), level == mMinLevel)) {
                    mMinLevel = level;
                }
            }
            ImGui::EndCombo();
        }
    }

    ImGui::SameLine();
    // A tiny negative width makes the field reach to the right edge.
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (ImGui::InputTextWithHint("##input", "Filter", mFilterInput.data(), mFilterInput.size())) {
        mFilterText = mFilterInput.data();
    }
}

void ConsoleWindow::DrawLines() {
    // Room kept free below the list for the input line; passed as a negative height, it means all
    // the space except this much.
    const float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("ScrollingRegion", ImVec2(0.0f, -footer), ImGuiChildFlags_None,
                      ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, ImVec4(0.3f, 0.3f, 0.3f, 1.0f));
    if (ImGui::BeginTable("History", 1)) {
        const std::vector<ConsoleLine> lines = mLines[mChannel];
        // The arrows move the selection just while the list has the focus; in the input line the
        // same keys browse the history.
        if (ImGui::IsWindowFocused(ImGuiFocusedFlags_ChildWindows)) {
            if (ImGui::IsKeyPressed(ImGuiKey_DownArrow) &&
                mSelectedLine < static_cast<std::int32_t>(lines.size()) - 1) {
                ++mSelectedLine;
            }
            if (ImGui::IsKeyPressed(ImGuiKey_UpArrow) && mSelectedLine > 0) {
                --mSelectedLine;
            }
        }
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const ConsoleLine& line = lines[index];
            // The filter is a case-sensitive substring test, and an empty filter lets all texts
            // through.
            if ((!mFilterText.empty() && line.Text.find(mFilterText) == std::string::npos) ||
                line.Level < mMinLevel) {
                continue;
            }
            // The index counts the unfiltered lines, so the selection stays on the same line when
            // the filter changes and Copy Text can use it directly.
            const auto i = static_cast<std::int32_t>(index);
            const bool selected =
                i == mSelectedLine ||
                std::find(mExtraSelection.begin(), mExtraSelection.end(), i) != mExtraSelection.end();
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            // A level outside the table keeps the default text colour.
            const bool coloured =
                line.Level >= 0 && static_cast<std::size_t>(line.Level) < mLevelColours.size();
            if (coloured) {
                const std::array<float, 4>& c = mLevelColours[static_cast<std::size_t>(line.Level)];
                ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c[0], c[1], c[2], c[3]));
            }
            // ImGui hides what follows "##" but uses it for the widget's identity, so two lines
            // with the same text remain separate rows.
            if (ImGui::Selectable((line.Text + "##" + std::to_string(i)).c_str(), selected)) {
                // Clicking a highlighted row clears the whole selection. A plain click selects one
                // row, and with the left Ctrl key held rows add up: clicks on 5 and then 7 leave
                // both highlighted.
                if (selected || !ImGui::IsKeyDown(ImGuiKey_LeftCtrl)) {
                    mExtraSelection.clear();
                } else {
                    mExtraSelection.push_back(i);
                }
                mSelectedLine = selected ? -1 : i;
            }
            // Must follow the same flag as the push, or ImGui's colour stack gets out of balance.
            if (coloured) {
                ImGui::PopStyleColor();
            }
            if (selected) {
                ImGui::SetItemDefaultFocus();
            }
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleColor();
    // Follows new lines while the view is at the bottom; a user who has scrolled up to read stays
    // where they are.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) {
        ImGui::SetScrollHereY(1.0f);
    }
    ImGui::EndChild();
}

void ConsoleWindow::DrawInputLine(float windowLeft, float windowBottom, bool& submitted) {
    const float rowRight = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    const float inputTop = ImGui::GetCursorScreenPos().y;
    // The field ends 53 pixels before the right edge and the button starts 50 before it, which
    // leaves a gap of 3.
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 53.0f);
    const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue |
                                      ImGuiInputTextFlags_CallbackCompletion |
                                      ImGuiInputTextFlags_CallbackHistory | ImGuiInputTextFlags_CallbackEdit;
    // With EnterReturnsTrue this is true on Enter, not on each edit. The buffer is emptied here
    // too, because SubmitInput leaves a refused line in place.
    if (ImGui::InputTextWithHint("##CMDInput", ">", mInputText.data(), mInputText.size(), flags,
                                 &ForwardCallback, this)) {
        SubmitInput();
        mInputText.fill(0);
        submitted = true;
    }
    // Back to the input line after a submission, so the user can type the next line at once.
    if (submitted) {
        ImGui::SetKeyboardFocusHere(-1);
    }
    // "None" is the marker for having no hint, used wherever the hint is reset.
    if (mHintText != "None" && ImGui::IsItemFocused()) {
        // Puts the hint as far above the input line as the window's bottom edge is below it: a
        // line at 570 in a window ending at 600 gives 540.
        ImGui::SetNextWindowPos(ImVec2(windowLeft, inputTop - (windowBottom - inputTop)));
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
        ImGui::TextUnformatted(mHintText.c_str());
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    ImGui::SameLine(rowRight - 50.0f);
    // The button comes first in the condition so that it is drawn in each frame; the flag then
    // prevents a second submission after Enter.
    if (ImGui::Button("Submit") && !submitted) {
        SubmitInput();
    }
    ImGui::SetItemDefaultFocus();
}

// Refuses an empty line and one that starts with a space, since Dispatch takes the first word as
// the command's name. A refused line stays in the buffer.
void ConsoleWindow::SubmitInput() {
    if (mInputText[0] != '\0' && mInputText[0] != ' ') {
        Dispatch(mInputText.data());
        mInputText.fill(0);
    }
}

} // namespace Kit
