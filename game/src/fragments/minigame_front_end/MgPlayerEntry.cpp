// The front end's player entry: A on each controller lets its player join or leave, the go panel
// confirms (with nobody joined too: the screens after it decide), B goes back. Join lights swing
// for the players who joined, and for the games that use the cartridges' creatures a picture of
// the cartridge in each controller's Cartlink is shown, looked up again at every draw.

#include "game/fragments/minigame_front_end/MgMenuScreens.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/SceneDraw.h"

#include "FrontEndPanels.h"

#include "../minigame_library/MgDrawWords.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>

// Lets players join and then start or go back. The two panels live in the shared group, while the
// lights and cartridges have a group of their own under the player model. MgPlayerEntry_DrawPanels
// draws that model into the players panel's image, and MgPlayerEntry_DrawPanel shows the finished
// image. Joining flips bits in session->humans, which the lights, the guide and the pair check
// read. MgPlayerEntry_Update stores the entry in sEntry, handles the state, updates the three
// pools and reports done or back once both panels have stopped.
uint32_t gMgPlayerEntryPanelList;
uint32_t gMgPlayerEntryLightList;
uint32_t gMgPlayerEntryCartridgeList;
// The model that carries the lights and cartridges as children.
uint32_t gMgPlayerEntryPlayerList;
Vec3f gMgPlayerEntryStartPositions[MG_ENTRY_PANELS];
Vec3f gMgPlayerEntryRestPositions[MG_ENTRY_PANELS];
Vec3f gMgPlayerEntryConfirmPositions[MG_ENTRY_PANELS];
// For kinds 0 and 1 once somebody has joined, indexed by the panel under the cursor.
MgGuideTriple gMgPlayerEntryGuide[MG_ENTRY_PANELS];
// For kinds 0 and 1 while nobody has joined, whichever panel the cursor is on.
MgGuideTriple gMgPlayerEntryGuideNobody;
MgGuideTriple gMgPlayerEntryGuidePairs[MG_ENTRY_PANELS];

namespace {

using namespace MgPanels;

constexpr std::int32_t kStep = 25;
constexpr std::int32_t kPlayersPanel = 0, kGoPanel = 1;
// Image group 419's picture of each Cartlink game id 1..7.
constexpr std::int32_t kCartridgePictures[7] = {4, 2, 0, 6, 3, 5, 1};
// Shared by lights and cartridges, so a controller's cartridge lines up with its player's light.
constexpr float kLightX[MG_PLAYERS] = {-60.0f, -20.0f, 20.0f, 60.0f};
constexpr float kLightScale = 0.62f;
constexpr float kCartridgeScale = 0.625f;
// The widest swing in angle units. With 65536 units to a turn, 4095 is about 22.5 degrees to
// either side.
constexpr float kGlowMax = 4095.0f;
constexpr std::uint64_t kBilinear = 0xE3001201u; // other-mode H, shift 12 width 2
// The kind that cannot go on until player 0 and at least one other have joined.
constexpr std::uint8_t kPairKind = 3;

// The entry whose objects are being updated.
MgPlayerEntry* sEntry;

std::uint8_t Kind(const MgPlayerEntry& entry) {
    return entry.session->kind;
}

bool IsHuman(const MgPlayerEntry& entry, std::int32_t p) {
    // Bit p stands for player p, counted from 0.
    return ((entry.session->humans >> p) & 1) != 0;
}

bool UsesCartridges(const MgPlayerEntry& entry) {
    return Kind(entry) == 0 || Kind(entry) == 1;
}

// A sine or cosine of the share of a turn through the game's table (a turn of 65535 units).
float TurnSine(std::int32_t step, std::int32_t steps) {
    // Multiplying before dividing keeps the fraction that integer division would lose: step 15 of
    // 60 gives 983025 / 60 = 16383, a quarter turn.
    return Math_SinS(static_cast<std::uint16_t>(step * 65535 / steps));
}

float TurnCosine(std::int32_t step, std::int32_t steps) {
    return Math_CosS(static_cast<std::uint16_t>(step * 65535 / steps));
}

// Expects k to be the number of the panel that obj carries, since the positions, the tint and the
// tween are all chosen by it.
void StartPanelMoves(MgPlayerEntry& entry, std::int32_t k, MgObj* obj) {
    MgModePanel& panel = entry.panels[k];
    obj->node.position = gMgPlayerEntryStartPositions[k];
    // A quarter turn back.
    obj->node.rotation.y = static_cast<std::int16_t>(0xC000);
    obj->node.tint = k == entry.cursor ? kWhite : kDimmed;
    InitTween(&panel.tween, obj);
    MoveTo(&panel.tween, obj, 10, MG_TWEEN_SOUND_HALF, gMgPlayerEntryRestPositions[k]);
    RotateTo(&panel.tween, obj, 10, 0xC000, 0.0f, 0.0f, 0.0f);
}

} // namespace

