// How deep a document may nest, and the comparisons of the edit encoders that check it on the way:
// the JSON library compares and copies values by recursion, so a value nested deep enough would
// carry it past the end of the stack.
#include "CodecDetail.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace velodra_save {

using json = velodra_save::Document;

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

// value == value, walked to its end with no more than `levels` levels: a value equals itself unless
// it holds a NaN or a discarded value, which the library finds equal to nothing.
bool SelfEqualWithin(const json& value, std::size_t levels) {
    if (!value.is_structured()) {
        return !value.is_discarded() &&
               !(value.is_number_float() && std::isnan(value.get_ref<const json::number_float_t&>()));
    }
    if (levels == 0) {
        ThrowTooDeep();
    }
    bool equal = true;
    if (value.is_array()) {
        for (const json& element : value.get_ref<const json::array_t&>()) {
            equal = SelfEqualWithin(element, levels - 1) && equal;
        }
        return equal;
    }
    for (const auto& member : value.get_ref<const json::object_t&>()) {
        equal = SelfEqualWithin(member.second, levels - 1) && equal;
    }
    return equal;
}

// a == b, each walked to its end with no more than `levels` levels (the values themselves the
// first): arrays element by element and objects member by member in key order, as the library's
// comparison of vectors and maps pairs them, the rest of the longer one only checked.
bool EqualWithin(const json& a, const json& b, std::size_t levels) {
    if (&a == &b) {
        return SelfEqualWithin(a, levels);
    }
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
        if (CompareKeys(i->first, j->first) == 0) {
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
    const auto check = [this](const json& document) {
        if (document.is_structured() &&
            !std::binary_search(mWalked.begin(), mWalked.end(), &document, std::less<>()) &&
            NestsDeeperAround(document, kMaxDocumentDepth, mWalked)) {
            ThrowTooDeep();
        }
    };
    check(mA);
    // A document compared with itself is walked once.
    if (&mB != &mA) {
        check(mB);
    }
}

} // namespace velodra_save
