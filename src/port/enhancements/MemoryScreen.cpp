// The trainer memory screen: on the entry choice screen a C button opens a panel of what the port
// has learned about the round's computer trainers. The game side handles the buttons, decodes the
// portraits and icons into the picture cache and publishes a snapshot; the window draws it.
//
// Index: pictures | the trainer tables | building a visit | the snapshot | the game-side hook |
// textures | the window

#include "port/enhancements/MemoryScreen.h"

#include "EnhancementLog.h"

#include "game/audio/SoundCues.h"
#include "game/core/AssetArchive.h"
#include "game/core/BattleMode.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "orro/Orro3dWindow.h"
#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/Interpreter.h"
#include "port/engine/EngineStartup.h"
#include "port/enhancements/BattleTeams.h"
#include "port/enhancements/BattleTracker.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/enhancements/Exchange.h"
#include "port/enhancements/FadeStep.h"
#include "port/enhancements/OverlayCanvas.h"
#include "port/enhancements/OverlayWindows.h"
#include "port/enhancements/SummaryBars.h"
#include "port/enhancements/TrainerMemory.h"
#include "port/enhancements/WdcCastle.h"
#include "port/language/PortText.h"
#include "port/runtime/GameRecords.h"
#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstdarg>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace {

// Runs a panel whose game side and window side meet through a published snapshot and the picture
// cache. Each call of Enh_ShowMemoryScreen detects a new visit by a gap in time, builds the
// trainer list and its pictures once for that visit, handles the pad, advances the fade and
// publishes. DrawMemoryScreenOverlay reads the snapshot and lays it out, turning cached pictures
// into textures when they are first needed. A trainer's record decides what is shown: flag 1 gives
// the name and portrait, flag 2 the team.
constexpr int kMaxTrainers = 8;
constexpr int kTables = 82;
// If more clock ticks than this lie between two calls of Enh_ShowMemoryScreen, the later one
// starts a new visit.
constexpr std::uint64_t kVisitGapTicks = 9'375'000;
// Portrait ids are at most 0xFFFFFF, 16 bits and 8 bits joined, so icon ids from here up cannot
// meet them in the shared cache.
constexpr std::int32_t kIconBase = 0x1000000;
constexpr std::uint32_t kTrainerArchiveEntry = 11;

constexpr std::uint16_t kCButtons = PAD_BUTTON_C_UP | PAD_BUTTON_C_DOWN | PAD_BUTTON_C_LEFT | PAD_BUTTON_C_RIGHT;

// ---- Pictures ------------------------------------------------------------------------------------

std::uint8_t Channel(std::uint32_t five) {
    // Spreads 0..31 over 0..255: 31 gives 255 and 16 gives 131.
    return static_cast<std::uint8_t>(five * 255 / 31);
}

// The archives a picture or icon load needs, put into the current asset set for the call when the
// screen does not hold them (the entry choice screen holds no picture archive); those opened here
// are closed again.
class ArchivesForCall {
  public:
    // Takes pairs of asset set slot and ROM table entry, three at most, the size of mOpened.
    ArchivesForCall(std::initializer_list<std::pair<std::int32_t, std::uint32_t>> slots) {
        AssetSet* set = Assets_Get();
        for (const auto& [slot, romEntry] : slots) {
            // A slot the screen already filled is left alone and not noted, so the destructor will
            // not close an archive it does not own.
            if (set == nullptr || set->archives[slot] != nullptr) {
                continue;
            }
            const std::uint32_t offset = RomAssetTable_GetOffset(romEntry);
            // An archive without an offset or that fails to open leaves its slot null; the load in
            // the scope then has to cope without it.
            if (AssetArchive* archive = offset != 0 ? AssetArchive_Open(offset, 0, 1, 0) : nullptr) {
                set->archives[slot] = archive;
                mOpened[mCount++] = slot;
            }
        }
    }
    ~ArchivesForCall() {
        // Fetches the current set anew, so that set must not be switched while the object lives.
        // Clearing the slot keeps a closed archive from being used and lets the next call open it
        // again.
        AssetSet* set = Assets_Get();
        for (int i = 0; i < mCount && set != nullptr; ++i) {
            AssetArchive_Close(set->archives[mOpened[i]]);
            set->archives[mOpened[i]] = nullptr;
        }
    }
    // A copy would close the same archives twice.
    ArchivesForCall(const ArchivesForCall&) = delete;
    ArchivesForCall& operator=(const ArchivesForCall&) = delete;