extern "C" {

void MgPlayerEntry_Init(MgPlayerEntry* entry, MgSession* session) {
    entry->session = session;
    entry->state = MG_SCREEN_ARRIVING;
    // The images have to be loaded first, because the lights and cartridges build their sprites
    // from pictures in these groups.
    MgPlayerEntry_LoadImages();
    MgPlayerEntry_InitPanels(entry);
    MgPlayerEntry_InitLights(entry);
    MgPlayerEntry_InitCartridges(entry);
    MgPlayerEntry_InitPools(entry);
}

void MgPlayerEntry_LoadImages(void) {
    for (std::int32_t group : {MG_MENU_LABEL_GROUP, MG_ENTRY_LIGHT_GROUP, MG_ENTRY_CARTRIDGE_GROUP, 421, 422, 423}) {
        Image_LoadGroup(group);
    }
}

void MgPlayerEntry_InitPanels(MgPlayerEntry* entry) {
    // Cleared first, so the models are null if no arena can be had.
    entry->panelModel = nullptr;
    entry->lightModel = nullptr;
    entry->cartridgeModel = nullptr;
    // The size of the models is not known beforehand, so the arena is opened over all free bytes
    // and trimmed to what was used before the sprite and frame images are made.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        entry->panelModel = Geo_Build(arena, gMgPlayerEntryPanelList);
        entry->lightModel = Geo_Build(arena, gMgPlayerEntryLightList);
        entry->cartridgeModel = Geo_Build(arena, gMgPlayerEntryCartridgeList);
        Arena_ShrinkToFit(arena);
    }
    DisplayCommand* sprite = MgSprite_BuildFromSize(MG_ENTRY_PANEL_WIDTH, MG_ENTRY_PANEL_HEIGHT, 0, FRAME_IMAGE_16BIT,
                                                    MG_SPRITE_SEGMENT_TEXTURE);
    for (std::int32_t k = 0; k < MG_ENTRY_PANELS; ++k) {
        MgModePanel& panel = entry->panels[k];
        panel.counter = 0;
        panel.index = k;
        panel.sprite = sprite;
        panel.image = FrameImage_Create(0, FRAME_IMAGE_16BIT, MG_ENTRY_PANEL_WIDTH, MG_ENTRY_PANEL_HEIGHT, 0);
    }
}

void MgPlayerEntry_InitLights(MgPlayerEntry* entry) {
    ImageRecord* picture = Image_Get(MG_ENTRY_LIGHT_GROUP, 1);
    // The list is built from picture 1, but MgPlayerEntry_UpdateLight swaps in other pictures that
    // are drawn through the same list, so they need the same size and format.
    DisplayCommand* sprite = MgSprite_BuildDisplayListAt(picture, MG_SPRITE_SEGMENT_TEXTURE, 0.0f, 10.0f);
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        entry->lights[p] = MgJoinLight{p, sprite, picture, 0.0f, 0.0f};
    }
}

void MgPlayerEntry_InitCartridges(MgPlayerEntry* entry) {
    DisplayCommand* sprite =
        MgSprite_BuildDisplayList(Image_Get(MG_ENTRY_CARTRIDGE_GROUP, 0), MG_SPRITE_SEGMENT_TEXTURE);
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        MgCartPicture& record = entry->cartridges[p];
        record.sprite = sprite;
        record.port = p;
        // The lookup reads record.port, so the port must be filled in before this call.
        record.picture = MgPlayerEntry_GetCartridgePicture(&record);
    }
}

