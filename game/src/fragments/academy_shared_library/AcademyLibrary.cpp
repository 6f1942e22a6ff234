// The academy library overlay's entry, its data addresses and the resets of its state.

#include "AcademyLibAccess.h"

#include "game/fragments/academy_shared_library/AcademyLibrary.h"

#include "port/runtime/Lifting.h"

#include <cstdint>

AcademyLibData gAcademyLibData = {};

namespace AcademyLibDetail {

const void* LiftedData(std::uint32_t address) {
    const void* host = Port_LiftPointer(address);
    // An address the lifting does not know comes back as itself: nothing there to read.
    return reinterpret_cast<std::uintptr_t>(host) > 0xFFFFFFFFu ? host : nullptr;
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
}

} // extern "C"
