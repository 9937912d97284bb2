#pragma once

#include "platform/ProgressStore.h"

#include <map>
#include <set>
#include <string>

namespace pap {

class Log;

// The player's progress in the browser, under the desktop's keys. The page
// keeps it in IndexedDB (database "peekapair", store "progress", the key's
// number under the key), read before the core starts, and writes each flush's
// changes in a durable transaction begun in that same frame, so that a browser
// killed right after a win keeps it. While IndexedDB holds no progress yet, the
// keys an earlier version kept in local storage ("peekapair." + key, the value
// in decimal) are read once, carried over and left as they are; where IndexedDB
// cannot be used, local storage keeps the progress instead. Storage the browser
// refuses altogether leaves play going on in memory, with one line in the log;
// a refused write is tried again.
//
// A further child's profile (store 2 and up) keeps the same keys in a store of
// its own ("progress-N" of the same database; "peekapair-N." in local storage)
// with the same handling.
class BrowserProgressStore : public ProgressStore {
public:
    static constexpr const char* keyPrefix = "peekapair.";

    explicit BrowserProgressStore(Log& log, int store = 1);

    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;
    void flush() override;

    // Whether what is stored outlives the page.
    bool persistent() const { return persistent_; }
    bool keepsChanges() const override { return persistent_; }
    std::size_t pendingWrites() const { return dirty_.size(); }

private:
    void load();

    Log& log_;
    int store_;
    std::map<std::string, int> values_;
    std::set<std::string> dirty_;
    bool persistent_ = false;
    bool writeFailureReported_ = false;
};

} // namespace pap