void MgPlayerEntry_InitPools(MgPlayerEntry* entry) {
    // One block holds all the objects: panels first, then lights, then cartridges. With two panels
    // and four players the lights begin at slot 2 and the cartridges at slot 6.
    constexpr std::int32_t kSlots = MG_ENTRY_PANELS + 2 * MG_PLAYERS;
    MgObj* slots = nullptr;
    entry->playerModel = nullptr;
    entry->group = nullptr;
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        entry->playerModel = Geo_Build(arena, gMgPlayerEntryPlayerList);
        slots = static_cast<MgObj*>(Arena_Alloc(arena, kSlots * sizeof(MgObj), alignof(MgObj)));
        entry->group = static_cast<SceneNode*>(Arena_Alloc(arena, sizeof(SceneNode), alignof(SceneNode)));
        Arena_ShrinkToFit(arena);
    }
    // Without room the screen has no objects, and nothing waits for them.
    if (slots == nullptr || entry->group == nullptr) {
        // The slots and the group are useful only together, so losing either one drops both.
        slots = nullptr;
        entry->group = nullptr;
    }
    MgObj* lights = nullptr;
    MgObj* cartridges = nullptr;
    if (slots != nullptr) {
        // The group must exist before it is hung under the player model and before the two pools
        // below are set up from it.
        SceneGroup_Create(nullptr, entry->group);
        // The lights and cartridges are drawn with the player model, into the players panel.
        SceneGroup_AddNode(entry->playerModel, entry->group);
        lights = slots + MG_ENTRY_PANELS;
        cartridges = lights + MG_PLAYERS;
        for (std::int32_t k = 0; k < MG_ENTRY_PANELS; ++k) {
            slots[k].extra = &entry->panels[k];
        }
        for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
            lights[p].extra = &entry->lights[p];
            cartridges[p].extra = &entry->cartridges[p];
        }
    }
    // Zero counts go with null slot pointers, so the three pools are still set up, only empty.
    const std::int32_t panels = slots != nullptr ? MG_ENTRY_PANELS : 0;
    const std::int32_t players = slots != nullptr ? MG_PLAYERS : 0;
    MgObj_InitSharedGroup();
    MgObj_InitPool(&entry->panelPool, slots, panels);
    // Using the entry's own group keeps these objects out of the shared group, where the panels
    // are.
    MgObj_InitPoolFrom(entry->group, &entry->lightPool, lights, players);
    MgObj_InitPoolFrom(entry->group, &entry->cartridgePool, cartridges, players);
}

void MgPlayerEntry_Enter(MgPlayerEntry* entry) {
    entry->state = MG_SCREEN_ARRIVING;
    // Each visit begins on the players panel, but session->humans is not cleared, so players who
    // had joined still count as joined.
    entry->cursor = kPlayersPanel;
    MgPlayerEntry_SpawnAll(entry);
    MgPointer_Hide();
    MgPointer_Show();
    MgPointer_SetMode(0);
}

void MgPlayerEntry_Leave(MgPlayerEntry* entry) {
    // The lights and cartridges are reached only through a players panel object, so freeing the
    // panels ends their drawing as well. Their pools are emptied at the next
    // MgPlayerEntry_SpawnAll.
    MgObj_FreeAll(&entry->panelPool);
}

void MgPlayerEntry_SpawnAll(MgPlayerEntry* entry) {
    MgPlayerEntry_SpawnPanels(entry);
    MgPlayerEntry_SpawnLights(entry);
    MgPlayerEntry_SpawnCartridges(entry);
}

void MgPlayerEntry_SpawnPanels(MgPlayerEntry* entry) {
    MgObj_FreeAll(&entry->panelPool);
    for (std::int32_t k = 0; k < MG_ENTRY_PANELS; ++k) {
        if (MgObj* obj = Spawn(&entry->panelPool, &MgPlayerEntry_UpdatePanel, entry->panelModel)) {
            // The panel number is read from the object, because the pool decides which slot is
            // handed out.
            StartPanelMoves(*entry, static_cast<const MgModePanel*>(obj->extra)->index, obj);
        }
    }
    Dissolve(9);
}

