#pragma once

// The game in the console with its store and settings file in a folder of the
// test's, played as a grown-up would: past the gate by answering its question.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"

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
        static const std::map<std::string, int> words = {
            {"zero", 0},      {"one", 1},   {"two", 2},    {"three", 3},  {"four", 4},      {"five", 5},
            {"six", 6},       {"seven", 7}, {"eight", 8},  {"nine", 9},   {"z\u00e9ro", 0}, {"un", 1},
            {"deux", 2},      {"trois", 3}, {"quatre", 4}, {"cinq", 5},   {"sept", 7},      {"huit", 8},
            {"neuf", 9},      {"null", 0},  {"eins", 1},   {"zwei", 2},   {"drei", 3},      {"vier", 4},
            {"f\u00fcnf", 5}, {"sechs", 6}, {"sieben", 7}, {"acht", 8},   {"neun", 9},      {"cero", 0},
            {"uno", 1},       {"dos", 2},   {"tres", 3},   {"cuatro", 4}, {"cinco", 5},     {"seis", 6},
            {"siete", 7},     {"ocho", 8},  {"nueve", 9}};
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
