/*
 * Exercises PrefsStore on real files in temporary folders, and checks the values it returns, the
 * lines it logs and what is left on disk. A typical test puts a good, bad or locked file in place,
 * opens a store on it, and then looks at the result through a separate SQLite connection or as raw
 * bytes. Stores often sit in inner blocks because closing one also saves, so a later opening shows
 * what really reached the file. Locks and sudden death come from forked processes, full or
 * read-only disks from mounts, and retry timing from a clock the test moves by hand. Cases that
 * need rights or features the machine lacks skip themselves. The last tests need no store and
 * check the text form of pending progress and the choice of the default path.
 */
#include "support/ScopedEnv.h"
#include "support/TestWorld.h"

#include "platform/linux/PrefsStore.h"
#include "support/ScopedMount.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace pap {
namespace {

namespace fs = std::filesystem;
using test::ScopedMount;

// Binary mode and raw iterators keep every byte, so two files can be compared exactly. A file that
// cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes on return, so the bytes are with the system
// before a caller opens the file again.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A connection of our own beside the store, to look at the file as it is.
class RawDb {
public:
    // The create flag lets the bad-file cases build a database at a path where nothing exists yet.
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open " + file.string());
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Throws on any SQL error, so a setup step that fails stops its test instead of leaving a
    // half-made file to be judged.
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message belongs to SQLite, so it is copied before being freed and only then
            // thrown.
            const std::string what = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(what + " in " + sql);
        }
    }
    // Gives the first column of the first row, or -1 when the query fails or has no row. Callers
    // expect counts, sums and versions, so -1 shows up as a mismatch.
    long long number(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        long long result = -1;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = sqlite3_column_int64(stmt, 0);
        // Ends the read as well as freeing the statement. An unfinished one would keep its lock on
        // the file and could get in the way of the store under test. Finalizing a null statement
        // does nothing.
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

// GoogleTest builds a new fixture for each test, so no test sees another's files. The order of the
// members matters: file is worked out from dir, and log outlives the stores that tests create in
// their bodies.
struct PrefsStoreTest : ::testing::Test {
    test::TempDir dir;
    test::QuietLog log;
    fs::path file = dir.path() / "progress.sqlite3";
};

TEST_F(PrefsStoreTest, ValuesSurviveClosingAndReopening) {
    {
        // The block closes this store before the second one opens, so the values below can only
        // have come from the file.
        PrefsStore store(file, log);
        EXPECT_TRUE(store.persistent());
        store.SetInt("Level12Button", 1);
        store.SetInt("Level", 2);
        store.SetInt("Cat", 7);
        store.SetInt("Cat", 1); // the later value replaces the earlier one
        // The two ends of the int range, which a narrower column or a lost sign would spoil.
        store.SetInt("lowest", INT_MIN);
        store.SetInt("highest", INT_MAX);
        store.flush();
        EXPECT_EQ(store.pendingWrites(), 0u);
    }
    PrefsStore store(file, log);
    EXPECT_EQ(store.GetInt("Level12Button"), 1);
    EXPECT_EQ(store.GetInt("Level"), 2);
    EXPECT_EQ(store.GetInt("Cat"), 1);
    EXPECT_EQ(store.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(store.GetInt("highest"), INT_MAX);
    // A key that was never stored reads as 0, so only HasKey can tell it from a stored 0.
    EXPECT_EQ(store.GetInt("Level13Button"), 0);
    EXPECT_FALSE(store.HasKey("Level13Button"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsStoreTest, ClosingWritesWhatWasNotFlushedYet) {
    {
        PrefsStore store(file, log);
        store.SetInt("Dog", 1);
    }
    // The temporary store opens, reads and closes within this one statement.
    EXPECT_EQ(PrefsStore(file, log).GetInt("Dog"), 1);
}

TEST_F(PrefsStoreTest, MakesTheMissingFoldersOfItsFile) {
    // Neither "a" nor "b" exists, so more than one level has to be made.
    const fs::path deep = dir.path() / "a" / "b" / "progress.sqlite3";
    {
        PrefsStore store(deep, log);
        store.SetInt("Owl", 1);
        store.flush();
    }
    EXPECT_TRUE(fs::is_regular_file(deep));
    EXPECT_EQ(PrefsStore(deep, log).GetInt("Owl"), 1);
}

TEST_F(PrefsStoreTest, AKilledProcessKeepsWhatItFlushed) {
    {
        PrefsStore store(file, log);
        store.SetInt("before", 5);
        store.flush();
    }
    // No store is open in the parent at this point. A SQLite connection must not be carried across
    // a fork, so the child opens its own.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        test::QuietLog childLog;
        PrefsStore store(file, childLog);
        for (int i = 0; i < 300; ++i) store.SetInt("Picture " + std::to_string(i), 1);
        store.SetInt("before", 6);
        store.flush(); // the end of a frame
        // SIGKILL cannot be caught, so no destructor runs and SQLite never closes the file. Only
        // what flush had committed can be found afterwards.
        kill(getpid(), SIGKILL);
        // Reached only if the signal could not be sent. The child then exits normally and the
        // parent's WIFSIGNALED check fails, rather than the child running on into the rest of the
        // tests.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    PrefsStore store(file, log);
    // Whatever the killed process left beside the file must be taken up quietly and not mistaken
    // for damage.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store.GetInt("before"), 6);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(store.GetInt("Picture " + std::to_string(i)), 1) << i;
}

TEST_F(PrefsStoreTest, KeysWithQuotesAndSqlRoundTrip) {
    // Keys that would change the statement if they were pasted into SQL instead of bound. The last
    // one is given its length, 10, because a plain C string would end at the zero byte and leave
    // "nul".
    const std::vector<std::string> keys = {
        "'); DROP TABLE prefs; --",
        "Robert'); DELETE FROM prefs WHERE ('1' = '1",
        "\"double\" and 'single' quotes",
        "Level7Button\" OR 1=1 --",
        "%_ wildcards ?1 :name @x $y",
        "\xF0\x9F\x90\xB6 puppy", // a picture named with an emoji
        "",
        std::string("nul\0inside", 10),
    };
    {
        PrefsStore store(file, log);
        // Each key gets its index plus one, so no two share a value and none has the 0 that a
        // missing key would give.
        for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 1);
        store.flush();
    }
    {
        RawDb raw(file);
        // One row for each key shows that the table was not dropped and that no two keys fell
        // together.
        EXPECT_EQ(raw.number("SELECT count(*) FROM prefs"), static_cast<long long>(keys.size()));
    }
    PrefsStore store(file, log);
    EXPECT_TRUE(log.lines().empty());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 1) << i;
    // A key cut off at its zero byte would have been stored as "nul", and this would then read 8.
    EXPECT_EQ(store.GetInt("nul"), 0);
}

TEST_F(PrefsStoreTest, StoringTheValueAKeyHoldsWritesNothing) {
    PrefsStore store(file, log);
    store.SetInt("Cat", 1);
    store.SetInt("Dog", 1);
    store.flush();
    ASSERT_EQ(store.transactions(), 1u);

    RawDb raw(file);
    // SQLite changes this number on one connection when a different connection commits to the
    // file. Read through raw, it therefore reveals any commit by the store.
    const long long version = raw.number("PRAGMA data_version");
    store.SetInt("Cat", 1);
    store.SetInt("Dog", 1);
    // The new value is compared with the held one when it is set, so nothing is even queued.
    EXPECT_EQ(store.pendingWrites(), 0u);
    store.flush();
    EXPECT_EQ(store.transactions(), 1u);
    // An unchanged version rules out an empty commit too, which a row count would not show.
    EXPECT_EQ(raw.number("PRAGMA data_version"), version);

    // Changed, then changed back before the frame ended: still one write at most.
    store.SetInt("Cat", 2);
    store.SetInt("Cat", 1);
    store.SetInt("Dog", 3);
    store.flush();
    // The first flush made one transaction and this one made the second. Setting Cat to 2 and back
    // to 1 added none of its own.
    EXPECT_EQ(store.transactions(), 2u);
    EXPECT_NE(raw.number("PRAGMA data_version"), version);
    EXPECT_EQ(raw.number("SELECT value FROM prefs WHERE key = 'Dog'"), 3);
}

TEST_F(PrefsStoreTest, ManyChangesReachTheFileInOneTransaction) {
    PrefsStore store(file, log);
    for (int i = 0; i < 1000; ++i) store.SetInt("key" + std::to_string(i), i);
    // key0 is set to 0, the same as a missing key reads, and still counts as a change. Otherwise
    // this would be 999.
    EXPECT_EQ(store.pendingWrites(), 1000u);
    store.flush();
    EXPECT_EQ(store.transactions(), 1u);
    // With nothing pending, flush starts no transaction, so calling it at the end of a quiet frame
    // costs no write.
    store.flush();
    EXPECT_EQ(store.transactions(), 1u);
    RawDb raw(file);
    EXPECT_EQ(raw.number("SELECT count(*) FROM prefs"), 1000);
    // The values 0 to 999 add up to 999 * 1000 / 2 = 499500, so a lost or repeated value would
    // show even when the number of rows is right.
    EXPECT_EQ(raw.number("SELECT sum(value) FROM prefs"), 999 * 1000 / 2);
}

TEST_F(PrefsStoreTest, AKeyStoredAsZeroIsStored) {
    {
        PrefsStore store(file, log);
        EXPECT_FALSE(store.HasKey("Zero"));
        // GetInt already answers 0 for this key, so a store that compared only the returned number
        // would drop the change. Whether the key exists has to count too.
        store.SetInt("Zero", 0);
        EXPECT_TRUE(store.HasKey("Zero"));
        EXPECT_EQ(store.pendingWrites(), 1u);
    }
    PrefsStore store(file, log);
    EXPECT_TRUE(store.HasKey("Zero"));
    EXPECT_EQ(store.GetInt("Zero"), 0);
}

TEST_F(PrefsStoreTest, AFailedWriteIsKeptTriedAgainAndReportedOnce) {
    PrefsStore store(file, log);
    store.SetInt("Cat", 1);
    store.flush();
    {
        RawDb other(file); // another copy of the game, in the middle of a write
        // Takes SQLite's write lock at once, without waiting for a first write, so the store's
        // transaction cannot go through until the COMMIT.
        other.exec("BEGIN IMMEDIATE");
        store.SetInt("Dog", 1);
        store.flush();
        // A second flush while the lock is held must neither lose the change nor log the failure
        // again.
        store.flush();
        EXPECT_EQ(store.pendingWrites(), 1u);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines().front().find(file.string()), std::string::npos) << log.lines().front();
        // The lock has to go before the loop below, which waits for the store to succeed.
        other.exec("COMMIT");
    }
    // This test leaves the store on its own clock, so it has to wait in real time. 300 tries of 10
    // ms allow about 3 seconds, which is longer than the one-second retry delay, and the loop ends
    // as soon as nothing is pending.
    for (int tries = 0; tries < 300 && store.pendingWrites() != 0; ++tries) {
        usleep(10'000);
        store.flush();
    }
    EXPECT_EQ(store.pendingWrites(), 0u);
    EXPECT_EQ(log.lines().size(), 2u); // and one line when saving works again
    EXPECT_EQ(RawDb(file).number("SELECT value FROM prefs WHERE key = 'Dog'"), 1);
}

TEST_F(PrefsStoreTest, AFailedSaveIsTriedAgainOnlyASecondLaterOnTheStoresClock) {
    std::int64_t now = 50'000;
    PrefsStore store(file, log);
    // The lambda holds now by reference, so adding to now moves the store's time. That is why now
    // is declared before the store and outlives it.
    store.setClock([&now] { return now; });
    store.SetInt("Cat", 1);
    store.flush();
    // A first save that works sets the baseline: the count stays at 1 until the retry succeeds.
    ASSERT_EQ(store.transactions(), 1u);

    RawDb other(file); // another copy of the game, holding the store
    other.exec("BEGIN IMMEDIATE");
    store.SetInt("Dog", 1);
    store.flush(); // fails: the lock is held
    ASSERT_EQ(store.pendingWrites(), 1u);
    ASSERT_EQ(log.lines().size(), 1u);

    // Still held a second later: the next try fails too, and waits its own second.
    now += PrefsStore::retryDelayMs;
    // This failure starts the delay afresh. The steps below are counted from here, not from the
    // first failure.
    store.flush();
    EXPECT_EQ(store.pendingWrites(), 1u);
    EXPECT_EQ(log.lines().size(), 1u) << "the failure is reported once";

    other.exec("COMMIT");
    // The steps add up. With a delay of 1000 ms the flushes come 0, 1 and 999 ms after the last
    // failure, all too early although the lock is gone.
    for (const std::int64_t step : {std::int64_t{0}, std::int64_t{1}, PrefsStore::retryDelayMs - 2}) {
        now += step;
        store.flush(); // the store could be written now, but the second is not over
        ASSERT_EQ(store.transactions(), 1u) << "tried again after " << step << " ms";
        ASSERT_EQ(store.pendingWrites(), 1u);
    }
    // The last millisecond completes the delay, so this is the first flush allowed to try. It pins
    // the limit as reached at exactly the delay, not one past it.
    now += 1;
    store.flush();
    EXPECT_EQ(store.pendingWrites(), 0u);
    EXPECT_EQ(store.transactions(), 2u);
    EXPECT_EQ(log.lines().size(), 2u); // saving works again
    EXPECT_EQ(other.number("SELECT value FROM prefs WHERE key = 'Dog'"), 1);
}

// Bad files ---------------------------------------------------------------

// A valid store with enough keys to fill several pages.
void makeStore(const fs::path& file, int keys) {
    test::QuietLog quiet;
    PrefsStore store(file, quiet);
    // Nothing is flushed here, because closing the store at the end of the function writes the
    // keys. When makeStore returns, the file is complete and no connection is open, so callers may
    // cut it or overwrite parts of it.
    for (int i = 0; i < keys; ++i) store.SetInt("a rather long picture name number " + std::to_string(i), 1);
}

std::string garbage(std::size_t size) {
    // The fixed seed makes garbage(n) return the same bytes on each call, so a test can call it
    // again to get the expected content instead of keeping a copy.
    std::mt19937 gen(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(gen());
    return bytes;
}

// One kind of unusable thing at the store's path. make receives a path where nothing exists yet
// and must leave no connection open, since the store is opened straight afterwards.
struct BadFileCase {
    const char* name;
    const char* reason; // a part of the logged line
    std::function<void(const fs::path&)> make;
};

const BadFileCase badFileCases[] = {
    {"garbage bytes", "not a database", [](const fs::path& f) { writeBytes(f, garbage(8192)); }},
    {"a short text file", "not a database", [](const fs::path& f) { writeBytes(f, "my progress\n"); }},
    {"a truncated store", "",
     [](const fs::path& f) {
         // 3000 keys spread over many pages, so cutting the file in half removes pages that the
         // intact header at the start still counts.
         makeStore(f, 3000);
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"a store with a damaged page", "",
     [](const fs::path& f) {
         makeStore(f, 3000);
         std::string bytes = readBytes(f);
         const std::string junk = garbage(4096);
         // Rounds the middle down to a multiple of 4096. For a file of 200000 bytes, 100000 / 4096
         // is 24 and 24 * 4096 is 98304. One aligned block is replaced by the same number of
         // bytes, so the size and the header stay right and only the content is damaged.
         bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, junk);
         writeBytes(f, bytes);
     }},
    {"a folder in its place", "folder",
     [](const fs::path& f) {
         fs::create_directory(f);
         // A file inside shows whether the folder is moved whole, with its contents.
         writeBytes(f / "keep-me.txt", "a child's drawing");
     }},
    {"a database without the table", "without a prefs table",
     [](const fs::path& f) { RawDb(f).exec("CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"a prefs table of another shape", "other columns",
     [](const fs::path& f) { RawDb(f).exec("CREATE TABLE prefs(name TEXT, score REAL, extra BLOB)"); }},
    {"a value that is not an integer", "32-bit integer",
     [](const fs::path& f) {
         RawDb raw(f);
         // The same column names and types as a good table, so the shape gives no reason to refuse
         // the file and only the stored value does.
         raw.exec("CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL)");
         // SQLite does not enforce column types here: text that is no number stays text in an
         // INTEGER column, and the insert succeeds. Only a look at the values themselves can find
         // it.
         raw.exec("INSERT INTO prefs VALUES('Cat', 1), ('Dog', 'lots')");
     }},
    {"a FIFO", "not a regular file", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
    {"another program's database", "without a prefs table",
     [](const fs::path& f) {
         RawDb raw(f);
         // The journal mode is recorded in the database, so this is a healthy file in the mode the
         // game also uses. Only the tables show that it belongs to something else.
         raw.exec("PRAGMA journal_mode = WAL");
         raw.exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)");
         raw.exec("CREATE TABLE tags(note INTEGER REFERENCES notes(id), tag TEXT)");
         raw.exec("INSERT INTO notes(body) VALUES('shopping'), ('dentist on Tuesday')");
         raw.exec("CREATE INDEX tags_by_note ON tags(note)");
     }},
    {"a value beyond 32 bits", "32-bit integer",
     [](const fs::path& f) {
         RawDb raw(f);
         raw.exec("CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL)");
         // The number fits SQLite's 64-bit integers but lies above INT_MAX, 2147483647, so reading
         // it as an int would give some other value without an error. Cat is a good row, yet the
         // test expects the whole file to be refused.
         raw.exec("INSERT INTO prefs VALUES('Cat', 1), ('Dog', 9999999999)");
     }},
    // Good keys, but SQL of someone else's that runs on every write.
    {"a prefs table with a trigger", "trigger \"wipe\"",
     [](const fs::path& f) {
         // The store makes its own table first, so the trigger is the only thing that sets this
         // file apart from a good one.
         makeStore(f, 5);
         // On each insert the trigger deletes all rows but the new one, so saving one key would
         // lose the rest of the progress.
         RawDb(f).exec(
             "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key <> NEW.key; END");
     }},
    {"a view beside the prefs table", "view \"seen\"",
     [](const fs::path& f) {
         makeStore(f, 5);
         RawDb(f).exec("CREATE VIEW seen AS SELECT key FROM prefs WHERE value = 1");
     }},
    {"an index on an expression", "index \"by_length\"",
     [](const fs::path& f) {
         makeStore(f, 5);
         RawDb(f).exec("CREATE INDEX by_length ON prefs(length(key))");
     }},
    {"a prefs table whose keys ignore letter case", "not made the way the game makes it",
     [](const fs::path& f) {
         RawDb raw(f);
         // Under NOCASE "Cat" and "cat" count as one primary key, so two keys the game tells apart
         // could not both be stored. The column names and types alone look right.
         raw.exec("CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, value INTEGER NOT NULL)");
         raw.exec("INSERT INTO prefs VALUES('Cat', 1)");
     }},
    {"a database holding only a view", "without a prefs table",
     [](const fs::path& f) { RawDb(f).exec("CREATE VIEW numbers AS SELECT 1 AS one"); }},
};

// What was at the path, to show that it was set aside untouched.
std::map<std::string, std::string> snapshot(const fs::path& at) {
    // Maps names to contents, so the order in which a folder is listed makes no difference to a
    // comparison.
    std::map<std::string, std::string> files;
    // symlink_status looks at the thing itself without following a link. This check has to come
    // first, because the last branch would open the FIFO.
    if (fs::is_fifo(fs::symlink_status(at))) {
        files[""] = "a FIFO"; // reading it would wait for a writer
    } else if (fs::is_directory(at)) {
        // Names are taken relative to the folder, so a snapshot made before the move equals one
        // made after it under another name.
        for (const auto& entry : fs::recursive_directory_iterator(at))
            files[fs::relative(entry.path(), at).string()] = readBytes(entry.path());
    } else {
        files[""] = readBytes(at);
    }
    return files;
}

TEST_F(PrefsStoreTest, ABadFileIsSetAsideAndTheStoreStartsEmpty) {
    for (const BadFileCase& c : badFileCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so nothing set aside by one case can be met by the next.
        test::TempDir caseDir;
        const fs::path f = caseDir.path() / "progress.sqlite3";
        c.make(f);
        if (std::string_view(c.name) == "a FIFO" && !fs::is_fifo(fs::symlink_status(f))) {
            std::printf("skipped a FIFO: this file system makes none\n"); // the browser build's
            continue;
        }
        // Must be taken before the store opens, because opening is what moves the bad file away.
        const auto before = snapshot(f);
        test::QuietLog caseLog;
        {
            PrefsStore store(f, caseLog);
            ASSERT_EQ(caseLog.lines().size(), 1u);
            const std::string line = caseLog.lines().front();
            EXPECT_NE(line.find(f.string()), std::string::npos) << line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
            // An assertion rather than an expectation, since the checks that follow all use this
            // path.
            ASSERT_FALSE(store.setAside().empty());
            EXPECT_NE(line.find(store.setAside().string()), std::string::npos) << line;
            EXPECT_EQ(store.setAside().parent_path(), f.parent_path());
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both maps, with all their
            // binary content, on a mismatch.
            EXPECT_TRUE(snapshot(store.setAside()) == before)
                << "the set-aside file differs from the bad one";

            EXPECT_TRUE(store.persistent());
            // Several of the bad files hold a valid row for Cat. It must not be taken over: a file
            // is used as a whole or not at all.
            EXPECT_FALSE(store.HasKey("Cat"));
            EXPECT_EQ(store.GetInt("a rather long picture name number 1"), 0);
            store.SetInt("Fresh", 1);
        }
        // The fresh store is a good one.
        test::QuietLog again;
        PrefsStore reopened(f, again);
        // Silence shows that the fresh file is not itself judged bad, which would put the player's
        // progress aside again at each start.
        EXPECT_TRUE(again.lines().empty());
        EXPECT_EQ(reopened.GetInt("Fresh"), 1);
    }
}

TEST_F(PrefsStoreTest, TwoBadFilesInARowGetTwoNames) {
    writeBytes(file, garbage(100));
    fs::path first;
    {
        PrefsStore store(file, log);
        // Copied out because the store is gone by the time the second bad file is handled.
        first = store.setAside();
    }
    writeBytes(file, "second bad file");
    PrefsStore store(file, log);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(store.setAside().empty());
    // The same path goes bad twice in quick succession. A repeated name would let the second file
    // overwrite the first.
    EXPECT_NE(store.setAside(), first);
    EXPECT_EQ(readBytes(first), garbage(100));
    EXPECT_EQ(readBytes(store.setAside()), "second bad file");
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(PrefsStoreTest, TheJournalOfABadFileMovesWithIt) {
    writeBytes(file, garbage(4096));
    // SQLite looks for a write-ahead log under the database's name plus "-wal". Left behind, this
    // one would lie beside the fresh store as if it were its own.
    writeBytes(file.string() + "-wal", "stale journal");
    PrefsStore store(file, log);
    ASSERT_FALSE(store.setAside().empty());
    EXPECT_EQ(readBytes(store.setAside().string() + "-wal"), "stale journal");
    store.SetInt("Fresh", 1);
    store.flush();
    // The new store can commit, so no remains of the old log stand in its way.
    EXPECT_EQ(store.transactions(), 1u);
}

TEST_F(PrefsStoreTest, WithNoUsableFolderItKeepsGoingInMemory) {
    const fs::path blocker = dir.path() / "not-a-folder";
    writeBytes(blocker, "a plain file where the data folder should be");
    // The path runs through a plain file, so no folder can be made there. Unlike permission bits,
    // this stops root as well.
    const fs::path f = blocker / "progress.sqlite3";
    PrefsStore store(f, log);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines().front().find(f.string()), std::string::npos) << log.lines().front();
    EXPECT_NE(log.lines().front().find("memory"), std::string::npos) << log.lines().front();
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.setAside().empty());
    EXPECT_EQ(readBytes(blocker), "a plain file where the data folder should be");

    store.SetInt("Cat", 1);
    store.flush();
    EXPECT_EQ(store.GetInt("Cat"), 1);
    // With no file to write to, flush leaves nothing pending, so a memory-only store does not
    // retry or log for the rest of the run.
    EXPECT_EQ(store.pendingWrites(), 0u);
    EXPECT_EQ(log.lines().size(), 1u);
}

// Files the player may not read or write. Root reads everything, so as root the
// case runs in a child process that has given up its rights.
std::optional<std::string> runUnprivileged(const fs::path& folder,
                                           const std::function<std::string()>& check) {
    // Three results are possible: no value when the check could not be run here, an empty string
    // when it passed, and otherwise a text saying what failed.
    if (geteuid() != 0) return check();
    // The child gives up root, so the folder is handed to the id it will use. Files inside keep
    // their owner and mode.
    if (chown(folder.c_str(), 65534, 65534) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == -1) return std::nullopt;
    if (child == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Exit code 77 stands for "could not be tried" and becomes an empty optional in
        // the parent.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(77);
        // Owning the folder is not enough if one above it is closed to this user, so the child
        // tries the access before it trusts the check's answer.
        if (access(folder.c_str(), R_OK | W_OK | X_OK) != 0) _exit(77);
        // A GoogleTest failure recorded in the child would never reach the parent's results, which
        // is why check returns its verdict as text.
        const std::string failure = check();
        if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
        // _exit skips exit handlers and the flushing of buffers copied from the parent, so no
        // output appears twice.
        _exit(failure.empty() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 77)
        return std::nullopt;
    return WEXITSTATUS(status) == 0 ? "" : "the unprivileged check failed (see its output above)";
}

// A store with progress in it: a won level and a seen picture.
void makeProgress(const fs::path& file) {
    test::QuietLog quiet;
    // Closing on return writes both keys, so the file is finished before a caller copies, mounts
    // or fills anything.
    PrefsStore store(file, quiet);
    store.SetInt("Level1Button", 1);
    store.SetInt("Cat", 1);
}

// A file the game may read but not write, by the means that hold for whoever
// runs the test: a read-only mount for root, permissions for anyone else.
struct ReadOnlyCase {
    const char* name;
    // Makes the store at folder/progress.sqlite3 read-only; keeps what it needs
    // alive in hold; an empty result, or the reason it cannot here.
    std::function<std::string(const fs::path& folder, std::vector<ScopedMount>& hold)> make;
};

const ReadOnlyCase readOnlyCases[] = {
    {"a read-only file",
     [](const fs::path& folder, std::vector<ScopedMount>& hold) -> std::string {
         const fs::path f = folder / "progress.sqlite3";
         makeProgress(f);
         // Permission bits do not stop root, so a chmod would prove nothing there. Root takes the
         // mount below instead.
         if (geteuid() != 0) return chmod(f.c_str(), 0444) == 0 ? "" : "cannot make the file read-only";
         // Binding the file onto itself gives it a mount of its own, which can be made read-only
         // without touching the rest of the file system.
         auto mount = ScopedMount::make("--bind", f, f);
         if (!mount || !mount->remountReadOnly()) return "cannot mount the file read-only here";
         hold.push_back(std::move(*mount));
         return "";
     }},
    // The file itself can be written; only its folder, where SQLite makes its
    // journal, cannot. For root the folder is mounted read-only with the file
    // mounted writable inside it.
    {"a writable file in a read-only folder",
     [](const fs::path& folder, std::vector<ScopedMount>& hold) -> std::string {
         const fs::path f = folder / "progress.sqlite3";
         makeProgress(f);
         if (geteuid() != 0)
             return chmod(folder.c_str(), 0555) == 0 ? "" : "cannot make the folder read-only";
         auto whole = ScopedMount::make("--bind", folder, folder);
         if (!whole || !whole->remountReadOnly()) return "cannot mount the folder read-only here";
         // Handed over before the second mount is tried, so hold already owns this one if the next
         // step returns early.
         hold.push_back(std::move(*whole));
         // Unmounting the folder takes the file's mount along, in whichever order.
         auto file = ScopedMount::make("--bind", f, f);
         if (!file || !file->remountWritable()) return "cannot mount the file writable here";
         hold.push_back(std::move(*file));
         // The mounts are tested by their effect. Even for root, access refuses writing on a
         // read-only mount, so the second half tells whether the folder is really closed.
         if (access(f.c_str(), W_OK) != 0 || access(folder.c_str(), W_OK) == 0)
             return "the mounts do not give a writable file in a read-only folder";
         return "";
     }},
};

TEST_F(PrefsStoreTest, AReadOnlyStoreIsReadAndNewProgressIsKeptInMemory) {
    for (const ReadOnlyCase& c : readOnlyCases) {
        SCOPED_TRACE(c.name);
        test::TempDir caseDir;
        const fs::path f = caseDir.path() / "progress.sqlite3";
        std::map<std::string, std::string> before;
        {
            std::vector<ScopedMount> hold;
            // A case that cannot be set up is skipped by hand, because GTEST_SKIP would leave the
            // whole test and the other case with it.
            if (const std::string skip = c.make(caseDir.path(), hold); !skip.empty()) {
                std::printf("skipped %s: %s\n", c.name, skip.c_str());
                continue;
            }
            // Read once the case is read-only and before the store opens, so any journal or
            // temporary file the store makes would appear as an extra name afterwards.
            for (const auto& entry : fs::directory_iterator(caseDir.path()))
                before[entry.path().filename().string()] = readBytes(entry.path());
            test::QuietLog caseLog;
            {
                PrefsStore store(f, caseLog);
                ASSERT_EQ(caseLog.lines().size(), 1u);
                const std::string line = caseLog.lines().front();
                EXPECT_NE(line.find(f.string()), std::string::npos) << line;
                EXPECT_NE(line.find("memory"), std::string::npos) << line;
                EXPECT_TRUE(store.readOnly());
                EXPECT_FALSE(store.persistent());
                EXPECT_TRUE(store.setAside().empty());
                EXPECT_EQ(store.GetInt("Level1Button"), 1) << "the progress in the file is read";
                EXPECT_EQ(store.GetInt("Cat"), 1);
                store.SetInt("Level2Button", 1);
                store.flush();
                EXPECT_EQ(store.GetInt("Level2Button"), 1);
                // The new value counts as dealt with although it went nowhere, so later flushes
                // have nothing to retry.
                EXPECT_EQ(store.pendingWrites(), 0u);
            }
            // Checked after the store has closed, so a second warning at quit would be caught as
            // well.
            EXPECT_EQ(caseLog.lines().size(), 1u) << "one line for the whole run";
            std::map<std::string, std::string> after;
            for (const auto& entry : fs::directory_iterator(caseDir.path()))
                after[entry.path().filename().string()] = readBytes(entry.path());
            EXPECT_TRUE(after == before) << "the folder was changed";
        }
        // The block above has ended and the mounts in hold with it. The permission bits set for an
        // ordinary user are undone here, so that the file can be written again and the folder
        // cleared.
        chmod(caseDir.path().c_str(), 0700);
        chmod(f.c_str(), 0644);
        // Once writable again, the file is the store it was.
        test::QuietLog again;
        PrefsStore reopened(f, again);
        EXPECT_TRUE(again.lines().empty());
        EXPECT_EQ(reopened.GetInt("Level1Button"), 1);
    }
}

TEST_F(PrefsStoreTest, ADamagedStoreThatCannotBeWrittenIsLeftAsItIs) {
    makeStore(file, 3000);
    std::string bytes = readBytes(file);
    // The same damage as in the table of bad files: one aligned block in the middle. bytes then
    // holds exactly what was written, for the comparison at the end.
    bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, garbage(4096));
    writeBytes(file, bytes);
    std::vector<ScopedMount> hold;
    if (geteuid() == 0) {
        // hold is a local, so the mount is released before the fixture's folder is removed.
        auto mount = ScopedMount::make("--bind", dir.path(), dir.path());
        if (!mount || !mount->remountReadOnly()) GTEST_SKIP() << "cannot mount the folder read-only here";
        hold.push_back(std::move(*mount));
    } else {
        // Without write permission on the folder, nothing in it can be renamed or created, so the
        // damaged file cannot be set aside.
        ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    }
    {
        PrefsStore store(file, log);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines().front().find("damaged"), std::string::npos) << log.lines().front();
        EXPECT_TRUE(store.setAside().empty());
        EXPECT_FALSE(store.persistent());
        // Much of the file is still sound, but nothing from a damaged store is offered as
        // progress.
        EXPECT_FALSE(store.HasKey("a rather long picture name number 1"));
        store.SetInt("Cat", 1);
        store.flush();
        EXPECT_EQ(store.GetInt("Cat"), 1);
    }
    EXPECT_EQ(readBytes(file), bytes);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    // No renamed copy, no journal and no fresh store: the one file is all there is.
    EXPECT_EQ(names, std::vector<std::string>{"progress.sqlite3"});
}

TEST_F(PrefsStoreTest, AFileTheGameMayNotReadIsLeftAsItIs) {
    makeStore(file, 10);
    const std::string before = readBytes(file);
    // Done before rights are given up. When root runs the test the file stays root's, so the child
    // can neither read it nor change its mode.
    ASSERT_EQ(chmod(file.c_str(), 0000), 0);
    // Failures come back as text because this may run in the child process, where expectations
    // would be lost.
    const auto result = runUnprivileged(dir.path(), [&]() -> std::string {
        test::QuietLog quiet;
        PrefsStore store(file, quiet);
        if (quiet.lines().size() != 1)
            return "expected one log line, got " + std::to_string(quiet.lines().size());
        if (quiet.lines().front().find(file.string()) == std::string::npos)
            return "the line does not name the file: " + quiet.lines().front();
        if (!store.setAside().empty()) return "the file was set aside";
        // A store that claimed a file would promise to keep progress it cannot write.
        if (store.persistent()) return "the store claims a file";
        store.SetInt("Cat", 1);
        store.flush();
        if (store.GetInt("Cat") != 1) return "a value was lost from memory";
        return "";
    });
    if (!result) GTEST_SKIP() << "cannot give up root's rights here";
    EXPECT_EQ(*result, "");
    // Readable again, so that an ordinary user running the tests can compare the bytes too.
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(readBytes(file), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"progress.sqlite3"});
}

TEST_F(PrefsStoreTest, ADanglingLinkIsLeftAloneAndNothingIsMadeAtItsEnd) {
    const fs::path target = dir.path() / "unplugged" / "progress.sqlite3";
    // Only the folder is made. The link therefore points to a file that does not exist, in a place
    // where one could be created.
    fs::create_directory(dir.path() / "unplugged");
    fs::create_symlink(target, file);
    {
        PrefsStore store(file, log);
        ASSERT_EQ(log.lines().size(), 1u);
        // The line names the link's target, which is the path that tells the player what is
        // missing.
        EXPECT_NE(log.lines().front().find(target.string()), std::string::npos) << log.lines().front();
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(store.setAside().empty());
        store.SetInt("Cat", 1);
        store.flush();
        EXPECT_EQ(store.GetInt("Cat"), 1);
    }
    // symlink_status looks at the link itself. Plain status would follow it and report that
    // nothing is there.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(fs::read_symlink(file), target);
    // SQLite follows links and, when asked to create, would make a new file here. The store has to
    // notice the broken link before it opens anything.
    EXPECT_FALSE(fs::exists(target));
}

// A full disk, on a small file system of its own (root only).
TEST_F(PrefsStoreTest, AFullDiskKeepsTheFileAndSavesOnceThereIsRoomAgain) {
    const fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    auto mount = ScopedMount::make("-t tmpfs -o size=256k", "tmpfs", disk);
    if (!mount) GTEST_SKIP() << "a full disk needs a small tmpfs, which only root can mount here";
    const fs::path f = disk / "progress.sqlite3";
    // The progress has to be saved before the disk is filled, or there would be nothing to read
    // back.
    makeProgress(f);
    const std::string before = readBytes(f);
    // Fill the disk to its last byte.
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        // Large blocks fill most of the space quickly. Each is flushed at once because the
        // stream's buffer would otherwise hide the moment the disk refuses more.
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) filler.flush();
    }
    {
        // Single bytes take up what was left when a whole block no longer fitted.
        std::ofstream crumbs(disk / "crumbs", std::ios::binary);
        while (crumbs.put('x')) crumbs.flush();
    }
    {
        PrefsStore store(f, log);
        std::int64_t now = 0;
        store.setClock([&] { return now; });
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines().front().find(f.string()), std::string::npos) << log.lines().front();
        // The file is sound and only the space is missing, so treating the error as damage would
        // put good progress aside.
        EXPECT_TRUE(store.setAside().empty()) << log.lines().front();
        EXPECT_EQ(readBytes(f), before);
        EXPECT_EQ(store.GetInt("Level1Button"), 1) << "the progress in the file is read";
        store.SetInt("Level2Button", 1);
        store.flush();
        EXPECT_EQ(store.GetInt("Level2Button"), 1);
        // Unlike on a read-only file, the change stays pending, because space can come back during
        // the run.
        EXPECT_EQ(store.pendingWrites(), 1u) << "kept for the next try";

        fs::remove(disk / "filler");
        fs::remove(disk / "crumbs");
        // There is room again, but one millisecond of the delay is left, so this flush must not
        // try.
        now += PrefsStore::retryDelayMs - 1;
        store.flush();
        EXPECT_EQ(store.pendingWrites(), 1u) << "tried again before the delay";
        now += 1;
        store.flush();
        EXPECT_EQ(store.pendingWrites(), 0u);
        EXPECT_EQ(store.GetInt("Level1Button"), 1);
        // The first line came when the store was opened on the full disk. The failed flush in
        // between added none.
        EXPECT_EQ(log.lines().size(), 2u) << "one line when saving works again";
    }
    test::QuietLog again;
    PrefsStore reopened(f, again);
    EXPECT_TRUE(again.lines().empty());
    EXPECT_EQ(reopened.GetInt("Level1Button"), 1);
    EXPECT_EQ(reopened.GetInt("Level2Button"), 1);
    EXPECT_EQ(reopened.GetInt("Cat"), 1);
}