void MgPlayerEntry_SpawnLights(MgPlayerEntry* entry) {
    MgObj_FreeAll(&entry->lightPool);
    // The pair kind shows no cartridges, so its lights sit lower; at 5 they leave room for the
    // cartridges at -10.
    const float y = Kind(*entry) == kPairKind ? -7.0f : 5.0f;
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        if (MgObj* obj = Spawn(&entry->lightPool, &MgPlayerEntry_UpdateLight, entry->lightModel)) {
            const auto* light = static_cast<const MgJoinLight*>(obj->extra);
            obj->node.position = Vec3f{kLightX[light->player], y, 0.0f};
            obj->node.scale = Vec3f{kLightScale, kLightScale, kLightScale};
        }
    }
}

void MgPlayerEntry_SpawnCartridges(MgPlayerEntry* entry) {
    // Comes before the kind test, so cartridges from an earlier visit disappear when the new kind
    // does not use them.
    MgObj_FreeAll(&entry->cartridgePool);
    if (!UsesCartridges(*entry)) {
        return;
    }
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        if (MgObj* obj = Spawn(&entry->cartridgePool, &MgPlayerEntry_UpdateCartridge, entry->cartridgeModel)) {
            const auto* record = static_cast<const MgCartPicture*>(obj->extra);
            obj->node.position = Vec3f{kLightX[record->port], -10.0f, 0.0f};
            obj->node.scale = Vec3f{kCartridgeScale, kCartridgeScale, kCartridgeScale};
        }
    }
}

int32_t MgPlayerEntry_Update(MgPlayerEntry* entry) {
    sEntry = entry;
    const std::uint16_t buttons = MgInput_GetPressed(MgSelect_GetInput(), MG_IDLE_NEVER);
    // Taken before new moves start, so a state entered in this frame is first checked against its
    // own moves in the next one.
    const bool idle = MgPlayerEntry_IsIdle(entry) != 0;
    std::int32_t result = MG_PLAYER_ENTRY_BUSY;
    switch (entry->state) {
    case MG_SCREEN_ARRIVING:
        if (idle) {
            entry->state = MG_SCREEN_CHOOSING;
            // For the pair kind this turns the go panel over at once if the pair has not joined
            // yet.
            MgPlayerEntry_UpdateGoPanel(entry);
        }
        break;
    case MG_SCREEN_CONFIRMED: result = idle ? MG_PLAYER_ENTRY_DONE : MG_PLAYER_ENTRY_BUSY; break;
    case MG_SCREEN_GOING_BACK: result = idle ? MG_PLAYER_ENTRY_BACK : MG_PLAYER_ENTRY_BUSY; break;
    case MG_SCREEN_CHOOSING: {
        // This test and the joining below look at the same cursor, which neither changes, so one
        // press of A either confirms or joins and does not do both.
        if (entry->cursor == kGoPanel && (buttons & kA) != 0) {
            MgPlayerEntry_MovePanelsAway(entry);
            entry->state = MG_SCREEN_CONFIRMED;
            MgPointer_Leave();
            Sound_PlayEffect(kEffectConfirm);
            Dissolve(14);
        }
        if (entry->cursor == kPlayersPanel) {
            // Each controller's own A, so several players may join or leave in one frame.
            for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
                if ((PadStatePtrs[p]->pressed & kA) != 0) {
                    // The exclusive or flips one bit: with humans 0001, A on controller 2 gives
                    // 0101, and a second press gives 0001 again.
                    entry->session->humans = static_cast<std::uint8_t>(entry->session->humans ^ (1u << p));
                    Sound_PlayEffect(kEffectConfirm);
                }
            }
            // Called in each frame and not only after a press, because MgPlayerEntry_UpdateGoPanel
            // does nothing while the panel is busy and a change in the meantime would be missed.
            MgPlayerEntry_UpdateGoPanel(entry);
        }
        if (MgPointer_IsReady() != 0 && (buttons & (kA | kB)) == 0) {
            const bool pairs = Kind(*entry) == kPairKind;
            if (pairs && MgPlayerEntry_IsPairReady(entry) == 0) {
                // Held on the players panel until the pair has joined.
                entry->cursor = kPlayersPanel;
            } else if (!pairs || MgPlayerEntry_IsGoPanelIdle(entry) != 0) {
                const std::int32_t moved = entry->cursor + ((buttons & kDown) != 0) - ((buttons & kUp) != 0);
                // With two panels either direction reaches the other one: up from 0 gives -1 and
                // becomes 1, down from 1 gives 2 and becomes 0.
                entry->cursor = moved < 0 ? 1 : moved > 1 ? 0 : moved;
                if ((buttons & (kUp | kDown)) != 0) {
                    Sound_PlayEffect(kEffectCursor);
                }
            }
        }
        // B is honoured whether or not the pointer is ready, but only while it is still.
        if ((buttons & kB) != 0 && MgPointer_IsStill() != 0) {
            MgPlayerEntry_FlyOff(entry);
            entry->state = MG_SCREEN_GOING_BACK;
            Sound_PlayCue(kCueBack);
            Dissolve(14);
        }
        break;
    }
    default: break;
    }
    // The pools come after the switch, so the lights already show a player who joined in this
    // frame.
    MgObj_UpdateAll(&entry->panelPool);
    MgObj_UpdateAll(&entry->lightPool);
    MgObj_UpdateAll(&entry->cartridgePool);
    MgPlayerEntry_ShowGuide(entry);
    return result;
}

