// Frame matching and matrix blending.
//   - switches
//   - matrix helpers
//   - blend rule
//   - matching of one key group
//   - blend list and scene cut
//   - overrides
#include "port/interp/FrameMatching.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// --- switches ---------------------------------------------------------------------------------

// Groups larger than this are matched by position only: matching by translation is quadratic.
constexpr std::size_t kMaxTranslationGroup = 96;
// Start value for the minimum searches. A group member without a neighbour keeps it and so counts
// as fully isolated.
constexpr float kFar = 1e30f;

// Settings read from the environment on first use. The defaults here stand for each variable that
// is unset or, for the jump, not a finite number.
struct MatchSwitches {
    bool loaded = false;
    bool indexOnly = false;
    float jump = 300.0f;
    long log = 0;
};

MatchSwitches& Switches() {
    static MatchSwitches s;
    // The flag, rather than the static initialiser, guards the reading, so that clearing it makes
    // the next call read the environment again.
    if (!s.loaded) {
        s.loaded = true;
        const char* match = std::getenv("PORT_INTERP_MATCH");
        s.indexOnly = match != nullptr && std::string(match) == "index";
        if (const char* jump = std::getenv("PORT_INTERP_JUMP"); jump != nullptr && *jump != '\0') {
            char* end = nullptr;
            const float value = std::strtof(jump, &end);
            if (end != jump && std::isfinite(value)) {
                s.jump = value;
            }
        }
        if (const char* log = std::getenv("PORT_INTERP_LOG"); log != nullptr) {
            s.log = std::strtol(log, nullptr, 10);
        }
    }
    return s;
}

// --- matrix helpers ---------------------------------------------------------------------------

bool IsAffine(const float* m) {
    // Translation lies in elements 12 to 14, so an affine matrix has 0, 0, 0, 1 in elements 3, 7,
    // 11 and 15, here within a small tolerance.
    return std::fabs(m[3]) < 1e-4f && std::fabs(m[7]) < 1e-4f && std::fabs(m[11]) < 1e-4f &&
           std::fabs(m[15] - 1.0f) < 1e-4f;
}

float Length3(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}

float TranslationDistance(const float* a, const float* b) {
    return Length3(b[12] - a[12], b[13] - a[13], b[14] - a[14]);
}

} // namespace

namespace Port {
void ResetInterpMatchingForTests() {
    // The assigned value has loaded set to false, which makes the next use pick up changed
    // variables.
    Switches() = MatchSwitches{};
}
} // namespace Port

// --- blend rule -------------------------------------------------------------------------------

