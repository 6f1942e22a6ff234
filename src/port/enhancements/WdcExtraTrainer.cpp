// The two extra castle trainers: their team rows, the test switch that puts one into the first
// room, the texts of trainer code 255 (message group 331), its battle lines and its face picture
// (picture 67) filtered out of one of the game's textures.
//
//   1. Team table        2. Test switch        3. Texts
//   4. Battle lines      5. Face picture

#include "port/enhancements/WdcCastle.h"

#include "game/core/AssetArchive.h"
#include "game/core/Heap.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "game/graphics/AssetSet.h"
#include "game/save/SaveProgress.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/language/PortText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ---- 1. Team table --------------------------------------------------------------------------------

struct TeamMember {
    // Copied to bytes 1 and 2 of a row member; byte 0 of that member is not part of this table and
    // takes kLevel instead.
    std::uint8_t first[2];
    std::uint8_t next[4];
    // Held in host order here and written high byte first, at bytes 20 and 21 of the row member,
    // by Enh_BuildExtraTrainerRow.
    std::uint16_t last;
};

// Source data for one trainer. The round index, 0 or 1, picks from roundByte, roundValue and
// members together, so the two halves of each array must stay in the same round order.
struct ExtraTrainerTeam {
    std::uint8_t id[2];
    std::uint8_t code;
    std::uint8_t roundByte[2];
    std::uint8_t pad;
    std::uint16_t roundValue[2];
    TeamMember members[2][6];
};

// PLACEHOLDER (implementer's choice): the two trainers' identities, round bytes, Stat Exp values
// and members are game content still to be chosen. Trainer 1's identity names class and name 199
// (the port's "Mentor" rows); trainer 0 keeps a game class and name. Members: species and level
// byte, four moves, the DV word.
constexpr ExtraTrainerTeam kTeams[2] = {
    {{12, 12}, 0, {1, 2}, 0, {0x6000, 0xFFFF},
     {{{{3, 0}, {22, 73, 75, 74}, 0xEEEE}, {{6, 0}, {53, 19, 89, 14}, 0xEEEE}, {{9, 0}, {57, 58, 89, 34}, 0xEEEE},
       {{25, 0}, {85, 86, 57, 98}, 0xEEEE}, {{143, 0}, {34, 89, 156, 173}, 0xEEEE}, {{149, 0}, {63, 85, 89, 57}, 0xEEEE}},
      {{{154, 0}, {75, 115, 89, 34}, 0xFFFF}, {{157, 0}, {53, 89, 14, 46}, 0xFFFF}, {{160, 0}, {57, 58, 89, 14}, 0xFFFF},
       {{196, 0}, {94, 115, 98, 39}, 0xFFFF}, {{197, 0}, {185, 98, 115, 109}, 0xFFFF}, {{248, 0}, {89, 157, 242, 46}, 0xFFFF}}}},
    {{200, 200}, 255, {1, 2}, 0, {0x8000, 0xFFFF},
     {{{{65, 0}, {94, 69, 86, 105}, 0xEEEE}, {{121, 0}, {94, 57, 85, 105}, 0xEEEE}, {{103, 0}, {94, 153, 73, 79}, 0xEEEE},
       {{113, 0}, {135, 69, 86, 85}, 0xEEEE}, {{131, 0}, {58, 57, 85, 109}, 0xEEEE}, {{97, 0}, {94, 95, 138, 69}, 0xEEEE}},
      {{{65, 0}, {94, 7, 8, 9}, 0xFFFF}, {{196, 0}, {94, 98, 39, 28}, 0xFFFF}, {{199, 0}, {94, 57, 58, 133}, 0xFFFF},
       {{242, 0}, {135, 94, 86, 85}, 0xFFFF}, {{208, 0}, {89, 157, 226, 201}, 0xFFFF}, {{230, 0}, {57, 58, 85, 153}, 0xFFFF}}}},
};
static_assert(sizeof(TeamMember) == 8, "a member of the team table");

constexpr std::int32_t kLevel = 50;
constexpr std::int32_t kFirstRoom = 5;
// The position in this array is also the round: table 13 receives the round 0 team and table 40
// the round 1 team.
constexpr std::int32_t kTestTables[2] = {13, 40};

// Writes byte by byte, so the result depends neither on the host's byte order nor on the alignment
// of p: 0x6000 becomes 0x60, 0x00.
void PutBe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

