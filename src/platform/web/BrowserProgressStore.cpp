#include "platform/web/BrowserProgressStore.h"

#include "platform/Log.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace pap {

namespace {

// clang-format off
// What the page holds of a profile's store (1 the first, read before the core
// started), as JSON: {"entries": {key: value}, "prefix": how the entries' keys
// are named where they lie, "carryOver": whether they are to be written to
// IndexedDB}, or {"error": why}.
EM_JS(char*, progressRead, (int store), {
    let out;
    try {
        const progress = store === 1 ? Module.peekapairProgress
                                     : Module.peekapairProfileProgress && Module.peekapairProfileProgress(store);
        if (!progress) throw new Error('the page handed the game no storage');
        out = JSON.stringify(progress.error ? {error: String(progress.error)}
                             : {entries: progress.entries, prefix: progress.prefix || "", carryOver: !!progress.carryOver});
    } catch (e) {
        out = JSON.stringify({error: String(e && e.message || e)});
    }
    return allocateUTF8(out); // the core frees it
});

// Hands the page entries of a profile's store to keep ({key: value}, as JSON);
// null, or why it refused.
EM_JS(char*, progressWrite, (int store, const char* entriesJson), {
    let why = "";
    try {
        if (!Module.peekapairSaveProgress) throw new Error('the page keeps no storage');
        why = Module.peekapairSaveProgress(JSON.parse(UTF8ToString(entriesJson)), store) || "";
    } catch (e) {
        why = String(e && e.message || e);
    }
    return why ? allocateUTF8(why) : 0; // the core frees it
});
// clang-format on

std::string takeText(char* text) {
    // Frees what the JavaScript side allocated with _malloc. Null becomes an empty text, which
    // flush takes as success.
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// A stored value: a number (IndexedDB) or its decimal text (local storage).
std::optional<int> storedNumber(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < INT_MIN || number > INT_MAX) return std::nullopt;
        return static_cast<int>(number);
    }
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
}

} // namespace

BrowserProgressStore::BrowserProgressStore(Log& log, int store) : log_(log), store_(store) {
    load();
}

void BrowserProgressStore::load() {
    const auto read = nlohmann::json::parse(takeText(progressRead(store_)), nullptr, false);
    if (read.is_discarded() || !read.contains("entries") || !read["entries"].is_object()) {
        const std::string why = read.is_object() && read.contains("error") && read["error"].is_string()
                                    ? read["error"].get<std::string>()
                                    : "it answered nonsense";
        log_.write("progress: the browser's storage cannot be used (" + why +
                   "); play goes on, and what is won now is kept only while the page is open");
        return;
    }
    persistent_ = true;
    const std::string prefix = read.value("prefix", std::string());
    const bool carryOver = read.value("carryOver", false);
    for (const auto& [key, value] : read["entries"].items()) {
        const std::optional<int> number = storedNumber(value);
        if (!number) {
            const std::string shown = value.is_string() ? value.get<std::string>() : value.dump();
            log_.write("progress: the stored entry " + prefix + key + " holds \"" + shown +
                       "\", not a whole number; it is left as it is and reads 0");
            continue;
        }
        values_[key] = *number;
        if (carryOver) dirty_.insert(key); // written where progress is kept now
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
    if (dirty_.empty()) return;
    nlohmann::json entries = nlohmann::json::object();
    for (const std::string& key : dirty_) entries[key] = values_[key];
    const std::string refused = takeText(progressWrite(
        store_, entries.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str()));
    if (refused.empty()) {
        dirty_.clear();
        writeFailureReported_ = false;
        return;
    }
    if (!writeFailureReported_)
        log_.write("progress: the browser refused to store " + *dirty_.begin() + " (" + refused +
                   "); play goes on, and it is tried again");
    writeFailureReported_ = true;
}

} // namespace pap