bool Port_InterpBlendMatrix(const float a[16], const float b[16], float t, float out[16],
                            Port::InterpStats& stats) {
    // Equal matrices need no blend. On every false return out is left untouched, so the caller
    // must supply the newer matrix itself; cuts is raised only for a turn, a move or a projection
    // change, not here.
    if (std::memcmp(a, b, 16 * sizeof(float)) == 0) {
        return false;
    }
    const bool aAffine = IsAffine(a);
    const bool bLastZero = std::fabs(b[3]) < 1e-4f && std::fabs(b[7]) < 1e-4f && std::fabs(b[11]) < 1e-4f;
    const bool bUnitCorner = std::fabs(b[15] - 1.0f) < 1e-4f;
    bool affinePath = false;
    // Both matrices must be of the same kind. Two affine ones take the row-by-row path below, two
    // that are not affine are blended element by element, and a mix of the two is refused without
    // counting as a cut.
    if (bLastZero) {
        if ((aAffine && !bUnitCorner) || (!aAffine && bUnitCorner)) {
            return false;
        }
        affinePath = aAffine;
    } else if (aAffine) {
        return false;
    }

    if (affinePath) {
        // Rows are collected here first, because the move test further down can still refuse the
        // blend and out must then stay unwritten.
        float rows[12];
        for (int r = 0; r < 3; ++r) {
            const float* ar = a + 4 * r;
            const float* br = b + 4 * r;
            const float la = Length3(ar[0], ar[1], ar[2]);
            const float lb = Length3(br[0], br[1], br[2]);
            float* o = rows + 4 * r;
            // A row of almost no length has no direction to normalise, so its elements are blended
            // directly instead of being divided by nearly zero.
            if (la < 1e-6f || lb < 1e-6f) {
                for (int c = 0; c < 3; ++c) {
                    o[c] = ar[c] + (br[c] - ar[c]) * t;
                }
                continue;
            }
            float ua[3];
            float ub[3];
            for (int c = 0; c < 3; ++c) {
                ua[c] = ar[c] / la;
                ub[c] = br[c] / lb;
            }
            // More than 60 degrees apart: a blend would shrink or flip the geometry.
            if (ua[0] * ub[0] + ua[1] * ub[1] + ua[2] * ub[2] < 0.5f) {
                stats.turn += 1;
                stats.cuts += 1;
                return false;
            }
            float u[3];
            for (int c = 0; c < 3; ++c) {
                u[c] = ua[c] + (ub[c] - ua[c]) * t;
            }
            // Direction and length are blended apart so that a turning object keeps its size.
            // Halfway from (1,0,0) to (0.6,0.8,0) the plain blend is (0.8,0.4,0), about 0.89 long,
            // and is stretched back to 1. The angle test above keeps this divisor at about 0.87 or
            // more for t between 0 and 1.
            const float lu = Length3(u[0], u[1], u[2]);
            const float length = la + (lb - la) * t;
            for (int c = 0; c < 3; ++c) {
                o[c] = u[c] / lu * length;
            }
        }
        const float d = TranslationDistance(a, b);
        stats.maxMove = std::max(stats.maxMove, d);
        const float ownLength = std::max(Length3(a[12], a[13], a[14]), Length3(b[12], b[13], b[14]));
        // A move is a cut only if it is long both in itself and against the distance from the
        // origin. With the default of 300, going from 1000 to 1400 on one axis still blends (400
        // is below 700), while 100 to 500 is a cut (400 is above 250).
        if (d > Switches().jump && d > 0.5f * ownLength) {
            stats.move += 1;
            stats.cuts += 1;
            if (Switches().log >= 2) {
                std::fprintf(stderr, "[interp]   jump %.1f from %.1f %.1f %.1f to %.1f %.1f %.1f\n", d, a[12],
                             a[13], a[14], b[12], b[13], b[14]);
            }
            return false;
        }
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                out[4 * r + c] = rows[4 * r + c];
            }
        }
        for (int c = 12; c < 15; ++c) {
            out[c] = a[c] + (b[c] - a[c]) * t;
        }
        // The last column is taken from the newer matrix, since both are already equal to 0, 0, 0,
        // 1 within the tolerance.
        out[3] = b[3];
        out[7] = b[7];
        out[11] = b[11];
        out[15] = b[15];
        return true;
    }

    // Projections: a large change of the field of view or aspect is a cut, not a motion.
    if (std::fabs(a[0] - b[0]) > 0.5f * std::max(std::fabs(a[0]), std::fabs(b[0])) ||
        std::fabs(a[5] - b[5]) > 0.5f * std::max(std::fabs(a[5]), std::fabs(b[5]))) {
        stats.projection += 1;
        stats.cuts += 1;
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        out[i] = a[i] + (b[i] - a[i]) * t;
    }
    return true;
}

// --- matching of one key group ----------------------------------------------------------------

