// Mini-game 0's presentation over the library's screens with pictures and game data of the test's
// own, read back from the frame's display list: the HUD's labels and one- or two-digit scores,
// none in demo play and none behind the opening screen but in the results, the item's and enemy's
// pictures, the glows' pulse, fade and size, the sparks in the collector's colours, the opening
// screen's flyers, the flap's animation and the tuning menu's cells.

#include "Minigame00Fixture.h"
#include "Minigame00Tables.h"

#include "game/core/GameMath.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// First word of the command that sets segment 15; its low half, 0x3C, is 15 times 4. The second
// word carries the address.
constexpr std::uint32_t kSegment15 = 0xDB06003Cu;

// Installs pictures of known sizes and small tables of its own, so that positions, sizes and
// picture numbers in the display list can be worked out by hand. The tests draw after Mark and
// read the commands back through Written.
class Mg00DrawTest : public Mg00Test {
  protected:
    // The sizes matter to the HUD test: a 20 by 10 label at 0.8 gives 16 by 8, and a digit 10 wide
    // at 0.57 gives 5.7, which is drawn as 6.
    Mg00DrawTest() {
        std::vector<SyntheticImage> labels;
        for (int i = 0; i < 10; ++i) {
            labels.push_back(MakeImage(20, 10, 0, 2, static_cast<std::uint8_t>(i + 1)));
        }
        EXPECT_TRUE(InstallImageGroup(MG00_GROUP_LABELS, labels));
        EXPECT_TRUE(InstallImageGroup(MG_HUD_DIGIT_GROUP, {MakeImage(10, 12, 0, 2)}));
        std::vector<SyntheticImage> pictures;
        for (int i = 0; i < 8; ++i) {
            pictures.push_back(MakeImage(8, 8, 0, 2, static_cast<std::uint8_t>(i + 1)));
        }
        EXPECT_TRUE(InstallImageGroup(MG00_GROUP_ITEM, pictures));
        EXPECT_TRUE(InstallImageGroup(MG00_GROUP_ENEMY, pictures));
        // The table runs backwards, so entry 3 is picture 4. A draw that used the entry's number
        // directly would bind a different picture.
        const std::uint8_t enemyPictures[MG00_ENEMY_PICTURES] = {7, 6, 5, 4, 3, 2, 1, 0};
        std::memcpy(gMg00EnemyPictures, enemyPictures, sizeof enemyPictures);
        // The lowest byte is left 0, since the glow test ORs the expected alpha into it.
        gMg00GlowColours[0][0] = 0x11223300u;
        gMg00GlowColours[0][1] = 0x44556600u;
        SceneGroup_Create(nullptr, &mCard);
    }
    // The tables and the draw pointer are globals. The pointer may still name an object of the
    // finished test, so it is cleared before the base destructor zeroes the game state.
    ~Mg00DrawTest() override {
        std::memset(gMg00EnemyPictures, 0, sizeof gMg00EnemyPictures);
        std::memset(gMg00GlowColours, 0, sizeof gMg00GlowColours);
        gSceneDraw.object = nullptr;
    }

    // The segment-15 address the frame gave, as a picture of the group.
    static std::int32_t BoundPicture(const std::vector<DisplayCommand>& written, std::int32_t group, int count) {
        // The first segment-15 address that belongs to the group wins. Commands with other
        // addresses are passed over, and -1 means that no picture of the group was bound.
        for (const DisplayCommand& c : written) {
            if (c.w0 != kSegment15) {
                continue;
            }
            for (int i = 0; i < count; ++i) {
                if (c.w1 == reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(group, i)))) {
                    return i;
                }
            }
        }
        return -1;
    }

    SceneNode mCard{};
};

