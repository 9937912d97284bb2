#include "platform/linux/PrefsStore.h"

#include "platform/Log.h"
#include "platform/linux/UserFolders.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace pap {

namespace {

constexpr const char* fileName = "progress.sqlite3";
constexpr const char* tableName = "prefs";
constexpr const char* createTableSql =
    "CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* upsertSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// A frame must not hang on a store that another copy of the game is writing.
constexpr int busyTimeoutMs = 250;
// The files SQLite may keep beside the store; they belong to it and move with it.
constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

std::string errorOf(sqlite3* db, int rc) {
    if (db && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// What a failure of SQLite says about the file. Only a damaged file is ever set
// aside; a locked, starved, full or failing disk says nothing about the file and
// is tried again; a file the game may not open is left alone.
enum class Fault { damaged, passing, forbidden };

Fault faultOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
        return Fault::passing;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return Fault::forbidden;
    default: // corrupt, not a database, or a schema SQL cannot make sense of
        return Fault::damaged;
    }
}

// A file name as an SQLite URI path: everything but plain characters percent-encoded.
std::string uriPath(const fs::path& file) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : fs::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
            continue;
        }
        out += '%';
        out += hex[byte >> 4];
        out += hex[byte & 0xf];
    }
    return out;
}

bool writable(const fs::path& path) {
    return access(path.c_str(), W_OK) == 0;
}

