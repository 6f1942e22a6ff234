// The academy library overlay's entry, its data addresses and the resets of its state.

#include "AcademyLibAccess.h"

#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/Lifting.h"

#include <cstddef>
#include <cstdint>

AcademyLibData gAcademyLibData = {};

namespace AcademyLibDetail {

const void* LiftedData(std::uint32_t address) {
    const void* host = Port_LiftPointer(address);
    // An address the lifting does not know comes back as itself: nothing there to read.
    return reinterpret_cast<std::uintptr_t>(host) > 0xFFFFFFFFu ? host : nullptr;
}

void CallLibraryList(std::uint32_t address) {
    if (const void* list = LiftedData(address)) {
        Gfx_CallList(static_cast<const DisplayCommand*>(list));
    }
}

const ImageRecord* NodePicture(const UiNode* node) {
    if (node == nullptr || node->type != UI_NODE_IMAGE) {
        return nullptr;
    }
    const auto* image = reinterpret_cast<const UiImageNode*>(node);
    return Image_Get(image->group, image->index);
}

std::size_t NodeRecordBytes(const UiNode* node) {
    if (node == nullptr) {
        return 0;
    }
    switch (node->type) {
    case UI_NODE_BOX:
        return sizeof(UiBoxNode);
    case UI_NODE_IMAGE:
        return sizeof(UiImageNode);
    case UI_NODE_TEXT:
        return sizeof(UiTextNode);
    default:
        return sizeof(UiNode);
    }
}

} // namespace AcademyLibDetail

extern "C" {

uint32_t AcademyLib_Main(uint32_t /*argument*/, void* /*pointer*/) {
    return 0;
}

void AcademyLib_ResetForTests(void) {
    gAcademyLibData = AcademyLibData{};
    AcademyLibDetail::ResetBackground();
    AcademyLibDetail::ResetProgress();
    AcademyLibDetail::ResetNodeFx();
    AcademyLibDetail::ResetCallbacks();
    AcademyLibDetail::ResetTextLists();
    AcademyLibDetail::ResetMarkers();
}

} // extern "C"