void MgPlayerEntry_UpdateGoPanel(MgPlayerEntry* entry) {
    if (Kind(*entry) != kPairKind) {
        return;
    }
    MgModePanel& go = entry->panels[kGoPanel];
    MgObj* obj = ObjectOf(&entry->panelPool, &go);
    // A bob is tested separately because it is not covered by Busy. The go panel bobs while it is
    // under the cursor, so it is not turned over then.
    if (obj == nullptr || Busy(go.tween) || go.tween.bobFlags != 0) {
        return;
    }
    if (MgPlayerEntry_IsPairReady(entry) != 0) {
        // Angle 0 shows the front when the pair is ready; 180 in the other branch turns the panel
        // over while it cannot be chosen.
        RotateTo(&go.tween, obj, 15, 0xC000, 0.0f, 0.0f, 0.0f);
    } else {
        RotateTo(&go.tween, obj, 15, MG_TWEEN_SOUND_SPIN, 180.0f, 0.0f, 0.0f);
    }
}

void MgPlayerEntry_MovePanelsAway(MgPlayerEntry* entry) {
    std::int32_t k = 0;
    // The count on k keeps the position array within bounds and staggers the exit: 10 frames for
    // the first object, 15 for the second.
    for (MgObj* obj = entry->panelPool.head; obj != nullptr && k < MG_ENTRY_PANELS; obj = obj->next, ++k) {
        auto* panel = static_cast<MgModePanel*>(obj->extra);
        MoveTo(&panel->tween, obj, 10 + 5 * k, MG_TWEEN_SOUND_FRACTION, gMgPlayerEntryConfirmPositions[k]);
        RotateTo(&panel->tween, obj, 10 + 5 * k, 0, 180.0f, 0.0f, 0.0f);
    }
}

void MgPlayerEntry_FlyOff(MgPlayerEntry* entry) {
    for (MgObj* obj = entry->panelPool.head; obj != nullptr; obj = obj->next) {
        DropAndTumble(&static_cast<MgModePanel*>(obj->extra)->tween, obj, 15);
    }
}

void MgPlayerEntry_ShowGuide(MgPlayerEntry* entry) {
    if (entry->state == MG_SCREEN_CONFIRMED || entry->state == MG_SCREEN_GOING_BACK) {
        HideGuide();
        return;
    }
    // Any cursor other than the go panel is read as the players panel, so c is a valid index into
    // both guide arrays.
    const std::int32_t c = entry->cursor == kGoPanel ? kGoPanel : kPlayersPanel;
    if (UsesCartridges(*entry)) {
        ShowGuide(entry->session->humans != 0 ? gMgPlayerEntryGuide[c] : gMgPlayerEntryGuideNobody);
    } else if (Kind(*entry) == kPairKind) {
        ShowGuide(gMgPlayerEntryGuidePairs[c]);
    }
}