// Another process holding the store ----------------------------------------

// Whether a test may start a second process (the browser build has none).
bool secondProcessPossible() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

// A second program that opens the store and holds it in BEGIN EXCLUSIVE (and
// writes a key of its own) until released.
class ExclusiveHolder {
public:
    // Returns only once the other process holds the lock, so a test may rely on it from the next
    // line on. One pipe carries "locked" from the child, the other carries "release" to it.
    explicit ExclusiveHolder(const fs::path& file) {
        int locked[2], release[2];
        if (pipe(locked) != 0 || pipe(release) != 0) throw std::runtime_error("no pipe");
        child_ = fork();
        if (child_ == -1) throw std::runtime_error("cannot fork");
        if (child_ == 0) {
            // The child drops the ends it does not use. If it kept the writing end of release, its
            // own copy would hold the pipe open and the read below would never end.
            close(locked[0]);
            close(release[1]);
            int status = 1;
            try {
                // Opened after the fork, so the connection belongs to the child alone.
                RawDb raw(file);
                raw.exec("BEGIN EXCLUSIVE");
                raw.exec("INSERT INTO prefs(key, value) VALUES('Held', 1)");
                const char ready = 'x';
                // Sent only after the insert, so the parent goes on with the lock taken and a
                // change waiting to be committed.
                if (write(locked[1], &ready, 1) == 1) {
                    char done = 0;
                    // No byte is ever sent. read blocks until the parent closes its end and then
                    // returns 0. The same happens if the parent dies, so the child is not left
                    // holding the lock.
                    while (read(release[0], &done, 1) > 0) {
                    }
                    raw.exec("COMMIT");
                    status = 0;
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "the holder failed: %s\n", e.what());
            }
            // Leaves without running on into the parent's tests. raw is already closed here, since
            // it ended with the try block.
            _exit(status);
        }
        // The parent must close its copy of this end. If the child dies before it is ready, the
        // read below then returns 0 instead of waiting for good.
        close(locked[1]);
        close(release[0]);
        release_ = release[1];
        char ready = 0;
        const bool holding = read(locked[0], &ready, 1) == 1;
        close(locked[0]);
        if (!holding) {
            // The destructor does not run for an object whose constructor throws, so the child is
            // ended and collected here.
            this->release();
            throw std::runtime_error("the holder could not lock " + file.string());
        }
    }
    ~ExclusiveHolder() { release(); }
    ExclusiveHolder(const ExclusiveHolder&) = delete;
    ExclusiveHolder& operator=(const ExclusiveHolder&) = delete;