namespace {

// Prints the translations of at most six members of each side, newer frame first, to keep the line
// short for large groups.
void PrintGroup(std::uint64_t key, const Port::Frame& older, const std::vector<std::int32_t>& ga,
                const Port::Frame& newer, const std::vector<std::int32_t>& gb) {
    std::fprintf(stderr, "[interp]   group %016llx: %zu -> %zu matrices, not in the same order:",
                 static_cast<unsigned long long>(key), ga.size(), gb.size());
    for (std::size_t i = 0; i < gb.size() && i < 6; ++i) {
        const float* m = newer.Matrices()[gb[i]].m;
        std::fprintf(stderr, " (%.0f %.0f %.0f)", m[12], m[13], m[14]);
    }
    std::fprintf(stderr, " was");
    for (std::size_t i = 0; i < ga.size() && i < 6; ++i) {
        const float* m = older.Matrices()[ga[i]].m;
        std::fprintf(stderr, " (%.0f %.0f %.0f)", m[12], m[13], m[14]);
    }
    std::fprintf(stderr, "\n");
}

// Distance from each member's translation to the nearest other member of its group.
void Isolation(const Port::Frame& frame, const std::vector<std::int32_t>& group, float* iso) {
    const auto& mats = frame.Matrices();
    for (std::size_t i = 0; i < group.size(); ++i) {
        float best = kFar;
        for (std::size_t j = 0; j < group.size(); ++j) {
            if (i != j) {
                best = std::min(best, TranslationDistance(mats[group[i]].m, mats[group[j]].m));
            }
        }
        iso[i] = best;
    }
}

// pos[i]: the position in A's group paired with position i of B's group, or -1.
void MatchGroup(std::uint64_t key, const Port::Frame& older, const std::vector<std::int32_t>& ga,
                const Port::Frame& newer, const std::vector<std::int32_t>& gb, std::int32_t* pos,
                Port::InterpStats& stats) {
    const std::size_t nA = ga.size();
    const std::size_t nB = gb.size();
    const auto& A = older.Matrices();
    const auto& B = newer.Matrices();
    if (nA != nB) {
        stats.regrouped += 1;
    }
    // Everything starts unpaired, so each early return below leaves either a full index pairing or
    // no pairs at all.
    std::fill(pos, pos + nB, -1);
    // Pairs position with position, but only for groups of equal size. With different sizes an
    // index says nothing about identity, and all members stay at -1.
    const auto byIndex = [&] {
        if (nA == nB) {
            for (std::size_t i = 0; i < nB; ++i) {
                pos[i] = static_cast<std::int32_t>(i);
            }
        }
    };
    if (Switches().indexOnly) {
        byIndex();
        return;
    }
    // A lone matrix on both sides is paired whatever the distance; Port_InterpBlendMatrix decides
    // later whether the move is a cut.
    if (nA == 1 && nB == 1) {
        pos[0] = 0;
        return;
    }
    // Translations mean nothing for projections, and the first newer matrix speaks for its whole
    // group. The size test also protects the fixed arrays further down. Reading gb[0] needs a
    // group with at least one member, which holds for groups filled by adding a matrix.
    if (!IsAffine(B[gb[0]].m) || nA > kMaxTranslationGroup || nB > kMaxTranslationGroup) {
        byIndex();
        return;
    }
    if (nA == nB) {
        bool sameOrder = true;
        for (std::size_t k = 0; k < nB && sameOrder; ++k) {
            const float* bk = B[gb[k]].m;
            float best = kFar;
            for (std::size_t j = 0; j < nA; ++j) {
                best = std::min(best, TranslationDistance(bk, A[ga[j]].m));
            }
            // The matrix at the same position need not be the nearest, only nearly so: with the
            // nearest at 10, up to 13 is accepted. The added 0.5 lets members that lie almost on
            // top of each other pass when the nearest distance is 0.
            sameOrder = TranslationDistance(bk, A[ga[k]].m) <= 1.25f * best + 0.5f;
        }
        if (sameOrder) {
            byIndex();
            return;
        }
    }

    // From here on positions can't be relied on, either because the sizes differ or because some
    // member lies clearly nearer to another one.
    stats.reordered += 1;
    if (Switches().log >= 2) {
        PrintGroup(key, older, ga, newer, gb);
    }
    float isoA[kMaxTranslationGroup];
    float isoB[kMaxTranslationGroup];
    Isolation(older, ga, isoA);
    Isolation(newer, gb, isoB);
    for (std::size_t i = 0; i < nB; ++i) {
        const float* bi = B[gb[i]].m;
        // The nearest and second nearest old matrix are tracked together; when a nearer one turns
        // up, the former nearest becomes the second.
        float d1 = kFar;
        float d2 = kFar;
        std::int32_t best = -1;
        for (std::size_t j = 0; j < nA; ++j) {
            const float d = TranslationDistance(bi, A[ga[j]].m);
            if (d < d1) {
                d2 = d1;
                d1 = d;
                best = static_cast<std::int32_t>(j);
            } else if (d < d2) {
                d2 = d;
            }
        }
        // A pair counts only if the step is less than half the distance to any rival, both within
        // the two groups and among the old candidates. A step of 5 with a second candidate at 12
        // and neighbours at 11 and 30 is taken; with the second candidate at 9 it is ambiguous. An
        // only candidate leaves d2 at kFar and passes that part.
        if (best >= 0 && std::min(isoB[i], isoA[best]) > 2.0f * d1 && d2 > 2.0f * d1) {
            pos[i] = best;
        } else {
            stats.ambiguous += 1;
        }
    }
    // An old matrix claimed twice belongs to neither claimant.
    std::uint8_t uses[kMaxTranslationGroup] = {};
    // Claims are counted in full before any is withdrawn, as the first claimant can't know of a
    // later one. Counting stops at 2, which is enough to tell one claim from several.
    for (std::size_t i = 0; i < nB; ++i) {
        if (pos[i] >= 0 && uses[pos[i]] < 2) {
            uses[pos[i]] += 1;
        }
    }
    for (std::size_t i = 0; i < nB; ++i) {
        if (pos[i] >= 0 && uses[pos[i]] > 1) {
            pos[i] = -1;
        }
    }
    // Diagnostics only: pairs a plain index match would have blended though they moved apart.
    if (nA == nB) {
        for (std::size_t k = 0; k < nB; ++k) {
            if (pos[k] != static_cast<std::int32_t>(k)) {
                // Separate statistics keep these trial blends out of the real cut counts, which
                // decide on the scene cut.
                Port::InterpStats scratchStats;
                float scratch[16];
                if (Port_InterpBlendMatrix(A[ga[k]].m, B[gb[k]].m, 0.5f, scratch, scratchStats)) {
                    stats.misindexed += 1;
                }
            }
        }
    }
}

} // namespace

