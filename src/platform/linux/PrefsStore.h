#pragma once

#include "platform/ProgressStore.h"
#include "platform/linux/PendingProgress.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
    // Opens (or creates) the store at file. Only a damaged file (SQLite finds it
    // corrupt or no database, or it fails the integrity or schema check) is set
    // aside under a new name, with one line saying so, and the store starts
    // empty. A file that cannot be written (read-only, or in a read-only folder)
    // is read, and new progress is kept in memory for the run; after an I/O or
    // space error the file is kept, play goes on in memory, and flush() tries the
    // file again. Each of these says so in one line.
    //
    // What an I/O or space error keeps from the file until the end of the run is
    // kept in a pending file (beside the store, else in spareFolder, which may lie
    // on another disk) and saved by the next start that can write the store.
    PrefsStore(std::filesystem::path file, Log& log, const std::filesystem::path& spareFolder = {});
    ~PrefsStore() override;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The default file: $XDG_DATA_HOME/peekapair/progress.sqlite3, else
    // ~/.local/share/peekapair/progress.sqlite3; dataDir overrides the folder.
    static std::filesystem::path defaultFile(const std::filesystem::path& dataDir = {});
    // The file of a child's profile: store 1 is the default file, store N
    // progress-N.sqlite3 beside it.
    static std::filesystem::path profileFile(const std::filesystem::path& dataDir, int store);
    // Removes the store at file with SQLite's files beside it and its pending
    // files (beside it, and the one in spareFolder); no store open on it may be
    // left. What is not there is no fault; what cannot go throws
    // std::runtime_error naming every such file.
    static void removeFiles(const std::filesystem::path& file, const std::filesystem::path& spareFolder);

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
    // The file was read but cannot be written: new progress lives in memory only.
    bool readOnly() const { return readOnly_; }
    // Saving after an I/O or space error is tried again, and what is left by quit kept aside.
    bool keepsChanges() const override { return (persistent() || reopenPending_) && !readOnly_; }

    // Milliseconds on a clock that never goes back. A failed save is tried again
    // only once retryDelayMs have passed on it; a test may bring its own clock.
    using Clock = std::function<std::int64_t()>;
    static constexpr std::int64_t retryDelayMs = 1000;
    static std::int64_t steadyMs();
    void setClock(Clock clock) {
        clock_ = std::move(clock);
        // A wait begun on the clock before counts on the new one.
        if (saveFailing_) retryAfterMs_ = clock_() + retryDelayMs;
    }

    const std::filesystem::path& file() const { return file_; }
    // Where progress that cannot be saved by quit is kept, first choice first.
    const std::vector<PendingProgress>& pendingPlaces() const { return pendingPlaces_; }
    // Where a bad file was set aside, if one was.
    const std::filesystem::path& setAside() const { return setAside_; }

    // unavailable: no file can be used this run; failing: an I/O or space error,
    // the file is kept and tried again later.
    enum class OpenResult { opened, readOnly, badFile, unavailable, failing };

private:
    void openOrRecover();
    OpenResult tryOpen(std::string& why);
    OpenResult openReadOnly(std::string& why, bool folderWritable);
    OpenResult loadValues(std::string& why);
    OpenResult checkAndRead(std::string& why);
    OpenResult setUpWriting(std::string& why);
    bool reopen(std::string& why);
    void mergePending();
    void dropPending();
    void saveAtQuit();
    void keepPending(const std::string& why);
    bool setAsideBadFile(std::string& error);
    bool writePending(std::string& error);
    void closeDb();

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    Log& log_;
    std::vector<PendingProgress> pendingPlaces_;
    // Values of a pending file are in memory, not yet in the store's file.
    bool pendingMerged_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    // After a failed write, the next attempt waits a little (a full disk must not
    // cost every frame); the failure is logged once, and so is the recovery.
    bool saveFailing_ = false;
    bool readOnly_ = false;
    // The file could not be opened for an I/O or space error: flush() tries again.
    bool reopenPending_ = false;
    bool fresh_ = false; // the file opened holds no table yet
    std::int64_t retryAfterMs_ = 0;
    Clock clock_ = steadyMs;
    std::map<std::string, int> values_;
    std::set<std::string> dirty_;
    std::uint64_t transactions_ = 0;
};

} // namespace pap
