// The spreading blot that covers the castle map for an announcement and uncovers it again: black
// cells grow from ten random seeds into empty neighbours until the grid is full; uncovering draws
// the grid inverted, so the holes grow instead.

#include "game/fragments/warden_castle/Castle.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/RenderTargets.h"
#include "game/graphics/TexturedRects.h"
#include "port/runtime/GameLibrary.h"

#include <cstring>

extern "C" {
// Keeps a grid of two-bit cells in gBlot, where 0 is empty, 1 is growing and 2 is full, and steps
// it through a cycle of idle, covering, covered and uncovering. The start calls only request a
// phase; the next Blot_Update seeds the grid, later ones let it grow, and Blot_DrawFrame turns
// state and cells into black rectangles. Covering must finish before uncovering can start, and the
// reverse.
BlotTransition gBlot;
// Entries 0 to 7 are the offsets to a cell's neighbours, and 8 to 15 are random masks chosen by
// the number of empty neighbours. Blot_Grow needs both: with zero offsets a cell is its own
// neighbour, and growth ends at the seeds.
int16_t gBlotGrowthTable[20];
}

namespace {

constexpr std::int32_t kSeeds = 10;
constexpr std::uint64_t kSetFillColour = 0xF7000000u;
constexpr std::uint64_t kBlack32 = 0x00010001u;
constexpr std::uint16_t kBlack16 = 1;

// The remainder of a negative number is negative in C++, so -1 needs the addition to become the
// last cell.
std::int32_t Wrap(std::int32_t n) {
    n %= BLOT_CELLS;
    return n < 0 ? n + BLOT_CELLS : n;
}

bool Drawn(std::int32_t c) {
    const bool set = Blot_GetCell(c) != 0;
    return (gBlot.flags & BLOT_UNCOVERING) != 0 ? !set : set;
}

void DrawGrid() {
    Gfx_CallList(gFillSetupList);
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kSetFillColour, kBlack32);
    for (std::int32_t row = 0; row < BLOT_ROWS; ++row) {
        std::int32_t b = 0;
        while (b < BLOT_COLUMNS) {
            if (!Drawn(row * BLOT_COLUMNS + b)) {
                ++b;
                continue;
            }
            // Joins neighbouring drawn cells into one rectangle to save commands. Cells are 4
            // pixels wide and corners are inclusive: b = 2 with j = 3 covers x from 8 to 19.
            std::int32_t j = 1;
            while (b + j < BLOT_COLUMNS && Drawn(row * BLOT_COLUMNS + b + j)) {
                ++j;
            }
            Game::PutFillRect(4 * b, 4 * row, 4 * (b + j) - 1, 4 * row + 3);
            b += j;
        }
    }
    Gfx_CallList(g2dRestoreList);
}

} // namespace