std::uint16_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// ---- 2. Test switch --------------------------------------------------------------------------------

enum class Choice { Unread, None, Cal, Mentor };

// Unread is kept apart from None so that an absent variable is also looked up just once.
Choice sChoice = Choice::Unread;

// Reads the environment on the first call and answers from sChoice afterwards, so a later change
// of the variable has no effect until ResetWdcExtraTrainerForTests. The match is exact and
// case-sensitive: a value other than "cal" or "mentor" counts as None.
Choice TestChoice() {
    if (sChoice == Choice::Unread) {
        const char* value = std::getenv("PORT_WDC_EXTRA_TRAINER");
        sChoice = value == nullptr                      ? Choice::None
                  : std::strcmp(value, "cal") == 0      ? Choice::Cal
                  : std::strcmp(value, "mentor") == 0   ? Choice::Mentor
                                                        : Choice::None;
    }
    return sChoice;
}

// ---- 3. Texts ----------------------------------------------------------------------------------------

constexpr std::int32_t kMentorGroup = 331;
// Sizes kTextIds and sTexts and is what Enh_GetPortMessageGroupSize reports, so valid indices run
// from 0 to 39.
constexpr std::int32_t kGroupSize = 40;
constexpr std::int32_t kMentorCode = 255;
constexpr std::size_t kTextBytes = 320;
constexpr const char kFace[] = "<FACE,67,0>";
constexpr const char kFaceAndDots[] = "<FACE,67,0>.........";

