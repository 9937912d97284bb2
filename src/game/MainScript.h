#pragma once

#include "ads/WinPanelOwner.h"
#include "collections/LevelDealer.h"
#include "engine/Component.h"
#include "engine/Picture.h"
#include "platform/Math.h"
#include "platform/Sound.h"
#include "together/TurnBoard.h"

#include <array>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace pap {

class CatCollection;
class CustomButton;
class ParticleEffect;
class ScriptForADS;
class TogetherGame;
class UiText;
class ZoomInZoomOut;

// The game controller, on the object of the scene's main camera: starts a level
// from its mode name and deals its board, pairs and compares the turned cards,
// gives hints, celebrates a won level, and plays it again or goes on to the next.
class MainScript : public Component, public LevelDealer, public WinPanelOwner, public TurnBoard {
public:
    static constexpr int levelCount = 100;

    // Scene configuration, with the defaults a new MainScript has.
    SceneObject* menuUImaster = nullptr;
    UiText* levelText = nullptr;
    // The board of each level; the scene sets them as level1Mode to level100Mode.
    std::array<SceneObject*, levelCount> levelModes{};
    SceneObject* winGameEffect = nullptr;

    int level6_10FirstPartImageCount = 9;
    int level6_10LastPartImageCount = 25;
    int level11_15FirstPartImageCount = 25;
    int level11_15LastPartImageCount = 25;
    int level16_20FirstPartImageCount = 50;
    int level16_20LastPartImageCount = 25;
    int level21_30FirstPartImageCount = 75;
    int level21_30LastPartImageCount = 25;
    int level31_40FirstPartImageCount = 75;
    int level31_40LastPartImageCount = 34;
    int level41_50FirstPartImageCount = 50;
    int level41_50LastPartImageCount = 59;
    int level51_75FirstPartImageCount = 154;
    int level76_100FirstPartImageCount = 154;
    double rate6_10 = 0.3;
    double rate11_15 = 0.3;
    double rate16_20 = 0.3;
    double rate21_30 = 0.3;
    double rate31_40 = 0.3;
    double rate41_50 = 0.3;

    Sound sfxMatch{"match"};
    SceneObject* starsEffect = nullptr;
    Sound sfxApplause{"applause"};
    Sound sfxMiss{"miss"}; // as the cards of a miss turn back
    ParticleEffect* confettiEffect = nullptr;
    SceneObject* winSplash1 = nullptr;
    SceneObject* gameOver = nullptr;
    ZoomInZoomOut* mainZoom = nullptr;
    SceneObject* categoryMaster = nullptr;
    SceneObject* pickedCat = nullptr;
    SceneObject* mediumMode = nullptr;
    SceneObject* hardMode = nullptr;
    SceneObject* pinchToZoomImage = nullptr;

    MainScript();

    // Starts the level of a mode name ("Level1" to "Level100"); any other text
    // starts nothing, after an advertisement was requested and the text remembered.
    void StartGame(const std::string& mode);
    // The category in use hands over its pictures (shared, not copied) and card back.
    void SettingImageCollection(PictureListRef recivedList);
    void SettingClosedCardLooks(PictureRef closedCL);
    void takeCategory(const PictureListRef& pictures, const PictureRef& cardBack,
                      SceneObject& picked) override;
    SceneObject* winPanel() const override { return winGameEffect; }

    // A card at rest was clicked. In a together game only the player whose turn
    // it is turns cards: taps do nothing while the computer plays.
    void InputReciving(SceneObject& opendButtonCard);
    void Hint();
    void passCongrats();

    void RestartGame();
    void RestartLevel();
    void RestartLevelNextCategory();

    // Reached by delayed calls.
    void DelayedMatchEffects();
    void MissEffects();
    void FinishGameEffects();

    // A draw in [min, max) that usedValues does not hold.
    int UniqueRandomInt(int min, int max);

    void Start() override;
    void Update() override;

    // The board as the together game sees it.
    int cardCount() const override;
    bool cardWaiting(int index) const override;
    SceneObject& cardObject(int index) const override;
    void turnCard(int index) override;