// Runs a statement to its end and collects the first column of every row.
int collectRows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows.emplace_back(text ? text : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Full error codes, a short wait on a lock, and no SQL from the file's schema
// (a view's or trigger's functions) run on the game's behalf.
void prepareConnection(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

int runStep(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames without ever replacing what is at the target (EEXIST when something is).
int renameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // The file system cannot rename exclusively; check first, then rename.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Empty when the file starts like an SQLite database (or is empty, a new one).
// unreadable tells a file the game may not read from one that is no database.
std::string headerProblem(const fs::path& file, bool& unreadable) {
    static constexpr char magic[] = "SQLite format 3"; // with its closing NUL, 16 bytes
    std::FILE* in = std::fopen(file.c_str(), "rb");
    unreadable = !in;
    if (!in) return std::string("it cannot be read: ") + std::strerror(errno);
    char header[sizeof magic] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    if (got == 0 || std::memcmp(header, magic, got) == 0) return {};
    return "it is not a database file";
}

// Moves a bad file out of the way under a new name beside it, never over
// another file; with companions, SQLite's files beside it go along. The new
// name, or empty with error.
fs::path setAsideAs(const fs::path& file, bool companions, std::string& error) {
    const std::string base = file.string() + ".bad-" + timestamp();
    for (int n = 0; n < 1000; ++n) {
        const fs::path target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        const int err = renameNoReplace(file, target);
        if (err == EEXIST || err == ENOTEMPTY) continue;
        if (err != 0) {
            error = std::strerror(err);
            return {};
        }
        // Stale companions must not be replayed into the fresh store.
        for (const char* suffix : companionSuffixes) {
            const fs::path companion = file.string() + suffix;
            std::error_code ec;
            if (!companions || !fs::exists(fs::symlink_status(companion, ec))) continue;
            if (const int cerr = renameNoReplace(companion, target.string() + suffix); cerr != 0) {
                error = "its companion " + companion.string() + " cannot be moved: " + std::strerror(cerr);
                return {};
            }
        }
        return target;
    }
    error = "every name beside it is taken";
    return {};
}

// A pending file's name in the spare folder, one per store: a hash of the
// store's whole path (FNV-1a, the same in every build).
std::string spareName(const fs::path& store) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : fs::absolute(store).string()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("progress-") + text + ".pending";
}

} // namespace

PrefsStore::PrefsStore(fs::path file, Log& log, const fs::path& spareFolder)
    : file_(std::move(file)),
      log_(log), pendingPlaces_{PendingProgress(PendingProgress::besideStore(file_))} {
    if (!spareFolder.empty()) pendingPlaces_.emplace_back(spareFolder / spareName(file_));
    openOrRecover();
    mergePending();
}

PrefsStore::~PrefsStore() {
    if (!dirty_.empty()) saveAtQuit();
    closeDb();
}

void PrefsStore::saveAtQuit() {
    std::string why = "it could not be opened";
    if (!db_ && !reopenPending_) return; // memory only by choice: the file cannot be written
    if (!db_) reopen(why);               // a last try before the run ends
    if (db_ && writePending(why)) {
        if (pendingMerged_) dropPending();
        return;
    }
    keepPending(why);
}

void PrefsStore::keepPending(const std::string& why) {
    std::map<std::string, int> changes;
    for (const std::string& key : dirty_) changes.emplace(key, values_.at(key));
    const std::string lead = "Progress could not be saved to " + file_.string() + " (" + why + ")";
    const std::string count =
        std::to_string(changes.size()) + (changes.size() == 1 ? " change is" : " changes are");
    std::string errors;
    for (const PendingProgress& place : pendingPlaces_) {
        std::string error;
        if (!place.write(changes, error)) {
            errors += (errors.empty() ? "" : "; ") + error;
            continue;
        }
        // The other places hold nothing newer now.
        for (const PendingProgress& other : pendingPlaces_)
            if (&other != &place && other.exists() && !other.remove(error)) errors += "; " + error;
        log_.write(lead + "; " + count + " kept in " + place.file().string() +
                   " and saved at the next start" + (errors.empty() ? "" : " (" + errors + ")"));
        return;
    }
    log_.write(lead + " nor kept aside (" + errors + "); " + count + " lost");
}

void PrefsStore::mergePending() {
    for (const PendingProgress& place : pendingPlaces_) {
        if (!place.exists()) continue;
        const PendingProgress::Contents kept = place.read();
        if (!kept.problem.empty()) {
            std::string error;
            const fs::path aside = setAsideAs(place.file(), false, error);
            log_.write("Progress kept from an earlier run in " + place.file().string() + " cannot be read (" +
                       kept.problem + "); " +
                       (aside.empty() ? "it is left as it is (" + error + ")"
                                      : "it was set aside as " + aside.string()));
            continue;
        }
        // Kept since the file was last written: newer than what it holds.
        for (const auto& [key, value] : kept.values) {
            values_[key] = value;
            dirty_.insert(key);
        }
        pendingMerged_ = true;
    }
    if (!pendingMerged_ || !db_) return; // kept in memory; the pending file waits for a better start
    std::string error;
    if (!writePending(error)) {
        log_.write("Progress kept from an earlier run cannot be saved to " + file_.string() + " yet (" +
                   error + "); it is kept and tried again shortly");
        saveFailing_ = true;
        retryAfterMs_ = clock_() + retryDelayMs;
        return;
    }
    dropPending();
}

void PrefsStore::dropPending() {
    pendingMerged_ = false;
    std::string errors;
    for (const PendingProgress& place : pendingPlaces_) {
        std::string error;
        if (place.exists() && !place.remove(error)) errors += (errors.empty() ? "" : "; ") + error;
    }
    log_.write("Progress kept from an earlier run is saved to " + file_.string() +
               (errors.empty() ? "" : ", but its pending file stays (" + errors + ")"));
}

fs::path PrefsStore::defaultFile(const fs::path& dataDir) {
    if (!dataDir.empty()) return dataDir / fileName;
    return XdgUserFolders().dataFolder() / fileName;
}

fs::path PrefsStore::profileFile(const fs::path& dataDir, int store) {
    const fs::path first = defaultFile(dataDir);
    if (store <= 1) return first;
    return first.parent_path() / ("progress-" + std::to_string(store) + ".sqlite3");
}

void PrefsStore::removeFiles(const fs::path& file, const fs::path& spareFolder) {
    std::vector<fs::path> files{file};
    for (const char* suffix : companionSuffixes) files.emplace_back(file.string() + suffix);
    files.push_back(PendingProgress::besideStore(file));
    if (!spareFolder.empty()) files.push_back(spareFolder / spareName(file));
    std::string problems;
    for (const fs::path& each : files) {
        std::error_code ec;
        if (!fs::remove(each, ec) && ec && ec != std::errc::no_such_file_or_directory)
            problems +=
                (problems.empty() ? "" : "; ") + each.string() + " cannot be removed: " + ec.message();
    }
    if (!problems.empty()) throw std::runtime_error(problems);
}

int PrefsStore::GetInt(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool PrefsStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PrefsStore::SetInt(const std::string& key, int value) {
    const auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = value;
    }
    dirty_.insert(key);
}

std::int64_t PrefsStore::steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void PrefsStore::flush() {
    if (dirty_.empty()) return;
    std::string why;
    if (!db_ && reopenPending_ && clock_() >= retryAfterMs_ && !reopen(why)) {
        retryAfterMs_ = clock_() + retryDelayMs;
        return;
    }
    if (!db_) {
        // Memory only: the values stay readable for this run; there is nowhere to write them.
        if (!reopenPending_) dirty_.clear();
        return;
    }
    if (saveFailing_ && clock_() < retryAfterMs_) return;

    std::string error;
    if (!writePending(error)) {
        if (!saveFailing_)
            log_.write("Progress could not be saved to " + file_.string() + " (" + error +
                       "); trying again shortly");
        saveFailing_ = true;
        retryAfterMs_ = clock_() + retryDelayMs;
        return;
    }
    if (saveFailing_) log_.write("Progress is saved to " + file_.string() + " again");
    saveFailing_ = false;
    if (pendingMerged_) dropPending();
}

bool PrefsStore::writePending(std::string& error) {
    const auto fail = [&](int rc) {
        error = errorOf(db_, rc);
        if (!sqlite3_get_autocommit(db_)) runStep(rollback_);
        return false;
    };
    if (const int rc = runStep(begin_); rc != SQLITE_DONE) return fail(rc);
    for (const std::string& key : dirty_) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, values_.at(key));
        const int rc = runStep(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) return fail(rc);
    }
    if (const int rc = runStep(commit_); rc != SQLITE_DONE) return fail(rc);
    dirty_.clear();
    ++transactions_;
    return true;
}

