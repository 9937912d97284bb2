#pragma once

// A scripted player that wins all 100 levels of the game's own scene in a row,
// through the console and through clicks only: level 1 from its level button,
// each pair of cards by its faces as the state shows them, the win splash, the
// advertisement, and each next level from the win panel's next-level control.
// It reads every answer and stops with an exception at the first surprise, so
// that a test can report it and a benchmark can record the commands it sent.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"

#include <stdexcept>
#include <string>

namespace pap::test {

inline void expect(bool holds, const std::string& what) {
    if (!holds) throw std::runtime_error(what);
}

inline void clickOrThrow(ConsoleDriver& console, const std::string& command) {
    const Json answer = console.ask(command);
    expect(answer.value("clicked", false), command + " was not delivered: " + answer.dump());
}

// The control that shows the screen holding path: a visible button bound to
// Show on one of path's ancestors.
inline std::string openerOf(const Json& objects, const std::string& path) {
    for (const auto& object : objects.at("objects")) {
        if (!object.contains("button") || !object["activeInHierarchy"].get<bool>()) continue;
        for (const auto& b : object["button"]["bindings"]) {
            const std::string target = b["target"].get<std::string>();
            if (b["method"] == "Show" && path.rfind(target + "/", 0) == 0)
                return object["path"].get<std::string>();
        }
    }
    return {};
}

// Opens the level-select screen from the main menu; returns the objects listing
// in which it is open and its buttons have been set.
inline Json openLevelSelect(ConsoleDriver& console) {
    const Json objects = console.ask("objects");
    const std::string level1 = pathBoundTo(objects, "StartGame", "Level1");
    expect(!level1.empty(), "the scene has no button that starts Level1");
    const std::string opener = openerOf(objects, level1);
    expect(!opener.empty(), "nothing on the main menu opens the screen of " + level1);
    clickOrThrow(console, "click " + opener);
    console.send("frames 1"); // the screen's components start
    return console.ask("objects");
}

struct HundredLevelsResult {
    int cardsClicked = 0;
    int advertisementsClosed = 0;
};

inline HundredLevelsResult winAllHundredLevels(ConsoleDriver& console) {
    HundredLevelsResult result;
    const Json menu = openLevelSelect(console);
    const std::string splash = pathBoundTo(menu, "passCongrats");
    const std::string next = pathBoundTo(menu, "RestartLevelNextCategory");
    expect(!splash.empty() && !next.empty(), "the scene has no win splash or no next-level control");
    clickOrThrow(console, "click " + pathBoundTo(menu, "StartGame", "Level1"));

    for (int level = 1; level <= 100; ++level) {
        const std::string mode = "Level" + std::to_string(level);
        const Json dealt = console.ask("state");
        expect(dealt["lastMode"] == mode && dealt["board"]["name"] == mode + "Mode" &&
                   dealt["board"]["active"] == true && dealt["menuActive"] == false,
               mode + " is not dealt: " + dealt.dump());
        for (auto [a, b] : pairsOf(dealt)) {
            clickOrThrow(console, "card " + std::to_string(a));
            clickOrThrow(console, "card " + std::to_string(b));
            console.send("frames 1");
            result.cardsClicked += 2;
        }
        // The celebration comes a second after the last pair; by two seconds the
        // interstitial requested at the start has loaded.
        console.send("seconds 2");
        const Json won = console.ask("state");
        expect(won["matchsATM"] == won["matchsNeeded"], mode + " has pairs left: " + won.dump());
        expect(console.ask("prefs " + mode + "Button")["value"] == 1, mode + " was not stored as won");
        if (level == 100) {
            expect(won["active"]["gameOver"] == true && won["active"]["winSplash1"] == false,
                   "winning Level100 does not show the game over: " + won.dump());
            break;
        }
        expect(won["active"]["winSplash1"] == true, mode + " shows no win splash: " + won.dump());
        clickOrThrow(console, "click " + splash);
        if (console.ask("state")["ads"]["showing"] == true) {
            console.send("adclose");
            console.send("frames 1");
            ++result.advertisementsClosed;
        }
        expect(console.ask("state")["active"]["winGameEffect"] == true, mode + " brings up no win panel");
        clickOrThrow(console, "click " + next);
    }
    return result;
}

// After a reload of the scene: every level button of the level-select screen
// can be clicked. Returns the number of level buttons found.
inline int checkEveryLevelOpen(ConsoleDriver& console) {
    console.send("reload");
    const Json objects = openLevelSelect(console);
    const auto buttons = objectsBoundTo(objects, "StartGame");
    for (const auto& button : buttons)
        expect(button["button"]["interactable"] == true,
               button["path"].get<std::string>() + " is still shut");
    return static_cast<int>(buttons.size());
}

} // namespace pap::test
