#pragma once

// What the codec's own files share and its public headers do not show.

#include "port/save_codec/Codec.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velodra_save {

// The value a document gives an integer field of `width` bytes (1, 2 or 4): a string in base 0,
// anything else through ToInt; "argument out of range" outside the unsigned or signed range.
std::int64_t IntFieldValue(const nlohmann::json& value, std::size_t width, bool isSigned);

// How many elements a value holds for a fixed-count codec: an array its length, null none, an
// object its members, anything else one. Iterating the value visits exactly these.
std::size_t CountElements(const nlohmann::json& value);

// "raw field must be N bytes, got M": raw text of the wrong length for its field.
[[noreturn]] void ThrowRawLength(std::uint64_t expected, std::uint64_t actual);

// The string a value must be, or the JSON library's type error.
const std::string& StringRef(const nlohmann::json& value);

// `codec`'s encoding of `value` copied to `offset` of `into`. A codec that returns another number of
// bytes than its size is a programming fault (std::logic_error), never written past its field.
void EncodeInto(Bytes& into, std::size_t offset, const Codec& codec, const nlohmann::json& value);

// The code point at `at` as DecodeUtf8 reads it, moving `at` past it; at a sequence cut off by the
// end, U+FFFD with `at` moved to the end. `at` must be inside the text.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& at);

// The member `key` of an object; null when the value is no object or lacks it.
const nlohmann::json* MemberPtr(const nlohmann::json& value, std::string_view key);
// A member the value must have: the JSON library's key-not-found error otherwise, also when the
// value is no object.
const nlohmann::json& RequiredMember(const nlohmann::json& value, std::string_view key);

// True when all `size` bytes at `at` are zero.
bool AllZero(const std::uint8_t* at, std::size_t size);

// A name of `length` bytes written into a list's name field as the handheld games write one: up to
// and including its first terminator (0x50), all of it without one; the field's bytes behind stay.
void CopyNameThroughTerminator(const std::uint8_t* name, std::size_t length, std::uint8_t* field);

} // namespace velodra_save