    // Commits and ends the holder; true when it did so cleanly.
    bool release() {
        // After the first call this only repeats the result, so a test may release by hand and the
        // destructor does no harm later.
        if (child_ <= 0) return committed_;
        // Closing the pipe is the signal to commit, so it has to come before the wait. The other
        // way round, both processes would wait for each other.
        close(release_);
        int status = 0;
        // Exit status 0 is reached only after the COMMIT, so true also means that the row Held is
        // in the file and the lock is gone.
        committed_ = waitpid(child_, &status, 0) == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        child_ = 0;
        return committed_;
    }

private:
    // 0 means that no holder is running, either because none was started or because it has been
    // collected.
    pid_t child_ = 0;
    int release_ = -1;
    bool committed_ = false;
};

// The two journals a store can have: WAL as the game sets it up, and SQLite's
// rollback journal, where an exclusive lock keeps readers out too.
struct JournalCase {
    const char* name;
    const char* mode;
};
const JournalCase journalCases[] = {{"WAL", "WAL"}, {"rollback journal", "DELETE"}};

void makeProgressWithJournal(const fs::path& file, const char* mode) {
    makeProgress(file);
    // makeProgress has closed its store by now. SQLite can leave WAL mode only when no other
    // connection has the file open.
    RawDb(file).exec(std::string("PRAGMA journal_mode = ") + mode);
}

