/*
 * Keeps the game's progress in the browser's localStorage, with a copy in memory that answers
 * every read. The constructor loads all entries under the key prefix at once; SetInt changes the
 * memory copy and marks the key, and flush writes the marked keys out. When the storage cannot be
 * read, no key is ever marked, so flush has nothing to do and the values last as long as the
 * object.
 */
#include "platform/web/BrowserProgressStore.h"

#include "platform/Log.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>

namespace pap {

namespace {

// clang-format off
// Every stored entry of the game as a JSON object of texts, or {"error": why}.
EM_JS(char*, storageRead, (const char* prefixText), {
    const prefix = UTF8ToString(prefixText);
    let out;
    try {
        // Merely reading window.localStorage can throw when the browser blocks storage, so it sits
        // inside the try.
        const storage = window.localStorage;
        const entries = {};
        for (let i = 0; i < storage.length; ++i) {
            const key = storage.key(i);
            if (key.startsWith(prefix)) entries[key.slice(prefix.length)] = storage.getItem(key);
        }
        out = JSON.stringify({entries});
    } catch (e) {
        out = JSON.stringify({error: String(e && e.message || e)});
    }
    const size = lengthBytesUTF8(out) + 1;
    const text = _malloc(size);
    stringToUTF8(out, text, size);
    return text;
});

// Stores one entry; returns null, or why the browser refused.
EM_JS(char*, storageWrite, (const char* keyText, const char* valueText), {
    try {
        window.localStorage.setItem(UTF8ToString(keyText), UTF8ToString(valueText));
        return 0;
    } catch (e) {
        const why = String(e && e.message || e);
        const size = lengthBytesUTF8(why) + 1;
        const text = _malloc(size);
        stringToUTF8(why, text, size);
        return text;
    }
});
// clang-format on

std::string takeText(char* text) {
    // Frees what the JavaScript side allocated with _malloc. Null becomes an empty text, which
    // flush takes as success.
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

} // namespace

BrowserProgressStore::BrowserProgressStore(Log& log) : log_(log) {
    load();
}

void BrowserProgressStore::load() {
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // below.
    const auto read = nlohmann::json::parse(takeText(storageRead(keyPrefix)), nullptr, false);
    if (read.is_discarded() || !read.contains("entries")) {
        const std::string why = read.is_object() && read.contains("error") ? read["error"].get<std::string>()
                                                                           : "it answered nonsense";
        log_.write("progress: the browser's storage cannot be used (" + why +
                   "); play goes on, and what is won now is kept only while the page is open");
        return;
    }
    persistent_ = true;
    for (const auto& [key, value] : read["entries"].items()) {
        const std::string text = value.is_string() ? value.get<std::string>() : std::string();
        int number = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars stops at the first character that does not fit, so "12x" gives 12 with end
        // short of the text's end, and "99999999999" gives an out-of-range error. Both are turned
        // down.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
            log_.write("progress: the stored entry " + std::string(keyPrefix) + key + " holds \"" + text +
                       "\", not a whole number; it is left as it is and reads 0");
            // The key stays out of values_, so HasKey denies it, and a later SetInt, even of 0,
            // replaces the stored text.
            continue;
        }
        values_[key] = number;
    }
}

int BrowserProgressStore::GetInt(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool BrowserProgressStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void BrowserProgressStore::SetInt(const std::string& key, int value) {
    const auto it = values_.find(key);
    // A key not yet held is stored even when the value is 0, since HasKey tells the two apart.
    if (it != values_.end() && it->second == value) return; // storing what a key holds writes nothing
    values_[key] = value;
    if (persistent_) dirty_.insert(key);
}

void BrowserProgressStore::flush() {
    // Each key is unmarked only once stored, so a refusal keeps it and those after it for the next
    // flush. The value is read here: a key set to 3, 4 and 5 since the last flush is written once,
    // as 5.
    for (auto it = dirty_.begin(); it != dirty_.end();) {
        const std::string refused =
            takeText(storageWrite((keyPrefix + *it).c_str(), std::to_string(values_[*it]).c_str()));
        if (refused.empty()) {
            it = dirty_.erase(it);
            continue;
        }
        if (!writeFailureReported_)
            log_.write("progress: the browser refused to store " + *it + " (" + refused +
                       "); play goes on, and it is tried again");
        writeFailureReported_ = true;
        return;
    }
    // Reached only when no key is left waiting, so a later refusal is logged anew.
    writeFailureReported_ = false;
}

} // namespace pap
