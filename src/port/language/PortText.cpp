// The port's text table translation/port.csv. Sections: CSV reading; loading; lookups; game text
// in both directions.

#include "port/language/PortText.h"

#include "port/language/Language.h"
#include "port/language/Translation.h"
#include "port/save_codec/TextAssets.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

// Serves the port's own strings by id and language from a CSV file that is parsed once, at the
// first lookup, into a table that lookups then only read. PortText_Get is the core: the other
// getters go through it, and it falls back from the wanted language to English, and from an
// unknown id to the id itself. PortText_GetGameText also encodes the result for the game's font
// and stores it, because callers hold plain pointers. PortText_GameToUtf8 goes the other way and
// needs no table.
constexpr const char kTablePath[] = "translation/port.csv";

struct PortTextTable {
    // The whole row, the id as cell 0, so that a column index picks its cell.
    std::map<std::string, std::vector<std::string>, std::less<>> rows;
    std::map<std::string, std::size_t, std::less<>> columns;
    // Stays at 1, the cell right after the id, when the header names no "en" column.
    std::size_t englishColumn = 1;
};

// Never destroyed: its texts are handed out to callers until the very end of the process.
PortTextTable& Table() {
    static auto* table = new PortTextTable;
    return *table;
}

std::mutex sLoadMutex;
std::atomic<bool> sLoaded{false};

// Every text handed out by PortText_GetGameText, the newest last, per (id, language); a deque keeps
// the earlier ones where they are.
std::mutex sGameTextMutex;
std::map<std::pair<std::string, std::string>, std::deque<std::string>>& GameTexts() {
    static auto* texts = new std::map<std::pair<std::string, std::string>, std::deque<std::string>>;
    return *texts;
}

// Runs with sLoadMutex held. A missing or empty file leaves the table empty, yet
// PortText_EnsureLoaded still marks it loaded, so the file is not tried again and lookups answer
// with the ids.
void PortText_Load(PortTextTable& table) {
    std::string text;
    std::string source;
    if (!Port::ReadTextAsset(kTablePath, text, &source)) {
        std::fprintf(stderr, "[port text] %s not found: the port's strings show their ids\n", source.c_str());
        return;
    }
    PortTextRows rows = PortText_ParseCsv(text);
    if (rows.empty()) {
        return;
    }
    for (std::size_t i = 0; i < rows[0].size(); ++i) {
        table.columns[rows[0][i]] = i;
        if (rows[0][i] == "en") {
            table.englishColumn = i;
        }
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (!rows[r].empty()) {
            // The id is copied out first because the row, cell 0 included, is moved away in the
            // next statement. When an id occurs twice, the later row replaces the earlier one.
            std::string id = rows[r][0];
            table.rows.insert_or_assign(std::move(id), std::move(rows[r]));
        }
    }
}

} // namespace

// --- CSV reading ------------------------------------------------------------------------------

