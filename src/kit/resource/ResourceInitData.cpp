/*
 * Supplies the starting values that the loader's header and description readers overwrite.
 */
#include "kit/resource/ResourceInitData.h"

namespace Kit {

ResourceInitData ResourceInitData::MakeDefault(const ResourceIdentifier& identifier) {
    ResourceInitData data;
    data.Identifier = identifier;
    data.Version = -1;
    // Stays in place for XML files and JSON descriptions, whose readers set no id.
    data.Id = 0xDEADBEEFDEADBEEFULL;
    return data;
}

} // namespace Kit