// How many rows of the file hold key with the value 1.
long long countOf(const fs::path& file, const std::string& key) {
    // Opens read-only, so looking never creates or changes the file. The result is 0 when the row
    // is missing but -1 when the file could not be read, so expecting 0 is not met by a failure.
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    long long count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key = ?1 AND value = 1", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return count;
}

TEST_F(PrefsStoreTest, AStoreLockedByAnotherProgramIsReadKeptAndSavedToLater) {
    if (!secondProcessPossible()) GTEST_SKIP() << "this build starts no second process";
    for (const JournalCase& c : journalCases) {
        SCOPED_TRACE(c.name);
        test::TempDir caseDir;
        const fs::path f = caseDir.path() / "progress.sqlite3";
        makeProgressWithJournal(f, c.mode);
        test::QuietLog caseLog;
        std::int64_t now = 0;
        {
            // Declared before the store, so that if an assertion leaves the block early the store
            // closes first and the holder after it.
            ExclusiveHolder holder(f);
            PrefsStore store(f, caseLog);
            store.setClock([&now] { return now; });
            EXPECT_TRUE(store.setAside().empty()) << "a locked store is no damaged one";
            EXPECT_TRUE(fs::is_regular_file(f));
            for (const std::string& line : caseLog.lines())
                EXPECT_EQ(line.find("set aside"), std::string::npos) << line;
            // Both journals must give this answer, although in rollback mode the lock shuts
            // ordinary readers out.
            EXPECT_EQ(store.GetInt("Level1Button"), 1) << "the progress in the file is read";
            EXPECT_EQ(store.GetInt("Cat"), 1);

            store.SetInt("Level2Button", 1);
            store.flush();
            EXPECT_EQ(store.pendingWrites(), 1u) << "the lock is held: nothing can be written yet";
            ASSERT_TRUE(holder.release());

            // The failed flush happened at time 0, so this reaches exactly the end of the delay.
            now += PrefsStore::retryDelayMs;
            store.flush();
            EXPECT_EQ(store.pendingWrites(), 0u) << "saving is tried again once the lock is gone";
            EXPECT_EQ(store.GetInt("Level1Button"), 1);
        }
        EXPECT_EQ(countOf(f, "Level2Button"), 1);
        EXPECT_EQ(countOf(f, "Level1Button"), 1);
        // A store that saved by replacing the whole file would wipe out the row the holder
        // committed in the meantime.
        EXPECT_EQ(countOf(f, "Held"), 1) << "the other program's write is kept";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(caseDir.path()))
            names.push_back(entry.path().filename());
        for (const std::string& name : names) EXPECT_EQ(name.find(".bad-"), std::string::npos) << name;
    }
}