PortTextRows PortText_ParseCsv(std::string_view text) {
    PortTextRows rows;
    std::vector<std::string> row;
    std::string cell;
    // Inside quotes, commas and line ends are plain text and a doubled quote gives one quote: the
    // line A,"x, ""y""" becomes the two cells A and x, "y".
    bool quoted = false;
    const auto endRow = [&] {
        row.push_back(std::move(cell));
        // A moved-from string has an unspecified value, so it must be cleared before the next cell
        // is built in it.
        cell.clear();
        rows.push_back(std::move(row));
        row.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                cell.push_back(c);
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                cell.push_back('"');
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == ',') {
            row.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\n') {
            endRow();
        } else if (c == '\r') {
            endRow();
            // CR LF counts as one line end; without this skip the LF would add a row holding one
            // empty cell.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '"') {
            quoted = true;
        } else {
            cell.push_back(c);
        }
    }
    // Keeps a last row that has no line end after it.
    if (!cell.empty() || !row.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

// --- Loading ----------------------------------------------------------------------------------

void PortText_EnsureLoaded() {
    // The acquire load pairs with the release store below: a thread that sees true also sees the
    // filled table and needs no lock. The second test, under the lock, stops a thread that waited
    // there from loading again.
    if (sLoaded.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard lock(sLoadMutex);
    if (!sLoaded.load(std::memory_order_relaxed)) {
        PortText_Load(Table());
        sLoaded.store(true, std::memory_order_release);
    }
}

// --- Lookups ----------------------------------------------------------------------------------

const char* PortText_Get(const char* id, const char* language) {
    PortText_EnsureLoaded();
    const PortTextTable& table = Table();
    // The id must not be null, since a string_view is built from it; PortText_GetEnglish replaces
    // null before calling.
    const auto row = table.rows.find(std::string_view(id));
    if (row == table.rows.end()) {
        // This is the caller's own pointer, so it lives only as long as the caller's string,
        // unlike a text from the table.
        return id;
    }
    const std::vector<std::string>& cells = row->second;
    const std::string_view wanted = language != nullptr ? language : "en";
    // These two header names are columns but not languages, so asking for them gives the English
    // text.
    if (wanted != "note" && wanted != "id") {
        if (const auto column = table.columns.find(wanted);
            column != table.columns.end() && column->second < cells.size() && !cells[column->second].empty()) {
            return cells[column->second].c_str();
        }
    }
    return table.englishColumn < cells.size() ? cells[table.englishColumn].c_str() : id;
}

const char* PortText_GetEnglish(const char* id) {
    return PortText_Get(id != nullptr ? id : "", "en");
}

const char* PortText_Find(const char* id, const char* language) {
    PortText_EnsureLoaded();
    if (Table().rows.find(std::string_view(id)) == Table().rows.end()) {
        return nullptr;
    }
    // The row exists, so an empty cell in the wanted language has already been replaced by English
    // here; null then means that the English is empty too.
    const char* text = PortText_Get(id, language);
    return *text != '\0' ? text : nullptr;
}

void PortText_JoinColumn(const char* language, std::string& out) {
    PortText_EnsureLoaded();
    out.clear();
    const PortTextTable& table = Table();
    const auto column = table.columns.find(std::string_view(language != nullptr ? language : "en"));
    if (column == table.columns.end()) {
        return;
    }
    // Joins in id order with no separator, and without the English fallback: a cell that is empty
    // in this language adds nothing.
    for (const auto& [id, cells] : table.rows) {
        if (id.compare(0, 9, "SUBTITLE_") != 0 && column->second < cells.size()) {
            out += cells[column->second];
        }
    }
}

const char* Lang_PortText(const char* id, const char* language) {
    return PortText_Get(id, language);
}

// --- Game text --------------------------------------------------------------------------------

void PortText_GameToUtf8(const char* gameText, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return;
    }
    const auto* in = reinterpret_cast<const std::uint8_t*>(gameText != nullptr ? gameText : "");
    int length = 0;
    for (; *in != 0; ++in) {
        char character[3];
        int n = 0;
        const std::uint8_t b = *in;
        if (b == '\n') {
            character[n++] = ' ';
        } else if (b == 0xA9 || b == 0xBE) {
            // The game's gender signs: U+2642 and U+2640.
            character[n++] = '\xE2';
            character[n++] = '\x99';
            character[n++] = b == 0xA9 ? '\x82' : '\x80';
        } else if (b < 0x20 || (b >= 0x7F && b <= 0x9F)) {
            character[n++] = '?';
        } else if (b >= 0xA0) {
            // These bytes equal their code points, so each becomes two UTF-8 bytes: 0xE9 gives
            // 0xC3 0xA9.
            character[n++] = static_cast<char>(0xC0 | b >> 6);
            character[n++] = static_cast<char>(0x80 | (b & 0x3F));
        } else {
            character[n++] = static_cast<char>(b);
        }
        // Stops before a character that would not fit whole along with the terminator, so no UTF-8
        // sequence is cut: with size 4, one three-byte sign fits and nothing after it.
        if (length + n >= size) {
            break;
        }
        for (int i = 0; i < n; ++i) {
            buffer[length++] = character[i];
        }
    }
    buffer[length] = '\0';
}

const char* PortText_GetGameText(const char* id) {
    static const char kEmpty[] = "";
    if (id == nullptr) {
        return kEmpty;
    }
    // The Japanese image's own character set draws none of the translations' texts.
    const std::string language = Lang_RomHasOwnCharset() ? std::string("en") : Lang_GetTextLanguage();
    const bool portFont = !Lang_HasLanguageRom() && (language == "pt" || language == "jp" || language == "ko");
    // The table lookup is finished before sGameTextMutex is taken, so the two mutexes are never
    // held together here.
    std::string text = Lang_EncodeText(PortText_Get(id, language.c_str()), portFont, false);

    // A text handed out may still be drawn: a new one goes beside it, never over it.
    std::lock_guard lock(sGameTextMutex);
    std::deque<std::string>& texts = GameTexts()[{id, language}];
    // Only the newest text is compared, so repeated calls with an unchanged result return the same
    // pointer and the deque does not grow.
    if (texts.empty() || texts.back() != text) {
        texts.push_back(std::move(text));
    }
    return texts.back().c_str();
}

namespace Port {

void ResetPortTextForTests() {
    std::lock_guard lock(sLoadMutex);
    Table() = PortTextTable{};
    sLoaded.store(false, std::memory_order_release);
    std::lock_guard gameTexts(sGameTextMutex);
    // Frees the texts already handed out, so pointers from earlier PortText_GetGameText calls must
    // not be used after this.
    GameTexts().clear();
}

} // namespace Port
