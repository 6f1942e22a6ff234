#pragma once

// Loading and saving a store of the enhancement files: the whole file parsed at once, the whole
// image written atomically. A store has `count` and `dirty`; its Parse and Serialize do the rest.

#include "port/enhancements/TrainerMemory.h"

#include <cstdint>
#include <cstdlib>

namespace Port::Enhancements {

template <typename Store>
int LoadStoreFile(Store* store, const char* path, int (*parse)(Store*, const std::uint8_t*, std::size_t)) {
    store->count = 0;
    store->dirty = 0;
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    const int read = Enh_ReadWholeFile(path, &bytes, &size);
    if (read != 0) {
        return read;
    }
    const int parsed = parse(store, bytes, size);
    std::free(bytes);
    return parsed;
}

template <typename Store>
int SaveStoreFile(Store* store, const char* path, std::size_t (*serialize)(const Store*, std::uint8_t**)) {
    std::uint8_t* bytes = nullptr;
    const std::size_t size = serialize(store, &bytes);
    if (size == 0) {
        return -1;
    }
    const int written = Enh_WriteFileAtomic(path, bytes, size);
    std::free(bytes);
    if (written != 0) {
        return -1;
    }
    store->dirty = 0;
    return 0;
}

} // namespace Port::Enhancements