int32_t MgPlayerEntry_IsIdle(const MgPlayerEntry* entry) {
    // Only the two panels count. The lights can go on swinging without holding up a state change.
    return !Busy(entry->panels[kPlayersPanel].tween) && !Busy(entry->panels[kGoPanel].tween) ? 1 : 0;
}

int32_t MgPlayerEntry_IsGoPanelIdle(const MgPlayerEntry* entry) {
    return Busy(entry->panels[kGoPanel].tween) ? 0 : 1;
}

int32_t MgPlayerEntry_IsPairReady(const MgPlayerEntry* entry) {
    const std::uint32_t humans = entry->session->humans & 0x0Fu;
    // Player 0 must be among them: 0101 is ready, while 0110 has two players but lacks bit 0 and
    // is not. The mask keeps bits above the four players out of the count.
    return (humans & 1u) != 0 && std::popcount(humans) >= 2 ? 1 : 0;
}

ImageRecord* MgPlayerEntry_GetCartridgePicture(const MgCartPicture* record) {
    if (Cartlink_GetPortStatus(record->port) == 1) {
        return nullptr;
    }
    const std::int32_t id = Cartlink_GetGameId(record->port);
    // The range test guards the table, which starts at id 1: id 3 reads entry 2 and gives picture
    // 0. Other ids give no picture.
    return id >= 1 && id <= 7 ? Image_Get(MG_ENTRY_CARTRIDGE_GROUP, kCartridgePictures[id - 1]) : nullptr;
}

void MgPlayerEntry_Draw(MgPlayerEntry* entry) {
    MgPlayerEntry_DrawPanels(entry);
    Screen_BeginFrame();
}

void MgPlayerEntry_DrawPanels(MgPlayerEntry* entry) {
    for (MgObj* obj = entry->panelPool.head; obj != nullptr; obj = obj->next) {
        const auto* panel = static_cast<const MgModePanel*>(obj->extra);
        if ((obj->flags & MG_OBJ_ACTIVE) == 0 ||
            !BeginPicture(panel->image, MG_ENTRY_PANEL_WIDTH, MG_ENTRY_PANEL_HEIGHT, true)) {
            continue;
        }
        const std::uint8_t kind = Kind(*entry);
        if (panel->index == kPlayersPanel) {
            Image_Draw(0, 0, Image_Get(MG_MENU_LABEL_GROUP, kind == kPairKind ? 8 : 7), 0, 0);
            if (entry->playerModel != nullptr) {
                // Must stay between BeginPicture and EndPicture, so that the lights and cartridges
                // land in this panel's image and not on the screen.
                Obj_DrawTree(entry->playerModel);
            }
        } else {
            // The go panel shows the label and the mode menu's picture of the kind being entered.
            static constexpr struct {
                std::uint8_t kind;
                std::int32_t label, modePanel;
            } kGo[] = {{0, 2, 0}, {1, 3, 1}, {kPairKind, 1, 3}};
            for (const auto& g : kGo) {
                // A kind without a row in the table gets neither label nor picture on the go
                // panel.
                if (g.kind == kind) {
                    Image_Draw(0, 0, Image_Get(MG_MENU_LABEL_GROUP, g.label), 0, 0);
                    // Uses the go panel's own counter, so the picture moves only while the cursor
                    // is on that panel and otherwise shows its first frame.
                    Image_Draw(102, 3, MgModeMenu_PanelPicture(g.modePanel, panel->counter), 0, 0);
                }
            }
        }
        EndPicture();
    }
}

void MgPlayerEntry_UpdatePanel(void) {
    MgObj* obj = MgCurrentObj;
    MgPlayerEntry* entry = sEntry;
    if (obj == nullptr || entry == nullptr) {
        return;
    }
    auto* panel = static_cast<MgModePanel*>(obj->extra);
    // The tween advances before the cursor is looked at, so a bob started below takes effect from
    // the next update.
    Update(&panel->tween, obj);
    if (panel->index == entry->cursor) {
        Brighten(obj, kStep);
        panel->counter += 1;
        PointAtRaised(obj, 6, -90.0f, -2.0f, 0.0f, 30.0f);
        MgTween_StartBob(&panel->tween, 6, 0.0f, 30.0f, 10.0f);
    } else {
        Dim(obj, kStep);
        panel->counter = 0;
        MgTween_StopBob(&panel->tween);
    }
}

