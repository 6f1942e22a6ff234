#include "port/save_codec/Gen1Tables.h"

namespace velodra_save::zantrel {

// Stand-ins: the handheld games' own move names are their data, which this program does not carry.
// Each name is upper case and has a matching key of its own, so a decoded move name always finds
// its move again.
const std::array<std::string_view, kGen1MoveTableSize> MoveNames = {
    "",         "MOVE 1",   "MOVE 2",   "MOVE 3",   "MOVE 4",   "MOVE 5",   "MOVE 6",   "MOVE 7",
    "MOVE 8",   "MOVE 9",   "MOVE 10",  "MOVE 11",  "MOVE 12",  "MOVE 13",  "MOVE 14",  "MOVE 15",
    "MOVE 16",  "MOVE 17",  "MOVE 18",  "MOVE 19",  "MOVE 20",  "MOVE 21",  "MOVE 22",  "MOVE 23",
    "MOVE 24",  "MOVE 25",  "MOVE 26",  "MOVE 27",  "MOVE 28",  "MOVE 29",  "MOVE 30",  "MOVE 31",
    "MOVE 32",  "MOVE 33",  "MOVE 34",  "MOVE 35",  "MOVE 36",  "MOVE 37",  "MOVE 38",  "MOVE 39",
    "MOVE 40",  "MOVE 41",  "MOVE 42",  "MOVE 43",  "MOVE 44",  "MOVE 45",  "MOVE 46",  "MOVE 47",
    "MOVE 48",  "MOVE 49",  "TWIN-JAB", "MOVE 51",  "MOVE 52",  "MOVE 53",  "MOVE 54",  "MOVE 55",
    "MOVE 56",  "MOVE 57",  "MOVE 58",  "MOVE 59",  "MOVE 60",  "MOVE 61",  "MOVE 62",  "MOVE 63",
    "MOVE 64",  "MOVE 65",  "MOVE 66",  "MOVE 67",  "MOVE 68",  "MOVE 69",  "MOVE 70",  "MOVE 71",
    "MOVE 72",  "MOVE 73",  "MOVE 74",  "MOVE 75",  "MOVE 76",  "MOVE 77",  "MOVE 78",  "MOVE 79",
    "MOVE 80",  "MOVE 81",  "MOVE 82",  "MOVE 83",  "MOVE 84",  "MOVE 85",  "MOVE 86",  "MOVE 87",
    "MOVE 88",  "MOVE 89",  "MOVE 90",  "MOVE 91",  "MOVE 92",  "MOVE 93",  "MOVE 94",  "MOVE 95",
    "MOVE 96",  "MOVE 97",  "MOVE 98",  "MOVE 99",  "MOVE 100", "MOVE 101", "MOVE 102", "MOVE 103",
    "MOVE 104", "MOVE 105", "MOVE 106", "MOVE 107", "MOVE 108", "MOVE 109", "MOVE 110", "MOVE 111",
    "MOVE 112", "MOVE 113", "MOVE 114", "MOVE 115", "MOVE 116", "MOVE 117", "MOVE 118", "MOVE 119",
    "MOVE 120", "MOVE 121", "MOVE 122", "MOVE 123", "MOVE 124", "MOVE 125", "MOVE 126", "MOVE 127",
    "MOVE 128", "MOVE 129", "MOVE 130", "MOVE 131", "MOVE 132", "MOVE 133", "MOVE 134", "MOVE 135",
    "MOVE 136", "MOVE 137", "MOVE 138", "MOVE 139", "MOVE 140", "MOVE 141", "MOVE 142", "MOVE 143",
    "MOVE 144", "MOVE 145", "MOVE 146", "MOVE 147", "MOVE 148", "MOVE 149", "MOVE 150", "MOVE 151",
    "MOVE 152", "MOVE 153", "MOVE 154", "MOVE 155", "MOVE 156", "MOVE 157", "MOVE 158", "MOVE 159",
    "MOVE 160", "MOVE 161", "MOVE 162", "MOVE 163", "MOVE 164", "MOVE 165",
};

} // namespace velodra_save::zantrel
