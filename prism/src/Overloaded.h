#pragma once

namespace prism::detail {

// Builds one visitor for std::visit from several lambdas.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers without class template argument deduction for aggregates (clang 14).
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace prism::detail
