// The second-generation save translation.
//
//   Layouts and profiles
//   Lists, checksums and the backup copy
//   Species names and name conversions
//   Records both ways (names from the origins first)
//   Building the presented image
//   Folding the game's writes back

#include "port/cartlink/Gen2Translation.h"

#include "HandheldLists.h"

#include "port/cartlink/HandheldText.h"
#include "port/cartlink/KoreanText.h"
#include "port/cartlink/RecordOrigins.h"
#include "port/runtime/SaveFileWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

// ---- Layouts and profiles ----

namespace {

// A stored image must hold at least this many bytes before anything is read from it, and the
// presented image is built at exactly this size.
constexpr std::size_t kImageSize = 0x8000;
constexpr std::uint8_t kEnd = 0x50;
constexpr std::uint8_t kLineBreak = 0x4E;
constexpr std::uint8_t kEggMark = 0xFD;
constexpr std::size_t kWesternNameWidth = 11;
constexpr int kWesternBoxCapacity = 20;
// The presented image always has 14 boxes of 20. A Japanese source with 9 boxes of 30 fills the
// first 9 and uses the other 5 for the records that do not fit.
constexpr int kPresentedBoxes = 14;
constexpr int kBoxDataSize = 32;
constexpr int kPartyDataSize = 48;
constexpr int kPartyCapacity = 6;
// One count byte, 21 species bytes (20 and an end mark), 20 records of 32 bytes and 20 pairs of
// 11-byte names: 1 + 21 + 640 + 440 = 1102. The party size below follows the same sum: 1 + 7 + 288
// + 132 = 428.
constexpr std::size_t kWesternBoxSize = 1102;
constexpr std::size_t kWesternPartySize = 428;
constexpr std::size_t kWesternBoxNameWidth = 9;
constexpr std::size_t kBoxNameLetters = 8;
constexpr int kMails = 32;
constexpr std::size_t kWesternMailSize = 47;
constexpr std::size_t kMailLine = 16;
constexpr std::size_t kMainStart = 0x2000;
// These two marks frame the Korean backup and its main data. The other profiles have no marks of
// their own in this code, because their backup carries the main range's check bytes along.
constexpr std::uint8_t kBackupMark1 = 'c';
constexpr std::uint8_t kBackupMark2 = 0x7F;

// In each layout the mail record length is the text, the author (a name field less one byte) and 4
// more bytes: 33 + 5 + 4 = 42 here, 65 + 10 + 4 = 79 for Korean, 33 + 10 + 4 = 47 for western.
// Changing one of these numbers means changing the others.
constexpr Gen2SaveLayout kJapaneseLayout = {0x2009, 0x2C8C, 0x2D0D, 0x2008, 0x2D0F, 0x2705,
                                            0x2708, 0x283E, 0x2D10, 9,      6,      1354,
                                            0x2AFF, true,   33,     42,     0x1000, 0x1100};
constexpr Gen2SaveLayout kKoreanLayout = {0x2009, 0x2DAB, 0x2DAB, 0x2008, 0x2DAD, 0x26FC,
                                          0x26FF, 0x28CC, 0x2DAE, 14,     7,      1104,
                                          0x2BDD, true,   65,     79,     0x1060, 0x1068};
constexpr Gen2SaveLayout kQuartzelLayout = {0x2009, 0x2AE3, 0x2D0D, 0x2008, 0x2D0F, 0x26E2,
                                            0x26E5, 0x281A, 0x2D10, 9,      6,      1354,
                                            0x2ADB, true,   33,     42,     0x0C80, 0x0C90};
constexpr Gen2SaveLayout kWesternLayout = {0x2009, 0x2D69, 0x2D69, 0x2008, 0x2D6B, 0x2724,
                                           0x2727, 0x288A, 0x2D6C, 14,     7,      1104,
                                           0x2B9B, false,  33,     47,     0x0C60, 0x0C68};
constexpr Gen2SaveLayout kWesternQuartzelLayout = {0x2009, 0x2B83, 0x2D0D, 0x2008, 0x2D0F, 0x2700,
                                                   0x2703, 0x2865, 0x2D10, 14,     7,      1104,
                                                   0x2B76, false,  33,     47,     0x0C60, 0x0C68};

// Source offset, western offset, length. These ranges need no conversion and are copied as they
// are both ways. They stop where a converted field starts: the first copies 28 bytes from 0x0B50
// to 0x0BE2 and so ends at 0x0B6C and 0x0BFE, where the last name field below begins.
constexpr BlockCopy kJapaneseBlocks[] = {
    {0x0B50, 0x0BE2, 28}, {0x0B72, 0x0C09, 39},   {0x2000, 0x2000, 8},   {0x2009, 0x2009, 2},
    {0x2029, 0x2042, 10}, {0x2033, 0x2052, 1749}, {0x275B, 0x27A7, 227}, {0x29CE, 0x2A4C, 93},
    {0x2A37, 0x2ABF, 35}, {0x2A66, 0x2AF8, 32},   {0x2A92, 0x2B2E, 109},
};
constexpr BlockCopy kKoreanBlocks[] = {
    {0x0FE2, 0x0BE2, 28},  {0x1009, 0x0C09, 39},  {0x2000, 0x2000, 8},   {0x2009, 0x2009, 2},
    {0x2042, 0x2042, 10},  {0x204C, 0x2052, 892}, {0x23C8, 0x23D0, 287}, {0x24E7, 0x250F, 536},
    {0x27EF, 0x27A7, 131}, {0x2872, 0x282B, 33},  {0x2893, 0x284F, 22},  {0x28A9, 0x2867, 35},
    {0x2A8E, 0x2A4C, 93},  {0x2B01, 0x2ABF, 35},  {0x2B3A, 0x2AF8, 32},  {0x2B70, 0x2B2E, 109},
};
// The last block starts at 0x8000, past the minimum image size, so both directions test the length
// of the stored image before they use it. An image of exactly 0x8000 bytes skips that block.
constexpr BlockCopy kQuartzelBlocks[] = {
    {0x0B50, 0x0BE2, 28}, {0x0B72, 0x0C09, 39},   {0x2000, 0x2000, 8},   {0x2009, 0x2009, 2},
    {0x2029, 0x2042, 10}, {0x2033, 0x2051, 1714}, {0x2736, 0x2781, 228}, {0x29AA, 0x2A27, 93},
    {0x2A13, 0x2A9A, 35}, {0x2A42, 0x2AD3, 32},   {0x2A6E, 0x2B09, 109}, {0x8000, 0x3E3D, 7},
};

// Source offset, western offset, source width, western width, most letters. A 6-byte source field
// becomes an 11-byte western one, which is why the western offsets drift further from the source
// ones with each name.
constexpr NameField kJapaneseNames[] = {
    {0x200B, 0x200B, 6, 11, 7},  {0x2011, 0x2016, 6, 11, 7},  {0x2017, 0x2021, 6, 11, 7},
    {0x201D, 0x202C, 6, 11, 7},  {0x2023, 0x2037, 6, 11, 7},  {0x2A2B, 0x2AA9, 6, 11, 10},
    {0x2A31, 0x2AB4, 6, 11, 7},  {0x2A5A, 0x2AE2, 6, 11, 10}, {0x2A60, 0x2AED, 6, 11, 7},
    {0x2A86, 0x2B18, 6, 11, 10}, {0x2A8C, 0x2B23, 6, 11, 7},  {0x2B01, 0x2B9D, 6, 11, 7},
    {0x0B6C, 0x0BFE, 6, 11, 7},
};
constexpr NameField kKoreanNames[] = {
    {0x200B, 0x200B, 11, 11, 7},  {0x2016, 0x2016, 11, 11, 7},  {0x2021, 0x2021, 11, 11, 7},
    {0x202C, 0x202C, 11, 11, 7},  {0x2037, 0x2037, 11, 11, 7},  {0x2AEB, 0x2AA9, 11, 11, 10},
    {0x2AF6, 0x2AB4, 11, 11, 7},  {0x2B24, 0x2AE2, 11, 11, 10}, {0x2B2F, 0x2AED, 11, 11, 7},
    {0x2B5A, 0x2B18, 11, 11, 10}, {0x2B65, 0x2B23, 11, 11, 7},  {0x2BDF, 0x2B9D, 11, 11, 7},
    {0x0FFE, 0x0BFE, 11, 11, 7},
};
constexpr NameField kQuartzelNames[] = {
    {0x200B, 0x200B, 6, 11, 7},  {0x2011, 0x2016, 6, 11, 7},  {0x2017, 0x2021, 6, 11, 7},
    {0x201D, 0x202C, 6, 11, 7},  {0x2023, 0x2037, 6, 11, 7},  {0x2A07, 0x2A84, 6, 11, 10},
    {0x2A0D, 0x2A8F, 6, 11, 7},  {0x2A36, 0x2ABD, 6, 11, 10}, {0x2A3C, 0x2AC8, 6, 11, 7},
    {0x2A62, 0x2AF3, 6, 11, 10}, {0x2A68, 0x2AFE, 6, 11, 7},  {0x2ADD, 0x2B78, 6, 11, 7},
    {0x0B6C, 0x0BFE, 6, 11, 7},
};

// Each table pairs a source layout with the western layout of the same kind of game, so Quartzel
// below has its own western partner. The block and name lists hold offsets into exactly these two
// layouts.
const Gen2LayoutTable kJapaneseTable = {&kJapaneseLayout, &kWesternLayout, kJapaneseBlocks, kJapaneseNames};
const Gen2LayoutTable kKoreanTable = {&kKoreanLayout, &kWesternLayout, kKoreanBlocks, kKoreanNames};
const Gen2LayoutTable kQuartzelTable = {&kQuartzelLayout, &kWesternQuartzelLayout, kQuartzelBlocks,
                                        kQuartzelNames};

constexpr std::uint8_t kJapaneseEgg[] = {0x8F, 0x9D, 0x09};
constexpr std::uint8_t kKoreanEgg[] = {0x06, 0xCB};
constexpr std::uint8_t kJapaneseBoxPrefix[] = {0x1C, 0xAC, 0x87, 0x8C};
constexpr std::uint8_t kKoreanBoxPrefix[] = {0x04, 0xDA, 0x06, 0x4A};
// One piece that runs from 0x2000 to 0x2D0F, so it takes in the checksum at 0x2D0D and both check
// bytes. It ends just before the current box at 0x2D10, which therefore has no backup.
constexpr BackupPiece kJapaneseBackup[] = {{0x2000, 0x7200, 0x0D10, false}};
// The five counted pieces lie scattered in the backup but join up in the main data: 0x2009,
// 0x222F, 0x23D1, 0x289A and 0x28CC, the last ending at 0x2DAB. That is exactly the checksummed
// main range. The first piece lies before that range and is left out of the sum.
constexpr BackupPiece kKoreanBackup[] = {
    {0x2000, 0x7E30, 8, false},  {0x23D1, 0x106B, 1225, true}, {0x28CC, 0x1534, 1247, true},
    {0x2009, 0x1A13, 550, true}, {0x222F, 0x3DD8, 418, true},  {0x289A, 0x7E39, 50, true},
};

// The three zeros at the end mean the backup has no checksum or marks of its own. BackupHolds,
// RestoreFromBackup and WriteBackup all choose their way by the first of them.
const Gen2RegionProfile kJapaneseProfile = {&kJapaneseTable,    false,           6, 30, 9, kJapaneseEgg,
                                            kJapaneseBoxPrefix, kJapaneseBackup, 0, 0,  0};
const Gen2RegionProfile kKoreanProfile = {&kKoreanTable,    true,          11,     20,     17,    kKoreanEgg,
                                          kKoreanBoxPrefix, kKoreanBackup, 0x7E6B, 0x7E38, 0x7E6D};
const Gen2RegionProfile kQuartzelProfile = {&kQuartzelTable,    false,           6, 30, 9, kJapaneseEgg,
                                            kJapaneseBoxPrefix, kJapaneseBackup, 0, 0,  0};

} // namespace