// A run whose store is held by another program from start to quit.
TEST_F(PrefsStoreTest, AWinThatCannotBeSavedByQuitIsKeptAndSavedAtTheNextStart) {
    if (!secondProcessPossible()) GTEST_SKIP() << "this build starts no second process";
    // The rollback journal is the harder case here, since the lock stops reading as well as
    // writing.
    makeProgressWithJournal(file, "DELETE");
    const fs::path pending = PendingProgress::besideStore(file);
    {
        ExclusiveHolder holder(file);
        {
            PrefsStore store(file, log);
            store.setClock([] { return std::int64_t{0}; }); // no retry during the run
            store.SetInt("Level2Button", 1);
            // A newline, spaces and a percent sign in the key, all of which the pending file must
            // escape to keep one entry on one line.
            store.SetInt("a name with\na newline and 100% odd", 1);
            store.flush();
            // Drops the lines from opening and from the failed flush, so that what is taken after
            // the block was logged by closing alone.
            log.takeNew();
        }
        const auto quit = log.takeNew();
        ASSERT_EQ(quit.size(), 1u) << "one line at quit";
        EXPECT_NE(quit.front().find(file.string()), std::string::npos) << quit.front();
        EXPECT_NE(quit.front().find(pending.string()), std::string::npos) << quit.front();
        EXPECT_NE(quit.front().find("2 changes"), std::string::npos) << quit.front();
        ASSERT_TRUE(holder.release());
    }
    ASSERT_TRUE(fs::is_regular_file(pending));
    // 0 rather than -1 shows that the file could be read and the row is truly not there.
    EXPECT_EQ(countOf(file, "Level2Button"), 0) << "the store itself could not be written";

    {
        PrefsStore store(file, log);
        EXPECT_EQ(store.GetInt("Level2Button"), 1);
        EXPECT_EQ(store.GetInt("a name with\na newline and 100% odd"), 1);
        EXPECT_EQ(store.GetInt("Level1Button"), 1);
        // Nobody called flush on this store: taking over the pending file and saving it both
        // happen while it opens.
        EXPECT_EQ(store.pendingWrites(), 0u) << "saved at the start";
        const auto start = log.takeNew();
        ASSERT_EQ(start.size(), 1u);
        EXPECT_NE(start.front().find("saved"), std::string::npos) << start.front();
    }
    EXPECT_EQ(countOf(file, "Level2Button"), 1);
    EXPECT_FALSE(fs::exists(pending)) << "once in the store, the pending file goes";
    EXPECT_EQ(PrefsStore(file, log).GetInt("Level2Button"), 1);
    EXPECT_TRUE(log.takeNew().empty()) << "the next start has nothing to say";
}

