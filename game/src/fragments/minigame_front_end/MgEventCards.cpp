// The series' six event cards: a set chosen by the scores, each card a small picture of its tokens
// at stake, its kind and its rule, dealt, gathered, picked by the die and settled with tweens.

#include "game/fragments/minigame_front_end/MgSeries.h"

#include "game/core/Heap.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Images.h"

#include "../minigame_library/MgDrawWords.h"
#include "FrontEndPanels.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

// Creation allocates the card slots and spawns a hidden object for each, whose extra points back
// at its slot; later calls find card and index through that link. ChooseSet turns the session's
// token counts into a set, FillCards turns the set into images, and RenderCard paints those into
// the card's texture when Draw runs. The calls that arrange, gather or send away cards start
// tweens and return at once; Update advances them, and its result tells when the motion has ended.
// Init has to come first, and Reset is what makes the cards visible.
uint32_t gMgEventCardsModelList;
// Indexed by the set number from ChooseSet, then by card slot. The cards keep pointers into this
// table instead of copies.
MgCardSet gMgEventCardSets[MG_CARD_SETS];
Vec3f gMgEventCardsHome[MG_CARDS];
Vec3f gMgEventCardsGather[MG_CARDS];

namespace {

using namespace MgPanels;

// The guide panels of sets A..F.
constexpr std::int32_t kFirstSetGuidePanel = 11;
constexpr float kSettledScale = 0.7432432f;
constexpr std::uint32_t kCardRenderMode = 0x00504340u;
constexpr std::int32_t kIconStep = 7;

// An object without an extra yields null here, and the callers skip it.
MgCard* CardOf(const MgObj* obj) {
    const auto* extra = static_cast<const MgRttExtra*>(obj->extra);
    return extra != nullptr ? static_cast<MgCard*>(extra->user) : nullptr;
}

// Each card object with its index.
template <typename Visit>
void ForEachCard(MgEventCards& cards, Visit visit) {
    for (MgObj* obj = cards.pool.pool.head; obj != nullptr; obj = obj->next) {
        MgCard* card = CardOf(obj);
        if (card != nullptr && cards.cards != nullptr) {
            // The index is taken from the slot's address, not from the place in the list. If the
            // spawn for slot 2 failed, the object of slot 3 still reports 3.
            visit(obj, *card, static_cast<std::int32_t>(card - cards.cards));
        }
    }
}

// A jump, not a move: the tween is set up again after the position is written, so it starts out
// from the new place.
void PlaceAt(MgObj* obj, MgCard& card, const Vec3f& at) {
    obj->node.position = at;
    InitTween(&card.tween, obj);
}

void SendAway(MgObj* obj, MgCard& card, float z) {
    const Vec3f at = obj->node.position;
    MoveTo(&card.tween, obj, 15, MG_TWEEN_SOUND_FRACTION, Vec3f{at.x - 160.0f, at.y, z});
    RotateTo(&card.tween, obj, 15, 0, 0.0f, -90.0f, 0.0f);
}

} // namespace