// The boxes lie in two banks, and numbering goes on from the last box of the first bank. With 6
// boxes in the first bank and slots of 1354 bytes, box 5 is at 0x4000 + 5 * 1354 and box 6 is at
// 0x6000. The box number is not range-checked here.
std::size_t Gen2SaveLayout::BoxOffset(int box) const {
    return box < boxesInFirstBank ? 0x4000 + static_cast<std::size_t>(box) * boxSlot
                                  : 0x6000 + static_cast<std::size_t>(box - boxesInFirstBank) * boxSlot;
}

// A single count byte lies before record 12 and another before record 22, so later records move up
// by one and then two bytes. With 42-byte records, record 11 ends at 0x07F8, the count is at
// 0x07F8 and record 12 starts at 0x07F9.
std::size_t Gen2SaveLayout::MailOffset(int k) const {
    return 0x0600 + static_cast<std::size_t>(k) * static_cast<std::size_t>(mailRecordSize) +
           (k >= 12 ? 1 : 0) + (k >= 22 ? 1 : 0);
}

std::size_t Gen2SaveLayout::MailCountOffset(int which) const {
    return which == 0 ? MailOffset(12) - 1 : MailOffset(22) - 1;
}

// Any kind other than 2 or 3 gets the Japanese profile, including 0, so callers must rule out an
// unset kind themselves.
const Gen2RegionProfile& port_CartlinkGen2Profile(std::int32_t kind) {
    return kind == 2 ? kKoreanProfile : kind == 3 ? kQuartzelProfile : kJapaneseProfile;
}

// ---- Lists, checksums and the backup copy ----

