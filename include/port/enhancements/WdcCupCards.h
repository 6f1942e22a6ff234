#pragma once

// The castle screen's cards in cup format, called by the castle screen at its set-up, cursor moves
// and unfold and fold steps; each answers 0 (the castle goes on its own way) unless cup format is
// on and the cursor's room is in a cup. Game threads only.

#include <stdint.h>

// What a card shows: the battle's room index (-1 and -2 the extra trainers), its colour, the row's
// two text numbers less 1 and the castle screen's face of that battle.
typedef struct CupCard {
    int32_t room;
    uint8_t colour[4];
    int32_t numbers[2];
    void* picture;
} CupCard;

extern "C" {
// Reads the rooms' colours from the castle's three layouts until all three have answered.
void Enh_WdcCupLoadColours(void);
// Battle 0..7 of the shown cup: 0 when the cursor's cup table is not loaded or lacks the battle.
int32_t Enh_WdcCupCardInfo(int32_t cup, int32_t battle, CupCard* card);
// Builds the cup's cards for the cursor's entry (1), instead of the castle's own.
int32_t Enh_WdcCupCardsUnfold(int32_t entry);
// One frame of the panel manager's unfold or fold (1: taken over); the step moves on 0, 1, 2.
int32_t Enh_WdcCupUnfoldStep(uint16_t* step);
int32_t Enh_WdcCupFoldStep(uint16_t* step);
// The leaders placed at once when the castle built its panels, moving when the cursor moves, and
// slid in with the castle's panels.
void Enh_WdcCupShowSelection(void);
void Enh_WdcCupSelectionChanged(void);
void Enh_WdcCupSlideInPanels(void);
// The entry of the cup's first room, whose emblem and tint every room of the cup shows.
int32_t Enh_WdcCupListEntry(int32_t entry);
}

namespace Port::Enhancements {
void ResetWdcCupCardsForTests();
} // namespace Port::Enhancements