  private:
    std::int32_t mOpened[3] = {};
    int mCount = 0;
};

// ---- The trainer tables --------------------------------------------------------------------------

struct TableEntry {
    std::int16_t state = 0; // 0 not read, -1 unreadable, 1..8 trainers
    std::uint8_t textGroups[kMaxTrainers] = {};
};

TableEntry sTables[kTables];

bool sTestTable = false;
TableEntry sTestEntry;

// Gives the table's trainer count and text groups, reading each table once per run. Returns null
// for an index out of range; an unreadable table still returns an entry, with state -1, so callers
// must test state as well.
const TableEntry* TableFor(std::int32_t index) {
    if (sTestTable) {
        return &sTestEntry;
    }
    if (index < 0 || index >= kTables) {
        return nullptr;
    }
    TableEntry& entry = sTables[index];
    if (entry.state != 0) {
        return &entry;
    }
    // Set before the read, so each way out below leaves a failure that is not tried again.
    entry.state = -1;
    const std::uint32_t offset = RomAssetTable_GetOffset(kTrainerArchiveEntry);
    AssetArchive* archive = offset != 0 ? AssetArchive_Open(offset, 0, 1, 0) : nullptr;
    if (archive == nullptr) {
        return &entry;
    }
    // The castle's loader, which knows the castle cup format's own tables; not the debug battles'
    // loader, whose cut-down tables would stay in this cache for the rest of the run.
    RoundTable* table = Enh_WdcCupSetTable(archive, index);
    if (table != nullptr) {
        // A row count outside 1..8 would overrun textGroups and the builder's arrays, so such a
        // table stays unreadable.
        if (table->rowCount >= 1 && table->rowCount <= kMaxTrainers) {
            entry.state = table->rowCount;
            for (int h = 0; h < table->rowCount; ++h) {
                // Copied out because the loaded table is freed right after.
                entry.textGroups[h] = table->rows[h].textGroup;
            }
        }
        Heap_Free(table);
    }
    AssetArchive_Close(archive);
    return &entry;
}

// ---- Building a visit ----------------------------------------------------------------------------

struct Builder {
    // True once the current visit has its list; a gap in time, the setting turned off or a bad
    // port clears it.
    bool built = false;
    std::uint64_t lastTime = 0;
    bool timeKnown = false;
    std::int32_t count = 0;
    std::int32_t selected = 0;
    FadeStep fade{};
    TrainerMemoryKey keys[kMaxTrainers] = {};
    // Picture cache ids, -1 for none.
    std::int32_t portraits[kMaxTrainers] = {};
};

Builder sBuilder;
std::uint64_t (*sClock)() = port_osGetTime;

// Finds the picture numbers in the trainer's message text, decodes the picture into the cache
// unless it is there, and then sets portraitId. On any failure portraitId keeps the caller's
// value, which Build has set to -1.
void LoadPortrait(std::uint8_t textGroup, std::int32_t& portraitId) {
    constexpr std::int32_t kMessageTag = GAME_TAG('t', 'm', 's', 'g');
    Heap_PushTag(kMessageTag);
    const std::int32_t group = 76 + textGroup;
    std::int32_t a = -1;
    std::int32_t b = -1;
    if (Message_LoadGroup(group) != 0) {
        // The text is scanned before its group is freed. Without a group or text, a and b stay -1
        // and are refused below.
        if (const char* text = Message_Get(group, 0); text != nullptr) {
            Text_ScanTags(&a, &b, text);
        }
        Message_FreeGroup(group);
    }
    Heap_PopTag(kMessageTag);
    Port::Enhancements::EnhLog("[enh] trainer text group %u: picture %d / %d\n", textGroup, a, b);
    // The limits keep the joined id unique and below the icon ids: 0x12 and 3 make 0x1203, while a
    // second number of 256 would spill into the first.
    if (a < 0 || a > 0xFFFF || b < 0 || b > 255) {
        return;
    }
    const std::int32_t id = a << 8 | b;
    if (Enh_HasTrainerPicture(id)) {
        portraitId = id;
        return;
    }
    // One buffer shared by all calls, so this must not run on two threads at once.
    static std::uint8_t picture[PICTURE_BYTES];
    // Without an archive the loader hands the buffer back untouched: no header, no picture.
    std::memset(picture, 0, 8);
    {
        // The inner scope closes the archives as soon as the texels are in the buffer; the
        // conversion does not need them.
        const ArchivesForCall archives{{ASSET_ARCHIVE_PICTURES, 15}};
        if (Picture_Load(picture, a, b) == nullptr) {
            return;
        }
    }
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    // The header holds width and height as 16-bit values at bytes 0 and 2, and the texels start at
    // byte 8. A cleared header gives 0 by 0, which the conversion refuses.
    std::memcpy(&width, picture, 2);
    std::memcpy(&height, picture + 2, 2);
    std::vector<std::uint8_t> rgba;
    if (!MemoryScreen_ConvertPicture(picture + 8, PICTURE_BYTES - 8, width, height, true, rgba)) {
        return;
    }
    Port::Enhancements::EnhLog("[enh] trainer picture 0x%x / %d: %dx%d\n", a, b, width, height);
    Enh_PutTrainerPicture(id, rgba.data(), width, height);
    portraitId = id;
}

