/*
 * Turns the matrix addresses recorded during a frame into float matrices grouped by key, either in
 * bulk from the raw entries or one at a time from floats that are ready.
 */
#include "port/interp/Frame.h"

#include <cstring>

namespace Port {

void ConvertFixedMatrix(const std::uint32_t words[16], float out[16]) {
    for (int k = 0; k < 8; ++k) {
        const std::uint32_t whole = words[k];
        const std::uint32_t fraction = words[8 + k];
        // Integer halves sit in words 0-7 and fractions in words 8-15, two elements to a word:
        // 0x0001FFFF with 0x80008000 gives 1.5 and -0.5.
        const auto high = static_cast<std::int32_t>((whole & 0xFFFF0000u) | (fraction >> 16));
        const auto low = static_cast<std::int32_t>((whole << 16) | (fraction & 0xFFFFu));
        out[2 * k] = static_cast<float>(high) / 65536.0f;
        out[2 * k + 1] = static_cast<float>(low) / 65536.0f;
    }
}

void Frame::Finish() {
    mMatrices.reserve(mMatrices.size() + mRawEntries.size());
    for (const RawEntry& raw : mRawEntries) {
        // The matrix memory is read here, not when its address was recorded, so it must still hold
        // its contents now.
        std::uint32_t words[16];
        std::memcpy(words, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(raw.matrix)),
                    sizeof(words));
        InterpMatrix& m = mMatrices.emplace_back();
        m.address = raw.matrix;
        m.key = raw.key;
        ConvertFixedMatrix(words, m.m);
        mGroups[raw.key].push_back(static_cast<std::int32_t>(mMatrices.size() - 1));
    }
    // With the list emptied, a second call adds no duplicates.
    mRawEntries.clear();
}

void Frame::AddMatrix(std::uint64_t address, std::uint64_t key, const float m[16]) {
    InterpMatrix& entry = mMatrices.emplace_back();
    entry.address = address;
    entry.key = key;
    std::memcpy(entry.m, m, sizeof(entry.m));
    mGroups[key].push_back(static_cast<std::int32_t>(mMatrices.size() - 1));
}

} // namespace Port
