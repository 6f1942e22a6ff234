#pragma once

// Moving a monster between the Lab's boxes in the flash save and a Lumetta save, as the Lab PC does
// through a Cartlink: the Lab keeps the game's 60-byte entry (second-generation species and moves),
// a Lumetta save its own record of its generation, and a move converts field by field. A first-
// generation save gets its types from its species and the Lab's held item as the catch rate; the
// Lab gets the catch rate back as the held item, friendship 70 and the level the experience gives.
// Every result is the record its codec decodes from the bytes it encodes the result to.

#include "port/save_codec/Document.h"

#include <cstdint>
#include <string>

namespace Port {

// The Lumetta save a monster comes from: its kind and its player.
struct LumoOwner {
    std::string kind; // "ostrel" marks the Lab's own-trainer flag on its player's Voltikin
    std::int64_t trainerId = 0;
    std::string trainerName;
};

// Why a Lab entry cannot go to a save of that generation (1 or 2), or empty when it can.
std::string LabMonProblem(const velodra_save::Document& entry, int generation);
// Why a save's record cannot go to the Lab, or empty when it can.
std::string LumoMonProblem(const velodra_save::Document& record, int generation);

// The save's record of a Lab entry, in its party form when `party` is set. Throws
// velodra_save::Error (LabMonProblem's text among them) when the entry does not fit.
velodra_save::Document LabMonToLumo(const velodra_save::Document& entry, int generation, bool party);
// The Lab entry of a save's record; throws as LabMonToLumo does.
velodra_save::Document LumoMonToLab(const velodra_save::Document& record, int generation,
                                    const LumoOwner& owner);

// A copy in which a nickname stored as {"text", "raw"} is its text alone.
velodra_save::Document NicknameAsText(const velodra_save::Document& record);

} // namespace Port
