#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace prism {

class Processor;
struct Value;

// A view of host memory, row-major, outermost dimension first. Copies share the elements.
template <typename T>
struct ArrayView {
    const T* data = nullptr;
    std::vector<uint64_t> dims;
};

using ByteArray = ArrayView<uint8_t>;
using IntArray = ArrayView<int32_t>;
using FloatArray = ArrayView<float>;

// The half-open range [start, end).
struct Range {
    int64_t start = 0;
    int64_t end = 0;
};

struct LoopBinding {
    std::string name;
    std::variant<Range, ByteArray, IntArray, FloatArray> iterable;
};

// Templates pass at most this many arguments to a native function.
inline constexpr std::size_t kMaxNativeArguments = 20;

// A host function callable from templates: Value* f(Processor*, Value*, ...). It returns a Value
// allocated with new (the engine takes and deletes it) or null for no value; the argument values
// belong to the engine. The parameter count is kept with the pointer so that a call is only ever
// made through the function's own type.
class NativeFunction {
  public:
    template <typename... Args>
    requires(sizeof...(Args) <= kMaxNativeArguments && (std::is_same_v<Args, Value*> && ...))
        NativeFunction(Value* (*function)(Processor*, Args...)) // implicit on purpose
        : mFunction(reinterpret_cast<void (*)()>(function)), mInvoker(&Invoke<Args...>),
          mArity(sizeof...(Args)) {}

    // Number of Value* parameters after the processor.
    std::size_t Arity() const { return mArity; }

    // pointers[0] is the processor, pointers[1..Arity()] the arguments.
    Value* Call(void* const* pointers) const { return mInvoker(mFunction, pointers); }

  private:
    using Invoker = Value* (*)(void (*)(), void* const*);

    template <typename... Args>
    static Value* Invoke(void (*function)(), void* const* pointers) {
        auto typed = reinterpret_cast<Value* (*)(Processor*, Args...)>(function);
        return InvokeWith(typed, pointers, std::index_sequence_for<Args...>{});
    }
    template <typename F, std::size_t... I>
    static Value* InvokeWith(F typed, void* const* pointers, std::index_sequence<I...>) {
        return typed(static_cast<Processor*>(pointers[0]), static_cast<Value*>(pointers[I + 1])...);
    }

    void (*mFunction)();
    Invoker mInvoker;
    std::size_t mArity;
};

using ValueVariant = std::variant<std::monostate, int32_t, float, ByteArray, IntArray, FloatArray, Range,
                                  std::string, LoopBinding, NativeFunction>;

// The engine's one value type; std::get and std::holds_alternative work on it directly.
struct Value : ValueVariant {
    using ValueVariant::ValueVariant;
    using ValueVariant::operator=;
    Value() = default;
    const ValueVariant& AsVariant() const { return *this; }
};

// Calls `function` with `count` pointers (the processor, then the arguments). Returns null without
// calling when `count` exceeds kMaxNativeArguments + 1; raises SyntaxError "Wrong number of arguments"
// when `count` does not match the function's parameters.
Value* CallNative(const NativeFunction& function, void* const* pointers, std::size_t count);

} // namespace prism