// Caches the icon of a species under its own id, once for all trainers that use it. A failed load
// leaves no picture, and the panel then shows the species number.
void LoadIcon(std::uint8_t species) {
    const std::int32_t id = kIconBase + species;
    if (Enh_HasTrainerPicture(id)) {
        return;
    }
    // 40 by 40 texels of two bytes, 3200 in all.
    static std::uint8_t icon[40 * 40 * 2];
    {
        const ArchivesForCall archives{{ASSET_ARCHIVE_CREATURE_MODELS, 4},
                                       {ASSET_ARCHIVE_CREATURE_MODELS2, 17},
                                       {ASSET_ARCHIVE_CREATURE_PATTERNS, 18}};
        if (Icon_Load(species, icon) == 0) {
            return;
        }
    }
    std::vector<std::uint8_t> rgba;
    if (MemoryScreen_ConvertPicture(icon, sizeof icon, 40, 40, false, rgba)) {
        Enh_PutTrainerPicture(id, rgba.data(), 40, 40);
    }
}

// Sets the trainer count and loads the pictures their records allow. Without a session, a memory
// key or a readable table the count stays 0, and the panel cannot be opened during this visit.
void Build() {
    Builder& b = sBuilder;
    b.count = 0;
    const MatchSession* session = Port::Enhancements::TrackerSession();
    TrainerMemoryKey first = 0;
    const TableEntry* table = nullptr;
    // The key is asked for as a test here; the trainers' own keys are fetched in the loop below.
    if (session != nullptr && Enh_MemoryKeyFor(&first, 0) != 0) {
        const std::int32_t index = BattleMode_GetTable(session->mode, session->room, session->flags & 1);
        table = index <= 81 || sTestTable ? TableFor(index) : nullptr;
    }
    if (table != nullptr && table->state > 0) {
        TrainerMemoryStore* store = TrainerMemory_Get();
        b.count = table->state;
        // A trainer without a record keeps the row, so the list shows the full round with unknown
        // places in it.
        for (int h = 0; h < b.count; ++h) {
            b.portraits[h] = -1;
            if (Enh_MemoryKeyFor(&b.keys[h], h) == 0) {
                continue;
            }
            const TrainerMemoryRecord* record = TrainerMemoryStore_Find(store, b.keys[h]);
            if (record == nullptr) {
                continue;
            }
            // Pictures are loaded just for what the record has revealed, so an unmet trainer costs
            // no archive access.
            if ((record->flags & 1) != 0) {
                LoadPortrait(table->textGroups[h], b.portraits[h]);
            }
            if ((record->flags & 2) != 0) {
                for (int c = 0; c < record->cardCount && c < 6; ++c) {
                    const std::uint8_t species = record->cards[c].species;
                    if (species >= 1 && species <= 251) {
                        LoadIcon(species);
                    }
                }
            }
        }
    }
    Port::Enhancements::EnhLog("[enh] memory screen: mode 0x%x division %d round2 %d, %d trainers\n",
        session != nullptr ? session->mode : 0xFFFFFFFFu, session != nullptr ? session->room : -1,
        session != nullptr ? session->flags & 1 : -1, b.count);
}

// ---- The snapshot --------------------------------------------------------------------------------