namespace {

Port::Detail::HandheldListShape ShapeOf(int capacity, int dataSize, std::size_t nameWidth) {
    return {static_cast<std::size_t>(capacity), static_cast<std::size_t>(dataSize), nameWidth};
}

// The template the list parser is given. It carries names of the profile's own width, so a 6-byte
// Japanese list and an 11-byte western one can share the same record type.
Gen2ListRecord BlankRecord(std::size_t nameWidth) {
    Gen2ListRecord record;
    record.otName.assign(nameWidth, kEnd);
    record.nickname.assign(nameWidth, kEnd);
    return record;
}

// Adds the bytes from first up to but not including end, wrapping at 65536. No bounds are checked,
// so the image must reach end.
std::uint16_t Sum16(const LumoBytes& image, std::size_t first, std::size_t end) {
    std::uint16_t sum = 0;
    for (std::size_t i = first; i < end; ++i) {
        sum = static_cast<std::uint16_t>(sum + image[i]);
    }
    return sum;
}

// Low byte first. The shift binds tighter than the OR, so bytes 0x34 0x12 read as 0x1234.
std::uint16_t Read16(const LumoBytes& image, std::size_t at) {
    return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}

void Write16(LumoBytes& image, std::size_t at, std::uint16_t value) {
    image[at] = static_cast<std::uint8_t>(value);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool MainHolds(const LumoBytes& image, const Gen2SaveLayout& layout) {
    return Sum16(image, layout.checksumStart, layout.checksumEnd) == Read16(image, layout.checksumPlace);
}

// Must run after the last change to the checksummed range, or the stored sum no longer matches.
// The place of the sum is outside that range, so writing it does not alter the sum.
void SealMain(LumoBytes& image, const Gen2SaveLayout& layout) {
    Write16(image, layout.checksumPlace, Sum16(image, layout.checksumStart, layout.checksumEnd));
}

std::uint16_t BackupSum(const LumoBytes& image, const Gen2RegionProfile& profile) {
    std::uint16_t sum = 0;
    for (const BackupPiece& piece : profile.backupPieces) {
        if (piece.counted) {
            sum = static_cast<std::uint16_t>(sum + Sum16(image, piece.backup, piece.backup + piece.length));
        }
    }
    return sum;
}

// A backup with a checksum of its own (the Korean one) is checked by it and its two marks; the
// others hold the main range shifted, checksum included.
bool BackupHolds(const LumoBytes& image, const Gen2RegionProfile& profile) {
    if (profile.backupChecksum != 0) {
        return image[profile.backupCheck1] == kBackupMark1 && image[profile.backupCheck2] == kBackupMark2 &&
               BackupSum(image, profile) == Read16(image, profile.backupChecksum);
    }
    const Gen2SaveLayout& layout = *profile.layouts->source;
    const BackupPiece& piece = profile.backupPieces.front();
    // The distance from main data to backup, 0x7200 - 0x2000 = 0x5200. With it the main layout's
    // offsets can be reused: the checksum at 0x2D0D is looked for at 0x7F0D.
    const std::size_t d = static_cast<std::size_t>(piece.backup - piece.main);
    return Sum16(image, layout.checksumStart + d, layout.checksumEnd + d) ==
           Read16(image, layout.checksumPlace + d);
}

// Does not test the backup first, so a caller that wants only a good backup asks BackupHolds. The
// current box and the box slots are not part of any piece and keep their contents.
void RestoreFromBackup(LumoBytes& image, const Gen2RegionProfile& profile) {
    for (const BackupPiece& piece : profile.backupPieces) {
        std::copy_n(&image[piece.backup], piece.length, &image[piece.main]);
    }
    // The Korean pieces leave out the two check bytes and the checksum of the main data, so these
    // are made again here. In the other profiles the single piece has already brought them back.
    if (profile.backupChecksum != 0) {
        const Gen2SaveLayout& layout = *profile.layouts->source;
        image[layout.checkByte1] = kBackupMark1;
        image[layout.checkByte2] = kBackupMark2;
        SealMain(image, layout);
    }
}

// The reverse of RestoreFromBackup. The main data must be sealed before this runs, because the
// single-piece backups copy the main checksum instead of working out their own.
void WriteBackup(LumoBytes& image, const Gen2RegionProfile& profile) {
    for (const BackupPiece& piece : profile.backupPieces) {
        std::copy_n(&image[piece.main], piece.length, &image[piece.backup]);
    }
    if (profile.backupChecksum != 0) {
        image[profile.backupCheck1] = kBackupMark1;
        image[profile.backupCheck2] = kBackupMark2;
        Write16(image, profile.backupChecksum, BackupSum(image, profile));
    }
}

} // namespace

std::vector<Gen2ListRecord> port_CartlinkParseGen2List(const std::uint8_t* list, int capacity, int dataSize,
                                                       int nameWidth) {
    const std::size_t width = static_cast<std::size_t>(nameWidth);
    return Port::Detail::ParseHandheldList(list, ShapeOf(capacity, dataSize, width), BlankRecord(width));
}

void port_CartlinkWriteGen2List(std::uint8_t* list, const std::vector<Gen2ListRecord>& records, int capacity,
                                int dataSize, int nameWidth) {
    Port::Detail::WriteHandheldList(list, records,
                                    ShapeOf(capacity, dataSize, static_cast<std::size_t>(nameWidth)));
}

// ---- Species names and name conversions ----

namespace {

const Gen2SpeciesNames kBuiltInSpeciesNames = {kGen2JapaneseSpeciesNameRows, kGen2KoreanSpeciesNameRows,
                                               kGen2WesternSpeciesNameRows};
// An atomic pointer, so swapping the tables is one step for any reader. It points to the built-in
// names until a test sets others.
std::atomic<const Gen2SpeciesNames*> sSpeciesNames{&kBuiltInSpeciesNames};

// Gives a view into the table itself, not a copy, or an empty span when no row is found. The view
// is valid only as long as the tables in use stay alive.
template <std::size_t N>
std::span<const std::uint8_t> NameOf(std::span<const std::array<std::uint8_t, N>> rows, int species) {
    const std::array<std::uint8_t, N>* row =
        Port::Detail::SpeciesNameRow(rows, species, kGen2SpeciesNameRows);
    return row != nullptr ? std::span<const std::uint8_t>(*row) : std::span<const std::uint8_t>();
}

// Empty when the species has no name here.
std::span<const std::uint8_t> SourceSpeciesName(const Gen2RegionProfile& profile, int species) {
    const Gen2SpeciesNames& names = Port::CartlinkGen2SpeciesNames();
    return profile.koreanText ? NameOf(names.korean, species) : NameOf(names.japanese, species);
}

std::span<const std::uint8_t> WesternSpeciesName(int species) {
    return NameOf(Port::CartlinkGen2SpeciesNames().western, species);
}

// The field holds the name: its bytes up to its 0x50 (or all of them), then 0x50 or the field's end.
bool HoldsName(const std::vector<std::uint8_t>& field, std::span<const std::uint8_t> name) {
    // An empty name has length 0 and would match any field that starts with 0x50. Callers
    // therefore test for an empty species name before they ask.
    const std::size_t length =
        static_cast<std::size_t>(std::find(name.begin(), name.end(), kEnd) - name.begin());
    return length <= field.size() && std::equal(name.begin(), name.begin() + length, field.begin()) &&
           (length == field.size() || field[length] == kEnd);
}

// `width` bytes of 0x50 that start with the bytes given (as many as fit before the last byte).
std::vector<std::uint8_t> FieldWith(std::span<const std::uint8_t> bytes, std::size_t width) {
    // The last byte is kept as 0x50, so 11 bytes given for a width of 11 lose their last one. The
    // test for width 0 keeps width - 1 from wrapping around to a huge count.
    std::vector<std::uint8_t> field(width, kEnd);
    std::copy_n(bytes.begin(), std::min(bytes.size(), width > 0 ? width - 1 : 0), field.begin());
    return field;
}

// Cuts or pads with 0x50. A field that is cut may end without a 0x50, so readers must go by the
// width as well.
void Fit(std::vector<std::uint8_t>& field, std::size_t width) {
    field.resize(width, kEnd);
}

// An 11-byte western field for a source name of `width` bytes.
std::array<std::uint8_t, 11> ToWesternName(const Gen2RegionProfile& profile, const std::uint8_t* name,
                                           std::size_t width, int limit) {
    if (profile.koreanText) {
        return port_CartlinkKoreanNameToWestern(name, width, limit);
    }
    // At most 10 bytes are taken into the 11-byte buffer, so it always ends in 0x50. Widths here
    // run from 5 (a mail's author) to 9 (a box name), and the field itself may have no 0x50 at
    // all.
    const std::size_t read = std::min<std::size_t>(width, 10);
    std::array<std::uint8_t, 11> padded;
    padded.fill(kEnd);
    std::copy_n(name, read, padded.begin());
    return port_CartlinkRomanizeName(padded.data(), limit, read);
}

// A western field of fewer than 11 bytes (a box name, a mail's author) as a full one.
std::array<std::uint8_t, 11> WesternField(const std::uint8_t* bytes, std::size_t length) {
    // Widens a shorter field because the conversions back take a bare pointer with no length and
    // are handed 11 bytes throughout this code.
    std::array<std::uint8_t, 11> field;
    field.fill(kEnd);
    std::copy_n(bytes, std::min<std::size_t>(length, field.size()), field.begin());
    return field;
}

// The length is passed on explicitly, so zero bytes inside the data are part of the key and do not
// end it.
std::string AsKey(const std::uint8_t* bytes, std::size_t length) {
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

std::string AsKey(const std::vector<std::uint8_t>& bytes) {
    return AsKey(bytes.data(), bytes.size());
}

} // namespace

namespace Port {

const Gen2SpeciesNames& CartlinkGen2SpeciesNames() {
    return *sSpeciesNames.load();
}

// Null goes back to the built-in tables. The pointer is kept, not the names, so the tables given
// must outlive their use.
void SetCartlinkGen2SpeciesNamesForTests(const Gen2SpeciesNames* names) {
    sSpeciesNames.store(names != nullptr ? names : &kBuiltInSpeciesNames);
}

} // namespace Port

// The conversion gives 11 bytes for Korean and 6 otherwise, and the result is cut or filled with
// 0x50 to the width asked for. A 9-byte Japanese box name is thus 6 converted bytes and three
// 0x50; a 5-byte author field takes only the first 5.
std::vector<std::uint8_t> port_CartlinkWesternNameToSource(const Gen2RegionProfile& profile,
                                                           const std::uint8_t* field, std::size_t width) {
    std::vector<std::uint8_t> name(width, kEnd);
    if (profile.koreanText) {
        const std::array<std::uint8_t, 11> korean = port_CartlinkWesternNameToKorean(field);
        std::copy_n(korean.begin(), std::min(width, korean.size()), name.begin());
    } else {
        const std::array<std::uint8_t, 6> kana = port_CartlinkWesternNameToKana(field);
        std::copy_n(kana.begin(), std::min(width, kana.size()), name.begin());
    }
    return name;
}

// ---- Records both ways (names from the origins first) ----

namespace {

// The key is made from the western form of a record, since that is all there is to go by when the
// game hands it back. Both directions must therefore fit the names to 11 bytes before they call
// this, or the keys will not meet.
std::string KeyOf(const Gen2ListRecord& western) {
    return port_CartlinkRecordKey(2, western.data.data(), western.nickname.data(), western.otName.data());
}

// Quartzel shares kind 1 with the Japanese profile. Their names have the same width and text, so a
// record presented from one can get its exact names back on the other.
std::int32_t OriginKind(const Gen2RegionProfile& profile) {
    return profile.koreanText ? 2 : 1;
}

} // namespace

// Converts the two names and leaves the data and list species as they are. It also notes the
// source names under the western form in the state and in the shared origins, and
// port_CartlinkGen2RecordToSource depends on these notes, because romanised names cannot be turned
// back exactly.
Gen2ListRecord port_CartlinkGen2RecordToWestern(const Gen2ListRecord& record,
                                                const Gen2RegionProfile& profile,
                                                Gen2TranslationState& state) {
    const std::size_t width = static_cast<std::size_t>(profile.nameWidth);
    Gen2ListRecord source = record;
    Fit(source.nickname, width);
    Fit(source.otName, width);

    Gen2ListRecord western = source;
    // The species comes from the record's data and not from the list, because the list holds the
    // egg mark in its place for an egg.
    const int species = source.data[0];
    const std::span<const std::uint8_t> sourceName = SourceSpeciesName(profile, species);
    const std::span<const std::uint8_t> westernName = WesternSpeciesName(species);
    if (source.listSpecies == kEggMark) {
        constexpr std::uint8_t kEgg[] = {0x84, 0x86, 0x86};
        western.nickname = FieldWith(kEgg, kWesternNameWidth);
    } else if (!sourceName.empty() && !westernName.empty() && HoldsName(source.nickname, sourceName)) {
        // A monster that still bears its species name gets the western species name instead of a
        // romanised one, so it does not look as if it had been given a nickname.
        western.nickname = FieldWith(westernName, kWesternNameWidth);
    } else {
        const std::array<std::uint8_t, 11> name = ToWesternName(profile, source.nickname.data(), width, 10);
        western.nickname.assign(name.begin(), name.end());
    }
    const std::array<std::uint8_t, 11> ot = ToWesternName(profile, source.otName.data(), width, 7);
    western.otName.assign(ot.begin(), ot.end());

    // Worked out only now, after both western names are set, because they are part of the key.
    const std::string key = KeyOf(western);
    std::vector<std::uint8_t> origin = source.nickname;
    origin.insert(origin.end(), source.otName.begin(), source.otName.end());
    state.recordOrigins[key] = std::move(origin);
    port_CartlinkRegisterOrigin("2" + key, OriginKind(profile), source.nickname, source.otName);
    // These two maps go by the name alone and serve Korean records whose full key no longer
    // matches, for example because their data changed. When two source names give the same western
    // name, the later one replaces the earlier.
    state.nicknameOrigins[AsKey(western.nickname)] = source.nickname;
    state.otOrigins[AsKey(western.otName)] = source.otName;
    return western;
}

// Tries the sources of a name from the most exact to the least: this build's own notes, then the
// shared origins, then names made from the western ones. The data is copied unchanged in every
// case; only the names differ.
Gen2ListRecord port_CartlinkGen2RecordToSource(const Gen2ListRecord& record, const Gen2RegionProfile& profile,
                                               const Gen2TranslationState& state) {
    const std::size_t width = static_cast<std::size_t>(profile.nameWidth);
    Gen2ListRecord western = record;
    Fit(western.nickname, kWesternNameWidth);
    Fit(western.otName, kWesternNameWidth);
    Gen2ListRecord source;
    source.listSpecies = western.listSpecies;
    source.data = western.data;

    const std::string key = KeyOf(western);
    // The stored origin is the nickname followed by the trainer name, each of the profile's width:
    // 12 bytes for Japanese, 22 for Korean. Any other length would be split at the wrong place and
    // is passed over.
    if (const auto found = state.recordOrigins.find(key);
        found != state.recordOrigins.end() && found->second.size() == 2 * width) {
        source.nickname.assign(found->second.begin(),
                               found->second.begin() + static_cast<std::ptrdiff_t>(width));
        source.otName.assign(found->second.begin() + static_cast<std::ptrdiff_t>(width), found->second.end());
        return source;
    }
    // The names are used only when kind and widths fit this cartridge. If they do not, the kind is
    // still used further down, where a Korean origin picks a different trainer name.
    RecordOrigin origin = port_CartlinkLookupOrigin("2" + key);
    if (origin.kind == OriginKind(profile) && origin.nickname.size() == width &&
        origin.otName.size() == width) {
        source.nickname = std::move(origin.nickname);
        source.otName = std::move(origin.otName);
        return source;
    }

    // A record this port did not present: names from the western ones, or the usual defaults.
    const int species = western.data[0];
    const std::span<const std::uint8_t> sourceName = SourceSpeciesName(profile, species);
    const std::vector<std::uint8_t> egg = FieldWith(profile.eggName, width);
    const std::vector<std::uint8_t> speciesField = FieldWith(sourceName, width);
    if (profile.koreanText) {
        const std::span<const std::uint8_t> westernName = WesternSpeciesName(species);
        // Looked up before the egg and species tests, so a nickname that was presented in this
        // build returns with its exact Korean bytes even when the record has since changed.
        if (const auto found = state.nicknameOrigins.find(AsKey(western.nickname));
            found != state.nicknameOrigins.end()) {
            source.nickname = found->second;
        } else if (western.listSpecies == kEggMark) {
            source.nickname = egg;
        } else if (!sourceName.empty() && !westernName.empty() && HoldsName(western.nickname, westernName)) {
            source.nickname = speciesField;
        } else {
            source.nickname = port_CartlinkWesternNameToSource(profile, western.nickname.data(), width);
            // A western name with nothing that can be converted leaves an empty field. The species
            // name is used in its place when there is one.
            if (source.nickname[0] == kEnd && !sourceName.empty()) {
                source.nickname = speciesField;
            }
        }
        if (const auto found = state.otOrigins.find(AsKey(western.otName)); found != state.otOrigins.end()) {
            source.otName = found->second;
        } else {
            source.otName = port_CartlinkWesternNameToSource(profile, western.otName.data(), width);
        }
    } else {
        if (western.listSpecies == kEggMark) {
            source.nickname = egg;
        } else if (!sourceName.empty()) {
            // Without Korean text the western nickname is dropped whenever the species has a name
            // here. It is converted only for a species number without one.
            source.nickname = speciesField;
        } else {
            source.nickname = port_CartlinkWesternNameToSource(profile, western.nickname.data(), width);
        }
        // "Korean" for a record that came from a Korean cartridge, else "western".
        const std::vector<std::uint8_t> kana =
            port_CartlinkLatinToKana(origin.kind == 2 ? "KANKOKU" : "SEIYOU", width - 1);
        // FieldWith keeps the last byte free, so at most 5 kana are stored in a 6-byte field.
        source.otName = FieldWith(kana, width);
    }
    Fit(source.nickname, width);
    Fit(source.otName, width);
    return source;
}

// ---- Building the presented image ----

namespace {

std::vector<Gen2ListRecord> ParseList(const LumoBytes& image, std::size_t at, int capacity, int dataSize,
                                      std::size_t nameWidth) {
    return port_CartlinkParseGen2List(&image[at], capacity, dataSize, static_cast<int>(nameWidth));
}

void WriteList(LumoBytes& image, std::size_t at, const std::vector<Gen2ListRecord>& records, int capacity,
               int dataSize, std::size_t nameWidth) {
    port_CartlinkWriteGen2List(&image[at], records, capacity, dataSize, static_cast<int>(nameWidth));
}

// The number of a default box name (the prefix, digits, then 0x50, all within the width); 0 for a
// name of the user's own.
std::uint64_t DefaultBoxNumber(const std::uint8_t* name, const Gen2RegionProfile& profile) {
    const std::size_t width = static_cast<std::size_t>(profile.boxNameWidth);
    const std::span<const std::uint8_t> prefix = profile.defaultBoxPrefix;
    // The prefix must leave at least one byte over for digits. Only then is it compared, so the
    // comparison stays within the name's width.
    if (prefix.size() >= width || !std::equal(prefix.begin(), prefix.end(), name)) {
        return 0;
    }
    std::size_t at = prefix.size();
    std::uint64_t number = 0;
    while (at < width && name[at] >= 0xF6) {
        // Digits run from 0xF6 for 0 to 0xFF for 9, so 0xF7 0xF8 gives 1 and then 1 * 10 + 2 = 12.
        // The cap keeps a long row of digits in the wider Korean field from growing without end.
        number = std::min<std::uint64_t>(number * 10 + (name[at] - 0xF6), 99'999'999);
        ++at;
    }
    // A name without digits, one with other characters after them and one that fills the width
    // without a 0x50 all count as the user's own. So does the number 0, since 0 is also the answer
    // for no match.
    return at > prefix.size() && at < width && name[at] == kEnd ? number : 0;
}

// A Korean mail text as lines of Latin letters (two-byte codes are never cut apart).
std::string RomanizeKoreanMail(const std::uint8_t* text, std::size_t length) {
    std::vector<std::string> lines;
    std::vector<std::uint8_t> line;
    // Ends a line by converting what has been gathered, limited to 16 letters to suit a western
    // mail line, and empties the buffer for the next one.
    const auto endLine = [&] {
        lines.push_back(port_CartlinkRomanizeHangulLimited(
            port_CartlinkKoreanToUnicode(line.data(), line.size()), static_cast<int>(kMailLine)));
        line.clear();
    };
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t c = text[i];
        if (c == kLineBreak || c == kEnd) {
            endLine();
            continue;
        }
        line.push_back(c);
        // A byte from 0x01 to 0x0B starts a two-byte code, and its second byte is taken at once.
        // Otherwise a second byte of 0x50 or 0x4E would be read as an end or a line break. A lead
        // byte at the very end is kept alone.
        if (c >= 0x01 && c <= 0x0B && i + 1 < length) {
            line.push_back(text[++i]);
        }
    }
    endLine();
    // The padding after the text is no line of its own.
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    std::string latin;
    // Empty lines at the end are gone by now, but one in the middle stays and still takes up its
    // line.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        latin += (i > 0 ? "\n" : "") + lines[i];
    }
    // The romaniser's 0x01 and 0x02 bytes become spaces, so that neither reaches the western text
    // conversion.
    std::replace(latin.begin(), latin.end(), '\x01', ' ');
    std::replace(latin.begin(), latin.end(), '\x02', ' ');
    return latin;
}

// A western mail is 47 bytes: line one at 0, the line break at 16, line two at 17, the author at
// 33 and 4 unconverted bytes at 43. FoldMail reads the same places back.
void BuildMail(const Gen2RegionProfile& profile, const LumoBytes& work, LumoBytes& presented,
               Gen2TranslationState& state) {
    const Gen2SaveLayout& src = *profile.layouts->source;
    const Gen2SaveLayout& west = *profile.layouts->western;
    const std::size_t textLength = static_cast<std::size_t>(src.mailTextLength);
    const std::size_t authorWidth = static_cast<std::size_t>(profile.nameWidth) - 1;
    for (int k = 0; k < kMails; ++k) {
        const std::uint8_t* mail = &work[src.MailOffset(k)];
        std::uint8_t* out = &presented[west.MailOffset(k)];
        const std::string latin = profile.koreanText ? RomanizeKoreanMail(mail, textLength - 1)
                                                     : port_CartlinkRomanizeText(mail, textLength);
        const std::size_t newline = latin.find('\n');
        // Text with a line break is split there and the break itself is dropped. Without one, the
        // first 16 letters make line one and the rest go to line two, so 20 letters become 16 and
        // 4.
        const std::size_t split = newline != std::string::npos ? newline : std::min(latin.size(), kMailLine);
        const std::string second = latin.substr(newline != std::string::npos ? split + 1 : split);
        std::fill_n(out, 33, kEnd);
        port_CartlinkLatinTextToWestern(latin.substr(0, split), out, kMailLine);
        // Set after line one is written, so byte 16 holds the break whatever that call leaves
        // there.
        out[16] = kLineBreak;
        port_CartlinkLatinTextToWestern(second, out + 17, kMailLine);
        const std::array<std::uint8_t, 11> author = ToWesternName(profile, mail + textLength, authorWidth, 7);
        std::copy_n(author.begin(), 10, out + 33);
        std::copy_n(mail + textLength + authorWidth, 4, out + 43);
        // The key is the whole western record and the value the whole source record. FoldMail can
        // then give back the exact bytes of a mail that was only moved to another place. Mails
        // that look the same in western form share one entry, and the last one is kept.
        state.mailOrigins[AsKey(out, kWesternMailSize)].assign(
            mail, mail + static_cast<std::size_t>(src.mailRecordSize));
    }
}

void BuildBoxNames(const Gen2RegionProfile& profile, const LumoBytes& work, LumoBytes& presented) {
    const Gen2SaveLayout& src = *profile.layouts->source;
    const Gen2SaveLayout& west = *profile.layouts->western;
    const std::size_t width = static_cast<std::size_t>(profile.boxNameWidth);
    const int count = src.boxCount;
    for (int b = 0; b < kPresentedBoxes; ++b) {
        std::uint8_t* entry = &presented[west.boxNames + static_cast<std::size_t>(b) * kWesternBoxNameWidth];
        // All 9 bytes start as 0x50 and at most 8 letters are written, so the name keeps its end
        // mark.
        std::fill_n(entry, kWesternBoxNameWidth, kEnd);
        std::string text;
        if (b < count) {
            const std::uint8_t* name = &work[src.boxNames + static_cast<std::size_t>(b) * width];
            if (const std::uint64_t number = DefaultBoxNumber(name, profile); number > 0) {
                text = "BOX" + std::to_string(number);
            } else {
                const std::array<std::uint8_t, 11> converted =
                    ToWesternName(profile, name, width, static_cast<int>(kBoxNameLetters));
                // A name of the user's own is already in western bytes here, so the loop goes on
                // without the Latin conversion at the end.
                std::copy_n(converted.begin(), kBoxNameLetters, entry);
                continue;
            }
        } else {
            // The overflow boxes, named after the source boxes whose records they hold.
            const int a = 2 * (b - count) + 1;
            // With 9 source boxes, presented box 9 gives a = 1 and the name "BOX1&2". Box 13 gives
            // a = 9, which has no partner, so it is called "BOX9-2".
            text = a + 1 > count ? "BOX" + std::to_string(a) + "-2"
                                 : "BOX" + std::to_string(a) + "&" + std::to_string(a + 1);
        }
        port_CartlinkLatinTextToWestern(text, entry, kBoxNameLetters);
    }
}

} // namespace

