#pragma once

// What the codec tests compare: bytes as hex, and a call's outcome as one text, so that a table holds
// successes and failures side by side.

#include "port/save_codec/Document.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Values.h"

#include <cstddef>
#include <string>

namespace SaveCodecTest {

// `depth` arrays, each the only element of the one around it, built without recursion (the JSON
// library frees it without recursion too).
inline velodra_save::Document Nested(std::size_t depth) {
    velodra_save::Document root = velodra_save::Document::array();
    velodra_save::Document* at = &root;
    for (std::size_t i = 1; i < depth; ++i) {
        at->push_back(velodra_save::Document::array());
        at = &at->back();
    }
    return root;
}

// The text every document encoder refuses a document with arrays and objects nested too deep.
inline const std::string kTooDeep = "the document nests arrays and objects more than 64 levels deep";

inline velodra_save::Bytes Hex(const std::string& text) {
    return velodra_save::FromHex(text);
}

inline std::string HexOf(const velodra_save::Bytes& bytes) {
    return velodra_save::ToHex(bytes.data(), bytes.size());
}

// The message of the FieldError a call that returns nothing stops with, or "no refusal".
template <typename Call>
std::string Refusal(Call&& call) {
    try {
        call();
    } catch (const velodra_save::FieldError& error) {
        return error.what();
    }
    return "no refusal";
}

// The bytes a call returns in hex, the codec's message, or the kind of the JSON library's error.
template <typename Call>
std::string Result(Call&& call) {
    try {
        return HexOf(call());
    } catch (const velodra_save::Error& error) {
        return error.what();
    } catch (const velodra_save::Document::out_of_range&) {
        return "json key not found";
    } catch (const velodra_save::Document::type_error& error) {
        return std::string("json type error: ") + error.what();
    }
}

} // namespace SaveCodecTest