MemoryScreenSnapshot sSnapshot;

void Utf8(const char* game, char* out) {
    // A null text leaves out as it was, which is an empty string after Publish has cleared the
    // snapshot. out must have room for ENH_SNAPSHOT_TEXT bytes.
    if (game != nullptr) {
        PortText_GameToUtf8(game, out, ENH_SNAPSHOT_TEXT);
    }
}

// Fills one team entry of the cleared snapshot. Species, items and moves are checked against their
// ranges before a name is looked up, so an unknown one leaves its text empty.
void FillCard(const TrainerMemoryCard& card, MemoryScreenCard& out) {
    out.species = card.species;
    out.iconId = Enh_HasTrainerPicture(kIconBase + card.species) ? kIconBase + card.species : -1;
    if (card.species >= 1 && card.species <= 251) {
        Utf8(Message_Get(0, card.species - 1), out.speciesName);
    }
    out.level = card.level;
    // Starts with the widest range, from 0 to 65535.
    std::uint16_t floorValue = 0;
    std::uint16_t ceiling = 0xFFFF;
    Enh_OpponentStatExpBounds(&floorValue, &ceiling);
    const std::int32_t base = card.species >= 1 && card.species <= 251 ? Species_GetBaseStat(card.species, 3) : 0;
    std::uint32_t range = 0;
    out.speedKnown = TrainerMemoryCard_SpeedFor(&card, base, floorValue, ceiling, &range) != 0 ? 1 : 0;
    // The range carries the low speed in its lower half and the high speed in its upper half:
    // 0x00780064 means 100 to 120.
    out.speedLow = static_cast<std::uint16_t>(range & 0xFFFF);
    out.speedHigh = static_cast<std::uint16_t>(range >> 16);
    if (card.item >= 1 && card.item <= 255) {
        Utf8(Item_GetName(card.item), out.itemName);
    }
    for (int m = 0; m < 4; ++m) {
        out.moveTypes[m] = 18;
        const std::int32_t move = card.moves[m];
        // Bit m of movesSeen tells whether move m has been seen. A seen move gets its name, a move
        // known to exist but not seen gets "-", and move 0 leaves the name empty, which the window
        // skips.
        if (move >= 1 && move <= 251 && (card.movesSeen & (1u << m)) != 0) {
            Utf8(Message_Get(6, move - 1), out.moveNames[m]);
            out.moveTypes[m] = static_cast<std::uint8_t>(Enh_TypeIconIndex(Move_GetType(move)));
        } else if (move != 0) {
            std::strcpy(out.moveNames[m], "-");
        }
    }
}

// Builds the snapshot anew from the builder and the stored records and hands it over.
void Publish() {
    Builder& b = sBuilder;
    MemoryScreenSnapshot& s = sSnapshot;
    // Clears what the last snapshot held, so names and cards of another trainer cannot remain in
    // fields not written below.
    std::memset(&s, 0, sizeof s);
    s.open = FadeStep_IsVisible(&b.fade) ? 1 : 0;
    s.frameFraction = FadeStep_FirstStage(&b.fade);
    s.contentAlpha = FadeStep_SecondStage(&b.fade);
    s.trainerCount = b.count;
    s.selected = b.selected;
    s.portraitId = -1;
    TrainerMemoryStore* store = TrainerMemory_Get();
    const TrainerMemoryRecord* highlighted = nullptr;
    for (int h = 0; h < b.count; ++h) {
        const TrainerMemoryRecord* record = TrainerMemoryStore_Find(store, b.keys[h]);
        const bool met = record != nullptr && (record->flags & 1) != 0;
        s.trainerMet[h] = met ? 1 : 0;
        if (met) {
            // The stored name may fill all 32 bytes without a terminator; the 33rd byte supplies
            // it.
            char name[33] = {};
            std::memcpy(name, record->name, 32);
            Utf8(name, s.trainerNames[h]);
        }
        if (h == b.selected) {
            // May be null for a trainer without a record; the team count then stays 0 and the
            // window says the team is unknown.
            highlighted = record;
            s.portraitId = met ? b.portraits[h] : -1;
        }
    }
    if (highlighted != nullptr && (highlighted->flags & 2) != 0) {
        // At most six, the number of cards the window draws.
        s.teamCount = std::min<std::int32_t>(highlighted->cardCount, 6);
        for (int c = 0; c < s.teamCount; ++c) {
            FillCard(highlighted->cards[c], s.team[c]);
        }
    }
    Enh_PublishMemoryScreen(&s);
}

