// Mini-game 4's players: each creature placed on its track in front of its side of the field.

#include "game/fragments/minigame_04/Minigame04.h"

#include "game/core/MgSession.h"

#include "Minigame04Internal.h"

#include <cstdint>

extern "C" {

void Mg04_CreatePlayer(int32_t n) {
    Mg04State& g = gMg04;
    MgObj* player = MgObj_Alloc(&g.players, &Mg04_UpdatePlayer);
    if (player == nullptr) {
        return;
    }
    Mg04Player* pl = &gMg04Players[n & 3];
    player->extra = pl;
    pl->player = static_cast<std::uint8_t>(n & 3);
    player->node.position = Vec3f{pl->inward[0] * -MG04_PLAYER_DISTANCE, pl->inward[1] * -MG04_PLAYER_DISTANCE, 0.0f};
    pl->score = 0;
    pl->prevPos[0] = player->node.position.x;
    pl->prevPos[1] = player->node.position.y;
    pl->companion = MgObj_Alloc(&g.companions, nullptr);
    const bool human = (g.run.session->humans >> n & 1) != 0;
    player->flags |= human ? MG04_PLAYER_HUMAN : MG04_PLAYER_COMPUTER;
}

void Mg04_UpdatePlayer(void) {}

void Mg04_RedrawAim(Mg04Player* player) {
    player->aimOffset = (Mg04::Fraction() - 0.5f) * 0.5f;
}

} // extern "C"
