#pragma once

// The round flow on the running engine core over a synthetic cartridge image: round tables in ROM
// archive 11 (152-byte rows of big-endian member templates), message groups of the test's own, a
// save of the test's own and the pads served. The round screen's
// parts that are not built yet are played by the test: by default it opens active, starts, is idle
// at once, and the state it was opened over is kept.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/fragments/round_flow/RoundFlow.h"
#include "game/fragments/round_flow/RoundScreen.h"

#include "support/GameRomBuilder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KorvaneTest {

// One member template of a row: level, species, held item, moves; the stat experience all one value.
struct Member {
    std::uint8_t level;
    std::uint8_t species;
    std::uint8_t item = 0;
    std::uint8_t moves[4] = {};
    std::uint16_t statExperience = 0;
};

struct TrainerRow {
    std::uint8_t classText = 1;
    std::uint8_t nameText = 1;
    std::uint8_t textGroup = 0;
    std::vector<Member> members;
    std::uint8_t identity2 = 0;
};

class RoundTest : public ModeTest {
  protected:
    RoundTest();
    ~RoundTest() override;

    // A round table as archive 11 holds it.
    static Bytes Table(const std::vector<TrainerRow>& rows);
    // Entry n of archive 11, group n of the messages; in the image once Install is called.
    void PutTable(std::int32_t entry, const Bytes& table) { mTables[entry] = table; }
    void PutMessages(std::int32_t group, const std::vector<std::string>& texts) { mMessages[group] = texts; }
    // Image group n of the image archive.
    void PutImages(std::int32_t group, const Bytes& images) { mImages[group] = images; }
    // Picture group n of the picture archive (the trainers' faces: group the face, index the variant).
    void PutPictures(std::int32_t group, const Bytes& pictures) { mPictures[group] = pictures; }
    void Install();

    // A record of the mode and room with the slots, table entry 0 and the series 0.
    static RoundRecord Block(std::uint16_t mode, std::uint16_t room, std::vector<std::uint8_t> slots,
                             std::int16_t table = 0);
    // The entry on the game thread with a session of the record's mode and room (cleared after):
    // mBefore runs before it, the body after it, before the session goes.
    std::uint32_t Enter(std::uint32_t state, RoundRecord& block, const std::function<void()>& after = {});
    std::function<void()> mBefore;

    // The state the screen was opened over (the pointers are gone after the entry), its kind, and
    // how often it was opened.
    RoundState mOpened{};
    std::int32_t mOpenKind = -1;
    std::int32_t mOpens = 0;
    // The portrait set the screen was opened with (count 0 without one).
    struct Portraits {
        int count = 0, width = 0, height = 0;
        bool noHue = false;
        bool operator==(const Portraits&) const = default;
    } mPortraits;
    // The screen opens active (false: inactive, so that it draws nothing).
    bool mActive = true;
    Game::Round::ScreenFakes mFakes;

  private:
    std::map<std::int32_t, Bytes> mTables;
    std::map<std::int32_t, std::vector<std::string>> mMessages;
    std::map<std::int32_t, Bytes> mImages;
    std::map<std::int32_t, Bytes> mPictures;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "1"};
};

// A face picture group whose pictures' widths tell which face and variant they are (10 x face + v).
Bytes Faces(int face, int variants);

// The member's nickname as text.
std::string Nickname(const MonRecord& mon);
std::string Name(const RoundRecord& block, std::int32_t position);

} // namespace KorvaneTest
