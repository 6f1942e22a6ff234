#pragma once

// What the codec's own files share and its public headers do not show.

#include "port/save_codec/Codec.h"
#include "port/save_codec/Document.h"
#include "port/save_codec/Error.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velodra_save {

// The value a document gives an integer field of `width` bytes (1, 2 or 4): a string in base 0,
// anything else through ToInt; "argument out of range" outside the unsigned or signed range.
std::int64_t IntFieldValue(const velodra_save::Document& value, std::size_t width, bool isSigned);

// How many elements a value holds for a fixed-count codec: an array its length, null none, an
// object its members, anything else one. Iterating the value visits exactly these.
std::size_t CountElements(const velodra_save::Document& value);

// "raw field must be N bytes, got M": raw text of the wrong length for its field.
[[noreturn]] void ThrowRawLength(std::uint64_t expected, std::uint64_t actual);

// The refusals of a document's values, as FieldError (Error.h): "a string", "an object"... for
// KindName and the texts expected.
std::string KindName(const velodra_save::Document& value);
// "must be " + expected + ", not " + KindName(value), for the value itself.
[[noreturn]] void ThrowWrongKind(std::string_view expected, const velodra_save::Document& value);
// The JSON library's error as a FieldError for the value itself, without the library's text.
FieldError LibraryFieldError(const velodra_save::Document::exception& error);

// The string a value must be ("must be a string, not ...").
const std::string& StringRef(const velodra_save::Document& value);

// step's result; a FieldError or a JSON library error leaving it gets `segment()` in front of its
// path. The segment is made only on the way out.
template <typename Segment, typename Step>
decltype(auto) InPath(Segment&& segment, Step&& step) {
    try {
        return std::forward<Step>(step)();
    } catch (const FieldError& error) {
        throw error.Within(segment());
    } catch (const velodra_save::Document::exception& error) {
        throw LibraryFieldError(error).Within(segment());
    }
}

// The most levels of arrays and objects a document may nest, the document itself the first: the
// documents the codec writes nest fewer than ten, and the JSON library compares and copies values by
// recursion, which a deeper one would carry past the end of the stack.
inline constexpr std::size_t kMaxDocumentDepth = 64;
// "the document nests arrays and objects more than 64 levels deep" for a deeper value.
void CheckDocumentDepth(const velodra_save::Document& document);
// The same for a part of a document at `level` of it, the document itself level 1.
void CheckPartDepth(const velodra_save::Document& part, std::size_t level);

// The depth check of two documents that an encoder compares part by part: each part compared with
// Equal is checked in the comparison's own walk, and Finish checks what of both documents no
// comparison walked. So an edit costs no walk of its documents beyond the comparisons it needs.
class NestingCheck {
  public:
    NestingCheck(const velodra_save::Document& a, const velodra_save::Document& b) : mA(a), mB(b) {}
    // partA == partB as the JSON library compares them, both walked to their ends and refused when
    // either nests too deep; `level` is their level in their documents.
    bool Equal(const velodra_save::Document& partA, const velodra_save::Document& partB, std::size_t level);
    void Finish();

  private:
    const velodra_save::Document& mA;
    const velodra_save::Document& mB;
    std::vector<const velodra_save::Document*> mWalked;
};

// InPath for a member's key and for an array's element.
template <typename Step>
decltype(auto) InField(std::string_view key, Step&& step) {
    return InPath([key] { return std::string(key); }, std::forward<Step>(step));
}
template <typename Step>
decltype(auto) InElement(std::size_t index, Step&& step) {
    return InPath([index] { return std::to_string(index); }, std::forward<Step>(step));
}

// `codec`'s encoding of `value` copied to `offset` of `into`. A codec that returns another number of
// bytes than its size is a programming fault (std::logic_error), never written past its field.
void EncodeInto(Bytes& into, std::size_t offset, const Codec& codec, const velodra_save::Document& value);

// The code point at `at` as DecodeUtf8 reads it, moving `at` past it; at a sequence cut off by the
// end, U+FFFD with `at` moved to the end. `at` must be inside the text.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& at);

// The member `key` of an object; null when the value is no object or lacks it.
const velodra_save::Document* MemberPtr(const velodra_save::Document& value, std::string_view key);
// A member the value must have: "<key> is missing", or "must be an object, not ..." for a value
// that is no object.
const velodra_save::Document& RequiredMember(const velodra_save::Document& value, std::string_view key);
// The element an array must have: "<index> is missing", or "must be an array, not ...".
const velodra_save::Document& RequiredElement(const velodra_save::Document& value, std::size_t index);

