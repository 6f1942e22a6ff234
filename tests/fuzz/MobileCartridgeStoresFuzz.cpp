// The Mobile Velodra mode's cartridge stores: the ".mobile" file beside a third-edition cartridge's
// save, which a user may copy, edit or carry from another computer, read by the mode's load with the
// cartridge in controller 1. Byte 0 is the size of the cartridge's party (0 to 6, mod 7), byte 1
// bit 0 whether the file's checksum is made right after the splice; the rest is spliced over the
// file's payload from its start (the 4,096-byte data block, then the 544-byte party block) and the
// one after them is the port's byte. The load seeds the cartridge's first battle record and its team
// from the party, and the stores must pass the checks of FuzzMobileStores.h; the cartridge stores
// written back must read again the same; and a battle record moved into the own save by the mode's
// save must leave the cartridge and reach the flash.
#include "FuzzGameSave.h"
#include "FuzzMobileStores.h"
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Application.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/save/RecordStreams.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/PlayerNotices.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/LumoRomBuilder.h"

#include "../game/cartlink/HandheldSaves.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

using KorvaneTest::HandheldGeneration;
using KorvaneTest::HandheldSave;

constexpr std::int32_t kPort = 0;
constexpr std::size_t kHeader = 64;
constexpr std::size_t kData = 4096;
constexpr std::size_t kParty = 544;
// What the own save keeps of a battle record: its first 1,152 bytes; the rest (the rule kind and the
// record editor's stamp) has no place in the save's record.
constexpr std::size_t kOwnRecordBytes = 1152;

std::int32_t MobileOn() {
    return 1;
}

void NoErrorScreen(std::int32_t, std::int32_t) {}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const std::filesystem::path& Folder() {
    return KorvaneFuzz::ScratchFolder();
}

// The mobile file: a sound header over the payload and the byte, with the payload's checksum or a
// wrong one.
std::string MobileFile(const std::string& payload, std::uint8_t byte, bool mend) {
    std::string file(kHeader, '\0');
    file.replace(0, 4, "QDVK");
    const std::uint32_t words[3] = {1, kData, kParty};
    for (int w = 0; w < 3; ++w) {
        for (int i = 0; i < 4; ++i) {
            file[4 + 4 * w + i] = static_cast<char>(words[w] >> (8 * i));
        }
    }
    file[16] = static_cast<char>(byte);
    const auto* bytes = reinterpret_cast<const Bytef*>(payload.data());
    const auto sum = static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), bytes, payload.size()));
    const std::uint32_t crc = mend ? sum : sum ^ 1u;
    for (int i = 0; i < 4; ++i) {
        file[20 + i] = static_cast<char>(crc >> (8 * i));
    }
    return file + payload;
}

