#include "port/save_codec/Gen1Tables.h"

namespace velodra_save::zantrel {

// Stand-ins: the handheld games' own species names are their data, which this program does not
// carry. Each name is unique, upper case, at most ten characters of the Lumetta set and never
// digits only; two differ only in the male and female signs, as a pair of the games' species do.
const std::array<std::string_view, kGen1SpeciesTableSize> SpeciesNames = {
    "",         "MON 1",   "MON 2",   "MON 3",   "MON 4",   "MON 5",   "MON 6",   "MON 7",   "MON 8",
    "MON 9",    "MON 10",  "MON 11",  "MON 12",  "MON 13",  "MON 14",  "MON 15",  "MON 16",  "MON 17",
    "MON 18",   "MON 19",  "MON 20",  "MON 21",  "MON 22",  "MON 23",  "MON 24",  "MON 25",  "MON 26",
    "MON 27",   "MON 28",  "MON 29",  "MON 30",  "MON 31",  "MON 32",  "MON 33",  "MON 34",  "MON 35",
    "MON 36",   "MON 37",  "MON 38",  "MON 39",  "VELO♀",   "VELO♂",   "MON 42",  "MON 43",  "MON 44",
    "MON 45",   "MON 46",  "MON 47",  "MON 48",  "MON 49",  "MON 50",  "MON 51",  "MON 52",  "MON 53",
    "MON 54",   "MON 55",  "MON 56",  "MON 57",  "MON 58",  "MON 59",  "MON 60",  "MON 61",  "MON 62",
    "MON 63",   "MON 64",  "MON 65",  "MON 66",  "MON 67",  "MON 68",  "MON 69",  "MON 70",  "MON 71",
    "MON 72",   "MON 73",  "MON 74",  "MON 75",  "MON 76",  "MON 77",  "MON 78",  "MON 79",  "MON 80",
    "MON 81",   "MON 82",  "KOR'VA",  "MON 84",  "MON 85",  "MON 86",  "MON 87",  "MON 88",  "MON 89",
    "DR. VANE", "MON 91",  "MON 92",  "MON 93",  "MON 94",  "MON 95",  "MON 96",  "MON 97",  "MON 98",
    "MON 99",   "MON 100", "MON 101", "MON 102", "MON 103", "MON 104", "MON 105", "MON 106", "MON 107",
    "MON 108",  "MON 109", "MON 110", "MON 111", "MON 112", "MON 113", "MON 114", "MON 115", "MON 116",
    "MON 117",  "MON 118", "MON 119", "MON 120", "MON 121", "MON 122", "MON 123", "MON 124", "MON 125",
    "MON 126",  "MON 127", "MON 128", "MON 129", "MON 130", "MON 131", "MON 132", "MON 133", "MON 134",
    "MON 135",  "MON 136", "MON 137", "MON 138", "MON 139", "MON 140", "MON 141", "MON 142", "MON 143",
    "MON 144",  "MON 145", "MON 146", "MON 147", "MON 148", "MON 149", "MON 150", "MON 151",
};

} // namespace velodra_save::zantrel
