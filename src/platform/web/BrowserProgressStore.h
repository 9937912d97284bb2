#pragma once

#include "platform/ProgressStore.h"

#include <map>
#include <set>
#include <string>

namespace pap {

class Log;

// The player's progress in the browser's local storage, under the desktop's
// keys (each as "peekapair." + key, the value in decimal). Reads come from
// memory; flush() writes the keys changed since the last one. Storage the
// browser refuses (private mode, storage turned off, quota full) leaves play
// going on in memory, with one line in the log; a refused write is tried again
// at the next flush.
class BrowserProgressStore : public ProgressStore {
public:
    static constexpr const char* keyPrefix = "peekapair.";

    explicit BrowserProgressStore(Log& log);

    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;
    void flush() override;

    // Whether what is stored outlives the page.
    bool persistent() const { return persistent_; }
    std::size_t pendingWrites() const { return dirty_.size(); }

private:
    void load();

    Log& log_;
    std::map<std::string, int> values_;
    std::set<std::string> dirty_;
    bool persistent_ = false;
    bool writeFailureReported_ = false;
};

} // namespace pap
