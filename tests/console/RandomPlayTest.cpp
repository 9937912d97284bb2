// Random play over the game's own scene and all 100 levels: taps anywhere,
// cards, hints, home, next, restart, the back key, the wheel, pinches, drags,
// starts over a board in play and runs of frames, all as console commands. After
// every batch the game must hold together: never more pairs found than needed,
// two cards for every pair, every level won stored, and never stuck: a solver
// finishes the level from the state reached. A failure prints its seed and the
// script of its session, which the program repeats from an empty store.
//
// PEEKAPAIR_RANDOM_EVENTS sets the number of random events (200000 by default),
// PEEKAPAIR_RANDOM_SEED the seed of the whole run.

#include "collections/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/PrefsStore.h"
#include "script/CommandRunner.h"
#include "script/ConsoleHost.h"
#include "session/GameSession.h"
#include "support/TestWorld.h"
#include "together/TogetherGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

long long fromEnvironment(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoll(text) : fallback;
}

// Paths of the buttons whose click calls method (with arg, when given).
std::vector<std::string> buttonsCalling(const Engine& engine, const std::string& method,
                                        const std::string* arg = nullptr) {
    std::vector<std::string> paths;
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        if (const auto* button = o.getComponent<UiButton>())
            for (const auto& listener : button->onClick)
                if (listener.binding.method == method && (!arg || listener.binding.arg == *arg)) {
                    paths.push_back(o.path());
                    break;
                }
        for (const auto& child : o.children()) walk(*child);
    };
    for (const auto& root : engine.roots()) walk(*root);
    return paths;
}

// A failure of the game: what held not, with the session's seed and script.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One session of random play on an empty store, batch after batch.
class RandomSession {
public:
    RandomSession(std::uint32_t seed, const fs::path& dataDir, PlatformServices& platform)
        : seed_(seed), dataDir_(dataDir), log_(quietLog()), session_(options(seed, dataDir), platform, log_),
          host_(session_), runner_(host_, answers_), random_(seed) {
        run("frames 1"); // the scene's components start
        const Engine& engine = session_.engine();
        hint_ = buttonsCalling(engine, "Hint");
        home_ = buttonsCalling(engine, "RestartGame");
        again_ = buttonsCalling(engine, "RestartLevel");
        next_ = buttonsCalling(engine, "RestartLevelNextCategory");
        splash_ = buttonsCalling(engine, "passCongrats");
        if (hint_.empty() || home_.empty() || next_.empty() || splash_.empty())
            throw std::runtime_error("the game's scene lacks a hint, home, next or win splash control");
    }

    const std::vector<std::string>& script() const { return script_; }
    std::uint32_t seed() const { return seed_; }
    bool ended() const { return session_.engine().quitRequested(); }
    long long events() const { return events_; }
    std::size_t levelsWon() const { return won_.size(); }

    // Random events, then the checks and the solver. Returns false once the
    // player has quit with the back key.
    bool batch(int level, int count) {
        if (!levelInPlay()) run("start " + modeName(level));
        for (int i = 0; i < count && !ended(); ++i) {
            randomEvent();
            ++events_;
            noteWins();
            checkCounts();
        }
        if (ended()) {
            checkStoredInFile();
            return false;
        }
        solve();
        checkStored();
        return true;
    }

private:
    // Every session begins from an empty store, as its script does when repeated.
    static SessionOptions options(std::uint32_t seed, const fs::path& dataDir) {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        SessionOptions o;
        o.dataDir = dataDir;
        o.seed = seed;
        o.settings.sound = false;
        return o;
    }
    static Log quietLog() {
        Log log;
        log.setEchoToStderr(false);
        return log;
    }

    MainScript& main() const {
        MainScript* m = session_.mainScript();
        if (!m) throw Broken("the scene has no game controller after a reload");
        return *m;
    }

    void run(const std::string& line) {
        script_.push_back(line);
        runner_.execute(line);
    }

    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    std::string number(float low, float high) {
        std::ostringstream text;
        text << std::uniform_real_distribution<float>(low, high)(random_);
        return text.str();
    }
    std::string point() { return number(0, landscapeCanvas.x) + " " + number(0, landscapeCanvas.y); }
    const std::string& any(const std::vector<std::string>& paths) {
        return paths[static_cast<std::size_t>(pick(static_cast<int>(paths.size())))];
    }

