/*
 * Collects messages for the player and hands them over in the order they came, each text once in a
 * run. A text is queued only if it was not told before, and TakeNotices empties the queue but not
 * the record of told texts.
 */
#include "port/runtime/PlayerNotices.h"

#include <mutex>
#include <set>

namespace Port {

namespace {

struct PlayerNoticeList {
    std::mutex mutex;
    std::set<std::string> told;
    std::vector<std::string> pending;
};

PlayerNoticeList& NoticeList() {
    static PlayerNoticeList notices;
    return notices;
}

} // namespace

void NoticeForTheRun(const std::string& text) {
    PlayerNoticeList& n = NoticeList();
    std::lock_guard lock(n.mutex);
    // Empty text is dropped. A repeat stays out even after the first copy was taken.
    if (!text.empty() && n.told.insert(text).second) {
        n.pending.push_back(text);
    }
}

void NoticeMissingPart(const std::string& part, const std::string& effect) {
    NoticeForTheRun("This build of Korvane has no tables of " + part + ",\nso " + effect +
                    ": see \"Not done yet\" in the README.");
}

std::vector<std::string> TakeNotices() {
    PlayerNoticeList& n = NoticeList();
    std::lock_guard lock(n.mutex);
    std::vector<std::string> taken;
    taken.swap(n.pending);
    return taken;
}

void ResetNoticesForTests() {
    PlayerNoticeList& n = NoticeList();
    std::lock_guard lock(n.mutex);
    n.told.clear();
    n.pending.clear();
}

} // namespace Port
