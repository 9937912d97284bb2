// The window's memory over an evening of play: a scripted child plays in the
// game's own window (SDL's offscreen driver, 1280 x 800) for a number of hours
// of game time, as fast as the machine draws. Round after round it goes home,
// picks the next category, plays a level of the next size (a wrong pair first,
// then every pair), watches the win, and every few rounds leafs through a
// gallery and opens its large pictures. Every drawn frame is drawn as the window
// draws it. It prints the resident memory every quarter of an hour of game time,
// its start, peak and end, and what the window keeps of its pictures.
//   window_memory [hours]   (2 by default)
// It reports figures and never fails on one.
#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "frontend/sdl/GameWindow.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"
#include "platform/Log.h"
#include "platform/linux/LinuxPlatform.h"
#include "session/GameSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace pap {
namespace {

namespace fs = std::filesystem;

// A line of /proc/self/status in megabytes: VmRSS (all resident memory), RssAnon
// (the program's own), RssFile (files mapped, the fonts among them).
double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024.0;
    return 0;
}

class ScriptedEvening {
public:
    ScriptedEvening(GameSession& session, GameWindow& window) : session_(session), window_(window) {}

    void play(double hours) {
        const long long end = static_cast<long long>(hours * 3600 * Engine::framesPerSecond);
        sample();
        start_ = samples_.front();
        for (int round = 0; engine().frame() < end; ++round) {
            home();
            pickCategory(round);
            playLevel(levels[static_cast<std::size_t>(round) % std::size(levels)]);
            if (round % 4 == 3) leafThroughGallery(round);
        }
        frames(60);
        sample();
    }

    void report(double realSeconds) const {
        std::printf(
            "Window memory over %.1f h of scripted play (game time; %.0f s of real time, %lld frames, "
            "%lld drawn)\n",
            static_cast<double>(engine().frame()) / Engine::framesPerSecond / 3600, realSeconds,
            engine().frame(), window_.framesDrawn());
        std::printf("  %-5s %12s %12s %12s\n", "h:mm", "resident", "its own", "files");
        for (const Sample& s : samples_)
            std::printf("  %2lld:%02lld %9.1f MB %9.1f MB %9.1f MB\n", s.minute / 60, s.minute % 60,
                        s.megabytes, s.anonymous, s.files);
        const auto peak =
            std::max_element(samples_.begin(), samples_.end(),
                             [](const Sample& a, const Sample& b) { return a.megabytes < b.megabytes; });
        std::printf("  start %.1f MB, peak %.1f MB at %lld:%02lld, end %.1f MB\n", start_.megabytes,
                    peak->megabytes, peak->minute / 60, peak->minute % 60, samples_.back().megabytes);
        const GameWindow::KeptPictures kept = window_.keptPictures();
        std::printf("  kept at the end: tiles %.1f MB (budget %.1f), decoded pictures %.1f MB (budget %.1f), "
                    "%zu texts\n",
                    kept.tileBytes / 1048576.0, kept.tileBudget / 1048576.0, kept.pictureBytes / 1048576.0,
                    kept.pictureBudget / 1048576.0, kept.texts);
    }

private:
    static constexpr int levels[] = {1, 5, 12, 30, 51, 76, 100, 3, 20, 45, 60, 88};
    struct Sample {
        long long minute = 0;
        double megabytes = 0;
        double anonymous = 0;
        double files = 0;
    };

