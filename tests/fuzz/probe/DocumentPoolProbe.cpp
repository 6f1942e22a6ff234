// A target for checking that AddressSanitizer sees into the save document's pool in the tree it is
// built in: the pool's blocks come from its own chunks, which the sanitizer knows nothing of unless
// the pool poisons a block when it is freed. The input "read-freed" reads a member of an object
// through a reference kept after the member was erased, which must end in the sanitizer's report;
// any other input does nothing.
#include "FuzzSeeds.h"

#include "port/save_codec/Document.h"

#include <cstdint>
#include <cstdio>
#include <string>

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds&) {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (std::string(reinterpret_cast<const char*>(data), size) != "read-freed") {
        return 0;
    }
    velodra_save::Document document = velodra_save::Document::object();
    document["kept"] = 1;
    document["erased"] = 2;
    const velodra_save::Document& erased = document["erased"];
    document.erase("erased");
    // The member lived in a map node from the pool, freed by the erase.
    std::printf("erased member's type after the erase: %d\n", static_cast<int>(erased.type()));
    return 0;
}