extern "C" {

void MgEventCards_Init(MgEventCards* cards, MgSession* session) {
    cards->session = session;
    cards->idle = 1;
    for (std::int32_t group : {MG_CARD_BACKGROUND_GROUP, MG_CARD_OVERLAY_GROUP, MG_TOKEN_GROUP, MG_CARD_NUMBER_GROUP,
                               MG_CARD_RULE_GROUP}) {
        Image_LoadGroup(group);
    }
    cards->model = MgScene_BuildList(gMgEventCardsModelList);
    // CreateCards reads both the model and the set, so they are filled in before it runs. This
    // first set serves until ChooseSet goes by the scores.
    cards->set = &gMgEventCardSets[0];
    MgEventCards_CreateCards(cards);
}

void MgEventCards_CreateCards(MgEventCards* cards) {
    cards->cards = static_cast<MgCard*>(Heap_Alloc(MG_CARDS * sizeof(MgCard), 0));
    MgRtt_InitPool(&cards->pool, MG_CARDS);
    // A failed allocation skips the loop; ForEachCard makes the same check.
    for (std::int32_t i = 0; cards->cards != nullptr && i < MG_CARDS; ++i) {
        MgCard& card = cards->cards[i];
        card = MgCard{};
        card.triple = &cards->set->cards[i];
        MgObj* obj = MgRtt_Spawn(&cards->pool, &MgEventCards_UpdateCard, MG_SPRITE_SEGMENT_TEXTURE, MG_CARD_WIDTH,
                                 MG_CARD_HEIGHT, &MgEventCards_RenderCard, &card);
        if (obj == nullptr) {
            continue;
        }
        AttachModel(obj, cards->model);
        obj->node.position = gMgEventCardsHome[i];
        // These are 16-bit angles with 65536 to a turn: 0xC000 is -90 degrees and 0x4000 is 90,
        // the pose in which Arrange turns the cards at home.
        obj->node.rotation.y = static_cast<std::int16_t>(i < 3 ? 0xC000 : 0x4000);
        InitTween(&card.tween, obj);
        SetShown(obj, false);
    }
}

void MgEventCards_Reset(MgEventCards* cards) {
    ForEachCard(*cards, [](MgObj* obj, MgCard& card, std::int32_t i) {
        SetShown(obj, true);
        PlaceAt(obj, card, gMgEventCardsHome[i]);
    });
    MgEventCards_ChooseSet(cards);
}

// Works on a sorted copy of the token counts, so the players' order in the session stays as it is.
// The tests run from the most special case to the plain one, and the first that holds decides.
void MgEventCards_ChooseSet(MgEventCards* cards) {
    const MgSession& s = *cards->session;
    std::int32_t counts[MG_PLAYERS];
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        counts[p] = s.entries[p].tokens;
    }
    std::sort(counts, counts + MG_PLAYERS, [](std::int32_t a, std::int32_t b) { return a > b; });
    const std::int32_t h1 = counts[0], h2 = counts[1];
    // A goal of zero or less counts as 1, which keeps the divisions below defined.
    const float goal = static_cast<float>(std::max(s.goal, 1));
    const auto sharing = std::count(counts, counts + MG_PLAYERS, h1);
    std::int32_t set = 0;
    if (s.steadyCount >= 2) {
        set = MG_CARD_SET_STEADY;
    } else if (static_cast<float>(h1 - h2) / goal >= 0.4f) {
        // The leader is ahead by at least 40% of the goal: with a goal of 10, counts of 7 and 3
        // give 4 / 10 and land here.
        set = 3;
    } else if (h1 > 0 && sharing >= 3) {
        // Three or more share the lead, as in 5, 5, 5, 1. The test for h1 > 0 keeps a start with
        // no tokens out of this case; it falls through to set 0.
        set = 4;
    } else {
        const float x = static_cast<float>(h1) / goal;
        // With a goal of 10, a best count of 3 gives set 0, 6 gives set 1 and 7 gives set 2.
        set = x <= 0.3f ? 0 : x <= 0.6f ? 1 : 2;
    }
    cards->set = &gMgEventCardSets[set];
    cards->guidePanel = kFirstSetGuidePanel + set;
    MgEventCards_FillCards(cards);
}

// Must follow every change of the set, since the cards hold pointers and images taken from the
// previous one.
void MgEventCards_FillCards(MgEventCards* cards) {
    for (std::int32_t i = 0; cards->cards != nullptr && i < MG_CARDS; ++i) {
        MgCard& card = cards->cards[i];
        card.triple = &cards->set->cards[i];
        card.number = Image_Get(MG_CARD_NUMBER_GROUP, i);
        switch (card.triple->kind) {
        case MG_CARD_SHARE:
            card.background = Image_Get(MG_CARD_BACKGROUND_GROUP, 2);
            card.overlay = Image_Get(MG_CARD_OVERLAY_GROUP, 1);
            break;
        case MG_CARD_STEAL:
            card.background = Image_Get(MG_CARD_BACKGROUND_GROUP, 0);
            card.overlay = Image_Get(MG_CARD_OVERLAY_GROUP, 0);
            break;
        case MG_CARD_GIVE:
            card.background = Image_Get(MG_CARD_BACKGROUND_GROUP, 1);
            // RenderCard skips the overlay for this kind, so the null is not drawn.
            card.overlay = nullptr;
            break;
        default: break;
        }
        if (card.triple->rule <= 1) {
            card.rule = Image_Get(MG_CARD_RULE_GROUP, card.triple->rule);
        }
    }
}

