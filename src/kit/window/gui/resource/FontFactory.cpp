#include "kit/window/gui/resource/FontFactory.h"

#include "kit/resource/BinaryReader.h"
#include "kit/window/gui/resource/Font.h"

#include <cstddef>
#include <cstdint>

namespace Kit {

std::shared_ptr<IResource>
ResourceFactoryBinaryFontV0::ReadResource(std::shared_ptr<File> file,
                                          std::shared_ptr<ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto font = std::make_shared<Font>(initData);
    // The reader stands at the start of the payload; everything from there to the end is the font.
    const std::uint64_t position = std::get<1>(file->Reader)->GetPosition();
    if (file->Buffer && position < file->Buffer->size()) {
        font->Data.assign(file->Buffer->begin() + static_cast<std::ptrdiff_t>(position), file->Buffer->end());
    }
    return font;
}

} // namespace Kit