// a == b for short texts such as keys, in a few word loads instead of a loop over the bytes.
inline bool EqualKeys(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const auto word = [](const char* at, auto width) {
        decltype(width) value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (word(a.data() + i, std::uint64_t{}) != word(b.data() + i, std::uint64_t{})) {
                return false;
            }
        }
        return word(a.data() + n - 8, std::uint64_t{}) == word(b.data() + n - 8, std::uint64_t{});
    }
    if (n >= 4) {
        return word(a.data(), std::uint32_t{}) == word(b.data(), std::uint32_t{}) &&
               word(a.data() + n - 4, std::uint32_t{}) == word(b.data() + n - 4, std::uint32_t{});
    }
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

// Builds an object whose members come in key order: the decoders of the records a save holds
// hundreds of build their objects this way. Appended at the end, a member costs two key comparisons
// and a rebalance; made from a template of the keys (KeyTemplate), whose copy makes its nodes
// without comparing any key, it costs one comparison. A key the template lacks goes in before the
// template's next one; every key of the template must be added.
class Members {
  public:
    explicit Members(velodra_save::Document& object)
        : mObject(object.get_ref<velodra_save::Document::object_t&>()), mNext(mObject.end()) {}
    // `object` must be null, which owns nothing: the template's copy is made in its place.
    Members(velodra_save::Document& object, const velodra_save::Document& keys)
        : mObject((assert(object.is_null()), *std::construct_at(&object, keys))
                      .get_ref<velodra_save::Document::object_t&>()),
          mNext(mObject.begin()) {}
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;
    ~Members() { assert(mNext == mObject.end() || std::uncaught_exceptions() > 0); }

    template <typename Value>
    void Add(std::string_view key, Value&& value) {
        if (mNext != mObject.end() && EqualKeys(mNext->first, key)) {
            // The template's null owns nothing, so the value is made in its place: an assignment
            // would build, swap and destroy a temporary for every member.
            assert(mNext->second.is_null());
            std::construct_at(&mNext->second, std::forward<Value>(value));
            ++mNext;
            return;
        }
        mObject.emplace_hint(mNext, key, std::forward<Value>(value));
    }
    // The member `key` as a null for the caller to build in place, such as an object of Members of
    // its own: a member built apart and then moved in leaves a value behind to destroy.
    velodra_save::Document& Place(std::string_view key) {
        if (mNext != mObject.end() && EqualKeys(mNext->first, key)) {
            assert(mNext->second.is_null());
            return (mNext++)->second;
        }
        return mObject.emplace_hint(mNext, key, nullptr)->second;
    }

  private:
    velodra_save::Document::object_t& mObject;
    velodra_save::Document::object_t::iterator mNext;
};

// Byte-wise order of two short texts, as the objects order their keys, compared in line: the key
// lookups of the record encoders compare a few bytes at a time.
inline int CompareKeys(std::string_view a, std::string_view b) {
    const std::size_t both = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < both; ++i) {
        if (a[i] != b[i]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Names as a table writes them, each with the reading a lookup of it gives, found by one hash and
// one comparison: a save names hundreds of species and moves just so. The first of a name is kept.
class NameReadings {
  public:
    explicit NameReadings(const std::vector<std::pair<std::string_view, std::int32_t>>& names);
    // The reading of the name, or null for a name the table does not write.
    const std::int32_t* Find(std::string_view name) const;

  private:
    struct Slot {
        std::string_view name;
        std::int32_t reading = 0;
        bool used = false;
    };
    std::vector<Slot> mSlots; // a power of two, at most half used
};

// An object of these keys, each null: the template of Members.
velodra_save::Document KeyTemplate(std::initializer_list<std::string_view> keys);

// True when all `size` bytes at `at` are zero.
bool AllZero(const std::uint8_t* at, std::size_t size);

// A name of `length` bytes written into a list's name field as the handheld games write one: up to
// and including its first terminator (0x50), all of it without one; the field's bytes behind stay.
void CopyNameThroughTerminator(const std::uint8_t* name, std::size_t length, std::uint8_t* field);

} // namespace velodra_save
