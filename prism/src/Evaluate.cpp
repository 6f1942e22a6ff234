/*
 * Computes expression values by walking the tree recursively: Eval visits a node, the matching On
 * overload evaluates the children it needs through Eval again and combines the results. The state
 * lives in the processor's variables, which lookups read and assignments change, so the order in
 * which operands are evaluated can matter. Type mismatches mostly surface as SyntaxError and an
 * array index outside its dimension as RuntimeError; either one ends the whole evaluation.
 */
#include "prism/Evaluate.h"
#include "prism/Errors.h"
#include "prism/Processor.h"

#include "Elements.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace prism {
namespace {

using namespace ast;

enum class Arithmetic { Add, Sub, Mul, Div };

// 32-bit two's-complement results; never traps.
int32_t IntegerArithmetic(int32_t a, int32_t b, Arithmetic op) {
    // Signed overflow is undefined, so add, subtract and multiply run on unsigned values, which
    // wrap: 2147483647 + 1 gives -2147483648.
    const auto ua = static_cast<uint32_t>(a);
    const auto ub = static_cast<uint32_t>(b);
    switch (op) {
    case Arithmetic::Add:
        return static_cast<int32_t>(ua + ub);
    case Arithmetic::Sub:
        return static_cast<int32_t>(ua - ub);
    case Arithmetic::Mul:
        return static_cast<int32_t>(ua * ub);
    case Arithmetic::Div:
        if (b == 0) {
            throw SyntaxError("Division by zero");
        }
        // The quotient 2147483648 does not fit in 32 bits and the plain division would be
        // undefined. Returning the dividend is the wrapped result.
        if (a == std::numeric_limits<int32_t>::min() && b == -1) {
            return a;
        }
        // Rounds toward zero, so -7 / 2 is -3.
        return a / b;
    }
    return 0;
}

// No zero check is made here: with IEEE floats a zero divisor gives an infinity or NaN, where the
// integer version throws.
float FloatArithmetic(float a, float b, Arithmetic op) {
    switch (op) {
    case Arithmetic::Add:
        return a + b;
    case Arithmetic::Sub:
        return a - b;
    case Arithmetic::Mul:
        return a * b;
    case Arithmetic::Div:
        return a / b;
    }
    return 0.0f;
}

const char* ArithmeticError(Arithmetic op) {
    switch (op) {
    case Arithmetic::Add:
        return "Invalid ADD operation";
    case Arithmetic::Sub:
        return "Invalid SUB operation";
    default:
        return "Invalid MUL operation"; // "/" shares the text of "*"
    }
}

// Reads an integer or a float as a float and leaves `out` untouched for other types. Integers
// beyond 2^24 in magnitude may be rounded.
bool AsFloat(const Value& value, float& out) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
        out = static_cast<float>(*i);
        return true;
    }
    if (const auto* f = std::get_if<float>(&value)) {
        out = *f;
        return true;
    }
    return false;
}

class Evaluator {
  public:
    explicit Evaluator(Processor& processor) : mProcessor(processor) {}

    // The overload is chosen at compile time for each alternative, so a node type added to the
    // variant needs its own On before this compiles.
    Value Eval(const ASTNode& node) {
        return std::visit([this](const auto& n) { return On(n); }, node.AsVariant());
    }

  private:
    // Numbers, strings and arrays can be read by name. A native function can only be called, and
    // an empty value, such as the stored result of a function that returned null, is refused here.
    Value On(const VariableNode& n) {
        const Value& value = Lookup(n.name);
        if (std::holds_alternative<std::monostate>(value) || std::holds_alternative<Range>(value) ||
            std::holds_alternative<LoopBinding>(value) || std::holds_alternative<NativeFunction>(value)) {
            throw SyntaxError("Unsupported type");
        }
        return value;
    }
    Value On(const IntegerNode& n) { return Value(n.value); }
    Value On(const FloatNode& n) { return Value(n.value); }
    Value On(const StringNode& n) { return Value(n.text); }

    Value On(const ArrayAccessNode& n) {
        const std::string& name = n.array->name;
        // A copy: evaluating the indices may change the variable map.
        const Value array = Lookup(name);
        if (!std::holds_alternative<ByteArray>(array) && !std::holds_alternative<IntArray>(array) &&
            !std::holds_alternative<FloatArray>(array)) {
            throw SyntaxError("Invalid array access");
        }
        std::vector<uint64_t> indices;
        indices.reserve(n.indices.size());
        // Each index must evaluate to an int32_t; for any other type std::get throws
        // std::bad_variant_access rather than a SyntaxError.
        for (const auto& index : n.indices) {
            // Sign-extended, so a negative index is out of range too.
            indices.push_back(static_cast<uint64_t>(static_cast<int64_t>(std::get<int32_t>(Eval(*index)))));
        }
        if (const auto* bytes = std::get_if<ByteArray>(&array)) {
            return Index(*bytes, name, indices);
        }
        if (const auto* ints = std::get_if<IntArray>(&array)) {
            return Index(*ints, name, indices);
        }
        return Index(std::get<FloatArray>(array), name, indices);
    }