TEST_F(PrefsStoreTest, TheLastTryAtQuitSavesOnceTheLockIsGone) {
    if (!secondProcessPossible()) GTEST_SKIP() << "this build starts no second process";
    makeProgressWithJournal(file, "DELETE");
    {
        ExclusiveHolder holder(file);
        PrefsStore store(file, log);
        store.setClock([] { return std::int64_t{0}; }); // the run itself never tries again
        store.SetInt("Level2Button", 1);
        store.flush();
        ASSERT_EQ(store.pendingWrites(), 1u);
        // The lock goes while a change is still pending and the clock stands still, so only the
        // closing of the store can save it.
        ASSERT_TRUE(holder.release());
        log.takeNew();
    }
    EXPECT_EQ(countOf(file, "Level2Button"), 1) << "the win reaches the store at quit";
    EXPECT_FALSE(fs::exists(PendingProgress::besideStore(file)));
    EXPECT_TRUE(log.takeNew().empty()) << "nothing to report at quit";
}

// A full disk at start and at quit: the pending file goes to the spare folder
// on another disk (root only: the small disk is a tmpfs of its own).
TEST_F(PrefsStoreTest, OnAFullDiskWhatCannotBeSavedIsKeptInTheSpareFolder) {
    const fs::path disk = dir.path() / "disk";
    const fs::path spare = dir.path() / "cache";
    fs::create_directory(disk);
    auto mount = ScopedMount::make("-t tmpfs -o size=256k", "tmpfs", disk);
    if (!mount) GTEST_SKIP() << "a full disk needs a small tmpfs, which only root can mount here";
    const fs::path f = disk / "progress.sqlite3";
    makeProgress(f);
    // Used twice, because the space is freed in between. It fills in blocks first and then byte by
    // byte, up to the last free byte.
    const auto fill = [&] {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) filler.flush();
        std::ofstream crumbs(disk / "crumbs", std::ios::binary);
        while (crumbs.put('x')) crumbs.flush();
    };
    fill();
    fs::path kept;
    {
        PrefsStore store(f, log, spare);
        // The last place is the spare folder, whose name for the file is picked up here for the
        // checks after the store has closed.
        ASSERT_EQ(store.pendingPlaces().size(), 2u);
        kept = store.pendingPlaces().back().file();
        store.SetInt("Level2Button", 1);
        store.flush();
        log.takeNew();
    }
    const auto quit = log.takeNew();
    ASSERT_EQ(quit.size(), 1u);
    // The test never made this folder, so the store must have created it when it needed it.
    EXPECT_EQ(kept.parent_path(), spare);
    EXPECT_NE(quit.front().find(kept.string()), std::string::npos) << quit.front();
    // The full disk must not be left with an empty or half-written pending file, which the next
    // start would find.
    EXPECT_FALSE(fs::exists(PendingProgress::besideStore(f)));
    ASSERT_TRUE(fs::is_regular_file(kept));

    fs::remove(disk / "filler");
    fs::remove(disk / "crumbs");
    {
        PrefsStore store(f, log, spare);
        EXPECT_EQ(store.GetInt("Level2Button"), 1);
        EXPECT_EQ(store.pendingWrites(), 0u);
    }
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_EQ(countOf(f, "Level2Button"), 1);

    // Full with no spare folder that can be written: the line says what is lost.
    fill();
    // A plain file where the folder should be cannot be written into even by root, who runs this
    // test.
    writeBytes(dir.path() / "no-folder", "a file where the spare folder should be");
    {
        PrefsStore store(f, log, dir.path() / "no-folder");
        store.SetInt("Level3Button", 1);
        // Discards the lines from opening, so that lost holds only what is logged at quit.
        log.takeNew();
    }
    const auto lost = log.takeNew();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_NE(lost.front().find("1 change is lost"), std::string::npos) << lost.front();
}