    bool levelInPlay() const {
        const MainScript& m = main();
        return m.board() && m.board()->activeInHierarchy() && m.matchsATMCount() < m.matchsNeededCount();
    }

    void randomEvent() {
        const SceneObject* board = main().board();
        switch (pick(20)) {
        case 0:
        case 1:
        case 2:
            return run("tap " + point()), run("frames 1");
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            if (board && board->childCount() > 0)
                return run("card " + std::to_string(pick(board->childCount())));
            return run("frames 1");
        case 8:
            return run("click " + any(hint_));
        case 9:
            if (pick(8) == 0) return run("click " + any(home_)), run("frames 1");
            return run("click " + any(splash_));
        case 10:
            if (pick(2) == 0) run("adclose");
            return run("click " + any(next_));
        case 11:
            if (!again_.empty()) return run("click " + any(again_));
            return run("frames 1");
        case 12:
            // The back key quits, now and then.
            if (pick(40) == 0) return run("key back down"), run("frames 1"), run("key back up");
            return run("frames 1");
        case 13:
            return run("wheel " + number(-3, 3)), run("frames 1");
        case 14: { // a pinch: two fingers moving apart or together for a few frames
            const std::string a = point(), b = point();
            const int frames = 1 + pick(6);
            for (int f = 0; f < frames; ++f) {
                run("touches " + a + " " + number(-20, 20) + " " + number(-20, 20) + " " + b + " " +
                    number(-20, 20) + " " + number(-20, 20));
                run("frames 1");
            }
            return;
        }
        case 15: { // a drag with the mouse
            run("mouse down " + point());
            run("frames 1");
            for (int f = pick(5); f >= 0; --f) run("mouse move " + point()), run("frames 1");
            return run("mouse up"), run("frames 1");
        }
        case 16:
            // A start over whatever is on screen, as the level buttons and the console give it.
            return run("start " + modeName(1 + pick(lastLevel)));
        default:
            return run("frames " + std::to_string(1 + pick(pick(4) == 0 ? 90 : 10)));
        }
    }

    // A level whose last pair has been found is won, when played alone: players
    // taking turns win no level for the level select.
    void noteWins() {
        const MainScript& m = main();
        const auto* together = m.object().getComponent<TogetherGame>();
        if (together && together->playing()) return;
        if (m.board() && m.matchsNeededCount() > 0 && m.matchsATMCount() == m.matchsNeededCount()) {
            won_.insert(modeOfBoard(*m.board()));
        }
    }

    void checkCounts() const {
        const MainScript& m = main();
        if (m.matchsATMCount() > m.matchsNeededCount())
            throw Broken(std::to_string(m.matchsATMCount()) + " pairs found of " +
                         std::to_string(m.matchsNeededCount()) + " in " + m.lastModeText());
        if (m.board() && m.matchsNeededCount() > 0 && m.board()->childCount() != 2 * m.matchsNeededCount())
            throw Broken(m.board()->name() + " has " + std::to_string(m.board()->childCount()) +
                         " cards for " + std::to_string(m.matchsNeededCount()) + " pairs");
    }

    void checkStored() {
        for (const std::string& mode : won_)
            if (session_.prefs().GetInt(*completionKeyOfMode(mode)) != flagSet)
                throw Broken(mode + " was won but is not stored");
    }
    // After the back key: a new run would find every win in the file.
    void checkStoredInFile() {
        QuietLog log;
        PrefsStore reread(PrefsStore::defaultFile(dataDir_), log);
        for (const std::string& mode : won_)
            if (reread.GetInt(*completionKeyOfMode(mode)) != flagSet)
                throw Broken(mode + " was won but is not in the file when the game quits");
    }

