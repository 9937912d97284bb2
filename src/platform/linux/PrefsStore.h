#pragma once

#include "platform/ProgressStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace pap {

class Log;

// The persistent store of integers by text key, in one SQLite file. Reads come
// from memory; writes reach the file in one transaction at flush(), which the
// engine calls at the end of every event and frame. Storing the value a key
// already holds writes nothing.
class PrefsStore : public ProgressStore {
public:
    // Opens (or creates) the store at file. A file that is not a valid store is
    // set aside under a new name, one line saying so goes to the log, and the
    // store starts empty.
    PrefsStore(std::filesystem::path file, Log& log);
    ~PrefsStore() override;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The default file: $XDG_DATA_HOME/peekapair/progress.sqlite3, else
    // ~/.local/share/peekapair/progress.sqlite3; dataDir overrides the folder.
    static std::filesystem::path defaultFile(const std::filesystem::path& dataDir = {});

    // A key never stored reads 0.
    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;

    // Writes the pending changes in one transaction; nothing when none are pending.
    void flush() override;
    std::size_t pendingWrites() const { return dirty_.size(); }
    // Transactions written so far (for tests and benchmarks).
    std::uint64_t transactions() const { return transactions_; }
    // False when no file could be used and the values live in memory only.
    bool persistent() const { return db_ != nullptr; }

    // Milliseconds on a clock that never goes back. A failed save is tried again
    // only once retryDelayMs have passed on it; a test may bring its own clock.
    using Clock = std::function<std::int64_t()>;
    static constexpr std::int64_t retryDelayMs = 1000;
    static std::int64_t steadyMs();
    void setClock(Clock clock) { clock_ = std::move(clock); }

    const std::filesystem::path& file() const { return file_; }
    // Where a bad file was set aside, if one was.
    const std::filesystem::path& setAside() const { return setAside_; }

private:
    enum class OpenResult { opened, badFile, unavailable };
    void openOrRecover();
    OpenResult tryOpen(std::string& why);
    OpenResult loadValues(std::string& why);
    bool setAsideBadFile(std::string& error);
    bool writePending(std::string& error);
    void closeDb();

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    // After a failed write, the next attempt waits a little (a full disk must not
    // cost every frame); the failure is logged once, and so is the recovery.
    bool saveFailing_ = false;
    std::int64_t retryAfterMs_ = 0;
    Clock clock_ = steadyMs;
    std::map<std::string, int> values_;
    std::set<std::string> dirty_;
    std::uint64_t transactions_ = 0;
};

} // namespace pap