// The scores 9, 10, 0 and 99 take 1, 2, 1 and 2 digits, which makes the six digit rectangles; 0
// still shows a digit. The rectangles come as four labels first and then the digits from seat 0 to
// seat 3.
TEST_F(Mg00DrawTest, TheHudShowsEachSeatsLabelAndItsScoreInOneOrTwoDigits) {
    Begin(0x01);
    Race();
    const int scores[4] = {9, 10, 0, 99};
    for (int p = 0; p < 4; ++p) {
        gMg00.players[p].score = scores[p];
    }
    // Mark comes right before the draw, so that the exact count of rectangles below covers this
    // draw alone.
    Mark();
    Mg00_DrawHud();
    const std::vector<DrawnRect> rects = TexRectsOf(Written());
    ASSERT_EQ(rects.size(), 4u + 6u);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(rects[p].x0, 28 + 69 * p) << p;
        EXPECT_EQ(rects[p].y0, 16);
        EXPECT_EQ(rects[p].x1 - rects[p].x0, 16) << "0.8 of the label";
        EXPECT_EQ(rects[p].y1 - rects[p].y0, 8);
        // An unscaled picture steps 1024 per pixel, so at 0.8 the step is 1024 / 0.8 = 1280.
        EXPECT_EQ(rects[p].dsdx, 1280);
    }
    // A single digit stands at 64 + 69p, a pair at 56 + 69p and 13 further right. For seat 3 that
    // is 56 + 207 = 263, then 276.
    const int digitX[6] = {64, 125, 138, 202, 263, 276};
    for (int i = 0; i < 6; ++i) {
        const DrawnRect& r = rects[4 + i];
        EXPECT_EQ(r.x0, digitX[i]) << i;
        EXPECT_EQ(r.y0, 18);
        EXPECT_EQ(r.x1 - r.x0, 6) << "0.57 of the digit";
    }
    // The person's label is its second picture, the computers' their first.
    EXPECT_EQ(gMg00.hudLabels[0], 6);
    EXPECT_EQ(gMg00.hudLabels[3], 5);
    // 0xFA sets the primitive colour; seat 3 is drawn last, so the last such command is its own.
    const std::vector<DisplayCommand> prims = OpsOf(Written(), 0xFA);
    ASSERT_FALSE(prims.empty());
    EXPECT_EQ(prims.back().w1, 0xD25A00FFu) << "seat 3's colour";
}

TEST_F(Mg00DrawTest, TheHudIsHiddenInDemoPlayAndBehindTheOpeningScreenButNotInTheResults) {
    struct Case {
        std::uint8_t kind;
        std::int32_t state;
        std::uint32_t layers;
        bool hud;
    };
    // The second and third rows set the same opening layer and differ in the state alone, so the
    // layer by itself does not hide the HUD.
    const Case cases[] = {
        {0, MG_RUN_PLAY, 0, true},
        {0, MG_RUN_OPENING, MG_RUN_DRAW_OPENING, false},
        {0, MG_RUN_RESULTS, MG_RUN_DRAW_OPENING, true},
        {MG_KIND_DEMO, MG_RUN_PLAY, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.kind} << " " << c.state);
        Begin(c.kind == MG_KIND_DEMO ? 0x0F : 0x01, 1, c.kind);
        // State and layers are written directly, so each combination is drawn without stepping a
        // run up to it.
        gMg00.run.state = c.state;
        gMg00.run.drawFlags = c.layers;
        Mark();
        Minigame00_Draw(&gMg00.run);
        EXPECT_EQ(TexRectsOf(Written()).empty(), !c.hud);
    }
}