void PrefsStore::openOrRecover() {
    const std::string where = "Progress store " + file_.string();
    std::string why;
    const OpenResult result = tryOpen(why);
    if (result == OpenResult::opened) return;
    closeDb();

    const std::string memoryOnly = "; progress is kept in memory only for this run";
    if (result == OpenResult::readOnly) {
        log_.write(where + " cannot be written (" + why + "); its progress is read, and new progress" +
                   " is kept in memory only for this run");
        return;
    }
    if (result == OpenResult::unavailable) {
        values_.clear();
        log_.write(where + " cannot be used (" + why + "); it is left as it is" + memoryOnly);
        return;
    }
    if (result == OpenResult::failing) {
        // The file is kept and saving is tried again; meanwhile its progress is
        // read as it stands, where the failure came before it was read.
        std::error_code ec;
        if (values_.empty() && fs::is_regular_file(file_, ec)) {
            std::string ignored;
            if (openReadOnly(ignored, false) != OpenResult::readOnly) values_.clear();
            readOnly_ = false;
        }
        reopenPending_ = true;
        saveFailing_ = true;
        retryAfterMs_ = clock_() + retryDelayMs;
        log_.write(where + " cannot be used now (" + why + "); it is kept, progress is kept in memory" +
                   " and saving is tried again shortly");
        return;
    }
    values_.clear();
    std::string error;
    if (!setAsideBadFile(error)) {
        log_.write(where + " is not a valid store (" + why + ") and cannot be set aside (" + error + ")" +
                   memoryOnly);
        return;
    }
    if (tryOpen(error) != OpenResult::opened) { // a fresh file
        closeDb();
        values_.clear();
        log_.write(where + " is not a valid store (" + why + "); it was set aside as " + setAside_.string() +
                   ", but a fresh store cannot be made (" + error + ")" + memoryOnly);
        return;
    }
    log_.write(where + " is not a valid store (" + why + "); it was set aside as " + setAside_.string() +
               " and progress starts afresh");
}