extern "C" {

// Four cells share a byte, lowest bits first: cell 6 is in byte 1, shifted by 4.
int32_t Blot_GetCell(int32_t c) {
    return (gBlot.cells[c >> 2] >> (2 * (c & 3))) & 3;
}

void Blot_SetCell(int32_t c, int32_t value) {
    std::uint8_t& byte = gBlot.cells[c >> 2];
    const int shift = 2 * (c & 3);
    byte = static_cast<std::uint8_t>((byte & ~(3u << shift)) | ((static_cast<unsigned>(value) & 3u) << shift));
}

void Blot_Reset(void) {
    std::memset(&gBlot, 0, sizeof gBlot);
    // With zero passes Blot_Update would never grow the grid, and a started phase would not end.
    gBlot.passes = 1;
}

int32_t Blot_StartCover(void) {
    if (gBlot.state != BLOT_IDLE) {
        return 0;
    }
    gBlot.state = BLOT_STARTING;
    gBlot.flags &= static_cast<std::uint16_t>(~BLOT_UNCOVERING);
    return 1;
}

int32_t Blot_StartUncover(void) {
    if (gBlot.state != BLOT_COVERED) {
        return 0;
    }
    gBlot.state = BLOT_STARTING;
    gBlot.flags |= BLOT_UNCOVERING;
    return 1;
}

int32_t Blot_IsCovered(void) {
    return gBlot.state == BLOT_COVERED ? 1 : 0;
}

int32_t Blot_IsIdle(void) {
    return gBlot.state == BLOT_IDLE ? 1 : 0;
}

int32_t Blot_Grow(void) {
    const std::int16_t* offsets = gBlotGrowthTable;
    const std::int16_t* masks = gBlotGrowthTable + 8;
    for (std::int32_t pass = 0; pass < gBlot.passes; ++pass) {
        std::int32_t filled = 0;
        std::int32_t growing = 0;
        // The scan changes the grid in place, so a cell started at a higher index can itself grow
        // within the same pass.
        for (std::int32_t c = 0; c < BLOT_CELLS; ++c) {
            const std::int32_t value = Blot_GetCell(c);
            if (value == 2) {
                ++filled;
                continue;
            }
            if (value != 1) {
                continue;
            }
            ++growing;
            std::int32_t neighbours[8];
            std::int32_t empty = 0;
            for (std::int32_t k = 0; k < 8; ++k) {
                neighbours[k] = Wrap(c + offsets[k]);
                empty += Blot_GetCell(neighbours[k]) == 0 ? 1 : 0;
            }
            if (empty == 0) {
                Blot_SetCell(c, 2);
                continue;
            }
            // Growth needs every masked bit to be zero, so a mask of 3 lets about one try in four
            // through and a mask of 0 lets all through.
            if ((Random_LibNext() & static_cast<std::uint16_t>(masks[empty - 1])) != 0) {
                continue;
            }
            std::int32_t k = static_cast<std::int32_t>(Random_LibNext() & 7u);
            // Searches round from a random start; it ends because at least one neighbour is known
            // to be empty.
            do {
                k = (k + 1) & 7;
            } while (Blot_GetCell(neighbours[k]) != 0);
            Blot_SetCell(neighbours[k], 1);
        }
        // A grid with no growing edge left can never fill (cells the neighbour table cannot
        // reach): it counts as complete rather than holding the announcement for ever.
        if (filled == BLOT_CELLS || growing == 0) {
            return 1;
        }
    }
    return 0;
}

void Blot_Update(void) {
    switch (gBlot.state) {
    case BLOT_STARTING:
        std::memset(gBlot.cells, 0, sizeof gBlot.cells);
        // Seeds may fall on the same cell, so ten is the upper limit.
        for (std::int32_t i = 0; i < kSeeds; ++i) {
            const std::uint32_t x = Random_LibNext() % BLOT_COLUMNS;
            const std::uint32_t y = Random_LibNext() % BLOT_ROWS;
            Blot_SetCell(static_cast<std::int32_t>(x + BLOT_COLUMNS * y), 1);
        }
        gBlot.state = (gBlot.flags & BLOT_UNCOVERING) != 0 ? BLOT_UNCOVERING_STATE : BLOT_COVERING;
        break;
    case BLOT_COVERING:
    case BLOT_UNCOVERING_STATE:
        if (gBlot.passes > 0 && Blot_Grow() != 0) {
            gBlot.state = gBlot.state == BLOT_COVERING ? BLOT_COVERED : BLOT_IDLE;
        }
        break;
    default:
        break;
    }
}

void Blot_DrawFrame(void) {
    const bool uncovering = (gBlot.flags & BLOT_UNCOVERING) != 0;
    switch (gBlot.state) {
    case BLOT_STARTING:
        if (!uncovering) {
            DrawGrid();
            break;
        }
        // The cells still hold the finished cover here, and drawn inverted they would vanish for a
        // frame, so the screen is filled whole instead.
        [[fallthrough]];
    case BLOT_COVERED:
        Gfx_FillRect(&gDlCursor, 0, 0, 640, 480, kBlack16);
        break;
    case BLOT_COVERING:
    case BLOT_UNCOVERING_STATE:
        DrawGrid();
        break;
    default:
        break;
    }
}

} // extern "C"