// Text id by line index. The null entries at 3 and 32 are filled in by TextId at run time; 33 to
// 39 are answered by Enh_GetMentorText before it looks here; 12, 13 and 17 to 19 have no text, so
// they count as lines that are not spoken. Inserting an entry would shift the indices that the
// functions below test by number.
constexpr const char* kTextIds[kGroupSize] = {
    "PORT_MENTOR_GREETING", "PORT_MENTOR_GREETING_RESEARCH", "PORT_MENTOR_GREETING", nullptr,
    "PORT_MENTOR_SEND_OUT", "PORT_MENTOR_SEND_OUT", "PORT_MENTOR_SEND_OUT", "PORT_MENTOR_SEND_OUT",
    "PORT_MENTOR_CALL_BACK", "PORT_MENTOR_CALL_BACK", "PORT_MENTOR_CALL_BACK", "PORT_MENTOR_CALL_BACK",
    nullptr, nullptr, "PORT_MENTOR_CRIT_LANDED", "PORT_MENTOR_CRIT_TAKEN",
    "PORT_MENTOR_LESSON", nullptr, nullptr, nullptr,
    "PORT_MENTOR_FAINTED", "PORT_MENTOR_TEMPO_GAINED", "PORT_MENTOR_SCHOOL_BOARD", "PORT_MENTOR_TEMPO_LOST",
    "PORT_MENTOR_TYPE_CHART", "PORT_MENTOR_WON_THEORY", "PORT_MENTOR_WON_SEE_ME", "PORT_MENTOR_WON_SLOPPY",
    "PORT_MENTOR_LOST_EARNED", "PORT_MENTOR_LOST_FLYING_COLORS", "PORT_MENTOR_LOST_TEACH", "PORT_MENTOR_DRAW",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

std::uint32_t sFirstLineCount = 0;
// One permission per side, good for a single send-out line: Enh_SetSendOutLineAllowed sets it and
// Enh_GetMentorLine uses it up.
std::array<std::uint8_t, 2> sSendOutAllowed{};
// One buffer per line, so pointers handed out for different indices do not overwrite each other.
char sTexts[kGroupSize][kTextBytes];

const char* TextId(std::int32_t index) {
    if (index == 3) {
        // Result 2 is tested before result 0, so a save that has both gets the star student text.
        return Save_GetAcademyClassResult(2) != 0   ? "PORT_MENTOR_FIRST_STAR_STUDENT"
               : Save_GetAcademyClassResult(0) != 0 ? "PORT_MENTOR_FIRST_DROPOUT"
                                                    : "PORT_MENTOR_FIRST_STREET_SMARTS";
    }
    if (index == 32) {
        // Alternates from one battle with the trainer to the next.
        return (sFirstLineCount & 1u) != 0 ? "PORT_MENTOR_FORFEIT" : "PORT_MENTOR_FORFEIT_LUCK";
    }
    return index >= 0 && index < kGroupSize ? kTextIds[index] : nullptr;
}

// An empty translation counts as no text, just like a missing id, which lets a language file
// silence a line.
bool HasText(std::int32_t index) {
    const char* id = TextId(index);
    if (id == nullptr) {
        return false;
    }
    const char* text = PortText_GetGameText(id);
    return text != nullptr && text[0] != '\0';
}

// ---- 5. Face picture ----------------------------------------------------------------------------------

constexpr std::int32_t kFaceGroup = 67;
constexpr std::int32_t kBaseGroup = 49;
constexpr std::uint32_t kTextureArchive = 1;
constexpr std::uint32_t kTextureEntry = 156;
constexpr std::int32_t kSide = 64;
// With an inset of 3 on both sides the square fills the 64 pixel picture: 3 + 58 + 3. The 3 pixel
// frame keeps what the base picture had there.
constexpr std::int32_t kSquare = 58;
// Side of the source area that is shrunk to kSquare: rows 0 to 89 and, after the shift, columns 52
// to 141.
constexpr std::int32_t kSpan = 90;
constexpr std::int32_t kColumnShift = 52;
constexpr std::int32_t kInset = 3;
constexpr std::uint32_t kHeaderBytes = 8;

enum class FaceState { NotBuilt, Built, Failed };

// Guards sFace: its contents are handed out only in the Built state, because a failed build can
// leave just the base picture in it.
FaceState sFaceState = FaceState::NotBuilt;
std::uint8_t sFace[PICTURE_BYTES];

// Byte offset of pixel (x, y) of a 16-bit picture whose odd rows have their 32-bit words swapped.
std::size_t PixelOffset(std::int32_t x, std::int32_t y, std::int32_t width) {
    const auto rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 2u;
    // The swap exchanges neighbouring pairs of pixels: in an odd row, x = 0 lies at byte 4 of the
    // row and x = 2 at byte 0. The exclusive or is applied before the row start is added, so it
    // works within the row whatever the row's own offset is.
    return rowStart + ((static_cast<std::size_t>(x) * 2u) ^ ((y & 1) != 0 ? 4u : 0u));
}

// Starts from a complete picture of group 49, which supplies the header and the frame, then lets
// FilterMentorFace overwrite the inner square. Each step that fails gives false, and what was
// loaded or opened until then is released.
bool BuildFace() {
    void* base = Picture_Load(nullptr, kBaseGroup, 0);
    if (base == nullptr) {
        return false;
    }
    std::memcpy(sFace, base, PICTURE_BYTES);
    Heap_Free(base);

    // An offset of 0 is taken as no archive, and nothing is opened then.
    const std::uint32_t offset = RomAssetTable_GetOffset(kTextureArchive);
    AssetArchive* archive = offset != 0 ? AssetArchive_Open(offset, 0, 1, 1) : nullptr;
    if (archive == nullptr) {
        return false;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool built = false;
    if (kTextureEntry < archive->count) {
        const std::uint32_t size = archive->entries[kTextureEntry].size;
        if (auto* entry = static_cast<std::uint8_t*>(AssetArchive_LoadEntry(archive, kTextureEntry))) {
            built = Port::Enhancements::FilterMentorFace(sFace, entry, size, &width, &height);
            Heap_Free(entry);
        }
    }
    AssetArchive_Close(archive);
    if (built && Enh_LogEnabled() != 0) {
        std::fprintf(stderr, "[enh] wdc extra trainers: MENTOR picture built from texture %d/%d (%dx%d)\n",
                     static_cast<int>(kTextureEntry), 2, width, height);
    }
    return built;
}

} // namespace

extern "C" {

// ---- 1. Team table --------------------------------------------------------------------------------

void Enh_BuildExtraTrainerRow(int32_t trainer, int32_t round2, RoundTrainer* row) {
    // The row is left untouched for a trainer index outside 0 and 1, which would otherwise read
    // past kTeams.
    if (row == nullptr || trainer < 0 || trainer > 1) {
        return;
    }
    const ExtraTrainerTeam& team = kTeams[trainer];
    const int round = round2 != 0 ? 1 : 0;
    auto* bytes = reinterpret_cast<std::uint8_t*>(row);
    // Clears the whole row first, so bytes not written below, such as bytes 3 and 8 of a member,
    // are zero instead of keeping the values of the trainer that was there.
    std::memset(bytes, 0, sizeof(RoundTrainer));
    bytes[0] = team.id[0];
    bytes[1] = team.id[1];
    bytes[2] = team.roundByte[round];
    bytes[3] = team.code;
    bytes[4] = ROUND_TRAINER_MEMBERS;
    // The table holds six members per round, so ROUND_TRAINER_MEMBERS must not exceed six.
    for (int m = 0; m < ROUND_TRAINER_MEMBERS; ++m) {
        const TeamMember& member = team.members[round][m];
        std::uint8_t* out = row->members[m];
        out[0] = kLevel;
        out[1] = member.first[0];
        out[2] = member.first[1];
        std::memcpy(out + 4, member.next, 4);
        out[9] = 0x80;
        // Fills bytes 10 to 19 with the same word five times; 0x8000 gives 80 00 repeated.
        for (int k = 0; k < 5; ++k) {
            PutBe16(out + 10 + 2 * k, team.roundValue[round]);
        }
        PutBe16(out + 20, member.last);
    }
}

int32_t Enh_GetExtraTrainerCategory(int32_t trainer) {
    return trainer == 0 ? 28 : trainer == 1 ? 27 : -1;
}

// ---- 2. Test switch --------------------------------------------------------------------------------

void Enh_TestWdcExtraTrainer(RoundTable* table, int32_t entry) {
    const Choice choice = TestChoice();
    // Only the two test tables are changed, and a table without rows is left alone because row 0
    // is overwritten in place.
    if (choice == Choice::None || table == nullptr || table->rowCount == 0 ||
        (entry != kTestTables[0] && entry != kTestTables[1])) {
        return;
    }
    Enh_BuildExtraTrainerRow(choice == Choice::Mentor ? 1 : 0, entry == kTestTables[1] ? 1 : 0, &table->rows[0]);
    if (Enh_LogEnabled() != 0) {
        std::fprintf(stderr, "[enh] wdc extra trainers: test: table %d row 0 is now %s\n", entry,
                     choice == Choice::Mentor ? "MENTOR" : "CAL");
    }
}

int32_t Enh_GetWdcExtraTrainer(int32_t category, int32_t room, int32_t battle) {
    const Choice choice = TestChoice();
    // The category passed in comes back unchanged except for the first battle of room 5 while the
    // switch is on.
    if (choice == Choice::None || room != kFirstRoom || battle != 0) {
        return category;
    }
    return Enh_GetExtraTrainerCategory(choice == Choice::Mentor ? 1 : 0);
}

// ---- 3. Texts ----------------------------------------------------------------------------------------

const char* Enh_GetMentorText(int32_t group, int32_t index) {
    // Index 199 is what an identity byte of 200 becomes once 1 is subtracted, as the cup cards do
    // with the class and name numbers. Groups 41 and 42 are tested before the group check below,
    // which would turn them away.
    if (index == 199 && group == 41) {
        return PortText_GetGameText("PORT_MENTOR_CLASS");
    }
    if (index == 199 && group == 42) {
        return "MENTOR";
    }
    if (group != kMentorGroup || index < 0 || index >= kGroupSize) {
        return nullptr;
    }
    if (index >= 33 && index <= 38) {
        return "";
    }
    if (index == 39) {
        return kFace;
    }
    const char* id = TextId(index);
    const char* text = id != nullptr ? PortText_GetGameText(id) : nullptr;
    // A line without text still yields a printable message with the face, so a caller that skipped
    // Enh_GetMentorLine does not get null.
    if (text == nullptr || text[0] == '\0') {
        return kFaceAndDots;
    }
    const char* prefix = index == 21 ? "<WAZA,153,1>" : index == 22 ? "<WAZA,226,3>" : "";
    // The face, the prefix, then as much of the text (at most 319 bytes) as the buffer holds.
    char* out = sTexts[index];
    const int lead = std::snprintf(out, kTextBytes, "%s%s", kFace, prefix);
    const std::size_t room = kTextBytes - 1 - static_cast<std::size_t>(lead);
    const std::size_t length = std::min({std::strlen(text), std::size_t{319}, room});
    std::memcpy(out + lead, text, length);
    out[static_cast<std::size_t>(lead) + length] = '\0';
    // The result belongs to sTexts and is rewritten by the next request for the same index;
    // callers must not free it.
    return out;
}

int32_t Enh_GetPortMessageGroupSize(int32_t group) {
    return group == kMentorGroup ? kGroupSize : 0;
}

// ---- 4. Battle lines ----------------------------------------------------------------------------------

int32_t Enh_IsExtraTrainerCode(int32_t code) {
    return code == kMentorCode ? 1 : 0;
}

void Enh_SetSendOutLineAllowed(int32_t side, int32_t allowed) {
    if (side == 0 || side == 1) {
        sSendOutAllowed[static_cast<std::size_t>(side)] = allowed != 0 ? 1 : 0;
    }
}

int32_t Enh_GetMentorLine(int32_t side, int32_t code, int32_t line) {
    if (side < 0 || side > 1 || code != kMentorCode) {
        return 1;
    }
    std::uint8_t& sendOut = sSendOutAllowed[static_cast<std::size_t>(side)];
    // The opening line marks a new battle: it moves the forfeit alternation on and drops a
    // permission left over from before.
    if (line == 3) {
        ++sFirstLineCount;
        sendOut = 0;
        return HasText(3) ? 1 : 0;
    }
    if (line >= 4 && line <= 7) {
        const bool allowed = sendOut != 0;
        sendOut = 0;
        if (!allowed) {
            return 0;
        }
    } else if (line == 32) {
        return HasText(32) ? 1 : 0;
    } else if (line > 32 || line < 0) {
        return 0;
    }
    if (line == 12 || line == 13 || (line >= 17 && line <= 19)) {
        return 0;
    }
    return HasText(line) ? 1 : 0;
}

int32_t Enh_MentorLineFitsEvent(int32_t code, int32_t eventKind, int32_t argument, int32_t moveType, int32_t type1,
                                int32_t type2) {
    // Only event kind 5 of this trainer is restricted; everything else fits.
    if (code != kMentorCode || eventKind != 5) {
        return 1;
    }
    // The type 255 is refused outright, so it cannot match a defender type that also holds 255.
    // Otherwise the move type has to equal one of the two types, with the argument from 1 to 6.
    return moveType != 255 && (moveType == type1 || moveType == type2) && argument >= 1 && argument <= 6 ? 1 : 0;
}

int32_t Enh_GetMentorReactionLine(int32_t attackerCode, int32_t defenderCode, int32_t move, int32_t defenderType1,
                                  int32_t defenderType2, int32_t missed, int32_t* byAttacker) {
    const auto resists = [](std::int32_t type) { return type == 5 || type == 8 || type == 9; };
    if (attackerCode == kMentorCode && move == 153 && (resists(defenderType1) || resists(defenderType2))) {
        if (byAttacker != nullptr) {
            *byAttacker = 1;
        }
        return 23;
    }
    if (defenderCode == kMentorCode && missed == 1) {
        if (byAttacker != nullptr) {
            *byAttacker = 0;
        }
        return 24;
    }
    // With -1 there is no reaction, and byAttacker keeps the value it had.
    return -1;
}

// ---- 5. Face picture ----------------------------------------------------------------------------------

void* Enh_BuildMentorPicture(void* buffer, int32_t group, int32_t /*zero*/, int32_t* handled) {
    // handled tells two null results apart: 0 means another group, 1 means that the group is this
    // one but no picture could be made.
    if (handled != nullptr) {
        *handled = 0;
    }
    if (group != kFaceGroup) {
        return nullptr;
    }
    if (handled != nullptr) {
        *handled = 1;
    }
    if (sFaceState == FaceState::NotBuilt) {
        // A failure is remembered: the picture is never tried again.
        sFaceState = BuildFace() ? FaceState::Built : FaceState::Failed;
    }
    if (sFaceState == FaceState::Failed) {
        return nullptr;
    }
    // A buffer passed in must hold PICTURE_BYTES. Without one, a heap block is allocated and
    // becomes the caller's; sFace itself is never handed out, so changes to the copy do not reach
    // later callers.
    if (buffer == nullptr && (buffer = Heap_Alloc(PICTURE_BYTES, 0)) == nullptr) {
        return nullptr;
    }
    std::memcpy(buffer, sFace, PICTURE_BYTES);
    return buffer;
}

} // extern "C"

namespace Port::Enhancements {

// Shrinks part of a texture into the inner square of face by averaging boxes of source pixels. All
// checks come before the first write, so on false neither face nor the two sizes have been
// changed.
bool FilterMentorFace(std::uint8_t* face, const std::uint8_t* entry, std::uint32_t size, std::int32_t* width,
                      std::int32_t* height) {
    // The header fields read below reach up to byte 15, hence the minimum of 16 bytes; the size
    // test must come first because the other half already reads the entry.
    if (size < 16 || (static_cast<std::uint32_t>(Be16(entry)) << 16 | Be16(entry + 2)) <= 2) {
        return false;
    }
    // Keeps the low 20 bits of the word at byte 12: bytes 13 to 15 of 0x51, 0x20, 0x40 give
    // 0x12040.
    const std::uint32_t pixels =
        static_cast<std::uint32_t>(entry[13] & 0x0F) << 16 | static_cast<std::uint32_t>(entry[14]) << 8 | entry[15];
    // Width and height sit 8 and 6 bytes before the pixels, so a smaller offset would read in
    // front of the entry. The upper bound keeps size - pixels below from wrapping around.
    if (pixels < 8 || pixels > size) {
        return false;
    }
    const std::int32_t w = Be16(entry + pixels - 8);
    const std::int32_t h = Be16(entry + pixels - 6);
    // The sizes come from the entry itself: its pixels must lie inside what was loaded.
    const std::uint64_t bytes = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 2u;
    // The product is formed in 64 bits because two sides of 65535 would overflow 32.
    if (w == 0 || h == 0 || bytes > size - pixels) {
        return false;
    }
    const std::uint8_t* source = entry + pixels;
    for (std::int32_t i = 0; i < kSquare; ++i) {
        // Integer division makes the boxes one or two rows high and lets them meet without gap or
        // overlap: i = 0 covers row 0, i = 1 rows 1 and 2, i = 57 rows 88 and 89.
        const std::int32_t r0 = i * kSpan / kSquare;
        const std::int32_t r1 = std::min((i * kSpan + kSpan) / kSquare, h);
        for (std::int32_t j = 0; j < kSquare; ++j) {
            const std::int32_t c0 = j * kSpan / kSquare + kColumnShift;
            // The limit applies after the shift, so a texture narrower than 142 columns leaves the
            // boxes on the right smaller or empty. An empty box comes out black, with n set to 1
            // to avoid a division by zero.
            const std::int32_t c1 = std::min((j * kSpan + kSpan) / kSquare + kColumnShift, w);
            std::uint32_t sums[3] = {0, 0, 0};
            std::uint32_t count = 0;
            for (std::int32_t r = r0; r < r1; ++r) {
                for (std::int32_t c = c0; c < c1; ++c) {
                    ++count;
                    // A row not a whole number of words swaps its last pixel past the data: unread.
                    const std::size_t at = PixelOffset(c, r, w);
                    const std::uint16_t p = at + 2 <= bytes ? Be16(source + at) : 0;
                    // The lowest bit marks an opaque pixel. Four pixels of which two are opaque
                    // with red 31 give 62 / 4 = 15.
                    if ((p & 1u) != 0) {
                        sums[0] += (p >> 11) & 31u;
                        sums[1] += (p >> 6) & 31u;
                        sums[2] += (p >> 1) & 31u;
                    }
                }
            }
            // Every pixel of the box counts, so transparent ones darken it.
            const std::uint32_t n = count != 0 ? count : 1;
            const auto out =
                static_cast<std::uint16_t>((sums[0] / n) << 11 | (sums[1] / n) << 6 | (sums[2] / n) << 1 | 1u);
            // The target has the same word swap as the source, so the offset is computed from the
            // final position including the inset; using i alone would pick the wrong row parity.
            PutBe16(face + kHeaderBytes + PixelOffset(j + kInset, i + kInset, kSide), out);
        }
    }
    *width = w;
    *height = h;
    return true;
}

// Puts the cached state back so that the next call reads the environment and builds the picture
// again. sTexts needs no clearing, since each request rewrites its slot before returning it.
void ResetWdcExtraTrainerForTests() {
    sChoice = Choice::Unread;
    sFirstLineCount = 0;
    sSendOutAllowed = {};
    sFaceState = FaceState::NotBuilt;
    std::memset(sFace, 0, sizeof sFace);
}

} // namespace Port::Enhancements