// Resets the state and fills it again during the build. port_CartlinkDecodeSaveChanges needs this
// same state afterwards, both for the origins of the names and for the copy of the image that it
// compares with. The stored image is only read.
void port_CartlinkBuildBoxList(std::int32_t kind, const LumoBytes& ram, LumoBytes& presented,
                               Gen2TranslationState& state) {
    state = Gen2TranslationState{};
    state.kind = kind;
    presented.assign(kImageSize, 0);
    // A stored image that is too short gives an image of zeros, and the state then holds nothing
    // but the kind.
    if (ram.size() < kImageSize) {
        return;
    }
    const Gen2RegionProfile& profile = port_CartlinkGen2Profile(kind);
    const Gen2LayoutTable& table = *profile.layouts;
    const Gen2SaveLayout& src = *table.source;
    const Gen2SaveLayout& west = *table.western;
    const std::size_t width = static_cast<std::size_t>(profile.nameWidth);

    // The restore below works on this copy. The stored image changes only when the game's own
    // writes are folded back.
    LumoBytes work = ram;
    // When neither the main data nor the backup holds, the main data is shown as it is. The flag
    // tells the Decoder to repeat the restore on the stored image before it lays the game's
    // changes over it.
    if (!MainHolds(work, src) && BackupHolds(work, profile)) {
        RestoreFromBackup(work, profile);
        state.restoredFromBackup = 1;
    }

    for (const BlockCopy& block : table.blockCopies) {
        if (block.source + block.length <= work.size()) {
            std::copy_n(&work[block.source], block.length, &presented[block.western]);
        }
    }
    for (const NameField& field : table.nameFields) {
        const std::size_t westernWidth = static_cast<std::size_t>(field.westernWidth);
        std::fill_n(&presented[field.western], westernWidth, kEnd);
        const std::array<std::uint8_t, 11> name = ToWesternName(
            profile, &work[field.source], static_cast<std::size_t>(field.sourceWidth), field.limit);
        std::copy_n(name.begin(), std::min(westernWidth, name.size()), &presented[field.western]);
    }
    // The check bytes are copied and not set, so wrong marks in the source stay visible to the
    // game.
    presented[west.checkByte1] = work[src.checkByte1];
    presented[west.checkByte2] = work[src.checkByte2];
    presented[west.singleByte] = work[src.singleByte];
    std::copy_n(&work[src.threeBytes], 3, &presented[west.threeBytes]);
    if (src.lengthInMillimetres && !west.lengthInMillimetres) {
        // Millimetres to feet and inches, rounded to whole inches.
        const unsigned x =
            (static_cast<unsigned>(work[src.lengthRecord]) << 8 | work[src.lengthRecord + 1]) * 10 + 127;
        // x is tenths of a millimetre plus half an inch, with 254 to the inch and 3048 to the
        // foot. For 1000 mm it is 10127, which gives 3 feet and 39 % 12 = 3 inches. Even 65535 mm
        // gives 215 feet, which fits the byte.
        presented[west.lengthRecord] = static_cast<std::uint8_t>(x / 3048);
        presented[west.lengthRecord + 1] = static_cast<std::uint8_t>(x / 254 % 12);
    }

    std::vector<Gen2ListRecord> party = ParseList(work, src.party, kPartyCapacity, kPartyDataSize, width);
    for (Gen2ListRecord& record : party) {
        record = port_CartlinkGen2RecordToWestern(record, profile, state);
    }
    WriteList(presented, west.party, party, kPartyCapacity, kPartyDataSize, kWesternNameWidth);

    const int count = src.boxCount;
    // A box number out of range is read as box 0, so it can safely pick an entry of the box array
    // below.
    const int current = work[src.currentBoxNumber] < count ? work[src.currentBoxNumber] : 0;
    std::vector<Gen2ListRecord> boxes[kPresentedBoxes];
    for (int k = 0; k < count; ++k) {
        // The open box is read from its working copy and not from its slot, because the game
        // changes the working copy and the slot may be behind it.
        const std::vector<Gen2ListRecord> source = ParseList(
            work, k == current ? src.currentBox : src.BoxOffset(k), profile.boxCapacity, kBoxDataSize, width);
        // Records beyond the first 20 go to the overflow box of the pair k / 2.
        const int overflow = count + k / 2;
        // With 9 boxes, 25 records in box 2 put 20 into presented box 2 and 5 into box 9 + 1 = 10.
        // Each box of a pair can send at most 30 - 20 = 10, so the overflow box of 20 always
        // suffices. A Korean box holds 20 at most and sends none.
        for (std::size_t i = 0; i < source.size(); ++i) {
            boxes[i < kWesternBoxCapacity ? k : overflow].push_back(
                port_CartlinkGen2RecordToWestern(source[i], profile, state));
        }
        // Taken after the even box of the pair and before the odd one, so it counts how many
        // overflow records came from the even box. FoldBoxes uses it to divide them again.
        if (k % 2 == 0 && overflow < kPresentedBoxes) {
            state.splitCounts[static_cast<std::size_t>(k / 2)] =
                static_cast<std::int32_t>(boxes[overflow].size());
        }
    }
    // Replaces the number that a block copy may already have put here, which can be out of range.
    presented[west.currentBoxNumber] = static_cast<std::uint8_t>(current);
    for (int b = 0; b < kPresentedBoxes; ++b) {
        WriteList(presented, west.BoxOffset(b), boxes[b], kWesternBoxCapacity, kBoxDataSize,
                  kWesternNameWidth);
    }
    // The open box is written twice, to its slot and to the working copy, so that both agree at
    // the start.
    WriteList(presented, west.currentBox, boxes[current], kWesternBoxCapacity, kBoxDataSize,
              kWesternNameWidth);

    BuildBoxNames(profile, work, presented);
    BuildMail(profile, work, presented, state);
    for (int which = 0; which < 2; ++which) {
        presented[west.MailCountOffset(which)] = work[src.MailCountOffset(which)];
    }

    // Comes after every other write to the main range. The current box lies outside it and does
    // not affect the sum.
    SealMain(presented, west);
    // The game sees the main data as damaged when the cartridge would.
    if (!MainHolds(work, src)) {
        // An inverted byte can never equal the original, so this is sure to break the checksum.
        // After a restore from the backup the main data holds and this step is skipped.
        presented[west.checksumPlace] = static_cast<std::uint8_t>(~presented[west.checksumPlace]);
    }
    // Kept as the last step, so the copy includes the checksum. The Decoder takes any difference
    // from it as a write by the game, and a later change to the image here would look like one.
    state.presentedCopy = presented;
}