int32_t MgPlayerEntry_DrawPanel(int32_t event, SceneNode* /*node*/) {
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    const auto* panel = obj != nullptr ? static_cast<const MgModePanel*>(obj->extra) : nullptr;
    if (panel == nullptr || panel->image == nullptr) {
        return 0;
    }
    DrawLitPanel(panel->image->pixels, panel->sprite, Brightness(obj), false);
    return 0;
}

void MgPlayerEntry_UpdateLight(void) {
    MgObj* obj = MgCurrentObj;
    MgPlayerEntry* entry = sEntry;
    if (obj == nullptr || entry == nullptr) {
        return;
    }
    auto* light = static_cast<MgJoinLight*>(obj->extra);
    const bool human = IsHuman(*entry, light->player);
    if (human) {
        // Joined players have a picture each, numbered from 6: player 2 gets picture 8.
        light->picture = Image_Get(MG_ENTRY_LIGHT_GROUP, light->player + 6);
    } else {
        light->picture = Image_Get(MG_ENTRY_LIGHT_GROUP, Kind(*entry) == kPairKind ? 0 : 1);
    }
    // Swinging needs both a joined player and the cursor on the players panel; moving to the go
    // panel lets the lights settle.
    if (human && entry->cursor == kPlayersPanel) {
        // The swing builds up in 17 updates, since 16 * 255 is 4080 and the next step is capped at
        // 4095.
        light->glow = std::min(light->glow + 255.0f, kGlowMax);
        light->pulse = std::min(light->pulse + 0.1f, 1.0f);
    } else {
        // Settling is faster than building up: four steps of 1023 leave 3 from the full 4095, and
        // the fifth is held at 0.
        light->glow = std::max(light->glow - 1023.0f, 0.0f);
        light->pulse = std::max(light->pulse - 0.1f, 0.0f);
    }
    const std::int32_t age = obj->age;
    // One swing to both sides takes 60 updates. At step 15 the sine is close to 1, so the angle is
    // about glow itself; with glow at 0 the light hangs straight.
    obj->node.rotation.z = static_cast<std::int16_t>(static_cast<std::int32_t>(light->glow * TurnSine(age % 60, 60)));
    // Width and height follow a sine and a cosine over 15 updates, so they peak a quarter cycle
    // apart. With pulse at 0 both return to kLightScale.
    obj->node.scale.x = kLightScale + 0.05f * light->pulse * TurnSine(age % 15, 15);
    obj->node.scale.y = kLightScale + 0.025f * light->pulse * TurnCosine(age % 15, 15);
}

int32_t MgPlayerEntry_DrawLight(int32_t event, SceneNode* /*node*/) {
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    const auto* light = obj != nullptr ? static_cast<const MgJoinLight*>(obj->extra) : nullptr;
    if (light == nullptr) {
        return 0;
    }
    // Set before the sprite is drawn, so that the turned and scaled picture is filtered
    // bilinearly.
    Game::Put(kBilinear, 0x2000);
    DrawPlainSprite(Image_GetPixels(light->picture), light->sprite);
    return 0;
}

// Cartridges neither move nor change here; the function exists to be handed to Spawn, and the
// picture is refreshed in MgPlayerEntry_DrawCartridge.
void MgPlayerEntry_UpdateCartridge(void) {}

int32_t MgPlayerEntry_DrawCartridge(int32_t event, SceneNode* /*node*/) {
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    auto* record = obj != nullptr ? static_cast<MgCartPicture*>(obj->extra) : nullptr;
    if (record == nullptr) {
        return 0;
    }
    // A cartridge taken out since the last frame is gone from this one.
    record->picture = MgPlayerEntry_GetCartridgePicture(record);
    // No picture means an empty port or an id outside 1 to 7, and then nothing is drawn for this
    // controller.
    if (record->picture != nullptr) {
        DrawPlainSprite(Image_GetPixels(record->picture), record->sprite);
    }
    return 0;
}

} // extern "C"
