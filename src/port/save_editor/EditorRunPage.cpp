// The saved run page over the continue record: whether a series is waiting to be continued, a new
// one, where it stands (place, division or castle room, next battle, continues, round), the
// player's name and trainer id, its team and its deletion. Sections:
//   record     the team, deletion and creation
//   page       the rows
// A run is created as the game saves one at the start of a division: its battles are counted again
// by the game's line-up, so an unknown count is left 0, as is one that no longer fits the room.
#include "port/save_codec/LumoText.h"
#include "port/save_codec/Values.h"
#include "port/save_editor/FlashPages.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorPageWidgets.h"
#include "EditorStyle.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace Port {

using json = velodra_save::Document;

namespace {

constexpr std::size_t kRunEntries = 6;
constexpr unsigned kPlayerNameBytes = 12;
constexpr std::int64_t kMostContinues = 99;
// The battles of a room when the run does not say: a cup's eight.
constexpr std::int64_t kBattlesWithoutCount = 8;
constexpr float kRunColumn = 150.0f;

} // namespace

// ---- record ----

void SaveEditor::Impl::SetRunTeam(const json& team) {
    json entries = json::array();
    if (team.is_array()) {
        for (const json& mon : team) {
            if (entries.size() < kRunEntries) {
                entries.push_back(mon);
            }
        }
    }
    const std::size_t count = entries.size();
    const std::uint8_t zeros[60] = {};
    const std::string filler = velodra_save::RawToText(zeros, sizeof zeros);
    while (entries.size() < kRunEntries) {
        entries.push_back(filler);
    }
    json& record = mDoc["continue"];
    record["zantrel"] = std::move(entries);
    record["count"] = count;
    UpdateDirty();
}

void SaveEditor::Impl::DeleteRun() {
    json cleared = ClearedContinueRecord();
    cleared.erase("_backup");
    mDoc["continue"] = std::move(cleared);
    UpdateDirty();
}

void SaveEditor::Impl::CreateRun() {
    json& record = mDoc["continue"];
    record["flags"] = IntOrZero(MemberOf(record, "flags")) | 1;
    json& session = record["session"];
    const RunPlace& first = RunPlaces()[0];
    session["mode_code"] = first.code;
    session["room"] = first.firstRoom;
    session["row"] = 0;
    session["row_count"] = 0;
    session["round2"] = 0;
    session["continues_left"] = 0;
    session["trainer_id"] = 0;
    session["player_name"] = "MORVIC";
    session["taking_part_mask"] = 0;
    SetRunTeam(json::array());
}

// ---- page ----