    // Fewer indices than dimensions select a sub-array, as many select one element. Up to four
    // indices are accepted for an element and up to three for a sub-array.
    template <typename T>
    static Value Index(const ArrayView<T>& view, const std::string& name,
                       const std::vector<uint64_t>& indices) {
        const std::size_t count = indices.size();
        const std::size_t rank = view.dims.size();
        if (count > rank) {
            throw SyntaxError("Too many indexes for array " + name);
        }
        if (count == rank && count > 4) {
            throw SyntaxError("We dont support array indexes bigger than 4");
        }
        if (count < rank && count > 3) {
            throw SyntaxError("We dont support array indexes bigger than 3");
        }
        uint64_t offset = 0;
        // Folds the indices into a row-major position, checking each against its own dimension
        // first, so that a large one cannot spill into the next row. For dims {2, 3, 4} and
        // indices {1, 2} the offset goes 1, then 1 * 3 + 2 = 5.
        for (std::size_t i = 0; i < count; ++i) {
            if (indices[i] >= view.dims[i]) {
                throw RuntimeError("Index out of bounds");
            }
            offset = offset * view.dims[i] + indices[i];
        }
        if (count == rank) {
            return detail::ElementAt(view, offset);
        }
        ArrayView<T> sub;
        sub.dims.assign(view.dims.begin() + static_cast<std::ptrdiff_t>(count), view.dims.end());
        // The offset counts whole sub-arrays, so it is scaled by the elements in one. In the
        // example above the remaining dims are {4}, and the view starts at element 5 * 4 = 20. It
        // points into the same host memory and copies no elements.
        uint64_t stride = 1;
        for (uint64_t dim : sub.dims) {
            stride *= dim;
        }
        sub.data = view.data + offset * stride;
        return Value(std::move(sub));
    }

    Value On(const FunctionCallNode& n) {
        const std::string& name = n.function->name;
        const auto found = mProcessor.variables.find(name);
        if (found == mProcessor.variables.end() || !std::holds_alternative<NativeFunction>(found->second)) {
            throw SyntaxError("Unsupported function call " + name);
        }
        // Copied before the arguments are evaluated, because an assignment among them could
        // replace the map entry.
        const NativeFunction function = std::get<NativeFunction>(found->second);
        // Calls beyond the argument limit are dropped by CallNative; shorter ones must match.
        if (n.arguments.size() <= kMaxNativeArguments && n.arguments.size() != function.Arity()) {
            throw SyntaxError("Wrong number of arguments for function " + name);
        }
        // Each argument has its own allocation, so the raw pointers stay valid while the vector
        // grows. They are freed when this method returns, after the result has been taken.
        std::vector<std::unique_ptr<Value>> arguments;
        std::vector<void*> pointers{&mProcessor};
        for (const auto& argument : n.arguments) {
            arguments.push_back(std::make_unique<Value>(Eval(*argument)));
            pointers.push_back(arguments.back().get());
        }
        // Takes ownership of what the function allocated. Null becomes an empty Value, which is
        // also the outcome of a call with more than 20 arguments, though those arguments have been
        // evaluated by then.
        std::unique_ptr<Value> result(CallNative(function, pointers.data(), pointers.size()));
        return result ? std::move(*result) : Value{};
    }

    // Stores numbers, arrays and also empty values, adding the variable or overwriting it. The
    // assignment itself yields an empty value, so it cannot serve as an operand of arithmetic.
    Value On(const AssignNode& n) {
        Value value = Eval(*n.value);
        if (std::holds_alternative<Range>(value) || std::holds_alternative<std::string>(value) ||
            std::holds_alternative<LoopBinding>(value)) {
            throw SyntaxError("Invalid assign operation");
        }
        mProcessor.variables[n.name] = std::move(value);
        return {};
    }

    Value On(const OrNode& n) { return Logic(n, true); }
    Value On(const AndNode& n) { return Logic(n, false); }

    // Both sides are evaluated before either is tested, so there is no short circuit: a call or
    // assignment on the right takes effect, and an error there is raised, whatever the left side
    // gives. Operands count as true by IsTrue, so 2 || 0 yields 0.
    Value Logic(const BinaryNode& n, bool isOr) {
        const Value left = Eval(*n.left);
        const Value right = Eval(*n.right);
        if (std::holds_alternative<float>(left) || std::holds_alternative<float>(right)) {
            throw SyntaxError("Invalid AND operation, float are not supported");
        }
        const bool result = isOr ? (IsTrue(left) || IsTrue(right)) : (IsTrue(left) && IsTrue(right));
        return Value(static_cast<int32_t>(result ? 1 : 0));
    }

    // Both operands must have the same numeric type. An integer compared with a float throws, as
    // do strings and arrays.
    Value On(const EqualNode& n) {
        const Value left = Eval(*n.left);
        const Value right = Eval(*n.right);
        if (const auto* a = std::get_if<int32_t>(&left)) {
            if (const auto* b = std::get_if<int32_t>(&right)) {
                return Value(static_cast<int32_t>(*a == *b ? 1 : 0));
            }
        }
        if (const auto* a = std::get_if<float>(&left)) {
            if (const auto* b = std::get_if<float>(&right)) {
                return Value(static_cast<int32_t>(*a == *b ? 1 : 0));
            }
        }
        throw SyntaxError("Invalid EQUAL operation");
    }