// ---- Folding the game's writes back ----

namespace {

// One back-conversion: the game's image, the image as built, and the stored image being changed.
class Decoder {
  public:
    // Keeps references to the images and the state, so they must outlive the object. The stored
    // image is changed in place.
    Decoder(const LumoBytes& presented, LumoBytes& ram, const Gen2TranslationState& state)
        : mP(presented), mS(ram), mState(state), mProfile(port_CartlinkGen2Profile(state.kind)),
          mSrc(*mProfile.layouts->source), mWest(*mProfile.layouts->western),
          mWidth(static_cast<std::size_t>(mProfile.nameWidth)) {}

    // False when the boxes' change was refused.
    bool Run() {
        // Covers 0x2000 up to and including the second check byte, but not the current box that
        // follows it. A change to the boxes alone therefore leaves the main data, its checksum and
        // the backup untouched.
        const bool mainChanged = Changed(kMainStart, mWest.checkByte2 + 1 - kMainStart);
        if (mainChanged && mState.restoredFromBackup != 0) {
            // The build showed the backup's data; the game's changes go over that.
            RestoreFromBackup(mS, mProfile);
        }
        // Read after the restore and before the block copies, because one of the blocks spans this
        // byte and would put the game's number over it. For Japanese that is the block from 0x2033
        // to 0x2707.
        const std::uint8_t storedBoxNumber = mS[mSrc.currentBoxNumber];

        const std::span<const BlockCopy> blocks = mProfile.layouts->blockCopies;
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
            // A block with even one changed byte is copied whole. Blocks that were not touched are
            // left alone, so the stored bytes stay as they were.
            if (block->source + block->length <= mS.size() && Changed(block->western, block->length)) {
                std::copy_n(&mP[block->western], block->length, &mS[block->source]);
            }
        }
        for (const NameField& field : mProfile.layouts->nameFields) {
            const std::size_t westernWidth = static_cast<std::size_t>(field.westernWidth);
            // Only a name the game rewrote is converted. Converting the others as well would
            // replace the original text with what can be won back from its romanised form.
            if (Changed(field.western, westernWidth)) {
                const std::array<std::uint8_t, 11> western = WesternField(&mP[field.western], westernWidth);
                const std::vector<std::uint8_t> name = port_CartlinkWesternNameToSource(
                    mProfile, western.data(), static_cast<std::size_t>(field.sourceWidth));
                std::copy(name.begin(), name.end(), &mS[field.source]);
            }
        }
        CopyBackIfChanged(mWest.singleByte, mSrc.singleByte, 1);
        CopyBackIfChanged(mWest.threeBytes, mSrc.threeBytes, 3);
        if (mSrc.lengthInMillimetres && !mWest.lengthInMillimetres && Changed(mWest.lengthRecord, 2)) {
            const unsigned inches = mP[mWest.lengthRecord] * 12u + mP[mWest.lengthRecord + 1];
            // The way back is not exact: 1000 mm was shown as 3 feet 3 inches, and 39 * 254 / 10
            // gives 990. The test for a change keeps an untouched record from shrinking. The cap
            // matters for large bytes, since 255 feet 255 inches would be 84201 mm.
            const unsigned mm = std::min(inches * 254 / 10, 0xFFFFu);
            mS[mSrc.lengthRecord] = static_cast<std::uint8_t>(mm >> 8);
            mS[mSrc.lengthRecord + 1] = static_cast<std::uint8_t>(mm);
        }

