#include "prism/Errors.h"
#include "prism/Value.h"

namespace prism {

Value* CallNative(const NativeFunction& function, void* const* pointers, std::size_t count) {
    if (count > kMaxNativeArguments + 1) {
        return nullptr;
    }
    // A call through a different parameter list would read arguments that were never passed.
    if (count != function.Arity() + 1) {
        throw SyntaxError("Wrong number of arguments");
    }
    return function.Call(pointers);
}

} // namespace prism