// A dropped item shows the picture after its owner's seat number, so seat 3 gives 4, and an item
// without an owner shows picture 0.
TEST_F(Mg00DrawTest, AnItemShowsItsDroppersPictureAndFadesOnceTakenAndAnEnemyAnimatesByItsCounter) {
    Begin(0x01);
    Race();
    struct Case {
        int owner;
        int age;
        bool taken;
        int picture;
        std::uint32_t alpha;
    };
    for (const Case& c : {Case{-1, 0, false, 0, 255}, Case{0, 0, false, 1, 255}, Case{3, 0, false, 4, 255},
                          Case{-1, 3, true, 0, 127}}) {
        SCOPED_TRACE(testing::Message() << c.owner << " " << c.age);
        MgObj* item = Mg00_SpawnItem(0);
        ASSERT_NE(item, nullptr);
        Body(item).owner = c.owner >= 0 ? Player(c.owner) : nullptr;
        item->age = c.age;
        if (c.taken) {
            item->flags |= MG00_ITEM_COLLECTED;
        }
        // The object being drawn is handed over through this global, so it has to be set before
        // the callback is called.
        gSceneDraw.object = &item->node;
        Mark();
        Mg00_DrawItem(5, &item->node.node);
        EXPECT_EQ(BoundPicture(Written(), MG00_GROUP_ITEM, 8), c.picture);
        const std::vector<DisplayCommand> envs = OpsOf(Written(), 0xFB);
        ASSERT_EQ(envs.size(), 1u);
        // The environment colour stays white and only its lowest byte, the alpha, changes: 127 for
        // an item taken at age 3.
        EXPECT_EQ(envs[0].w1, 0xFFFFFF00u | c.alpha);
    }
    // Frame counter mod 24 over 3 picks the picture; in the hit flash, mod 8.
    MgObj* enemy = Mg00_SpawnEnemy(0);
    ASSERT_NE(enemy, nullptr);
    // With the counter at 10, the plain case gives 10 / 3 = 3 and the table turns entry 3 into
    // picture 4; in the flash, 10 mod 8 = 2 and entry 2 is picture 5.
    static_cast<Mg00Enemy*>(enemy->extra)->counter = 10;
    gSceneDraw.object = &enemy->node;
    for (const auto& [flash, picture] : {std::pair{false, 4}, std::pair{true, 5}}) {
        enemy->flags = flash ? enemy->flags | MG00_ENEMY_FLASH : enemy->flags & ~MG00_ENEMY_FLASH;
        Mark();
        Mg00_DrawEnemy(5, &enemy->node.node);
        EXPECT_EQ(BoundPicture(Written(), MG00_GROUP_ENEMY, 8), picture) << flash;
    }
    // Another pool's object is none of the enemy callback's.
    gSceneDraw.object = &Player(0)->node;
    Mark();
    Mg00_DrawEnemy(5, &Player(0)->node.node);
    EXPECT_TRUE(Written().empty());
}

// The velocity (3, 4) has length 5, which adds 1.125 * 5 / 21.213 = 0.265 to the scale of 2.25.
// The pulse d adds up to 0.1 either way, so the first row expects about 2.615.
TEST_F(Mg00DrawTest, AGlowPulsesWhileItsPlayerGlowsFadesOutAfterAndGrowsWithSpeed) {
    Begin(0x01);
    Race();
    MgObj* glowObj = nullptr;
    // Each glow names its player in its record, so the pool is searched for that link and not
    // taken by position.
    for (MgObj* obj = gMg00.glowSet.pool.head; obj != nullptr; obj = obj->next) {
        if (static_cast<Mg00Glow*>(obj->extra)->player == Player(0)) {
            glowObj = obj;
        }
    }
    ASSERT_NE(glowObj, nullptr);
    auto& glow = *static_cast<Mg00Glow*>(glowObj->extra);
    Player(0)->node.position = Vec3f{10.0f, 20.0f, 0.0f};
    Body(Player(0)).velocity = Vec3f{3.0f, 4.0f, 0.0f};
    struct Case {
        int angle;
        float d;
        std::uint32_t alpha;
    };
    // The angles 5, 11 and 17 are a quarter of a pulse apart, so a pulse takes 24 frames and 365
    // is 15 pulses past 5. The alpha is 125 + 25d, hence 150, 125 and 100.
    for (const Case& c : {Case{5, 1.0f, 150}, Case{11, 0.0f, 125}, Case{17, -1.0f, 100}, Case{365, 1.0f, 150}}) {
        SCOPED_TRACE(c.angle);
        glow.angle = c.angle;
        Mg00_UpdateGlow(2, &glowObj->node.node);
        EXPECT_EQ(glow.colours[0], 0x11223300u | c.alpha);
        EXPECT_EQ(glow.colours[1], 0x44556600u | c.alpha);
        EXPECT_NEAR(glowObj->node.scale.x, 2.25f + 0.1f * c.d + 1.125f * 5.0f / std::sqrt(450.0f), 1e-5f);
        // The glow takes the player's x and lies 20 behind it in z.
        EXPECT_FLOAT_EQ(glowObj->node.position.z, -20.0f);
        EXPECT_FLOAT_EQ(glowObj->node.position.x, 10.0f);
    }
    // Once the goal has come the glow fades by one a frame and is gone below 2.
    Player(0)->flags &= ~MG00_PLAYER_GLOW;
    Mg00_UpdateGlow(2, &glowObj->node.node);
    // The last row left the alpha at 150, so one frame of fading gives 149.
    EXPECT_EQ(glow.colours[0] & 0xFF, 149u);
    // An alpha of 2 falls to 1, which is below the limit, so both the colour's alpha and the
    // node's end at 0.
    glow.colours[0] = 0x11223302u;
    Mg00_UpdateGlow(2, &glowObj->node.node);
    EXPECT_EQ(glow.colours[0] & 0xFF, 0u);
    EXPECT_EQ(glowObj->node.alpha, 0);
}