    // Finishes the level in play from the state reached: the cards come to rest,
    // then every pair is turned by its faces, with the hint where clicks cannot.
    void solve() {
        if (!main().board() || main().matchsNeededCount() == 0) return;
        for (int step = 0; step < 4 * main().matchsNeededCount() + 20; ++step) {
            const MainScript& m = main();
            if (!m.board() || m.matchsATMCount() == m.matchsNeededCount()) {
                noteWins();
                return;
            }
            run("frames 70"); // past every turn and every failed pair's wait
            if (!m.board()->activeInHierarchy() || !levelOfModeName(m.lastModeText())) {
                // A celebration due from a level won just before this one was
                // started hides the board in play, and past the last level the
                // next mode names none: the level of the board is chosen again.
                run("start " + modeOfBoard(*m.board()));
                continue;
            }
            if (m.firstCardOfPair()) {
                // The open card's partner by the hint, else any card closes the pair.
                run("click " + any(hint_));
                if (m.firstCardOfPair())
                    if (const int c = readyCard(*m.board()); c >= 0) run("card " + std::to_string(c));
                continue;
            }
            const auto [a, b] = clickablePair(*m.board());
            if (a < 0) {
                run("click " + any(hint_));
                continue;
            }
            run("card " + std::to_string(a));
            run("card " + std::to_string(b));
            checkCounts();
        }
        const SceneObject* open = main().firstCardOfPair();
        throw Broken("stuck: " + main().lastModeText() + " cannot be finished, " +
                     std::to_string(main().matchsATMCount()) + " of " +
                     std::to_string(main().matchsNeededCount()) + " pairs found" +
                     (open ? ", the open card is " + open->path() : std::string(", no card open")));
    }

    // Level12Mode is the board of Level12.
    static std::string modeOfBoard(const SceneObject& board) {
        const std::string& name = board.name();
        return name.substr(0, name.size() - std::string_view("Mode").size());
    }
    static bool ready(const SceneObject& board, int i) {
        const SceneObject& card = board.child(i);
        return card.getComponent<UiButton>()->canReceiveClick() &&
               card.getComponent<CustomButton>()->restsFaceDown();
    }
    static int readyCard(const SceneObject& board) {
        for (int i = 0; i < board.childCount(); ++i)
            if (ready(board, i)) return i;
        return -1;
    }
    static std::pair<int, int> clickablePair(const SceneObject& board) {
        const auto ready = [&](int i) { return RandomSession::ready(board, i); };
        for (int i = 0; i < board.childCount(); ++i) {
            if (!ready(i)) continue;
            for (int j = i + 1; j < board.childCount(); ++j)
                if (ready(j) && board.child(j).getComponent<CustomButton>()->assignedImg ==
                                    board.child(i).getComponent<CustomButton>()->assignedImg)
                    return {i, j};
        }
        return {-1, -1};
    }

    std::uint32_t seed_;
    fs::path dataDir_;
    Log log_;
    GameSession session_;
    ConsoleHost host_;
    std::ostringstream answers_;
    CommandRunner runner_;
    std::mt19937 random_;
    std::vector<std::string> script_;
    std::vector<std::string> hint_, home_, again_, next_, splash_;
    std::set<std::string> won_;
    long long events_ = 0;
};

TEST(RandomPlay, HoldsTogetherOverAllHundredLevels) {
    const long long wanted = fromEnvironment("PEEKAPAIR_RANDOM_EVENTS", 200000);
    const auto seed = static_cast<std::uint32_t>(fromEnvironment("PEEKAPAIR_RANDOM_SEED", 20261224));
    constexpr int batchEvents = 40;
    constexpr int batchesPerSession = 25; // keeps a failing script short
    TempDir dir;
    LinuxPlatform platform;
    const auto began = std::chrono::steady_clock::now();

    long long events = 0;
    std::size_t wins = 0;
    int level = 0;
    for (std::uint32_t n = 0; events < wanted; ++n) {
        const std::uint32_t sessionSeed = seed + n;
        std::unique_ptr<RandomSession> play;
        try {
            play = std::make_unique<RandomSession>(sessionSeed, dir.path() / "data", platform);
            for (int b = 0; b < batchesPerSession && events + play->events() < wanted; ++b) {
                level = level % lastLevel + 1; // every level in turn
                if (!play->batch(level, batchEvents)) break;
            }
        } catch (const std::exception& e) {
            const fs::path script =
                fs::temp_directory_path() / ("peekapair-random-" + std::to_string(sessionSeed) + ".txt");
            if (play) {
                std::ofstream out(script);
                for (const std::string& line : play->script()) out << line << '\n';
            }
            FAIL() << e.what() << "\nseed " << sessionSeed << " (run seed " << seed << "); to repeat it:\n"
                   << "  peekapair --headless --seed " << sessionSeed << " --data-dir $(mktemp -d) --script "
                   << script.string() << "\n(" << (play ? play->script().size() : 0) << " commands)";
        }
        events += play->events();
        wins += play->levelsWon();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("random play: %lld events in %.1f s, %zu levels won\n", events, seconds, wins);
    RecordProperty("events", std::to_string(events));
}

} // namespace
} // namespace pap::test