        // Boxes first: when they cannot be stored, the party stays as stored too, so that a monster
        // the game moved between them is in neither place lost.
        const bool monstersKept = !FoldBoxes(mainChanged, storedBoxNumber);
        // The block copies may have stored the number the game chose. As the boxes stay as they
        // were, their old number has to come back too, or it would no longer belong to the stored
        // current box.
        if (monstersKept && mainChanged) {
            mS[mSrc.currentBoxNumber] = storedBoxNumber;
        }
        if (!monstersKept && Changed(mWest.party, kWesternPartySize)) {
            std::vector<Gen2ListRecord> party =
                ParseList(mP, mWest.party, kPartyCapacity, kPartyDataSize, kWesternNameWidth);
            for (Gen2ListRecord& record : party) {
                record = port_CartlinkGen2RecordToSource(record, mProfile, mState);
            }
            WriteList(mS, mSrc.party, party, kPartyCapacity, kPartyDataSize, mWidth);
        }

        // Box names, mail and the rest of the main data are stored even when the boxes were
        // refused. Only the monsters and the box number stay behind.
        FoldBoxNames();
        FoldMail();
        for (int which = 0; which < 2; ++which) {
            CopyBackIfChanged(mWest.MailCountOffset(which), mSrc.MailCountOffset(which), 1);
        }