TEST_F(PrefsStoreTest, ABadPendingFileIsSetAsideAndTheStoreWorks) {
    makeProgress(file);
    const fs::path pending = PendingProgress::besideStore(file);
    writeBytes(pending, "peekapair pending progress 1\n1 Level2Button\nlots Level3Button\n");
    {
        PrefsStore store(file, log);
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string line = log.lines().front();
        EXPECT_NE(line.find(pending.string()), std::string::npos) << line;
        EXPECT_NE(line.find("line 3"), std::string::npos) << line;
        EXPECT_FALSE(store.HasKey("Level2Button")) << "a bad file is used not at all";
        EXPECT_EQ(store.GetInt("Level1Button"), 1);
        store.SetInt("Dog", 1);
    }
    EXPECT_FALSE(fs::exists(pending));
    std::vector<fs::path> aside;
    // The new name is found by the part that marks a set-aside pending file, so the check does not
    // depend on how the name ends.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().find(".pending.bad-") != std::string::npos)
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside.front()), "peekapair pending progress 1\n1 Level2Button\nlots Level3Button\n");
    EXPECT_EQ(countOf(file, "Dog"), 1);
}

TEST(PendingProgressFormat, EveryKeyRoundTripsOnItsOwnLine) {
    std::map<std::string, int> values = {{"Level7Button", 1},
                                         {"", 2},
                                         {"100% sure", INT_MIN},
                                         {"two\nlines\r\n", INT_MAX},
                                         {"\x1b[31mred", 0},
                                         {std::string("nul\0inside", 10), -5},
                                         {"\xF0\x9F\x90\xB6 \xff\xfe", 3}};
    std::string every;
    // One key holding each byte value once, so no byte that needs escaping can be forgotten.
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    values[every] = 4;
    const std::string text = PendingProgress::encode(values);
    // One newline for the heading and one for each entry: 8 entries give 9. A newline left raw
    // inside a key would raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(values.size()) + 1);
    const PendingProgress::Contents back = PendingProgress::decode(text);
    EXPECT_EQ(back.problem, "");
    EXPECT_EQ(back.values, values);
}