    // Read-only views for the console and tests.
    SceneObject* board() const { return m; }
    const std::string& lastModeText() const { return lastMode; }
    int matchsNeededCount() const { return matchsNeeded; }
    int matchsATMCount() const { return matchsATM; }
    // One of the 25 picture lists by its field name ("imgCollection6_2"); null when unknown.
    PictureListRef pickList(const std::string& fieldName) const;
    CatCollection* currentCategory() const { return cat; }
    const PictureRef& closedCardPicture() const { return closedCardImg; }
    SceneObject* firstCardOfPair() const { return card1; }
    const std::vector<int>& usedValueList() const { return usedValues; }

    // The names of the 25 picture lists, in their order of declaration.
    static const std::vector<std::string>& pictureListNames();

    struct LevelGroup;
    struct StartPlan;

private:
    enum class StartStep;

    // The steps of a start.
    void runStep(StartStep step, int level, const LevelGroup& group, PictureListRef& round);
    PictureListRef selectPictures(const LevelGroup& group);
    void drawFirstOrLastPart(const LevelGroup& group);
    void drawFromFirstPart(const LevelGroup& group);
    void markSeen(const PictureList& round);
    void openBoard();
    void deal(PictureList& round);

    void turnUp(SceneObject& card);
    void MatchEffects();
    void sayName(SceneObject& card);
    Sequence pinchAnim();
    void DisbaleAllModes();

    CustomButton& cardOf(SceneObject& card) const;
    ScriptForADS& requireAds() const;
    SceneObject& requireBoard() const;
    // A card still to be found: face down at rest and clickable.
    bool stillToFind(SceneObject& card) const;
    void countFoundPair();
    // Players take turns at the board in play: its level is not won for the level select.
    bool playingTogether() const;

    SceneObject* m = nullptr;
    std::string lastMode;
    int matchsNeeded = 0;
    int matchsATM = 0;

    PictureListRef imgCollection;
    PictureListRef imgCollection1;
    PictureListRef imgCollection2;
    PictureListRef imgCollection6;
    PictureListRef imgCollection6_1;
    PictureListRef imgCollection6_2;
    PictureListRef imgCollection11;
    PictureListRef imgCollection11_1;
    PictureListRef imgCollection11_2;
    PictureListRef imgCollection16;
    PictureListRef imgCollection16_1;
    PictureListRef imgCollection16_2;
    PictureListRef imgCollection21;
    PictureListRef imgCollection21_1;
    PictureListRef imgCollection21_2;
    PictureListRef imgCollection31;
    PictureListRef imgCollection31_1;
    PictureListRef imgCollection31_2;
    PictureListRef imgCollection41;
    PictureListRef imgCollection41_1;
    PictureListRef imgCollection41_2;
    PictureListRef imgCollection51;
    PictureListRef imgCollection51_2;
    PictureListRef imgCollection76;
    PictureListRef imgCollection76_2;
    std::vector<int> usedValues;

    PictureRef closedCardImg;

    SceneObject* card1 = nullptr;
    SceneObject* card2 = nullptr;
    SceneObject* card11 = nullptr;
    int card11Index = 0;
    SceneObject* card22 = nullptr;
    Vec2 savedP1{};
    Vec2 savedP2{};
    // The card positions of each match whose stars are still to come, oldest first,
    // so that a second match within half a second keeps its own positions.
    std::deque<std::pair<Vec2, Vec2>> pendingStars;
    // The mode name of the level on the board, from its deal; and the level of
    // each "FinishGameEffects" still to come, oldest first, so that a level
    // started in between is not the one recorded as won.
    std::string dealtMode;
    SceneObject* dealtBoard = nullptr;
    struct PendingWin {
        std::string mode;
        bool together = false;
    };
    std::deque<PendingWin> pendingWins;

    ScriptForADS* ads = nullptr;
    CatCollection* cat = nullptr;
    TogetherGame* together = nullptr; // beside it on the same object, when the scene plays together

    static const std::vector<std::pair<std::string, PictureListRef MainScript::*>>& pictureLists();
    static const std::vector<LevelGroup>& levelGroups();
    static const std::vector<StartPlan>& startPlans();
};

} // namespace pap