    Engine& engine() const { return session_.engine(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            window_.advanceFrame();
            if (engine().frame() % (15 * 60 * Engine::framesPerSecond) == 0) sample();
        }
    }
    void sample() {
        samples_.push_back({engine().frame() / Engine::framesPerSecond / 60, statusMegabytes("VmRSS"),
                            statusMegabytes("RssAnon"), statusMegabytes("RssFile")});
    }
    bool click(const std::string& path) {
        SceneObject* o = engine().findPath(path);
        UiButton* button = o ? o->getComponent<UiButton>() : nullptr;
        return button && o->activeInHierarchy() && engine().click(*button);
    }
    void home() {
        session_.reload();
        frames(30);
    }
    std::vector<std::string> childrenOf(const std::string& path) const {
        std::vector<std::string> names;
        if (const SceneObject* o = engine().findPath(path))
            for (const auto& child : o->children())
                if (child->getComponent<UiButton>()) names.push_back(path + "/" + child->name());
        return names;
    }
    void pickCategory(int round) {
        const std::vector<std::string> categories = childrenOf("Menu/MainMenu/Categories");
        if (categories.empty()) return;
        click(categories[static_cast<std::size_t>(round) % categories.size()]);
        frames(20);
    }
    void playLevel(int level) {
        session_.startLevel(level);
        frames(90); // the deal
        SceneObject* board = session_.mainScript()->board();
        if (!board) return;
        std::vector<UiButton*> cards;
        std::vector<const Picture*> faces;
        for (int i = 0; i < board->childCount(); ++i) {
            cards.push_back(&board->child(i).requireComponent<UiButton>());
            faces.push_back(board->child(i).requireComponent<CustomButton>().assignedImg.get());
        }
        if (cards.size() >= 3 && faces[0] != faces[1]) { // a wrong pair, turned back
            engine().click(*cards[0]);
            frames(12);
            engine().click(*cards[1]);
            frames(70);
        }
        for (std::size_t i = 0; i < cards.size(); ++i)
            for (std::size_t j = i + 1; j < cards.size(); ++j) {
                if (!faces[i] || faces[i] != faces[j]) continue;
                engine().click(*cards[i]);
                frames(12);
                engine().click(*cards[j]);
                frames(45);
                faces[i] = faces[j] = nullptr;
            }
        frames(240); // the win
    }
    void leafThroughGallery(int round) {
        home();
        if (!click("Menu/MainMenu/Gallery")) return;
        frames(20);
        const std::vector<std::string> galleries = childrenOf("Menu/Galleries/Choices");
        if (galleries.empty()) return;
        const std::string chosen = galleries[static_cast<std::size_t>(round / 4) % galleries.size()];
        click(chosen);
        frames(30);
        const std::string gallery = "Menu/" + chosen.substr(chosen.rfind('/') + 1) + "Gallery";
        for (int page = 1; page <= 3; ++page) {
            for (int n = 0; n < 4; ++n) {
                const int picture = (page - 1) * 32 + 1 + 7 * n;
                if (!click(gallery + "/Pages/Page" + std::to_string(page) + "/Picture" +
                           std::to_string(picture)))
                    continue;
                frames(90);
                click(gallery + "/Popup/Close");
                frames(20);
            }
            if (!click(gallery + "/NextPage")) break;
            frames(40);
        }
    }

    GameSession& session_;
    GameWindow& window_;
    std::vector<Sample> samples_;
    Sample start_;
};

} // namespace
} // namespace pap

int main(int argc, char** argv) {
    using namespace pap;
    const double hours = argc > 1 ? std::atof(argv[1]) : 2.0;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/peekapair-memory-XXXXXX";
    if (!mkdtemp(pattern)) return 2;
    const fs::path data(pattern);
    {
        Log log;
        log.setEchoToStderr(false);
        LinuxPlatform platform;
        SessionOptions options;
        options.dataDir = data;
        options.seed = 2027;
        options.settings.sound = false;
        options.settings.advertising = false;
        options.settings.everyLevelOpen = true; // every level open, as a grown-up may choose
        GameSession session(options, platform, log);
        GameWindow window(session, GameWindow::Setup{1280, 800, false, false, {}});
        window.showFirstFrame();
        ScriptedEvening evening(session, window);
        const auto began = std::chrono::steady_clock::now();
        evening.play(hours);
        evening.report(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    }
    fs::remove_all(data);
    return 0;
}
