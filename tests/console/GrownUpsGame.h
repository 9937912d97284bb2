#pragma once

// The game in the console with its store and settings file in a folder of the
// test's, played as a grown-up would: past the gate by answering its question.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "platform/GrownUpTexts.h"
#include "platform/Voices.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace pap::test {

inline constexpr const char* corner = "Menu/GrownUpsCorner";

// The console with its store and settings file in dir, the same every run.
struct Game {
    explicit Game(const std::filesystem::path& dir)
        : console(PEEKAPAIR_BINARY, headlessIn(dir, "11"),
                  dir / ("stderr" + std::to_string(++runs) + ".txt")) {}

    Json ask(const std::string& command) { return console.ask(command); }
    void click(const std::string& path) {
        const Json answer = ask("click " + path);
        ASSERT_EQ(answer, Json({{"clicked", true}})) << path;
    }
    Json settings() { return ask("state")["settings"]; }
    std::string textOf(const std::string& path) {
        return ask("objects " + path)["objects"][0]["text"].get<std::string>();
    }
    // Answers the question the gate asks, digit by digit, as a grown-up would.
    void answerGate() {
        // In whichever language the system gives the game.
        static const std::map<std::string, int> words = [] {
            std::map<std::string, int> all;
            const char* digits[] = {"zero", "one", "two",   "three", "four",
                                    "five", "six", "seven", "eight", "nine"};
            for (const std::string& language : spokenLanguages())
                for (int d = 0; d < 10; ++d) all[grownUpText(digits[d], language)] = d;
            return all;
        }();
        std::istringstream question(textOf("Menu/ParentalGate/Question"));
        int digits = 0;
        for (std::string word; question >> word;) {
            if (!word.empty() && word.back() == ',') word.pop_back();
            if (const auto it = words.find(word); it != words.end()) {
                click("Menu/ParentalGate/Digits/Digit" + std::to_string(it->second));
                ++digits;
            }
        }
        ASSERT_EQ(digits, 4) << "the gate asked: " << textOf("Menu/ParentalGate/Question");
    }
    void openCorner() {
        click("Menu/MainMenu/GrownUps");
        answerGate();
        ASSERT_EQ(ask("objects " + std::string(corner))["objects"][0]["activeInHierarchy"], true);
    }
    // Wins the level dealt, pair by pair, and waits for the celebration.
    void winDealtLevel() {
        for (auto [a, b] : pairsOf(ask("state"))) {
            click("Boards/Easy/" + ask("state")["board"]["name"].get<std::string>() + "/Card" +
                  std::to_string(a));
            click("Boards/Easy/" + ask("state")["board"]["name"].get<std::string>() + "/Card" +
                  std::to_string(b));
            console.send("frames 1");
        }
        console.send("seconds 2");
    }

    static inline int runs = 0;
    ConsoleDriver console;
};

inline void kill9(Game& game) {
    game.ask("state"); // every command before has been run, and its changes written
    ::kill(game.console.pid(), SIGKILL);
    game.console.finish();
}

} // namespace pap::test
