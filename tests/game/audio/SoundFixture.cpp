/*
 * Puts the sound driver between synthetic data and a set of application callbacks. The callbacks
 * are plain functions with no object of their own, so they share one static record, sFake, which
 * tests reach through App(). Each fixture resets the driver and that record first; a test then
 * fills data, calls Start and steps resets or loads by hand.
 */
#include "SoundFixture.h"

#include "game/core/Application.h"
#include "game/audio/AudioDma.h"

#include "port/runtime/RomImage.h"

namespace KorvaneTest {

namespace {

SoundApplicationFake sFake;

std::int32_t SetAudioRate(std::uint32_t asked) {
    sFake.askedRates.push_back(asked);
    // Granting a rate other than the one asked lets a test tell which of the two the driver goes
    // on with.
    return static_cast<std::int32_t>(asked + 6);
}

void PatchAnnouncerTables(void* fontTable, void* /*sampleBankTable*/) {
    const auto* bytes = static_cast<const std::uint8_t*>(fontTable);
    sFake.patchCalls += 1;
    sFake.patchedFontCount = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

std::int32_t TakeAnnouncerSwitch(std::uint32_t fontAddress[3], std::uint32_t fontSize[3],
                                 std::uint32_t bankAddress[3], std::uint32_t bankSize[3]) {
    // Calling an empty std::function would throw, so an unset switch answers 0 here.
    return sFake.takeSwitch ? sFake.takeSwitch(fontAddress, fontSize, bankAddress, bankSize) : 0;
}

std::int32_t QueueAudioBuffer(const void* pcm, std::uint32_t bytes) {
    // Keeps the address and the length, not the samples.
    sFake.outputBuffers.emplace_back(pcm, bytes);
    return 0;
}

std::uint32_t AudioBufferRemaining() {
    return sFake.outputRemaining;
}

} // namespace

SoundFixture::SoundFixture() {
    Game::ResetSoundDriverForTests();
    RecordedDmaPieces().clear();
    sFake = SoundApplicationFake{};
    GameApplication app{};
    app.Port_SetAudioRate = SetAudioRate;
    app.Lang_PatchAnnouncerTables = PatchAnnouncerTables;
    app.Lang_TakeAnnouncerSwitch = TakeAnnouncerSwitch;
    app.Port_QueueAudioBuffer = QueueAudioBuffer;
    app.Port_GetAudioBufferRemaining = AudioBufferRemaining;
    Game_InstallApplication(&app);
    // One sequence, so that the driver has tables; tests that need others replace it.
    data.sequences = {SoundEntry{}};
}

SoundFixture::~SoundFixture() {
    Game::ResetSoundDriverForTests();
    Game_InstallApplication(nullptr);
    Port_SetRomImageForTests(nullptr, 0);
}

SoundApplicationFake& SoundFixture::App() {
    return sFake;
}

void SoundFixture::Start(void* buffer, std::uint32_t size) {
    data.Install();
    Audio_StartDriver(buffer, size);
}

void SoundFixture::StartAgain(void* buffer, std::uint32_t size) {
    Audio_StartDriver(buffer, size);
}

int SoundFixture::FinishReset() {
    int calls = 0;
    // The limit ends the loop, with 1000 returned, if a reset never finishes.
    while (gSoundDriver.resetStatus != 0 && calls < 1000) {
        Audio_StepReset();
        ++calls;
    }
    return calls;
}

void SoundFixture::LoadFrames(int n, int reset) {
    for (int i = 0; i < n; ++i) {
        SoundLoad_ProcessLoads(reset);
    }
}

} // namespace KorvaneTest