// The third-edition cartridge in controller 1 with the mobile file (none when empty) beside its
// save, the game's save loaded and the mode switched on; the party of `members` written into the
// cartridge.
bool Plug(const std::string& mobile, std::int32_t members) {
    const std::filesystem::path rom = Folder() / "mobile.gb";
    static const bool written = [&rom] {
        const std::vector<std::uint8_t> image = KorvaneTest::MakeLumoRom(
            {.size = 0x8000, .title = KorvaneTest::HandheldTitle(HandheldGeneration::Quartzel),
             .cartridgeType = 0x10, .ramSizeCode = 3});
        Write(rom, std::string(image.begin(), image.end()));
        return true;
    }();
    (void)written;
    HandheldSave save(HandheldGeneration::Quartzel);
    save.Seal();
    Write(Folder() / "mobile.sav", std::string(save.Bytes().begin(), save.Bytes().end()));
    // Copies set aside by earlier inputs would leave no free name at last.
    std::error_code error;
    std::vector<std::filesystem::path> earlier;
    for (std::filesystem::directory_iterator it(Folder(), error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().rfind("mobile.sav.mobile", 0) == 0) {
            earlier.push_back(it->path());
        }
    }
    for (const std::filesystem::path& path : earlier) {
        std::filesystem::remove(path, error);
    }
    if (!mobile.empty()) {
        Write(Folder() / "mobile.sav.mobile", mobile);
    }
    ::setenv("PORT_LUMO_ROM", rom.c_str(), 1);
    ::setenv("PORT_LUMO_REGION_COMPAT", "0", 1);
    for (const char* unused : {"PORT_LUMO_SAVE", "PORT_LUMO_ROM2", "PORT_LUMO_ROM3", "PORT_LUMO_ROM4",
                               "PORT_LUMO_RTC", "PORT_TRACE_LUMOPAK", "PORT_MOBILE_VELODRA"}) {
        ::unsetenv(unused);
    }
    KorvaneFuzz::StartGameSave();
    Save_EnsureAllBanksLoaded();
    Port::ResetCartlinkForTests();
    Cartlink_ResetForTests();
    Cartlink_SetFatalHookForTests(NoErrorScreen);
    static GameApplication app = [] {
        GameApplication a{};
        a.Enh_GetMobileVelodra = MobileOn;
        return a;
    }();
    Game_InstallApplication(&app);
    if ((Cartlink_ScanPorts() & 1) == 0 || Cartlink_LoadAllScanSpecies(kPort) == 0) {
        return false;
    }
    std::vector<MonRecord> party(static_cast<std::size_t>(members));
    for (std::int32_t i = 0; i < members; ++i) {
        MonRecord& m = party[static_cast<std::size_t>(i)];
        m.species = static_cast<std::uint8_t>(1 + i * 40);
        m.level = static_cast<std::uint8_t>(5 + i);
        m.experience = 1000;
        m.moves[0] = 1;
        std::memcpy(m.nickname, "MON", 3);
    }
    if (RecordStream* stream = RecordStream_Open(MOBILE_KIND_PARTY, kPort, 0, RECORD_STREAM_REWRITE)) {
        RecordStream_Write(party.data(), members, stream);
        RecordStream_Close(stream);
    }
    return true;
}

void Unplug() {
    Game_InstallApplication(nullptr);
    Cartlink_ResetForTests();
    Port::ResetCartlinkForTests();
    Port::ResetSaveFileWriterForTests();
    Port::ResetNoticesForTests();
    (void)Port::TakeSaveFailure();
}

MobileWork& Work() {
    static MobileWork w;
    static MobileSession session;
    std::memset(&w, 0, sizeof w);
    session = MobileSession{};
    w.session = &session;
    w.sel.port = kPort;
    return w;
}