    // Two strings are joined. A string paired with anything else falls through to Numeric, which
    // throws.
    Value On(const AddNode& n) {
        Value left = Eval(*n.left);
        Value right = Eval(*n.right);
        if (auto* a = std::get_if<std::string>(&left)) {
            if (const auto* b = std::get_if<std::string>(&right)) {
                a->append(*b);
                return left;
            }
        }
        return Numeric(left, right, Arithmetic::Add);
    }
    Value On(const SubNode& n) { return Numeric(n, Arithmetic::Sub); }
    Value On(const MulNode& n) { return Numeric(n, Arithmetic::Mul); }
    Value On(const DivNode& n) { return Numeric(n, Arithmetic::Div); }

    Value Numeric(const BinaryNode& n, Arithmetic op) {
        const Value left = Eval(*n.left);
        const Value right = Eval(*n.right);
        return Numeric(left, right, op);
    }

    // Two integers stay in integer arithmetic; one float is enough to turn both into floats. So 7
    // / 2 gives 3, but 7 / 2.0 gives 3.5.
    static Value Numeric(const Value& left, const Value& right, Arithmetic op) {
        const auto* a = std::get_if<int32_t>(&left);
        const auto* b = std::get_if<int32_t>(&right);
        if (a != nullptr && b != nullptr) {
            return Value(IntegerArithmetic(*a, *b, op));
        }
        float x = 0.0f;
        float y = 0.0f;
        if (AsFloat(left, x) && AsFloat(right, y)) {
            return Value(FloatArithmetic(x, y, op));
        }
        throw SyntaxError(ArithmeticError(op));
    }

    // Produces a binding of name and iterable without touching the variables. The left node must
    // be a VariableNode, otherwise std::get throws std::bad_variant_access.
    Value On(const InNode& n) {
        // The loop name is taken as written, never looked up.
        std::string name = std::get<VariableNode>(n.left->AsVariant()).name;
        const Value iterable = Eval(*n.right);
        if (const auto* range = std::get_if<Range>(&iterable)) {
            return Value(LoopBinding{std::move(name), *range});
        }
        if (const auto* bytes = std::get_if<ByteArray>(&iterable)) {
            return Value(LoopBinding{std::move(name), *bytes});
        }
        if (const auto* ints = std::get_if<IntArray>(&iterable)) {
            return Value(LoopBinding{std::move(name), *ints});
        }
        if (const auto* floats = std::get_if<FloatArray>(&iterable)) {
            return Value(LoopBinding{std::move(name), *floats});
        }
        throw SyntaxError("Invalid IN operation");
    }

    // The bounds are kept as given, even when the start is not below the end. The end is excluded,
    // so 0 and 3 cover 0, 1 and 2.
    Value On(const RangeNode& n) {
        const Value left = Eval(*n.left);
        const Value right = Eval(*n.right);
        const auto* a = std::get_if<int32_t>(&left);
        const auto* b = std::get_if<int32_t>(&right);
        if (a == nullptr || b == nullptr) {
            throw SyntaxError("Invalid range");
        }
        return Value(Range{*a, *b});
    }

    // Tests for zero, not for the opposite of IsTrue: for the integer 2, neither the value nor its
    // negation holds as a condition.
    Value On(const NotNode& n) {
        const Value operand = Eval(*n.operand);
        const auto* i = std::get_if<int32_t>(&operand);
        if (i == nullptr) {
            throw SyntaxError("Invalid NOT operation");
        }
        return Value(static_cast<int32_t>(*i == 0 ? 1 : 0));
    }

    // Conditions are tried in order and only the chosen value is evaluated, so calls and
    // assignments in the other values do not run.
    Value On(const IfNode& n) {
        if (IsTrue(Eval(*n.condition))) {
            return Eval(*n.then);
        }
        for (const auto& branch : n.elseIfs) {
            if (IsTrue(Eval(*branch->condition))) {
                return Eval(*branch->value);
            }
        }
        return Eval(*n.otherwise);
    }

    // Returns a reference into the variable map, which a later assignment to the same name would
    // change. Callers copy the value if they evaluate anything else while using it.
    const Value& Lookup(const std::string& name) const {
        const auto found = mProcessor.variables.find(name);
        if (found == mProcessor.variables.end()) {
            throw SyntaxError("Unknown variable " + name);
        }
        return found->second;
    }

    Processor& mProcessor;
};

} // namespace

// The float 1.0 and integers such as 2 do not count as true, and neither does an empty value; none
// of them raises an error.
bool IsTrue(const Value& value) {
    const auto* i = std::get_if<int32_t>(&value);
    return i != nullptr && *i == 1;
}

// The evaluator keeps only a reference to the processor, so one is made per call, while
// assignments persist in the processor for later expressions.
Value Evaluate(Processor& processor, const ast::ASTNode& node) {
    return Evaluator(processor).Eval(node);
}

} // namespace prism