PrefsStore::OpenResult PrefsStore::tryOpen(std::string& why) {
    closeDb();
    values_.clear();
    readOnly_ = false;

    std::error_code ec;
    const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    fs::create_directories(folder, ec);
    if (ec) {
        why = "its folder " + folder.string() + " cannot be made: " + ec.message();
        return OpenResult::unavailable;
    }
    if (fs::is_symlink(fs::symlink_status(file_, ec)) && !fs::exists(fs::status(file_, ec))) {
        // Making a file at the far end could write where the player never meant.
        why = "it is a link to " + fs::read_symlink(file_, ec).string() + ", which does not exist";
        return OpenResult::unavailable;
    }
    const fs::file_status status = fs::status(file_, ec);
    const bool exists = fs::exists(status);
    if (fs::is_directory(status)) {
        why = "a folder is in its place";
        return OpenResult::badFile;
    }
    if (exists && !fs::is_regular_file(status)) {
        why = "it is not a regular file";
        return OpenResult::badFile;
    }

    // Refuse what is plainly no database before SQLite opens it: closing it
    // would remove a journal lying beside it.
    if (exists) {
        bool unreadable = false;
        if (!(why = headerProblem(file_, unreadable)).empty())
            return unreadable ? OpenResult::unavailable : OpenResult::badFile;
    }
    // A store that cannot be written is read, and never set aside or changed.
    const bool folderWritable = writable(folder);
    if (exists && (!writable(file_) || !folderWritable)) return openReadOnly(why, folderWritable);

    const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = "it cannot be opened: " + errorOf(db_, rc);
        if (exists && faultOf(rc) == Fault::forbidden) return openReadOnly(why, folderWritable);
        if (faultOf(rc) == Fault::passing) return OpenResult::failing;
        return exists && faultOf(rc) == Fault::damaged ? OpenResult::badFile : OpenResult::unavailable;
    }
    prepareConnection(db_);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        if (exists) return openReadOnly(why, folderWritable);
        why = "it cannot be written";
        return OpenResult::unavailable;
    }
    return loadValues(why);
}

PrefsStore::OpenResult PrefsStore::openReadOnly(std::string& why, bool folderWritable) {
    // With no journal beside it the file is read as it stands, so that reading
    // leaves nothing behind; a journal left by a run that ended early is read
    // through SQLite's own files where the folder lets it make them.
    std::error_code ec;
    const bool journal = fs::exists(fs::symlink_status(file_.string() + "-wal", ec));
    const int fileError = writable(file_) ? 0 : errno;
    const std::string reason = fileError != 0 ? std::string("it is read-only: ") + std::strerror(fileError)
                                              : std::string("its folder is read-only");
    OpenResult result = OpenResult::unavailable;
    for (const bool immutable : {false, true}) {
        if (!immutable && !journal) continue;
        if (immutable && journal && folderWritable) break;
        closeDb();
        values_.clear();
        const std::string uri = "file:" + uriPath(file_) + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
        const int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            why = "it cannot be opened to read: " + errorOf(db_, rc);
            result = faultOf(rc) == Fault::passing ? OpenResult::failing : OpenResult::unavailable;
            continue;
        }
        prepareConnection(db_);
        result = checkAndRead(why);
        if (result == OpenResult::opened) break;
    }
    closeDb(); // nothing is ever written to it
    if (result != OpenResult::opened) {
        values_.clear();
        // A damaged file that cannot be written cannot be set aside either.
        if (result == OpenResult::badFile) result = OpenResult::unavailable;
        return result;
    }
    readOnly_ = true;
    why = reason;
    return OpenResult::readOnly;
}

PrefsStore::OpenResult PrefsStore::loadValues(std::string& why) {
    if (const OpenResult read = checkAndRead(why); read != OpenResult::opened) return read;
    return setUpWriting(why);
}

namespace {

PrefsStore::OpenResult resultOf(int rc) {
    return faultOf(rc) == Fault::damaged ? PrefsStore::OpenResult::badFile : PrefsStore::OpenResult::failing;
}

} // namespace

