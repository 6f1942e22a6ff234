#include "prism/Execute.h"
#include "prism/Errors.h"
#include "prism/Evaluate.h"
#include "prism/Processor.h"

#include "Elements.h"
#include "Overloaded.h"

#include <algorithm>
#include <charconv>

namespace prism {
namespace {

using detail::Overloaded;

void Step(Processor& processor) {
    if (++processor.steps > Processor::kMaxSteps) {
        throw RuntimeError("Template runs too long");
    }
}

void CheckOutputSize(Processor& processor) {
    if (static_cast<std::uint64_t>(processor.output.tellp()) > Processor::kMaxOutputBytes) {
        throw RuntimeError("Template output too large");
    }
}

void Write(std::ostringstream& out, const Value& value) {
    char buffer[64];
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](int32_t i) {
                       const auto result = std::to_chars(buffer, buffer + sizeof buffer, i);
                       out.write(buffer, result.ptr - buffer);
                   },
                   [&](float f) {
                       // As a default-formatted stream writes it: six significant digits, "%g" style.
                       const auto result =
                           std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(f),
                                         std::chars_format::general, 6);
                       out.write(buffer, result.ptr - buffer);
                   },
                   [&](const std::string& s) { out << s; },
                   [](const auto&) { throw SyntaxError("Unsupported type"); },
               },
               value.AsVariant());
}

void ExecuteIf(Processor& processor, const Node::If& node) {
    if (IsTrue(Evaluate(processor, *node.condition))) {
        Execute(processor, node.children);
        return;
    }
    for (const auto& branch : node.elseIfs) {
        const auto& elseIf = std::get<Node::ElseIf>(branch->content);
        if (IsTrue(Evaluate(processor, *elseIf.condition))) {
            Execute(processor, elseIf.children);
            return;
        }
    }
    if (node.elseBlock) {
        Execute(processor, std::get<Node::Else>(node.elseBlock->content).children);
    }
}

// Counting from a non-negative start up to a negative end would run through nearly 2^64 steps;
// such a range, like a reversed one, runs nothing.
bool RangeRuns(const Range& range) {
    return (range.start < 0) == (range.end < 0) && range.start < range.end;
}

template <typename T>
uint64_t LoopSteps(const ArrayView<T>& array) {
    if (array.dims.empty()) {
        return 0;
    }
    // One step an element of the first dimension, never beyond the storage the view covers.
    uint64_t elements = 1;
    for (uint64_t dim : array.dims) {
        elements *= dim;
    }
    return std::min(array.dims.front(), elements);
}

void ExecuteFor(Processor& processor, const Node::For& node) {
    const Value value = Evaluate(processor, *node.expression);
    const LoopBinding& binding = std::get<LoopBinding>(value);
    std::visit(Overloaded{
                   [&](const Range& range) {
                       if (!RangeRuns(range)) {
                           return;
                       }
                       for (auto v = static_cast<uint64_t>(range.start);
                            v != static_cast<uint64_t>(range.end); ++v) {
                           Step(processor);
                           processor.variables[binding.name] =
                               Value(static_cast<int32_t>(static_cast<uint32_t>(v)));
                           Execute(processor, node.children);
                       }
                   },
                   [&](const auto& array) {
                       const uint64_t steps = LoopSteps(array);
                       for (uint64_t i = 0; i < steps; ++i) {
                           Step(processor);
                           processor.variables[binding.name] = detail::ElementAt(array, i);
                           Execute(processor, node.children);
                       }
                   },
               },
               binding.iterable);
    processor.variables.erase(binding.name);
}

} // namespace

void Execute(Processor& processor, const NodeList& nodes) {
    for (const auto& node : nodes) {
        Step(processor);
        std::visit(Overloaded{
                       [&](const Node::Text& n) {
                           processor.output << n.text;
                           CheckOutputSize(processor);
                       },
                       [&](const Node::Output& n) {
                           Write(processor.output, Evaluate(processor, *n.expression));
                           CheckOutputSize(processor);
                       },
                       [&](const Node::If& n) { ExecuteIf(processor, n); },
                       [&](const Node::For& n) { ExecuteFor(processor, n); },
                       // Else-ifs and elses run through their If.
                       [](const auto&) {},
                   },
                   node->content);
    }
}

} // namespace prism
