#include "port/save_codec/Error.h"

#include "CodecDetail.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace velodra_save {

using nlohmann::json;

namespace {

std::string FieldMessage(const std::string& path, const std::string& problem) {
    return (path.empty() ? std::string("the value") : path) + " " + problem;
}

} // namespace

FieldError::FieldError(std::string path, std::string problem)
    : Error(FieldMessage(path, problem)), mPath(std::move(path)), mProblem(std::move(problem)) {}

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
    if (error.id >= 400 && error.id < 500) {
        return FieldError("", "lacks a part it needs");
    }
    return FieldError("", "cannot be read");
}

namespace {

// Whether arrays and objects nest more than `levels` deep in a value that is one, the value itself
// the first level. The recursion itself stops at the limit; members that are no array or object,
// most of a document, cost no call.
bool NestsDeeper(const json& value, std::size_t levels) {
    if (levels == 0) {
        return true;
    }
    if (value.is_array()) {
        for (const json& element : value.get_ref<const json::array_t&>()) {
            if (element.is_structured() && NestsDeeper(element, levels - 1)) {
                return true;
            }
        }
        return false;
    }
    for (const auto& member : value.get_ref<const json::object_t&>()) {
        if (member.second.is_structured() && NestsDeeper(member.second, levels - 1)) {
            return true;
        }
    }
    return false;
}

[[noreturn]] void ThrowTooDeep() {
    throw Error("the document nests arrays and objects more than " + std::to_string(kMaxDocumentDepth) +
                " levels deep");
}

void CheckNesting(const json& value, std::size_t levels) {
    if (value.is_structured() && NestsDeeper(value, levels)) {
        ThrowTooDeep();
    }
}

// a == b, each walked to its end with no more than `levels` levels (the values themselves the
// first): arrays element by element and objects member by member in key order, as the library's
// comparison of vectors and maps pairs them, the rest of the longer one only checked.
bool EqualWithin(const json& a, const json& b, std::size_t levels) {
    if (!a.is_structured() && !b.is_structured()) {
        return a == b;
    }
    if (a.type() != b.type()) {
        CheckNesting(a, levels);
        CheckNesting(b, levels);
        return false;
    }
    if (levels == 0) {
        ThrowTooDeep();
    }
    bool equal = a.size() == b.size();
    if (a.is_array()) {
        const json::array_t& x = a.get_ref<const json::array_t&>();
        const json::array_t& y = b.get_ref<const json::array_t&>();
        const std::size_t both = std::min(x.size(), y.size());
        for (std::size_t i = 0; i < both; ++i) {
            equal = EqualWithin(x[i], y[i], levels - 1) && equal;
        }
        for (const json::array_t* longer : {&x, &y}) {
            for (std::size_t i = both; i < longer->size(); ++i) {
                CheckNesting((*longer)[i], levels - 1);
            }
        }
        return equal;
    }
    const json::object_t& x = a.get_ref<const json::object_t&>();
    const json::object_t& y = b.get_ref<const json::object_t&>();
    auto i = x.begin();
    auto j = y.begin();
    for (; i != x.end() && j != y.end(); ++i, ++j) {
        if (i->first == j->first) {
            equal = EqualWithin(i->second, j->second, levels - 1) && equal;
        } else {
            equal = false;
            CheckNesting(i->second, levels - 1);
            CheckNesting(j->second, levels - 1);
        }
    }
    for (; i != x.end(); ++i) {
        CheckNesting(i->second, levels - 1);
    }
    for (; j != y.end(); ++j) {
        CheckNesting(j->second, levels - 1);
    }
    return equal;
}

// NestsDeeper, going round the parts in `walked` (sorted).
bool NestsDeeperAround(const json& value, std::size_t levels, const std::vector<const json*>& walked) {
    if (levels == 0) {
        return true;
    }
    const auto deeper = [&](const json& child) {
        return child.is_structured() &&
               !std::binary_search(walked.begin(), walked.end(), &child, std::less<>()) &&
               NestsDeeperAround(child, levels - 1, walked);
    };
    if (value.is_array()) {
        const json::array_t& elements = value.get_ref<const json::array_t&>();
        return std::any_of(elements.begin(), elements.end(), deeper);
    }
    const json::object_t& members = value.get_ref<const json::object_t&>();
    return std::any_of(members.begin(), members.end(),
                       [&](const auto& member) { return deeper(member.second); });
}

} // namespace

void CheckDocumentDepth(const json& document) {
    CheckNesting(document, kMaxDocumentDepth);
}

void CheckPartDepth(const json& part, std::size_t level) {
    if (level > kMaxDocumentDepth) {
        if (part.is_structured()) {
            ThrowTooDeep();
        }
        return;
    }
    CheckNesting(part, kMaxDocumentDepth - level + 1);
}

bool NestingCheck::Equal(const json& partA, const json& partB, std::size_t level) {
    mWalked.push_back(&partA);
    mWalked.push_back(&partB);
    if (level > kMaxDocumentDepth) {
        CheckPartDepth(partA, level);
        CheckPartDepth(partB, level);
        return partA == partB;
    }
    return EqualWithin(partA, partB, kMaxDocumentDepth - level + 1);
}

void NestingCheck::Finish() {
    std::sort(mWalked.begin(), mWalked.end(), std::less<>());
    for (const json* document : {&mA, &mB}) {
        if (document->is_structured() &&
            !std::binary_search(mWalked.begin(), mWalked.end(), document, std::less<>()) &&
            NestsDeeperAround(*document, kMaxDocumentDepth, mWalked)) {
            ThrowTooDeep();
        }
    }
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
    return value[index];
}

} // namespace velodra_save