template <typename Store>
bool Same(const Store& a, const Store& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The payload of a file the mode wrote itself: two rule sets, a titled battle record (after the one
// the load seeds) and the seeded team; checked to read back as written.
std::string WrittenPayload() {
    Plug("", 3);
    MobileWork& w = Work();
    MobileVelodra_LoadStores(&w);
    BattleRules rules{};
    std::memcpy(rules.name, "CART RULES", 10);
    rules.maxLevel = 50;
    MobileVelodra_AddRule(&w.stores.cartRules, &rules);
    MobileVelodra_AddRule(&w.stores.cartRules, &rules);
    static TeamPairRecord record;
    record = w.stores.cartRecords.entries[0];
    std::memcpy(record.title, "CART RECORD", 11);
    MobileVelodra_AddRecord(&w.stores.cartRecords, &record);
    MobileVelodra_WriteRuleStore(&w.stores.cartRules);
    MobileVelodra_WriteRecordStore(&w.stores.cartRecords);
    MobileWork& again = Work();
    MobileVelodra_LoadStores(&again);
    if (again.stores.cartRules.header.count != 2 || again.stores.cartRecords.header.count != 2 ||
        again.stores.cartTeam.header.count != 1) {
        KorvaneFuzz::MobileFail("a store the seed writer wrote did not read back with its count");
    }
    std::ifstream in(Folder() / "mobile.sav.mobile", std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Unplug();
    if (file.size() != kHeader + kData + kParty) {
        KorvaneFuzz::MobileFail("the seed writer found no mobile file");
    }
    return file.substr(kHeader) + file[16];
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    KorvaneFuzz::QuietStderr quiet;
    const std::string written = WrittenPayload();
    seeds.Add("written", std::string("\x03\x01", 2) + written);
    seeds.Add("written-no-party", std::string("\x00\x01", 2) + written);
    seeds.Add("written-unmended", std::string("\x06\x00", 2) + written);
    seeds.Add("counts-too-large", std::string("\x06\x01\xFF\xFF", 4));
    seeds.Add("empty", std::string("\x02\x01", 2));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::int32_t members = input.Byte() % 7;
    const bool mend = (input.Byte() & 1) != 0;
    const std::string_view splice = input.Take(kData + kParty);
    std::string payload(kData + kParty, '\0');
    payload.replace(0, splice.size(), splice);
    const std::uint8_t byte = input.Byte();

    KorvaneFuzz::QuietStderr quiet;
    if (!Plug(MobileFile(payload, byte, mend), members)) {
        KorvaneFuzz::MobileFail("the cartridge was not known");
    }
    MobileWork& w = Work();
    MobileVelodra_LoadStores(&w);
    KorvaneFuzz::CheckMobileStores(w);
    const MobileStores& s = w.stores;
    if (members > 0 && (s.cartRecords.header.count == 0 || s.cartRecords.entries[0].ruleKind != 32 ||
                        s.cartTeam.header.count != 1)) {
        KorvaneFuzz::MobileFail("the party did not seed the cartridge's first record and its team");
    }

    // The cartridge stores as loaded, written back and read again.
    static MobileStores loaded;
    loaded = s;
    MobileVelodra_WriteRuleStore(&w.stores.cartRules);
    MobileVelodra_WriteRecordStore(&w.stores.cartRecords);
    MobileVelodra_WriteTeamStore(&w.stores.cartTeam);
    static MobileStores again;
    MobileVelodra_InitRuleStore(&again.cartRules, 0, kPort);
    MobileVelodra_InitRecordStore(&again.cartRecords, 0, kPort);
    MobileVelodra_InitTeamStore(&again.cartTeam, 0, kPort);
    MobileVelodra_ReadRuleStore(&again.cartRules);
    MobileVelodra_ReadRecordStore(&again.cartRecords);
    MobileVelodra_ReadTeamStore(&again.cartTeam);
    if (!Same(again.cartRules, loaded.cartRules) || !Same(again.cartRecords, loaded.cartRecords) ||
        !Same(again.cartTeam, loaded.cartTeam)) {
        KorvaneFuzz::MobileFail("the cartridge stores written back read differently");
    }

    // A battle record moved into the own save, as the screens move it, and the mode's save.
    const std::int32_t records = s.cartRecords.header.count;
    if (records > 0 && MobileVelodra_IsRecordStoreFull(&s.ownRecords) == 0) {
        CartlinkSaveBox_Init(&w.saveBox);
        MobileVelodra_AddRecord(&w.stores.ownRecords, &s.cartRecords.entries[records - 1]);
        MobileVelodra_RemoveRecord(&w.stores.cartRecords, records - 1);
        w.saving = 1;
        for (int frame = 0; frame < 20 && w.saving != 0; ++frame) {
            MobileVelodra_Commit(&w);
        }
        if (w.saving != 0 || Cartlink_GetAreaEntryCount(MOBILE_KIND_CART_RECORDS, kPort, 0) != records - 1) {
            KorvaneFuzz::MobileFail("the save did not move the record off the cartridge");
        }
        static MobileRecordStore own;
        MobileVelodra_InitRecordStore(&own, 1, 0);
        MobileVelodra_ReadRecordStore(&own);
        bool same = own.header.count == w.stores.ownRecords.header.count;
        for (std::int32_t i = 0; same && i < own.header.count; ++i) {
            same = std::memcmp(&own.entries[i], &w.stores.ownRecords.entries[i], kOwnRecordBytes) == 0;
        }
        if (!same) {
            KorvaneFuzz::MobileFail("the own save does not hold the moved record");
        }
    }
    Unplug();
    return 0;
}