// In each seat's pair the pale colour is the environment colour and the full one the primitive
// colour.
TEST_F(Mg00DrawTest, ATakenItemBurstsIntoFiveSparksInTheCollectorsColours) {
    const std::uint8_t colours[4][2][3] = {{{200, 200, 255}, {0, 0, 255}},
                                           {{200, 255, 200}, {0, 255, 0}},
                                           {{255, 200, 200}, {255, 0, 0}},
                                           {{255, 255, 200}, {255, 255, 0}}};
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        Begin(0x01);
        Race();
        // The burst draws from the flash pool, which is given the fixture's bare node as its model
        // first. Begin has just zeroed the state, so the model must be set again for each seat.
        gMg00.flashes.model = &mCard;
        MgObj* item = Mg00_SpawnItem(0);
        item->node.position = Vec3f{10.0f, 20.0f, 5.0f};
        Mg00_SparkBurst(item, seat);
        ASSERT_EQ(gMg00.flashes.pool.used, 5);
        for (MgObj* spark = gMg00.flashes.pool.head; spark != nullptr; spark = spark->next) {
            const auto* flash = static_cast<const MgFlash*>(spark->extra);
            // Only the first three bytes are compared with the table; the fourth, the alpha, is
            // checked separately.
            EXPECT_EQ(std::vector<std::uint8_t>(flash->envColour, flash->envColour + 3),
                      std::vector<std::uint8_t>(colours[seat][0], colours[seat][0] + 3));
            EXPECT_EQ(std::vector<std::uint8_t>(flash->primColour, flash->primColour + 3),
                      std::vector<std::uint8_t>(colours[seat][1], colours[seat][1] + 3));
            EXPECT_EQ(flash->envColour[3], 255);
            // Places and durations are checked as ranges: up to 28 from the item on x and y and 10
            // to 25 for the duration, while z stays the item's own.
            EXPECT_LE(std::fabs(spark->node.position.x - 10.0f), 28.0f);
            EXPECT_LE(std::fabs(spark->node.position.y - 20.0f), 28.0f);
            EXPECT_FLOAT_EQ(spark->node.position.z, 5.0f);
            EXPECT_GE(flash->duration, 10);
            EXPECT_LE(flash->duration, 25);
        }
    }
}

// Race is not called at first, because placing the players empties the flyer pool. The flyers
// exist from the set-up on, one to a seat.
TEST_F(Mg00DrawTest, TheOpeningFlyersSwayAtTheirSlotsThenFlyOffAfterStart) {
    Begin(0x01);
    ASSERT_EQ(gMg00.flyerPool.used, 4);
    MgObj* flyer = &gMg00.flyerSlots[2];
    float slot[3];
    MgHud_SlotToWorld(slot, 2);
    EXPECT_FLOAT_EQ(flyer->node.position.x, slot[0]);
    EXPECT_FLOAT_EQ(flyer->node.scale.x, 0.025f);
    gMg00.run.state = MG_RUN_OPENING;
    // The age is read before the update, since the expected sine belongs to the age the update
    // starts from. Age 16, for example, gives table entry 255.
    const std::int32_t age = flyer->age;
    MgObj_UpdateAll(&gMg00.flyerPool);
    const auto* record = static_cast<const Mg00Flyer*>(flyer->extra);
    EXPECT_FLOAT_EQ(record->velocity.x, gSineTable[(age * 255 / 16) % 4096]);
    // Behind the opening's fade-out each flies toward its target, up while below it.
    gMg00.run.state = MG_RUN_SET_UP;
    // Place and velocity are copied, as the update changes the records in place.
    const Vec3f before = flyer->node.position;
    const Vec3f velocity = record->velocity;
    MgObj_UpdateAll(&gMg00.flyerPool);
    // A flyer below its target gains 4 upward, otherwise it loses 1.
    EXPECT_FLOAT_EQ(record->velocity.y, velocity.y + (record->target.y > before.y ? 4.0f : -1.0f));
    EXPECT_GT(record->velocity.z, 0.0f) << "the targets lie beyond";
    // The players take their place.
    gMg00Game.placePlayers(&gMg00.run);
    EXPECT_EQ(gMg00.flyerPool.used, 0);
}