// Sends the card at the index to the middle and the others home. An index that matches no card,
// such as -1, sends them all home.
void MgEventCards_Arrange(MgEventCards* cards, int32_t index, int32_t mode) {
    ForEachCard(*cards, [index, mode](MgObj* obj, MgCard& card, std::int32_t i) {
        if (i != index) {
            // Cards 0 to 2 take 5, 10 and 15 frames and cards 3 to 5 the same again, so each side
            // arrives one after another.
            const std::int32_t frames = 5 + 5 * (i % 3);
            MoveTo(&card.tween, obj, frames, MG_TWEEN_SOUND_FRACTION, gMgEventCardsHome[i]);
            RotateTo(&card.tween, obj, frames, 0, 0.0f, i < 3 ? -90.0f : 90.0f, 0.0f);
        } else if (mode == 1) {
            MoveTo(&card.tween, obj, 12, MG_TWEEN_SOUND_HALF | MG_TWEEN_SOUND_END, Vec3f{0.0f, 20.0f, 150.0f});
            RotateTo(&card.tween, obj, 12, MG_TWEEN_SOUND_SPIN, 0.0f, 0.0f, 360.0f);
        } else {
            MoveTo(&card.tween, obj, 15, MG_TWEEN_SOUND_FRACTION, Vec3f{-32.0f, -32.0f, 0.0f});
            RotateTo(&card.tween, obj, 15, 0, 0.0f, 0.0f, 0.0f);
            // Arrange changes the scale in this branch alone; Gather tweens it back to 1.
            ScaleTo(&card.tween, obj, 15, 0, kSettledScale);
        }
    });
}

void MgEventCards_Gather(MgEventCards* cards) {
    ForEachCard(*cards, [](MgObj* obj, MgCard& card, std::int32_t i) {
        const std::int32_t frames = 5 + 5 * (i % 3);
        MoveTo(&card.tween, obj, frames, MG_TWEEN_SOUND_HALF | MG_TWEEN_SOUND_END, gMgEventCardsGather[i]);
        RotateTo(&card.tween, obj, frames, 0, 0.0f, 0.0f, 0.0f);
        ScaleTo(&card.tween, obj, frames, 0, 1.0f);
    });
}

void MgEventCards_ResetAndGather(MgEventCards* cards) {
    // The jump comes before the gathering, so the tweens run from the home places wherever the
    // cards were.
    ForEachCard(*cards, [](MgObj* obj, MgCard& card, std::int32_t i) { PlaceAt(obj, card, gMgEventCardsHome[i]); });
    MgEventCards_Gather(cards);
}

void MgEventCards_Deal(MgEventCards* cards, int32_t index) {
    ForEachCard(*cards, [](MgObj* obj, MgCard& card, std::int32_t) {
        obj->node.rotation.z = static_cast<std::int16_t>(0xFFFF);
        // All cards start from one point above, and Arrange then spreads them out from there.
        PlaceAt(obj, card, Vec3f{0.0f, 240.0f, 200.0f});
    });
    MgEventCards_Arrange(cards, index, 0);
}

void MgEventCards_Pick(MgEventCards* cards, int32_t index) {
    // The set is chosen afresh from the current tokens before the card comes forward, so its
    // picture and the guide panel match the scores at the pick.
    MgEventCards_ChooseSet(cards);
    MgEventCards_Arrange(cards, index, 1);
}

void MgEventCards_Settle(MgEventCards* cards, int32_t index) {
    MgEventCards_Arrange(cards, index, 0);
}