TEST(PendingProgressFormat, AFaultNamesItsLine) {
    const std::string head = "peekapair pending progress 1\n";
    // Each text breaks one rule. Without its final newline the last entry may be the start of a
    // longer one, so it is refused even though "1 Dog" reads well. 2147483648 is one more than
    // INT_MAX. "%4" and "%zz" lack the two hex digits an escape needs, and a raw space or tab in a
    // key should have been escaped.
    const struct {
        std::string text;
        const char* problem;
    } cases[] = {
        {"", "line 1"},
        {"peekapair pending progress 2\n1 Cat\n", "line 1"},
        {head + "1 Cat\n1 Dog", "line 3: it is cut short"},
        {head + "1Cat\n", "line 2: no space"},
        {head + " Cat\n", "line 2: the value"},
        {head + "1 Cat\nx1 Dog\n", "line 3: the value"},
        {head + "2147483648 Cat\n", "line 2: the value"},
        {head + "+1 Cat\n", "line 2: the value"},
        {head + "1 C%4\n", "line 2: the key holds a %"},
        {head + "1 C%zz\n", "line 2: the key holds a %"},
        {head + "1 two words\n", "line 2: the key holds a byte"},
        {head + "1 tab\there\n", "line 2: the key holds a byte"},
    };
    for (const auto& c : cases) {
        const PendingProgress::Contents got = PendingProgress::decode(c.text);
        EXPECT_NE(got.problem.find(c.problem), std::string::npos) << c.text << " gave: " << got.problem;
        EXPECT_TRUE(got.values.empty()) << c.text;
    }
}

// The default file -------------------------------------------------------

using test::ScopedEnv;

TEST(PrefsStoreDefaultFile, FollowsTheDataFolderRules) {
    // A null pointer stands for a variable that is not set. A relative XDG_DATA_HOME is passed
    // over in favour of HOME. A folder given by the caller wins over both and is used as it is,
    // with no "peekapair" added below it.
    const struct {
        const char* xdg;
        const char* home;
        const char* dataDir;
        const char* expected;
    } cases[] = {
        {"/xdg/data", "/home/kid", "", "/xdg/data/peekapair/progress.sqlite3"},
        {nullptr, "/home/kid", "", "/home/kid/.local/share/peekapair/progress.sqlite3"},
        {"", "/home/kid", "", "/home/kid/.local/share/peekapair/progress.sqlite3"},
        {"relative/data", "/home/kid", "", "/home/kid/.local/share/peekapair/progress.sqlite3"},
        {"/xdg/data", "/home/kid", "/games/saves", "/games/saves/progress.sqlite3"},
    };
    for (const auto& c : cases) {
        // Both variables are set for each case, so the result does not depend on the environment
        // of whoever runs the tests.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PrefsStore::defaultFile(c.dataDir), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
} // namespace pap