        if (mainChanged) {
            // From here the order matters: check bytes, checksum, the inverted byte for a bad sum,
            // then the backup, which for the single-piece profiles takes the checksum along with
            // the data.
            mS[mSrc.checkByte1] = mP[mWest.checkByte1];
            mS[mSrc.checkByte2] = mP[mWest.checkByte2];
            SealMain(mS, mSrc);
            // A checksum the game left bad stays bad in the stored save.
            if (!MainHolds(mP, mWest)) {
                mS[mSrc.checksumPlace] = static_cast<std::uint8_t>(~mS[mSrc.checksumPlace]);
            }
            WriteBackup(mS, mProfile);
        }
        return !monstersKept;
    }

  private:
    // Compares with the image as it was built, not with the stored save. A range beyond the built
    // copy counts as changed, so an empty copy makes everything count as changed.
    bool Changed(std::size_t at, std::size_t length) const {
        const LumoBytes& built = mState.presentedCopy;
        return at + length > built.size() || !std::equal(&mP[at], &mP[at] + length, &built[at]);
    }

    void CopyBackIfChanged(std::size_t western, std::size_t source, std::size_t length) {
        if (Changed(western, length)) {
            std::copy_n(&mP[western], length, &mS[source]);
        }
    }

    // False when the game's boxes hold more monsters than the source boxes have room for; the
    // stored boxes are then left as they are.
    bool FoldBoxes(bool mainChanged, std::uint8_t storedBoxNumber) {
        // The game can write to a box slot, to the working copy of the open box or just to the
        // number. Any of these means all boxes are folded back together, because records may have
        // moved between them.
        bool changed = Changed(mWest.currentBoxNumber, 1) || Changed(mWest.currentBox, kWesternBoxSize);
        for (int k = 0; k < kPresentedBoxes && !changed; ++k) {
            changed = Changed(mWest.BoxOffset(k), kWesternBoxSize);
        }
        if (!changed) {
            return true;
        }
        const int shownCurrent =
            mP[mWest.currentBoxNumber] < kPresentedBoxes ? mP[mWest.currentBoxNumber] : 0;
        // The working copy normally stands for the open box. When the game has also rewritten that
        // box's own slot, the slot is used instead.
        const bool currentSlotChanged = Changed(mWest.BoxOffset(shownCurrent), kWesternBoxSize);
        std::vector<Gen2ListRecord> shown[kPresentedBoxes];
        for (int k = 0; k < kPresentedBoxes; ++k) {
            const std::size_t at =
                k == shownCurrent && !currentSlotChanged ? mWest.currentBox : mWest.BoxOffset(k);
            shown[k] = ParseList(mP, at, kWesternBoxCapacity, kBoxDataSize, kWesternNameWidth);
            for (Gen2ListRecord& record : shown[k]) {
                record = port_CartlinkGen2RecordToSource(record, mProfile, mState);
            }
        }

        const int count = mSrc.boxCount;
        const std::size_t capacity = static_cast<std::size_t>(mProfile.boxCapacity);
        // The first boxes map one to one, and their lists are moved out of shown. Only the
        // overflow lists from index count on are still read from it.
        std::vector<std::vector<Gen2ListRecord>> boxes(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            boxes[static_cast<std::size_t>(k)] = std::move(shown[k]);
        }
        // A box that does not exist has no room. That covers the missing partner of the ninth box
        // without a special case, and the min keeps the unsigned subtraction from wrapping.
        const auto roomIn = [&](std::size_t box) {
            return box < boxes.size() ? capacity - std::min(capacity, boxes[box].size()) : 0;
        };
        // Each overflow box goes back to its pair, split as it was built as far as both have room.
        std::vector<Gen2ListRecord> homeless;
        for (int i = 0; count + i < kPresentedBoxes && 2 * i < count; ++i) {
            const std::vector<Gen2ListRecord>& overflow = shown[count + i];
            const std::size_t n = overflow.size();
            const std::size_t even = static_cast<std::size_t>(2 * i);
            const std::size_t roomEven = roomIn(even);
            const std::size_t roomOdd = roomIn(even + 1);
            const std::int32_t split = mState.splitCounts[static_cast<std::size_t>(i)];
            // A negative split means none was noted, and all records then belong to the even box.
            // The min covers an overflow box that now holds fewer records than at the build.
            const std::size_t s = split < 0 ? n : std::min(static_cast<std::size_t>(split), n);
            const std::size_t a = std::min(s, roomEven);
            // The old split is kept when the rest fits into the odd box; otherwise the even box is
            // filled as far as it can be. With 20 records, a split of 6 and room for 10 in each
            // box, the rest of 14 is too many, so the records go 10 and 10.
            const std::size_t toEven = n - a <= roomOdd ? a : std::min(n, roomEven);
            const std::size_t toOdd = std::min(n - toEven, roomOdd);
            const auto first = overflow.begin();
            boxes[even].insert(boxes[even].end(), first, first + static_cast<std::ptrdiff_t>(toEven));
            // Without this test the entry after the last box would be touched when the even box
            // has no partner. roomIn has made toOdd 0 in that case.
            if (toOdd > 0) {
                boxes[even + 1].insert(boxes[even + 1].end(), first + static_cast<std::ptrdiff_t>(toEven),
                                       first + static_cast<std::ptrdiff_t>(toEven + toOdd));
            }
            homeless.insert(homeless.end(), first + static_cast<std::ptrdiff_t>(toEven + toOdd),
                            overflow.end());
        }
        // Records beyond the room of their pair go to the first box that has room.
        std::size_t unplaced = 0;
        // With 9 boxes this concerns the ninth, which stands alone: its overflow box can hold 20
        // while it may have room for only 10. The room is worked out anew for each record, since
        // every one placed takes some.
        for (Gen2ListRecord& record : homeless) {
            std::size_t box = 0;
            while (box < boxes.size() && roomIn(box) == 0) {
                ++box;
            }
            if (box < boxes.size()) {
                boxes[box].push_back(std::move(record));
            } else {
                ++unplaced;
            }
        }
        // The 14 presented boxes hold 280 and the 9 source boxes 270, so a completely full set
        // leaves 10 over. This comes before the first write to the stored image in this method, so
        // refusing leaves no half-changed boxes.
        if (unplaced > 0) {
            ReportNoRoom(unplaced);
            return false;
        }

        // When the game has an overflow box open, there is no source box with that number and the
        // stored one is kept. The remainder brings a stored number that is out of range back into
        // it.
        const int number = shownCurrent < count ? shownCurrent : storedBoxNumber % count;
        // Outside a change of the main data the number is the one the build showed; the stored
        // byte keeps its value so that the main checksum, which is not rewritten, still holds.
        if (mainChanged) {
            mS[mSrc.currentBoxNumber] = static_cast<std::uint8_t>(number);
        }
        for (int k = 0; k < count; ++k) {
            WriteList(mS, mSrc.BoxOffset(k), boxes[static_cast<std::size_t>(k)], mProfile.boxCapacity,
                      kBoxDataSize, mWidth);
        }
        // The working copy must hold the same list as the slot of this number, because the next
        // build reads the open box from here and ignores its slot.
        WriteList(mS, mSrc.currentBox, boxes[static_cast<std::size_t>(number)], mProfile.boxCapacity,
                  kBoxDataSize, mWidth);
        return true;
    }

