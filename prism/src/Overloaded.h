#pragma once

namespace prism::detail {

// Builds one visitor for std::visit from several lambdas.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};

} // namespace prism::detail
