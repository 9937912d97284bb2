#pragma once

// A small scene built in code around MainScript: the main camera's object with
// the game controller, the advertising controller and the default category, a
// menu, a label, the win panels, a few categories and the boards a test asks for.

#include "ads/ScriptForADS.h"
#include "camera/ZoomInZoomOut.h"
#include "collections/CatCollection.h"
#include "collections/ImageEnable.h"
#include "engine/Camera.h"
#include "engine/ParticleEffect.h"
#include "engine/UiButton.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"
#include "game/RegisterComponents.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pap::test {

inline PictureRef picture(const std::string& name) {
    PictureLook look;
    look.emoji = "🐱";
    return std::make_shared<Picture>(name, look);
}

// Pictures named prefix0, prefix1, ...
inline PictureListRef pictures(const std::string& prefix, int count) {
    auto list = PictureList::make();
    for (int i = 0; i < count; ++i) list->add(picture(prefix + std::to_string(i)));
    return list;
}

// World: TestWorld, or any world of the same members with another advertising client.
template <class World = TestWorld> struct BasicGameScene {
    World world;
    Engine& engine = world.engine;

    SceneObject* cameraObject = nullptr;
    MainScript* main = nullptr;
    ScriptForADS* ads = nullptr;
    CatCollection* defaultCategory = nullptr;
    ZoomInZoomOut* zoom = nullptr;
    SceneObject* menu = nullptr;
    UiText* label = nullptr;
    SceneObject* winPanel = nullptr;
    SceneObject* winSplash = nullptr;
    SceneObject* gameOver = nullptr;
    ParticleEffect* confetti = nullptr;
    SceneObject* stars = nullptr;
    SceneObject* pinchHint = nullptr;
    SceneObject* boards = nullptr;
    SceneObject* categoryMaster = nullptr;
    std::vector<CatCollection*> categories;

    // defaultPictures: the default category's size; categoryCount categories under
    // categoryMaster, named CatA, CatB, ... with pictures A0.., B0.., ...
    explicit BasicGameScene(int defaultPictures = 12, int categoryCount = 3, int categoryPictures = 12) {
        registerAllComponents(world.registry);

        cameraObject = &engine.createRoot("Main Camera");
        cameraObject->addComponent<Camera>();
        main = &cameraObject->addComponent<MainScript>();
        ads = &cameraObject->addComponent<ScriptForADS>();
        defaultCategory = &addCategory(*cameraObject, "D", defaultPictures);
        zoom = &cameraObject->addComponent<ZoomInZoomOut>();
        zoom->setEnabled(false);

        SceneObject& canvas = engine.createRoot("Canvas", Space::Screen);
        menu = &canvas.addChild("Menu");
        label = &canvas.addChild("LevelText").addComponent<UiText>();
        label->text = "Peek-a-Pair";
        winPanel = &canvas.addChild("WinPanel");
        winPanel->SetActive(false);
        winSplash = &canvas.addChild("WinSplash");
        winSplash->SetActive(false);
        confetti = &canvas.addChild("Confetti").addComponent<ParticleEffect>();
        gameOver = &canvas.addChild("GameOver");
        gameOver->SetActive(false);
        pinchHint = &canvas.addChild("PinchHint");
        pinchHint->SetActive(false);

        stars = &engine.createRoot("Stars");
        stars->addComponent<ParticleEffect>();
        boards = &engine.createRoot("Boards");
        categoryMaster = &engine.createRoot("Categories");
        for (int c = 0; c < categoryCount; ++c) {
            const std::string letter(1, static_cast<char>('A' + c));
            SceneObject& object = categoryMaster->addChild("Cat" + letter);
            categories.push_back(&addCategory(object, letter, categoryPictures));
        }

        main->menuUImaster = menu;
        main->levelText = label;
        main->winGameEffect = winPanel;
        main->winSplash1 = winSplash;
        main->gameOver = gameOver;
        main->confettiEffect = confetti;
        main->starsEffect = stars;
        main->mainZoom = zoom;
        main->categoryMaster = categoryMaster;
        main->pinchToZoomImage = pinchHint;
    }

    CatCollection& addCategory(SceneObject& object, const std::string& prefix, int count) {
        auto& category = object.addComponent<CatCollection>();
        category.categoryImages = pictures(prefix, count);
        category.closedCardLooks = picture("back" + prefix);
        SceneObject& gallery = engine.createRoot("Gallery" + prefix, Space::Screen);
        gallery.addComponent<ImageEnable>();
        category.pages = &gallery;
        return category;
    }

    // A board of the level with cards Card0.. in a row, inactive as a scene has it.
    SceneObject& addBoard(int level, int cards) {
        SceneObject& board = boards->addChild("Level" + std::to_string(level) + "Mode");
        board.SetActive(false);
        for (int i = 0; i < cards; ++i) addCard(board, i);
        main->levelModes[static_cast<std::size_t>(level - 1)] = &board;
        return board;
    }

    SceneObject& addCard(SceneObject& board, int i) {
        SceneObject& card = board.addChild("Card" + std::to_string(i));
        card.localPosition = {static_cast<float>(i), static_cast<float>(10 + i), 0};
        auto& button = card.addComponent<UiButton>();
        auto& custom = card.addComponent<CustomButton>();
        button.addListener({card.path(), "CustomButton", "SendInputMainScript", ""},
                           [&custom] { custom.SendInputMainScript(); });
        return card;
    }

    // The first frame: every component starts.
    void begin() { world.frames(1); }

    // Runs fn as one event of the game, as a click binding would.
    void call(const std::string& where, const std::function<void()>& fn) { engine.event(where, fn); }
    void startGame(const std::string& mode) {
        call("StartGame", [&] { main->StartGame(mode); });
    }
    void hint() {
        call("Hint", [&] { main->Hint(); });
    }

    SceneObject& board(int level) const { return *main->levelModes[static_cast<std::size_t>(level - 1)]; }
    static CustomButton& card(SceneObject& board, int i) {
        return board.child(i).requireComponent<CustomButton>();
    }
    static UiButton& button(SceneObject& board, int i) { return board.child(i).requireComponent<UiButton>(); }
    // A click as the player makes it: delivered only to a button that can receive it.
    bool click(SceneObject& board, int i) { return engine.click(button(board, i)); }

    // Card indexes of the board grouped by face, in sibling order.
    static std::vector<std::vector<int>> pairsOf(SceneObject& board) {
        std::vector<std::vector<int>> groups;
        std::vector<const Picture*> faces;
        for (int i = 0; i < board.childCount(); ++i) {
            const Picture* face = card(board, i).assignedImg.get();
            auto it = std::find(faces.begin(), faces.end(), face);
            if (it == faces.end()) {
                faces.push_back(face);
                groups.push_back({i});
            } else {
                groups[static_cast<std::size_t>(it - faces.begin())].push_back(i);
            }
        }
        return groups;
    }
    // Two cards of different faces.
    static std::pair<int, int> mismatch(SceneObject& board) {
        for (int j = 1; j < board.childCount(); ++j)
            if (card(board, j).assignedImg != card(board, 0).assignedImg) return {0, j};
        return {-1, -1};
    }

    int storedSeen(const std::string& name) const { return world.prefs.GetInt(name); }
    bool logged(const std::string& line) const { return world.log.contains(line); }
    bool loggedContaining(const std::string& part) const {
        const auto& lines = world.log.lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // Lines written since the previous call, for checks of order.
    std::vector<std::string> newLines() { return world.log.takeNew(); }
    int countRoots(const std::string& name) const {
        return static_cast<int>(std::count_if(engine.roots().begin(), engine.roots().end(),
                                              [&](const auto& r) { return r->name() == name; }));
    }
};

using GameScene = BasicGameScene<>;

} // namespace pap::test