void MgEventCards_ArrangeAll(MgEventCards* cards) {
    MgEventCards_Arrange(cards, -1, 0);
}

void MgEventCards_Leave(MgEventCards* cards) {
    ForEachCard(*cards, [](MgObj* obj, MgCard& card, std::int32_t) { SendAway(obj, card, 300.0f); });
}

void MgEventCards_SendOneAway(MgEventCards* cards, int32_t index) {
    ForEachCard(*cards, [index](MgObj* obj, MgCard& card, std::int32_t i) {
        if (i == index) {
            // Depth is relative to where the card stands, unlike in Leave, which sends every card
            // to the same depth.
            SendAway(obj, card, obj->node.position.z + 200.0f);
        }
    });
}

void MgEventCards_SendAwayVariant(MgEventCards* cards, int32_t index) {
    MgEventCards_SendOneAway(cards, index);
}

void MgEventCards_HideAll(MgEventCards* cards) {
    ForEachCard(*cards, [](MgObj* obj, MgCard&, std::int32_t) { SetShown(obj, false); });
}

int32_t MgEventCards_Update(MgEventCards* cards) {
    // Idleness is read before the objects advance, so a tween that ends during this call is
    // reported by the next one. The result is the reverse of the flag: 1 while cards move, 0 at
    // rest.
    cards->idle = MgEventCards_IsIdle(cards);
    MgObj_UpdateAll(&cards->pool.pool);
    return cards->idle != 0 ? 0 : 1;
}

int32_t MgEventCards_IsIdle(const MgEventCards* cards) {
    for (const MgObj* obj = cards->pool.pool.head; obj != nullptr; obj = obj->next) {
        const MgCard* card = CardOf(obj);
        if (card != nullptr && Busy(card->tween)) {
            return 0;
        }
    }
    return 1;
}

int32_t MgEventCards_FirstWinner(const MgEventCards* cards) {
    return MgSeries_FirstWinner(cards->session);
}

void MgEventCards_Free(MgEventCards* cards) {
    MgObj_FreeAll(&cards->pool.pool);
}

void MgEventCards_Draw(MgEventCards* cards) {
    MgRtt_RenderAll(&cards->pool);
}

// Runs as the object's update callback without arguments, so the object comes from MgCurrentObj.
void MgEventCards_UpdateCard(void) {
    MgObj* obj = MgCurrentObj;
    if (MgCard* card = obj != nullptr ? CardOf(obj) : nullptr) {
        Update(&card->tween, obj);
    }
}

void MgEventCards_RenderCard(MgRttExtra* extra) {
    const auto* card = static_cast<const MgCard*>(extra->user);
    // BeginPicture stands last in the test: a card without data returns before a picture is
    // opened, and one that was opened reaches EndPicture.
    if (card == nullptr || card->triple == nullptr || !BeginPicture(extra->image, MG_CARD_WIDTH, MG_CARD_HEIGHT, true)) {
        return;
    }
    Image_Draw(0, 0, card->background, 0, 0);
    // The pipe sync lets the background finish drawing before the render mode changes under it.
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kRenderMode, kCardRenderMode);
    Image_Draw(5, 4, card->number, 0, 0);
    Image_Draw(97, 2, card->rule, 0, 0);
    std::int32_t x0 = 46;
    if (card->triple->kind != MG_CARD_GIVE) {
        Image_Draw(30, 3, card->overlay, 0, 0);
        x0 = 64;
    }
    const ImageRecord* token = Image_Get(MG_TOKEN_GROUP, 0);
    // Drawn from right to left, so the leftmost token ends on top where they overlap. Three tokens
    // from x0 = 64 go to 78, 71 and 64; a count of zero draws none.
    for (std::int32_t j = card->triple->count - 1; j >= 0; --j) {
        Image_Draw(x0 + kIconStep * j, 4, token, 0, 0);
    }
    EndPicture();
}

int32_t MgEventCards_DrawModel(int32_t event, SceneNode* /*node*/) {
    DrawRttObject(event);
    return 0;
}

} // extern "C"