    // Tells of the refusal twice, on the error stream and through the save failure record, with
    // the count of records that found no place.
    void ReportNoRoom(std::size_t unplaced) const {
        const std::string kindName = port_CartlinkRegionKindName(mState.kind);
        const std::string monsters = std::to_string(unplaced) + (unplaced == 1 ? " monster" : " monsters");
        const std::string boxes =
            std::to_string(mSrc.boxCount) + " boxes of " + std::to_string(mProfile.boxCapacity);
        std::fprintf(
            stderr,
            "[lumopak] %s cartridge: the game's boxes hold %s more than the cartridge's %s have room "
            "for; its boxes and party are kept as they were, so the game's changes to them are not "
            "saved\n",
            kindName.c_str(), monsters.c_str(), boxes.c_str());
        Port::RecordSaveFailure("The boxes of the " + kindName + " cartridge could not be saved: they hold " +
                                monsters + " more than its " + boxes +
                                " have room for. Its boxes and party were kept as they were; move " +
                                monsters + " out of its boxes, then save again.");
    }

    void FoldBoxNames() {
        const std::size_t width = static_cast<std::size_t>(mProfile.boxNameWidth);
        // Goes only over the source's own boxes. A new name for an overflow box has nowhere to go
        // and is not stored.
        for (int k = 0; k < mSrc.boxCount; ++k) {
            const std::size_t at = mWest.boxNames + static_cast<std::size_t>(k) * kWesternBoxNameWidth;
            if (!Changed(at, kWesternBoxNameWidth)) {
                continue;
            }
            std::uint8_t* name = &mS[mSrc.boxNames + static_cast<std::size_t>(k) * width];
            if (const int number =
                    DefaultBoxText(port_CartlinkWesternTextToLatin(&mP[at], kWesternBoxNameWidth));
                number > 0) {
                std::fill_n(name, width, kEnd);
                const std::span<const std::uint8_t> prefix = mProfile.defaultBoxPrefix;
                std::uint8_t* digit = std::copy(prefix.begin(), prefix.end(), name);
                // The number is at most the box count, 14, so two digits are enough. 12 is written
                // as the prefix, 0xF7, 0xF8, and the 0x50 filled in before ends it.
                if (number > 9) {
                    *digit++ = static_cast<std::uint8_t>(0xF6 + number / 10);
                }
                *digit = static_cast<std::uint8_t>(0xF6 + number % 10);
            } else {
                const std::array<std::uint8_t, 11> western = WesternField(&mP[at], kWesternBoxNameWidth);
                const std::vector<std::uint8_t> converted =
                    port_CartlinkWesternNameToSource(mProfile, western.data(), width);
                std::copy(converted.begin(), converted.end(), name);
            }
        }
    }

    // The number n of a name "BOX<n>" that a default source name can hold (1 to the box count); 0
    // for any other name.
    int DefaultBoxText(const std::string& latin) const {
        // Only one or two digits are let through, so the conversion to a number below can neither
        // fail nor overflow.
        if ((latin.size() != 4 && latin.size() != 5) || latin.compare(0, 3, "BOX") != 0 ||
            !std::all_of(latin.begin() + 3, latin.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return 0;
        }
        const int number = std::stoi(latin.substr(3));
        return number >= 1 && number <= mSrc.boxCount ? number : 0;
    }

    void FoldMail() {
        const std::size_t textLength = static_cast<std::size_t>(mSrc.mailTextLength);
        const std::size_t authorWidth = mWidth - 1;
        for (int k = 0; k < kMails; ++k) {
            const std::size_t at = mWest.MailOffset(k);
            // An untouched mail keeps its stored bytes. Any other is first looked up among the
            // mails as presented and only rewritten from its letters when it is not found.
            if (!Changed(at, kWesternMailSize)) {
                continue;
            }
            const std::uint8_t* mail = &mP[at];
            std::uint8_t* out = &mS[mSrc.MailOffset(k)];
            // A mail the game only moved keeps its exact bytes, which the romanisation cannot give back.
            if (const auto found = mState.mailOrigins.find(AsKey(mail, kWesternMailSize));
                found != mState.mailOrigins.end() &&
                found->second.size() == static_cast<std::size_t>(mSrc.mailRecordSize)) {
                std::copy(found->second.begin(), found->second.end(), out);
                continue;
            }
            std::vector<std::uint8_t> text;
            if (mProfile.koreanText) {
                text = port_CartlinkWesternToKorean(mail, kMailLine, textLength - 1);
                const std::vector<std::uint8_t> second =
                    port_CartlinkWesternToKorean(mail + 17, kMailLine, textLength - 1);
                // The second line is added only if it fits whole together with the line break;
                // otherwise just the first line is kept. For Korean the limit is 64 bytes, which
                // leaves the last of the 65 free for the end mark.
                if (!second.empty() && text.size() + 1 + second.size() <= textLength - 1) {
                    text.push_back(kLineBreak);
                    text.insert(text.end(), second.begin(), second.end());
                }
            } else {
                std::string latin = port_CartlinkWesternTextToLatin(mail, kMailLine);
                const std::string second = port_CartlinkWesternTextToLatin(mail + 17, kMailLine);
                if (!second.empty()) {
                    latin += "\n" + second;
                }
                text = port_CartlinkLatinToKana(latin, textLength - 1);
            }
            // Clears the old text first, so a shorter new one leaves nothing of it behind.
            std::fill_n(out, textLength, kEnd);
            std::copy(text.begin(), text.end(), out);
            const std::array<std::uint8_t, 11> author = WesternField(mail + 33, 10);
            const std::vector<std::uint8_t> name =
                port_CartlinkWesternNameToSource(mProfile, author.data(), authorWidth);
            std::copy(name.begin(), name.end(), out + textLength);
            // The 4 bytes after the author are not text and are moved without conversion, as in
            // BuildMail.
            std::copy_n(mail + 43, 4, out + textLength + authorWidth);
        }
    }

    const LumoBytes& mP;
    LumoBytes& mS;
    const Gen2TranslationState& mState;
    // The two layouts and the width are set from the profile, and members are set up in the order
    // they are declared here. The profile must therefore stay above them, and the state above the
    // profile.
    const Gen2RegionProfile& mProfile;
    const Gen2SaveLayout& mSrc;
    const Gen2SaveLayout& mWest;
    std::size_t mWidth;
};

} // namespace

// Gives false only when the boxes could not be stored; the other changes are in the stored image
// even then. The built copy in the state is not renewed here, so a further call still compares
// with the image as it was built.
bool port_CartlinkDecodeSaveChanges(const LumoBytes& presented, LumoBytes& ram, Gen2TranslationState& state) {
    // Nothing can be folded back without a full image on both sides and a state from a build. This
    // counts as success, since no change was refused.
    if (ram.size() < kImageSize || presented.size() < kImageSize || state.kind == 0) {
        return true;
    }
    return Decoder(presented, ram, state).Run();
}
