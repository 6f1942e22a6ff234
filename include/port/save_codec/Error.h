#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace velodra_save {

// The save codec's one exception: a value a document supplies that cannot be stored, with a fixed
// English message the save editor shows as it stands. The standard number conversions' errors
// ("stoi", "stol") are not wrapped, so a caller that reports codec failures catches std::exception.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A value of a document that is missing or of the wrong kind, named by its path below the value the
// failing call was given, "/" between the steps: "boxes/3/entries/2/nickname must be a string, not
// an object", "_banks/1/tail is missing". Each structure, list and record the error passes on its
// way out puts its own step in front.
class FieldError : public Error {
  public:
    FieldError(std::string path, std::string problem);

    // Empty for the value itself.
    const std::string& Path() const { return mPath; }
    // "is missing", "must be a string, not an object".
    const std::string& Problem() const { return mProblem; }

    // The same error one step further out: step/path.
    FieldError Within(std::string_view step) const;

  private:
    std::string mPath;
    std::string mProblem;
};

} // namespace velodra_save