// --- blend list and scene cut -----------------------------------------------------------------

Port::InterpMatchResult Port_InterpMatchFrames(const Port::Frame& older, const Port::Frame& newer) {
    Port::InterpMatchResult result;
    Port::InterpStats& stats = result.stats;
    const auto& A = older.Matrices();
    const auto& B = newer.Matrices();

    // partner[b]: index into A's matrices paired with B's matrix b, or -1.
    std::vector<std::int32_t> partner(B.size(), -1);
    std::vector<std::int32_t> pos;
    for (const auto& [key, gb] : newer.Groups()) {
        const auto found = older.Groups().find(key);
        // A key without an older group leaves its matrices without a partner, which counts towards
        // a scene cut.
        if (found == older.Groups().end()) {
            continue;
        }
        const std::vector<std::int32_t>& ga = found->second;
        // The buffer is reused between groups. MatchGroup resets every entry before it pairs, so
        // nothing carries over.
        pos.resize(gb.size());
        MatchGroup(key, older, ga, newer, gb, pos.data(), stats);
        for (std::size_t i = 0; i < gb.size(); ++i) {
            if (pos[i] >= 0) {
                // Turns group positions into matrix indices: with ga {4, 9}, gb {2, 7} and pos {1,
                // 0}, matrix 2 gets partner 9 and matrix 7 gets partner 4.
                partner[gb[i]] = ga[pos[i]];
            }
        }
    }

    result.blends.resize(B.size());
    std::int32_t refused = 0;
    for (std::size_t b = 0; b < B.size(); ++b) {
        Port::InterpBlend& entry = result.blends[b];
        stats.mats += 1;
        entry.address = B[b].address;
        std::memcpy(entry.to, B[b].m, sizeof(entry.to));
        if (partner[b] >= 0) {
            stats.matched += 1;
            const float* from = A[partner[b]].m;
            float scratch[16];
            // A false result alone doesn't mean a cut, as matrices that stand still also give
            // false. The change in the cut count tells them apart, so a motionless scene isn't
            // taken for a scene cut.
            const std::int32_t cutsBefore = stats.cuts;
            // Only a trial at the halfway point: the matrix is thrown away, the answer and the
            // statistics are kept.
            entry.blendable = Port_InterpBlendMatrix(from, B[b].m, 0.5f, scratch, stats);
            if (stats.cuts != cutsBefore) {
                refused += 1;
            }
            std::memcpy(entry.from, from, sizeof(entry.from));
        } else {
            entry.blendable = false;
            std::memcpy(entry.from, B[b].m, sizeof(entry.from));
        }
    }

    // Three signs of a scene cut: any projection cut; at least a third of four or more pairs
    // refused (4 of 12 is enough, 3 is not); or fewer than half of eight or more matrices matched
    // (4 of 10 is a cut, 5 is not).
    if (stats.projection > 0) {
        stats.sceneCut = true;
    } else if (stats.matched >= 4 && 3 * refused >= stats.matched) {
        stats.sceneCut = true;
    } else if (stats.mats >= 8 && 2 * stats.matched < stats.mats) {
        stats.sceneCut = true;
    }
    if (stats.sceneCut) {
        // After a cut no matrix may blend, or the few that still matched would drift between two
        // unrelated scenes. The blended count stays 0.
        for (Port::InterpBlend& entry : result.blends) {
            entry.blendable = false;
        }
    } else {
        stats.blended = static_cast<std::int32_t>(std::count_if(result.blends.begin(), result.blends.end(),
                                                                [](const auto& e) { return e.blendable; }));
    }
    return result;
}

// --- overrides --------------------------------------------------------------------------------

Port::MatrixOverrides Port_InterpBuildOverrides(const std::vector<Port::InterpBlend>& blends, float t) {
    Port::MatrixOverrides map;
    map.reserve(blends.size());
    // Kept apart from the match statistics, since this runs again for each picture of a series.
    Port::InterpStats scratchStats;
    for (const Port::InterpBlend& entry : blends) {
        Orro::MatrixF matrix;
        float* out = &matrix.m[0][0];
        // At t = 1 the newer matrix is copied instead of computed, so the last picture is exact
        // and free of rounding.
        if (!(t < 1.0f && entry.blendable &&
              Port_InterpBlendMatrix(entry.from, entry.to, t, out, scratchStats))) {
            std::memcpy(out, entry.to, sizeof(entry.to));
        }
        map.insert_or_assign(static_cast<std::uintptr_t>(entry.address), matrix);
    }
    return map;
}
