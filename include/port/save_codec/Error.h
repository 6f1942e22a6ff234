#pragma once

#include <stdexcept>

namespace velodra_save {

// The save codec's one exception: a value a document supplies that cannot be stored, with a fixed
// English message the save editor shows as it stands. The JSON library's own errors (a missing
// member, a value of the wrong kind) and the standard number conversions' errors are not wrapped,
// so a caller that reports codec failures catches std::exception.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace velodra_save
