/*
 * Turns a document value that cannot be used into a FieldError, whose message is its path followed
 * by its problem. The checked reads throw with an empty path, or with the missing key or index as
 * the path. As the error passes outward through InPath, Within puts each segment in front, so the
 * finished path runs from the outermost step to the value at fault.
 */
#include "port/save_codec/Error.h"

#include "CodecDetail.h"

#include <utility>

namespace velodra_save {

using json = velodra_save::Document;

namespace {

std::string FieldMessage(const std::string& path, const std::string& problem) {
    return (path.empty() ? std::string("the value") : path) + " " + problem;
}

} // namespace

// The base is initialised before the members, so FieldMessage reads both strings before they are
// moved from.
FieldError::FieldError(std::string path, std::string problem)
    : Error(FieldMessage(path, problem)), mPath(std::move(path)), mProblem(std::move(problem)) {}

// Builds a new error because the constructor composes the message: "3/name" within "box" becomes
// "box/3/name", and an empty path becomes "box" without a trailing slash.
FieldError FieldError::Within(std::string_view step) const {
    std::string path(step);
    if (!mPath.empty()) {
        path += '/';
        path += mPath;
    }
    return FieldError(std::move(path), mProblem);
}

// ---- the checked reads of CodecDetail.h ----

std::string KindName(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return "a number";
    case json::value_t::string:
        return "a string";
    case json::value_t::object:
        return "an object";
    case json::value_t::array:
        return "an array";
    default:
        return "binary data";
    }
}

void ThrowWrongKind(std::string_view expected, const json& value) {
    throw FieldError("", "must be " + std::string(expected) + ", not " + KindName(value));
}

FieldError LibraryFieldError(const json::exception& error) {
    // The library's texts name its own calls, not the document: only the kind of failure is kept.
    if (error.id >= 300 && error.id < 400) {
        return FieldError("", "has a part of the wrong kind");
    }
    // The library's 4xx ids are its out-of-range errors, such as an absent key or index.
    if (error.id >= 400 && error.id < 500) {
        return FieldError("", "lacks a part it needs");
    }
    return FieldError("", "cannot be read");
}

const std::string& StringRef(const json& value) {
    if (!value.is_string()) {
        ThrowWrongKind("a string", value);
    }
    return value.get_ref<const std::string&>();
}

const json& RequiredMember(const json& value, std::string_view key) {
    if (!value.is_object()) {
        ThrowWrongKind("an object", value);
    }
    const auto found = value.find(key);
    if (found == value.end()) {
        throw FieldError(std::string(key), "is missing");
    }
    return *found;
}

const json& RequiredElement(const json& value, std::size_t index) {
    if (!value.is_array()) {
        ThrowWrongKind("an array", value);
    }
    if (index >= value.size()) {
        throw FieldError(std::to_string(index), "is missing");
    }
    // The const operator[] does not check the index itself, so the test above must come first.
    return value[index];
}

} // namespace velodra_save
