#pragma once

// The save code over the host's own flash chip and its file (PORT_FLASH_FILE), instead of a flash of
// the test's own: pages are programmed and sectors erased through the chip's command register and
// DMA as the console's flash routines do, without their timed status polls, so that no game thread
// is needed; the batches are the chip's, which writes its file at each batch's end.

#include "game/save/SaveBanks.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace KorvaneTest {

class HostChipFlash {
  public:
    HostChipFlash();
    ~HostChipFlash();
    HostChipFlash(const HostChipFlash&) = delete;
    HostChipFlash& operator=(const HostChipFlash&) = delete;

    // Called after the end of every batch (once the chip has written its file, or failed to), for a
    // test that stops a process there.
    static inline std::function<void()> afterBatch;
    // Called as every batch begins, before the chip is touched.
    static inline std::function<void()> beforeBatch;

    // The chip's whole image as it holds it now (which its file may not, after a refused write).
    static std::vector<std::uint8_t> Image();

  private:
    static std::int32_t Transfer(void* buffer, std::uint32_t firstPage, std::uint32_t count, std::int32_t write);
    static std::int32_t Erase(std::uint32_t sector);
    static void Begin();
    static std::int32_t End();
};

} // namespace KorvaneTest