// Hides this frame's presses from code that reads the pad afterwards. The held buttons are left as
// they are.
void ClearPad(PadState& pad) {
    pad.pressed = 0;
    pad.released = 0;
    pad.repeated = 0;
}

} // namespace

// ---- The game-side hook --------------------------------------------------------------------------

extern "C" {

// Turns big-endian 16-bit texels, five bits per colour and one of alpha, into RGBA bytes. 0xF801
// becomes 255, 0, 0, 255. Returns false without touching rgba when the texels are null, a side is
// outside 1..64 or the data is too short.
bool MemoryScreen_ConvertPicture(const uint8_t* texels, size_t size, int32_t width, int32_t height,
                                 bool interleaved, std::vector<uint8_t>& rgba) {
    // A header outside 1..64 is not a picture of ours: nothing is read past the texels.
    if (texels == nullptr || width < 1 || width > 64 || height < 1 || height > 64 ||
        static_cast<size_t>(width * height * 2) > size) {
        return false;
    }
    rgba.assign(static_cast<size_t>(width * height * 4), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Odd rows hold their texels in pairs of words swapped, as texture memory does.
            const int from = interleaved && (y & 1) != 0 ? x ^ 2 : x;
            // In a width that is no multiple of four the partner can lie past the row: width 6
            // pairs 4 with 6. That pixel stays transparent, as assign left it.
            if (from >= width) {
                continue;
            }
            const uint8_t* t = texels + static_cast<size_t>((y * width + from) * 2);
            const uint32_t pixel = static_cast<uint32_t>(t[0]) << 8 | t[1];
            uint8_t* out = &rgba[static_cast<size_t>((y * width + x) * 4)];
            out[0] = Channel(pixel >> 11 & 31);
            out[1] = Channel(pixel >> 6 & 31);
            out[2] = Channel(pixel >> 1 & 31);
            out[3] = (pixel & 1) != 0 ? 255 : 0;
        }
    }
    return true;
}

// Runs one step of the panel for the given pad and returns 1 when the panel took the pad's input.
// The order is visit check, build, input, fade, publish, so the snapshot already shows this call's
// presses.
int32_t Enh_ShowMemoryScreen(int32_t port) {
    Builder& b = sBuilder;
    const std::uint64_t now = sClock();
    // The screen gives no signal when it is left, so a long pause between calls stands for it. The
    // fade is cleared so that a panel left open does not reappear.
    if (b.built && b.timeKnown && now - b.lastTime > kVisitGapTicks) {
        FadeStep_Clear(&b.fade);
        b.built = false;
    }
    b.lastTime = now;
    b.timeKnown = true;
    // Dropping the visit here makes the next valid call build again, with what the memory holds by
    // then.
    if (Enh_GetTrainerMemory() == 0 || port < 0 || port >= 4) {
        b.built = false;
        return 0;
    }
    if (!b.built) {
        Build();
        b.built = true;
        b.selected = 0;
        FadeStep_Init(&b.fade, 8, 6);
    }
    // With no trainers the pad is left untouched, and C buttons keep their usual use.
    if (b.count == 0) {
        return 0;
    }
    PadState& pad = gPadStates[port];
    std::int32_t result = 0;
    if (FadeStep_IsVisible(&b.fade)) {
        // Closing and moving work only on a fully open panel; presses during the fade are
        // swallowed below.
        if (FadeStep_IsFull(&b.fade)) {
            if ((pad.pressed & (PAD_BUTTON_B | PAD_BUTTON_C_LEFT | PAD_BUTTON_C_RIGHT)) != 0) {
                Sound_PlayCue(3);
                FadeStep_SetDirection(&b.fade, 0);
            } else if ((pad.repeated & (PAD_BUTTON_D_UP | PAD_BUTTON_C_UP)) != 0) {
                Sound_PlayCue(1);
                // Adding count first keeps the remainder from going negative: from 0 of 4 it gives
                // 3.
                b.selected = (b.selected + b.count - 1) % b.count;
            } else if ((pad.repeated & (PAD_BUTTON_D_DOWN | PAD_BUTTON_C_DOWN)) != 0) {
                Sound_PlayCue(1);
                b.selected = (b.selected + 1) % b.count;
            }
        } else if (b.fade.direction == 0 && (pad.pressed & kCButtons) != 0) {
            // A C button while the panel closes opens it again from where it is.
            Sound_PlayCue(2);
            FadeStep_SetDirection(&b.fade, 1);
        }
        // Cleared for as long as the panel is visible, closing fade included, so the screen
        // beneath does not react to the same press.
        ClearPad(pad);
        result = 1;
    } else if ((pad.pressed & kCButtons) != 0) {
        Sound_PlayCue(2);
        FadeStep_SetDirection(&b.fade, 1);
        ClearPad(pad);
        result = 1;
    }
    FadeStep_Advance(&b.fade);
    Publish();
    return result;
}

} // extern "C"