PrefsStore::OpenResult PrefsStore::checkAndRead(std::string& why) {
    const auto failed = [&](int rc, const std::string& what) {
        why = what + errorOf(db_, rc);
        return resultOf(rc);
    };

    std::vector<std::string> check;
    if (const int rc = collectRows(db_, "PRAGMA quick_check", check); rc != SQLITE_OK)
        return failed(rc, faultOf(rc) == Fault::damaged ? "it is damaged: " : "it cannot be read: ");
    if (check.size() != 1 || check.front() != "ok") {
        why = "it is damaged: " + (check.empty() ? std::string("no answer") : check.front());
        return OpenResult::badFile;
    }

    // Our table, with the columns we write, and nothing else: a trigger, a view
    // or an index of someone else's would act on every write. An empty database
    // is a new store.
    std::vector<std::string> schema, columns, tableSql, others;
    const std::pair<const char*, std::vector<std::string>*> queries[] = {
        {"SELECT name FROM sqlite_schema", &schema},
        {"SELECT name || ' ' || upper(type) || ' ' || pk FROM pragma_table_info('prefs') ORDER BY cid",
         &columns},
        {"SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &tableSql},
        {"SELECT type || ' \"' || name || '\"' FROM sqlite_schema WHERE NOT ((type = 'table' AND name = "
         "'prefs') "
         "OR (type = 'index' AND name = 'sqlite_autoindex_prefs_1' AND tbl_name = 'prefs' AND sql IS NULL)) "
         "ORDER BY rowid",
         &others},
    };
    for (const auto& [sql, rows] : queries)
        if (const int rc = collectRows(db_, sql, *rows); rc != SQLITE_OK)
            return failed(rc, "it cannot be read: ");
    fresh_ = schema.empty();
    if (fresh_) return OpenResult::opened;
    if (columns.empty()) {
        why = std::string("it is a database without a ") + tableName + " table";
        return OpenResult::badFile;
    }
    if (columns != std::vector<std::string>{"key TEXT 1", "value INTEGER 0"}) {
        why = std::string("its ") + tableName + " table has other columns than key and value";
        return OpenResult::badFile;
    }
    if (tableSql != std::vector<std::string>{createTableSql}) {
        why = std::string("its ") + tableName + " table is not made the way the game makes it";
        return OpenResult::badFile;
    }
    if (!others.empty()) {
        why = "it holds a " + others.front() + " besides the " + tableName + " table" +
              (others.size() > 1 ? " (and " + std::to_string(others.size() - 1) + " more)" : "");
        return OpenResult::badFile;
    }

    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value, typeof(key), typeof(value) FROM prefs", -1, &select,
                                nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const std::string keyType = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        const std::string valueType = reinterpret_cast<const char*>(sqlite3_column_text(select, 3));
        const auto* keyText = static_cast<const char*>(sqlite3_column_blob(select, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        const sqlite3_int64 value = sqlite3_column_int64(select, 1);
        if (keyType != "text" || valueType != "integer" || value < INT_MIN || value > INT_MAX) {
            sqlite3_finalize(select);
            why = "the key \"" + key + "\" holds a " + valueType + " where a 32-bit integer belongs";
            return OpenResult::badFile;
        }
        values_.emplace(std::move(key), static_cast<int>(value));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return failed(rc, "it cannot be read: ");
    return OpenResult::opened;
}

PrefsStore::OpenResult PrefsStore::setUpWriting(std::string& why) {
    const auto failed = [&](int rc, const std::string& what) {
        why = what + errorOf(db_, rc);
        return resultOf(rc);
    };
    if (fresh_) { // a new store
        if (const int rc = sqlite3_exec(db_, createTableSql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return failed(rc, "its table cannot be made: ");
    }

    // WAL with synchronous NORMAL: a commit is in the file once flush() returns,
    // so a killed process keeps it. Where WAL is not possible, sync every commit.
    // Besides a new table, only a file found good is changed.
    std::vector<std::string> mode;
    if (const int rc = collectRows(db_, "PRAGMA journal_mode = WAL", mode); rc != SQLITE_OK)
        return failed(rc, "its journal cannot be set up: ");
    const bool wal = mode.size() == 1 && mode.front() == "wal";
    if (const int rc = sqlite3_exec(db_, wal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL",
                                    nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        return failed(rc, "its journal cannot be set up: ");

    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"BEGIN IMMEDIATE", &begin_}, {"COMMIT", &commit_}, {"ROLLBACK", &rollback_}, {upsertSql, &upsert_}};
    for (const auto& [sql, stmt] : statements) {
        if (const int prc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            prc != SQLITE_OK)
            return failed(prc, "it cannot be written: ");
    }
    return OpenResult::opened;
}

bool PrefsStore::reopen(std::string& why) {
    const std::map<std::string, int> kept = values_;
    const OpenResult result = tryOpen(why);
    if (result == OpenResult::opened) {
        // The file's values, with what changed in memory since on top.
        for (const std::string& key : dirty_) values_[key] = kept.at(key);
        reopenPending_ = false;
        return true;
    }
    closeDb();
    values_ = kept;
    if (result == OpenResult::failing) return false;
    reopenPending_ = false;
    log_.write("Progress store " + file_.string() + " still cannot be used (" + why +
               "); progress is kept in memory only for this run");
    return false;
}

bool PrefsStore::setAsideBadFile(std::string& error) {
    setAside_ = setAsideAs(file_, true, error);
    return !setAside_.empty();
}

void PrefsStore::closeDb() {
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

} // namespace pap