void SaveEditor::Impl::PageRun() {
    const float scale = Scale();
    Heading(*this, "Saved cup run");
    const json& record = MemberOf(mDoc, "continue");
    if (!RunSaved()) {
        ColouredText("When you quit in the middle of a cup or the Castle, the game saves the run so you can "
                     "CONTINUE it. There is no saved run in this save.");
        if (Button("Create a saved run", kColourButton, 0.0f, 0.0f)) {
            CreateRun();
        }
        return;
    }
    const json& session = MemberOf(record, "session");
    ColouredText(RunSummary(session));
    ImGui::Spacing();

    // Every row writes integers into the session and then updates the dirty flag.
    const auto store = [this](const char* key, const json& value) {
        mDoc["continue"]["session"][key] = value;
        UpdateDirty();
    };
    // A new place or room: the room's battles are counted again.
    const auto moveTo = [this](std::int64_t code, std::int64_t room) {
        json& at = mDoc["continue"]["session"];
        at["mode_code"] = code;
        at["room"] = room;
        at["row_count"] = 0;
        UpdateDirty();
    };

    const std::int64_t code = IntOrZero(MemberOf(session, "mode_code"));
    ColumnLabel("Where", kRunColumn, scale);
    std::vector<std::string> places;
    for (const RunPlace& place : RunPlaces()) {
        places.emplace_back(place.label);
    }
    if (const int picked = ChoiceRow("mode", places, RunPlaceOf(code), 0.0f); picked >= 0) {
        const RunPlace& place = RunPlaces()[static_cast<std::size_t>(picked)];
        moveTo(place.code, place.firstRoom);
    }

    // Read again: a click above has changed them.
    const json& now = MemberOf(MemberOf(mDoc, "continue"), "session");
    const std::int64_t nowCode = IntOrZero(MemberOf(now, "mode_code"));
    const std::int64_t nowRoom = IntOrZero(MemberOf(now, "room"));
    if (CupHasDivisions(nowCode)) {
        ColumnLabel("Division", kRunColumn, scale);
        std::vector<std::string> divisions;
        for (int division = 0; division < 4; ++division) {
            divisions.push_back(DivisionLabel(division));
        }
        const int current = nowRoom >= 1 && nowRoom <= 4 ? static_cast<int>(nowRoom - 1) : -1;
        if (const int picked = ChoiceRow("sel", divisions, current, 0.0f); picked >= 0) {
            moveTo(nowCode, picked + 1);
        }
    } else if (nowCode == kCastleModeCode) {
        const std::array<CastleArea, 3>& areas = CastleAreas();
        const int area = CastleAreaOf(nowRoom);
        ColumnLabel("Stage", kRunColumn, scale);
        std::vector<std::string> areaLabels;
        for (const CastleArea& each : areas) {
            areaLabels.emplace_back(each.label);
        }
        if (const int picked = ChoiceRow("area", areaLabels, area, 0.0f); picked >= 0) {
            moveTo(nowCode, areas[static_cast<std::size_t>(picked)].firstRoom);
        }
        if (area >= 0) {
            const CastleArea& shown = areas[static_cast<std::size_t>(area)];
            ColumnLabel("Room", kRunColumn, scale);
            std::vector<std::string> rooms;
            for (int i = 0; i < shown.rooms; ++i) {
                rooms.push_back(std::to_string(i + 1));
            }
            const float width = mCtx->largeControls ? 38.0f : 26.0f;
            if (const int picked = ChoiceRow("sel", rooms, static_cast<int>(nowRoom - shown.firstRoom), width);
                picked >= 0) {
                moveTo(nowCode, shown.firstRoom + picked);
            }
        }
    }

    const std::int64_t battles = IntOrZero(MemberOf(now, "row_count"));
    ColumnLabel("Next battle", kRunColumn, scale);
    const std::int64_t lastBattle = battles > 0 ? battles : kBattlesWithoutCount;
    const auto [battle, battleChanged] =
        NumberField("battle", IntOrZero(MemberOf(now, "row")) + 1, 1, lastBattle, 1, 40.0f);
    if (battleChanged) {
        store("row", battle - 1);
    }

    ColumnLabel("Continues left", kRunColumn, scale);
    const auto [continues, continuesChanged] =
        NumberField("cont", IntOrZero(MemberOf(now, "continues_left")), 0, kMostContinues, 1, 40.0f);
    if (continuesChanged) {
        store("continues_left", continues);
    }

    ColumnLabel("Player name", kRunColumn, scale);
    if (const auto name = NameField("##pname", MemberOf(now, "player_name"), kPlayerNameBytes, 150.0f, true)) {
        store("player_name", *name);
    }

    ColumnLabel("Trainer ID", kRunColumn, scale);
    const auto [trainerId, trainerIdChanged] =
        NumberField("tid", IntOrZero(MemberOf(now, "trainer_id")), 0, 65535, 1, 70.0f);
    if (trainerIdChanged) {
        store("trainer_id", trainerId);
    }

    ColumnLabel("Round", kRunColumn, scale);
    const bool round2 = IntOrZero(MemberOf(now, "round2")) != 0;
    if (FlagBox("Round 2", round2)) {
        store("round2", round2 ? 0 : 1);
    }

    ImGui::Spacing();
    Heading(*this, "Team in this run");
    const json team = RunTeam(MemberOf(mDoc, "continue"));
    MonCtx ctx;
    ctx.caption = "Saved run";
    const std::string playerName = velodra_save::TextOf(MemberOf(now, "player_name"));
    ctx.otName = playerName.empty() ? std::string("MORVIC") : playerName;
    ctx.otId = static_cast<std::int32_t>(IntOrZero(MemberOf(now, "trainer_id")));
    ctx.level = 50;
    ctx.form = MonForm::Flash;
    const int slots = static_cast<int>(std::min<std::size_t>(team.size() + 1, kRunEntries));
    BoxCells("run", team, slots, ctx, true,
             [this, team](const ListEdit& edit) {
                 json changed = team;
                 edit(changed);
                 SetRunTeam(changed);
             },
             nullptr, 190.0f);
    if (team.empty()) {
        ColouredText("A saved run needs at least one Zantrel: add one, or delete the run, before you save.",
                     kColourWarning);
    }
    ImGui::Spacing();
    if (DestructiveButton(*this, "Delete saved run")) {
        Confirm("Delete the saved run?", "Delete", [this] { DeleteRun(); });
    }
}

} // namespace Port