// A rise of 7.5 doubles the animation speed and a fall of 2 leaves it at 65535. At age 8 the flap
// ends, yet that call still sets the doubled speed.
TEST_F(Mg00DrawTest, AFlapSpeedsTheWingsByTheRiseAndEndsAfterEightFrames) {
    Begin(0x01);
    Race();
    MgObj* p = Player(0);
    struct Case {
        int age;
        float vy;
        std::int32_t speed;
        bool flapping;
    };
    for (const Case& c : {Case{3, 7.5f, 2 * 65535, true}, Case{3, -2.0f, 65535, true}, Case{8, 7.5f, 2 * 65535, false}}) {
        SCOPED_TRACE(c.age);
        // The flag is set anew for each row, so whether it remains is decided by that row's age
        // alone.
        p->flags |= MG00_PLAYER_FLAPPING;
        p->age = c.age;
        Body(p).velocity.y = c.vy;
        Mg00_AnimatePlayer(p);
        EXPECT_EQ(p->node.animSpeed, c.speed);
        EXPECT_EQ((p->flags & MG00_PLAYER_FLAPPING) != 0, c.flapping);
    }
}

// Each table row is also the menu row, so the order of the entries is part of what is checked, as
// are the spaces that pad the labels.
TEST_F(Mg00DrawTest, TheTuningMenuHoldsTheRacesTenParametersInTheirCells) {
    Begin(0x01);
    Mg00Tuning& t = gMg00.tuning;
    struct Row {
        const char* label;
        int kind, intDigits, decimals;
        const void* value;
        // The value's size locates its bounds: a float has its minimum 4 bytes on and its maximum
        // 8, the one-byte flap type 1 and 2.
        std::size_t size;
    };
    const char* species = Species_GetName(MG00_LOADER_MODEL);
    // A null name must not reach std::string. The joined label is kept in a variable because the
    // table holds only a pointer to its characters.
    const std::string creature = std::string(species != nullptr ? species : "") + " SC";
    const Row rows[10] = {
        {"SCROLL SPD", MG_DEBUG_F32, 3, 3, &t.scrollSpeed, 4},
        {"FLAP TYPE ", MG_DEBUG_U8, 1, 0, &t.flapType, 1},
        {"FLAP SPD  ", MG_DEBUG_F32, 3, 3, &t.flapSpeed, 4},
        {"SPD X     ", MG_DEBUG_F32, 1, 5, &t.thrust, 4},
        {"ENEMY  BND", MG_DEBUG_F32, 2, 3, &t.enemyBounce, 4},
        {"PLAYER BND", MG_DEBUG_F32, 2, 3, &t.playerBounce, 4},
        {"GRAVITY   ", MG_DEBUG_F32, 4, 5, &t.gravity, 4},
        {"DROP RATE ", MG_DEBUG_F32, 1, 5, &t.dropRate, 4},
        {"TIME", MG_DEBUG_I32, 7, 0, &t.raceTime, 4},
        {creature.c_str(), MG_DEBUG_F32, 3, 3, &t.creatureScale, 4},
    };
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        // Each item owns the cell of its value's units digit.
        const std::int32_t slot = gMgDebugMenu.grid[0][MgDebugMenu_CellAt(12, static_cast<std::uint32_t>(r))];
        // The cell's content is used as an index next, so a negative one has to stop the test
        // here.
        ASSERT_GE(slot, 0);
        const MgDebugItem& item = gMgDebugMenu.items[0][slot];
        EXPECT_STREQ(item.label, rows[r].label);
        EXPECT_EQ(item.labelCol, 0);
        EXPECT_EQ(item.labelRow, r);
        EXPECT_EQ(item.valueCol, 12);
        EXPECT_EQ(item.valueRow, r);
        EXPECT_EQ(item.kind, rows[r].kind);
        EXPECT_EQ(item.intDigits, rows[r].intDigits);
        EXPECT_EQ(item.decimals, rows[r].decimals);
        EXPECT_EQ(item.value, rows[r].value);
        // The bounds follow the value in the record.
        EXPECT_EQ(item.min, static_cast<const void*>(static_cast<const char*>(rows[r].value) + rows[r].size));
        EXPECT_EQ(item.max, static_cast<const void*>(static_cast<const char*>(rows[r].value) + 2 * rows[r].size));
    }
}

} // namespace
} // namespace KorvaneTest
