#pragma once

#include "prism/Errors.h"
#include "prism/Value.h"

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>

namespace prism {

using Variables = std::unordered_map<std::string, Value>;
using IncludeLoader = std::optional<std::string> (*)(const std::string& path);

// The fields of a template's "@prism(...)" header line; a field written without "=" has no value.
using HeaderFields = std::unordered_map<std::string, std::optional<std::string>>;

// Checks the header line of a template and returns its body: every remaining line ends in "\n".
std::string Preprocess(const std::string& text);

// Expands one template for one set of variables. Array values in `variables` view memory the
// caller owns; it must stay valid until Process returns.
class Processor {
  public:
    // Replaces the variables; the directive names "@if" ... "@prism" are refused.
    void SetVariables(const Variables& vars);
    // Checks the header and keeps the body for Process.
    void Load(const std::string& text);
    // Expands the loaded body and returns it trimmed: no indentation, no blank lines, every line
    // ending in "\n". The output is not cleared between calls.
    std::string Process();

    // A damaged or hostile template (nested loops, say) must not run on: one Process executes at
    // most this many nodes and loop steps, and the output never grows past this many bytes. The
    // shipped templates take a few hundred steps and some kilobytes.
    static constexpr std::uint64_t kMaxSteps = 100000;
    static constexpr std::uint64_t kMaxOutputBytes = 16u << 20;

    Variables variables;
    std::ostringstream output;
    std::string source;
    IncludeLoader includeLoader = nullptr;
    // Steps taken by the running Process.
    std::uint64_t steps = 0;
};

} // namespace prism