// ---- Textures and the window ---------------------------------------------------------------------

namespace Port::Enhancements {

namespace {

// Texture handles by picture id, so each picture is uploaded once.
std::map<std::int32_t, ImTextureID> sTextures;
// A flag of its own, because a null sApi is a valid test case: no renderer at all.
bool sTestApi = false;
Orro::GfxRenderingAPI* sApi = nullptr;

Orro::GfxRenderingAPI* Api() {
    if (sTestApi) {
        return sApi;
    }
    const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow();
    const std::shared_ptr<Orro::Interpreter> interpreter =
        window != nullptr ? window->GetInterpreterWeak().lock() : nullptr;
    // Null while the window or its interpreter does not exist; MemoryScreen_GetTexture then gives
    // no texture.
    return interpreter != nullptr ? interpreter->GetRenderingApi() : nullptr;
}

ImU32 Rgba(int r, int g, int b, float alpha) {
    return IM_COL32(r, g, b, static_cast<int>(std::clamp(alpha * 255.0f, 0.0f, 255.0f)));
}

// Main thread only.
MemoryScreenSnapshot sShown;

// Draws the cards from top down, or one line of text when the team is unknown, which also keeps
// the row height from dividing by zero.
void DrawTeam(const OverlayCanvas& c, const MemoryScreenSnapshot& s, float top) {
    const float a = c.alpha;
    if (s.teamCount == 0) {
        c.Text(PortText_Get("PORT_MEMORY_TEAM_UNKNOWN", nullptr), 250.0f, top, 14.0f, Rgba(160, 160, 160, a), 354.0f);
        return;
    }
    // Six cards from top 142 would have 294 / 6 = 49 units each, so the cap of 48 holds and the
    // icon gets 40.
    const float u = std::min((436.0f - top) / static_cast<float>(s.teamCount), 48.0f);
    const float size = std::min(u - 6.0f, 40.0f);
    const float x0 = 258.0f + size;
    for (int i = 0; i < s.teamCount && i < 6; ++i) {
        const MemoryScreenCard& card = s.team[i];
        const float y = top + static_cast<float>(i) * u;
        c.Box(246.0f, y - 2.0f, 608.0f, y - 6.0f + u, IM_COL32(32, 40, 64, static_cast<int>(a * 192.0f)), 4.0f);
        c.Box(250.0f, y, 250.0f + size, y + size, Rgba(48, 60, 96, a), 6.0f);
        if (const ImTextureID icon = MemoryScreen_GetTexture(card.iconId); icon != ImTextureID{}) {
            c.drawList->AddImage(ImTextureRef(icon), c.Map(250.0f, y), c.Map(250.0f + size, y + size),
                                 ImVec2(0, 0), ImVec2(1, 1), Rgba(255, 255, 255, a));
        } else {
            char number[8];
            // Stands in for an icon that is not cached or has no texture yet.
            std::snprintf(number, sizeof number, "%03u", card.species);
            c.Text(number, 250.0f + (size - c.Width(number, 13.0f)) / 2.0f, y + (size - 13.0f) / 2.0f, 13.0f,
                 Rgba(208, 216, 240, a));
        }
        // Cut at 414, short of the move columns that start at 420.
        c.Text(card.speciesName, x0, y, 14.0f, Rgba(255, 255, 255, a), 414.0f - x0);
        float itemX = x0;
        if (card.level != 0) {
            char level[8];
            std::snprintf(level, sizeof level, "L%u", card.level);
            c.Text(level, x0, y + 15.0f, 12.0f, Rgba(224, 224, 224, a));
            // The item follows the level on the same line, or takes its place when the level is 0.
            itemX = x0 + c.Width(level, 12.0f) + 10.0f;
        }
        const float room = 408.0f - itemX;
        if (card.itemName[0] != '\0' && room > 0.0f) {
            c.Text(card.itemName, itemX, y + 15.0f, 12.0f, Rgba(248, 216, 120, a),
                 std::min(room, c.Width(card.itemName, 12.0f)));
        }
        if (card.speedKnown != 0) {
            char speed[64];
            // Equal ends mean the speed is known exactly, so one number is enough.
            if (card.speedLow == card.speedHigh) {
                std::snprintf(speed, sizeof speed, "%s %u", PortText_Get("PORT_SUMMARY_SPEED", nullptr), card.speedLow);
            } else {
                std::snprintf(speed, sizeof speed, "%s %u-%u", PortText_Get("PORT_SUMMARY_SPEED", nullptr), card.speedLow,
                              card.speedHigh);
            }
            c.Text(speed, x0, y + 28.0f, 12.0f, Rgba(255, 216, 144, a), 414.0f - x0);
        }
        for (int j = 0; j < 4; ++j) {
            const char* move = card.moveNames[j];
            if (move[0] == '\0') {
                continue;
            }
            // Two columns of two: move 3 lands at 512 and 22 units below the card's top.
            const float mx = 420.0f + static_cast<float>(j % 2) * 92.0f;
            const float my = y + 3.0f + static_cast<float>(j / 2) * 19.0f;
            // An unseen move is drawn in white at half strength. Otherwise the type's colour gives
            // the lower 24 bits, and its alpha byte is replaced by the panel's fade.
            const ImU32 colour = std::strcmp(move, "-") == 0
                                     ? IM_COL32(255, 255, 255, static_cast<int>(a * 128.0f))
                                     : (SummaryBars_TypeColour(card.moveTypes[j]) & 0x00FFFFFFu) |
                                           (Rgba(0, 0, 0, a) & 0xFF000000u);
            c.Text(move, mx, my, 14.0f, colour, 86.0f);
        }
    }
}

} // namespace

// Returns the cached handle or uploads the picture first; an empty handle means there is nothing
// to draw. Failures are not cached, so a picture that arrives later, or a renderer that comes up
// later, is found on a following frame.
ImTextureID MemoryScreen_GetTexture(std::int32_t id) {
    if (id < 0) {
        return ImTextureID{};
    }
    if (const auto found = sTextures.find(id); found != sTextures.end()) {
        return found->second;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::uint8_t* pixels = Enh_GetTrainerPicture(id, &width, &height);
    Orro::GfxRenderingAPI* api = pixels != nullptr ? Api() : nullptr;
    if (api == nullptr) {
        return ImTextureID{};
    }
    const std::uint32_t texture = api->NewTexture();
    // The sampler settings and the upload go to the selected texture, so it must be selected
    // first.
    api->SelectTexture(0, texture);
    api->SetSamplerParameters(0, true, 0, 0);
    api->UploadTexture(pixels, static_cast<int>(width), static_cast<int>(height));
    const auto handle = static_cast<ImTextureID>(api->GetGuiTextureHandle(texture));
    sTextures[id] = handle;
    return handle;
}

void DrawMemoryScreenOverlay(OverlayCanvas& c) {
    MemoryScreenSnapshot& s = sShown;
    if (Enh_GetTrainerMemory() == 0 || !Enh_ReadMemoryScreen(&s) || s.trainerCount == 0) {
        return;
    }
    // With the panel closed but trainers known, only the hint for the button is drawn.
    if (s.open == 0) {
        c.Hint(PortText_Get("PORT_MEMORY_HINT", nullptr));
        return;
    }
    // The frame grows with the first stage of the fade, and the contents appear with the second,
    // so text is not drawn while contentAlpha is 0.
    c.GrowingPanel(s.frameFraction, 592.0f, 404.0f, 320.0f, 242.0f);
    if (s.frameFraction >= 1.0f) {
        c.Box(24.0f, 40.0f, 616.0f, 42.0f, IM_COL32(248, 216, 48, 255), 0.0f);
    }
    if (s.contentAlpha <= 0.0f) {
        return;
    }
    c.alpha = s.contentAlpha;
    const float a = c.alpha;
    c.Text(PortText_Get("PORT_MEMORY_TITLE", nullptr), 40.0f, 50.0f, 18.0f, Rgba(255, 255, 255, a), 400.0f);
    const char* back = PortText_Get("PORT_MEMORY_BACK", nullptr);
    c.Text(back, 600.0f - c.Width(back, 14.0f), 54.0f, 14.0f, Rgba(192, 192, 192, a));

    // Eight trainers would have 352 / 8 = 44 units each, so the cap of 40 holds and the last row
    // starts at 362.
    const float pitch = std::min(352.0f / static_cast<float>(std::max(s.trainerCount, 1)), 40.0f);
    for (int i = 0; i < s.trainerCount && i < 8; ++i) {
        const float y = 82.0f + static_cast<float>(i) * pitch;
        if (i == s.selected) {
            c.Box(32.0f, y - 3.0f, 228.0f, y - 7.0f + pitch, Rgba(48, 80, 144, a), 4.0f);
        }
        const bool met = s.trainerMet[i] != 0;
        // Trainers not met are drawn fainter, at 144 of 255.
        const int rowAlpha = static_cast<int>(a * (met ? 255.0f : 144.0f));
        char number[8];
        std::snprintf(number, sizeof number, "%d", i + 1);
        c.Text(number, 38.0f, y + 2.0f, 14.0f, IM_COL32(192, 192, 192, rowAlpha));
        c.Text(met ? s.trainerNames[i] : PortText_Get("PORT_MEMORY_NOT_MET", nullptr), 62.0f, y + 2.0f, 14.0f,
             IM_COL32(255, 255, 255, rowAlpha), 162.0f);
    }
    c.Box(236.0f, 78.0f, 238.0f, 432.0f, Rgba(64, 72, 96, a), 0.0f);

    const ImTextureID portrait = MemoryScreen_GetTexture(s.portraitId);
    // Without a portrait the name moves left from 314 to 250 and the team starts at 112 instead of
    // 142.
    const bool withPortrait = portrait != ImTextureID{};
    if (withPortrait) {
        c.Box(250.0f, 82.0f, 302.0f, 134.0f, Rgba(48, 60, 96, a), 6.0f);
        c.drawList->AddImageRounded(ImTextureRef(portrait), c.Map(250.0f, 82.0f), c.Map(302.0f, 134.0f),
                                    ImVec2(0, 0), ImVec2(1, 1), Rgba(255, 255, 255, a), 6.0f * c.scale);
    }
    // The index is checked before trainerMet is read with it.
    if (s.selected >= 0 && s.selected <= 7 && s.trainerMet[s.selected] != 0) {
        const float x = withPortrait ? 314.0f : 250.0f;
        c.Text(s.trainerNames[s.selected], x, withPortrait ? 99.0f : 82.0f, 18.0f, Rgba(255, 255, 255, a),
             604.0f - x);
    }
    DrawTeam(c, s, withPortrait ? 142.0f : 112.0f);
    // The canvas belongs to the caller, so its alpha is set back for whatever is drawn next. The
    // returns above come before it is changed.
    c.alpha = 1.0f;
}

// A negative count turns the test table off again. With 0 the test table is used but has no
// trainers, so the screen has nothing to open.
void SetMemoryScreenTableForTests(std::int32_t count, const std::uint8_t* textGroups) {
    sTestTable = count >= 0;
    sTestEntry = TableEntry{};
    sTestEntry.state = static_cast<std::int16_t>(count);
    for (int h = 0; h < count && h < kMaxTrainers && textGroups != nullptr; ++h) {
        sTestEntry.textGroups[h] = textGroups[h];
    }
}

void SetMemoryScreenRendererForTests(Orro::GfxRenderingAPI* api) {
    sTestApi = true;
    sApi = api;
}

void SetMemoryScreenClockForTests(std::uint64_t (*now)()) {
    sClock = now != nullptr ? now : port_osGetTime;
}

void ResetMemoryScreenForTests() {
    sBuilder = Builder{};
    sClock = port_osGetTime;
    for (TableEntry& entry : sTables) {
        entry = TableEntry{};
    }
    sTestTable = false;
    // Forgets the handles, so a renderer set afterwards gets its own uploads.
    sTextures.clear();
    sTestApi = false;
    sApi = nullptr;
}

} // namespace Port::Enhancements
