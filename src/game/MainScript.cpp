/*
 * Carries a game of finding pairs from a mode name to the win panel. A start picks a level group
 * and a plan, and the plan's steps choose the board and fill a round list from the current
 * category, which is then dealt out as shuffled pairs. Turned cards and hints both end in one pair
 * counter, and the pair that completes it schedules the celebration. Two pointers hold the open
 * pair between taps. Delayed effects run after that state has moved on, so what they need waits in
 * queues. A category must have handed over its pictures before a level starts.
 */
#include "game/MainScript.h"

#include "ads/ScriptForADS.h"
#include "camera/ZoomInZoomOut.h"
#include "collections/CatCollection.h"
#include "collections/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/ParticleEffect.h"
#include "engine/UiButton.h"
#include "game/CustomButton.h"
#include "game/LevelGroups.h"
#include "game/StaticScripts.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Voices.h"
#include "together/TogetherGame.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace pap {

namespace {

// A scene field the game cannot do without; the failure names the field.
template <class T> T& need(T* value, const char* field) {
    if (!value) throw std::runtime_error(std::string("MainScript: the field ") + field + " is not set");
    return *value;
}

// Drops z: stars are placed by x and y alone, and DelayedMatchEffects puts them at z 0.
Vec2 flat(const Vec3& p) {
    return {p.x, p.y};
}

// A board's object is named after its level: "Level7" is looked up as "Level7Mode" when the level
// ends.
const std::string boardSuffix = "Mode";

} // namespace

// The lists that draws are added to must exist before the first start, because drawing and
// shuffling dereference them without a check. Front ranges and first and last parts are replaced
// at each start instead.
MainScript::MainScript() {
    for (const auto& [name, list] : pictureLists()) this->*list = PictureList::make();
}

const std::vector<std::string>& MainScript::pictureListNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : pictureLists()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

// The reference leads to the list as it is now. Front ranges and parts are replaced when their
// group starts again, so a reference kept from before then shows the former pictures.
PictureListRef MainScript::pickList(const std::string& fieldName) const {
    for (const auto& [name, list] : pictureLists())
        if (name == fieldName) return this->*list;
    return nullptr;
}

// ---- Scene start and every frame ----

void MainScript::Start() {
    // The advertising controller comes first because StartGame requests an advertisement before
    // anything else and throws without one. The together game is optional, and each use of it
    // checks for null.
    ads = &object().requireComponent<ScriptForADS>();
    ads->RequestInterstitial();
    need(levelText, "levelText").text.clear();
    cat = &object().requireComponent<CatCollection>();
    together = object().getComponent<TogetherGame>();
    cat->PickThisCategory();
}

void MainScript::Update() {
    if (engine().input().backHeld) engine().quit();
}

// ---- Level start and deal ----

void MainScript::takeCategory(const PictureListRef& pictures, const PictureRef& cardBack,
                              SceneObject& picked) {
    // The list goes first because it is the one part that can be refused: a null list throws
    // before the card back and the picked category change, so the three do not end up from
    // different categories.
    SettingImageCollection(pictures);
    SettingClosedCardLooks(cardBack);
    pickedCat = &picked;
}

void MainScript::SettingImageCollection(PictureListRef recivedList) {
    if (!recivedList) throw std::invalid_argument("MainScript: a category handed over no picture list");
    imgCollection = std::move(recivedList);
}

void MainScript::SettingClosedCardLooks(PictureRef closedCL) {
    closedCardImg = std::move(closedCL);
}

// The text is remembered before it is known to name a level, so RestartLevel later repeats
// whatever was passed last, even a text that started nothing.
void MainScript::StartGame(const std::string& mode) {
    requireAds().RequestInterstitial();
    lastMode = mode;
    const auto level = levelOfModeName(mode);
    if (!level) return;

    const auto& groups = levelGroups();
    const auto& plans = startPlans();
    // A level takes the first group and the first plan whose range holds it, so overlapping ranges
    // would be settled by table order. Both are found before a step runs, so a gap in either table
    // leaves the board and lists untouched.
    const auto group =
        std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.holds(*level); });
    const auto plan =
        std::find_if(plans.begin(), plans.end(), [&](const auto& p) { return p.holds(*level); });
    if (group == groups.end() || plan == plans.end())
        throw std::logic_error("MainScript: no picture selection for " + mode);

    // Stays null until the Select step fills it. Mark and the deal dereference it, so a plan needs
    // Select, and needs it before Mark. In the same way Board must come before Open, or the
    // previous level's board is the one opened.
    PictureListRef round;
    for (const StartStep step : plan->steps) runStep(step, *level, *group, round);
    deal(*round);
}

void MainScript::runStep(StartStep step, int level, const LevelGroup& group, PictureListRef& round) {
    switch (step) {
    case StartStep::LevelKey:
        engine().prefs().SetInt(lastStartedLevelKey, level);
        return;
    case StartStep::Label:
        need(levelText, "levelText").text = "Level " + std::to_string(level);
        return;
    case StartStep::Board:
        // Levels count from 1 and the array from 0: level 1 uses entry 0, level 100 entry 99. An
        // entry the scene did not set is stored as null here and throws at the next requireBoard.
        m = levelModes[static_cast<std::size_t>(level - 1)];
        return;
    case StartStep::Select:
        round = selectPictures(group);
        return;
    case StartStep::ShufflePicks:
        // Shuffles the group's own list, the same one that Select returned as the round, so the
        // deal sees the new order. It matters because the deal takes its faces from the front.
        StaticScripts::Shuffle(*(this->*group.roundList), engine().runtimeTickCount());
        return;
    case StartStep::Mark:
        markSeen(*round);
        return;
    case StartStep::Open:
        openBoard();
        return;
    case StartStep::PinchHint:
        StartSequence(pinchAnim());
        return;
    case StartStep::CameraOn:
        // Switched off again by FinishGameEffects and RestartGame, so the camera controls work
        // only while a level is in play.
        need(mainZoom, "mainZoom").setEnabled(true);
        return;
    }
}

PictureListRef MainScript::selectPictures(const LevelGroup& group) {
    switch (group.rule) {
    case PickRule::FrontRange: {
        PictureListRef& round = this->*group.roundList;
        round = imgCollection->getRange(0, group.frontCount);
        StaticScripts::Shuffle(*round, engine().runtimeTickCount());
        return round;
    }
    case PickRule::FirstOrLastPart:
        drawFirstOrLastPart(group);
        return this->*group.roundList;
    case PickRule::FirstPartOnly:
        drawFromFirstPart(group);
        return this->*group.roundList;
    }
    throw std::logic_error("MainScript: unknown picture selection");
}

// The two parts lie next to each other in the category. With a first count of 9 and a last count
// of 25, the first part covers indexes 0 to 8 and the last part 9 to 33, so the order of the
// category's pictures decides which are drawn more often.
void MainScript::drawFirstOrLastPart(const LevelGroup& group) {
    const int first = this->*group.firstCount;
    PictureListRef& a = this->*group.firstPart;
    PictureListRef& b = this->*group.lastPart;
    a = imgCollection->getRange(0, first);
    b = imgCollection->getRange(first, this->*group.lastCount);
    PictureList& picks = *(this->*group.roundList);
    for (int pass = 0; pass < group.picks; ++pass) {
        // Shuffling before each pick makes entry 0 a new draw. Nothing is taken out of a part, so
        // one picture can be picked in several passes.
        StaticScripts::Shuffle(*a, engine().runtimeTickCount());
        StaticScripts::Shuffle(*b, engine().runtimeTickCount());
        // With a rate of 0.3 a draw of 0.2 picks from the first part and 0.5 from the last. A draw
        // exactly equal to the rate goes to the first part.
        const float r = engine().random().Value();
        // The rate is compared with the float draw widened exactly.
        const bool fromLastPart = this->*group.rate < static_cast<double>(r);
        picks.add((fromLastPart ? b : a)->at(0));
    }
}

// Draws with repetition: UniqueRandomInt does not record what it returns, so the same index may
// come up again. A count of 154 gives indexes 0 to 153.
void MainScript::drawFromFirstPart(const LevelGroup& group) {
    PictureListRef& part = this->*group.firstPart;
    part = imgCollection->getRange(0, this->*group.firstCount);
    PictureList& picks = *(this->*group.roundList);
    // The count is read again for every draw, as the scene may change it.
    for (int draw = 0; draw < group.picks; ++draw)
        picks.add(part->at(UniqueRandomInt(0, this->*group.firstCount)));
}

// Draws again until the value is not in usedValues, which is read here but not added to; a caller
// that wants no repeats must record the results itself.
int MainScript::UniqueRandomInt(int min, int max) {
    const auto inRange = [&](int v) { return v >= min && v < max; };
    // Keeps the loop below from running forever. For 0 to 3 with 0, 1 and 2 used, three values are
    // blocked out of three and it throws. The width is computed as long long so that extreme
    // bounds cannot overflow. An empty range skips this check and is left to Range.
    const auto blocked = std::count_if(usedValues.begin(), usedValues.end(), inRange);
    if (max > min && blocked >= static_cast<long long>(max) - min)
        throw std::runtime_error("MainScript: every value from " + std::to_string(min) + " to " +
                                 std::to_string(max) + " is used");
    for (;;) {
        const int a = engine().random().Range(min, max);
        if (std::find(usedValues.begin(), usedValues.end(), a) == usedValues.end()) return a;
    }
}

void MainScript::markSeen(const PictureList& round) {
    ProgressStore& prefs = engine().prefs();
    // A pick list holds each picture many times over; storing 1 again under the
    // same name changes nothing, so each picture is looked up in the store once.
    std::unordered_set<const Picture*> marked;
    marked.reserve(256);
    for (const PictureRef& picture : round.items()) {
        if (!picture)
            throw std::runtime_error("MainScript: the pictures of " + lastMode + " hold an empty entry");
        // Recognises a repeat by the picture object, not by its name, so a skipped picture is also
        // logged just once per round.
        if (!marked.insert(picture.get()).second) continue;
        const std::string& name = picture->name();
        // The picture's name itself is the key in the store, where the game keeps its own keys
        // too, so a picture named like one of those must be left out.
        if (isGameKey(name)) {
            // Marking it would store a key of the game's own: unlock a level, or switch the sound off.
            engine().log().write("picture \"" + name + "\" is not marked as seen: its name is " +
                                 (isLevelKeyForm(name)  ? "a level key"
                                  : isGrownUpsKey(name) ? "a key of the grown-ups' choices"
                                                        : "the key of the sound switch"));
            continue;
        }
        prefs.SetInt(name, flagSet);
    }
}

void MainScript::openBoard() {
    // Fetched first, so a level without a board throws before the previous board is hidden. When
    // the same level starts again the two boards are one and it simply stays open.
    SceneObject& board = requireBoard();
    // The board of a level left unfinished goes, so that no card of it can be
    // turned while another level is played.
    if (dealtBoard && dealtBoard != &board) dealtBoard->SetActive(false);
    board.SetActive(true);
    engine().log().debug(std::to_string(board.childCount()));
}

// Doubles the round until it can fill the board, then lays out its front part twice. With 3
// pictures and 20 cards the round grows to 6, then 12; its first 10 entries become 20 faces, so
// one picture has four pairs and the others three. The check for an empty round is needed because
// doubling nothing would never end.
void MainScript::deal(PictureList& round) {
    SceneObject& board = requireBoard();
    const int cards = board.childCount();

    if (!round.empty())
        while (2 * round.count() < cards) round.addRange(round);

    // The deck holds an even number of faces and the loop below reads one for each child of the
    // board, so a board needs an even number of children, all of them cards.
    const int pairs = cards / 2;
    PictureListRef deck = round.getRange(0, pairs);
    deck->addRange(*deck);
    StaticScripts::Shuffle(*deck, engine().runtimeTickCount());

    // Whatever was played on the board before, the level begins face down with no pair open.
    card1 = nullptr;
    card2 = nullptr;
    for (int i = 0; i < cards; ++i) {
        CustomButton& card = cardOf(board.child(i));
        PictureRef face = deck->at(i);
        card.RestoreDefault();
        card.assignedImg = std::move(face);
        card.SetDefaultCard(closedCardImg);
    }

    // Comes after the cards, so a deal that throws on the way does not take the menu away.
    need(menuUImaster, "menuUImaster").SetActive(false);
    matchsNeeded = pairs;
    matchsATM = 0;
    // Kept apart from lastMode, which also changes for a text that starts no level; a win must be
    // recorded for the level really dealt.
    dealtMode = lastMode;
    dealtBoard = &board;
    // Told last, when the faces, the counters and the board are all in place for it to read.
    if (together) together->levelDealt(*this, levelNumberOfMode(dealtMode).value_or(1));
}

// The image is looked up inside the steps, so a scene without it fails when a step runs, not while
// the sequence is built.
Sequence MainScript::pinchAnim() {
    return {
        SequenceStep::Do([this] { need(pinchToZoomImage, "pinchToZoomImage").SetActive(true); }),
        SequenceStep::Wait(3),
        SequenceStep::Do([this] { need(pinchToZoomImage, "pinchToZoomImage").SetActive(false); }),
    };
}

// ---- Matching, hints and win ----

void MainScript::InputReciving(SceneObject& opendButtonCard) {
    // Holds back taps only. The computer's moves come through turnCard, which goes straight to
    // turnUp.
    if (together && !together->tapsTurnCards()) return;
    turnUp(opendButtonCard);
}

// The first card waits in card1; the second is compared and both pointers are cleared in the same
// call, so a new pair can begin while a missed one is still turning back. The caller must not pass
// the waiting card again: it would be compared with itself and count as a pair.
void MainScript::turnUp(SceneObject& card) {
    if (card1 && !card2) {
        card2 = &card;
        cardOf(*card2).startTurn();
        if (together) together->cardSeen(card2->siblingIndex(), cardOf(*card2).assignedImg);
        // Compares picture references, which the deal gives to cards in twos. If a picture was
        // dealt as two pairs, any two of its four cards match.
        if (cardOf(*card1).assignedImg == cardOf(*card2).assignedImg) {
            // Must run while card1 and card2 are still set, as it reads the name and positions
            // from them. The pair is counted before the together game hears of it, so that the
            // last argument can say whether the board is finished.
            MatchEffects();
            countFoundPair();
            cardOf(*card1).DisableButton();
            cardOf(*card2).DisableButton();
            if (together)
                together->pairFound(card1->siblingIndex(), card2->siblingIndex(), matchsATM == matchsNeeded);
        } else {
            cardOf(*card1).DelayedFlip();
            cardOf(*card2).DelayedFlip();
            // The miss is heard only as the cards turn back, and the together game gets the same
            // delay, so both keep time with the flip.
            Invoke("MissEffects", CustomButton::flipBackSeconds(engine()));
            if (together) together->pairMissed(CustomButton::flipBackSeconds(engine()));
        }
        card1 = nullptr;
        card2 = nullptr;
        return;
    }
    if (!card1) {
        card1 = &card;
        cardOf(*card1).startTurn();
        if (together) together->cardSeen(card1->siblingIndex(), cardOf(*card1).assignedImg);
    }
}

// Shared by turned pairs and hints. The test is for equality, so the win is scheduled once, by the
// pair that reaches the number: with 10 pairs needed, by the tenth.
void MainScript::countFoundPair() {
    ++matchsATM;
    if (matchsATM != matchsNeeded) return;
    // Read at the moment of the win and stored with it, as players may have stopped taking turns
    // by the time the celebration runs.
    const bool inTurns = playingTogether();
    // The win is stored now, not with the celebration a second later: home, quitting
    // or closing the window in that second must not lose it. A level counts as won
    // only when played alone.
    if (const auto key = completionKeyOfMode(dealtMode); key && !inTurns)
        engine().prefs().SetInt(*key, flagSet);
    // One entry for one delayed call: the delay is the same for each, so calls arrive in the order
    // of the queue and each takes its own win from the front.
    pendingWins.push_back({dealtMode, inTurns});
    Invoke("FinishGameEffects", 1.0);
}

bool MainScript::playingTogether() const {
    return together && together->playing();
}

void MainScript::MatchEffects() {
    engine().audio().play(sfxMatch);
    sayName(*card1);
    // Positions are saved now because turnUp clears both cards long before the stars appear half a
    // second later.
    savedP1 = flat(card1->position());
    savedP2 = flat(card2->position());
    pendingStars.emplace_back(savedP1, savedP2);
    Invoke("DelayedMatchEffects", 0.5);
}

// The picture's name is said as its pair is found, so the child learns the word.
void MainScript::sayName(SceneObject& card) {
    const PictureRef& picture = cardOf(card).assignedImg;
    if (picture) engine().audio().play(spokenName(picture->name()));
}

void MainScript::MissEffects() {
    engine().audio().play(sfxMiss);
}

void MainScript::DelayedMatchEffects() {
    // The latest match's positions serve only when the queue is empty, as for a call that no match
    // scheduled.
    auto [p1, p2] = std::pair{savedP1, savedP2};
    if (!pendingStars.empty()) {
        std::tie(p1, p2) = pendingStars.front();
        pendingStars.pop_front();
    }
    const SceneObject& stars = need(starsEffect, "starsEffect");
    engine().instantiate(stars, {p1.x, p1.y, 0});
    engine().instantiate(stars, {p2.x, p2.y, 0});
}

bool MainScript::stillToFind(SceneObject& card) const {
    return card.requireComponent<UiButton>().interactable && cardOf(card).restsFaceDown();
}

// With no card open it turns a whole pair; with one open it turns that card's partner. Either way
// the pair counts as found, but MatchEffects is not run, so a hinted pair brings no match sound,
// spoken name or stars.
void MainScript::Hint() {
    if (playingTogether()) return; // no player is handed a pair
    if (!card1 && !card2) {
        // Also covers the time before the first deal, when both counters are 0 and there may be no
        // board to search.
        if (matchsATM == matchsNeeded) return;
        SceneObject& board = requireBoard();
        const int cards = board.childCount();
        // The first card still to be found that has a partner still to be found after it.
        SceneObject* first = nullptr;
        SceneObject* partner = nullptr;
        // A card whose partner is not available now is passed over. For faces A B A B with the
        // third card still turning, the first A finds nothing and the hint opens the two Bs.
        for (int i = 0; i < cards && !partner; ++i) {
            SceneObject& candidate = board.child(i);
            if (!stillToFind(candidate)) continue;
            engine().log().debug("card11 Index : " + std::to_string(i));
            const PictureRef& face = cardOf(candidate).assignedImg;
            for (int j = i + 1; j < cards; ++j) {
                SceneObject& other = board.child(j);
                if (!stillToFind(other) || cardOf(other).assignedImg != face) continue;
                first = &candidate;
                partner = &other;
                card11Index = i;
                engine().log().debug("card2 Index : " + std::to_string(j));
                break;
            }
        }
        if (!partner) return; // nothing left that a hint can open now
        card11 = first;
        card22 = partner;
        cardOf(*card11).DisableButton();
        cardOf(*card22).DisableButton();
        cardOf(*card11).startTurn();
        cardOf(*card22).startTurn();
        card11 = nullptr;
        card22 = nullptr;
        countFoundPair();
        return;
    }
    if (card1 && matchsATM != matchsNeeded) {
        SceneObject& board = requireBoard();
        const PictureRef& face = cardOf(*card1).assignedImg;
        SceneObject* partner = nullptr;
        for (int j = 0; j < board.childCount() && !partner; ++j) {
            SceneObject& other = board.child(j);
            // The open card carries the wanted face itself, so it is excluded by address and
            // cannot be taken for its own partner.
            if (&other == card1 || !stillToFind(other) || cardOf(other).assignedImg != face) continue;
            partner = &other;
            engine().log().debug("card2 Index : " + std::to_string(j));
        }
        if (!partner) return; // the partner is not to be had now; the pair stays open
        card2 = partner;
        cardOf(*card2).DisableButton();
        cardOf(*card2).startTurn();
        // Cleared before counting, so the next tap begins a new pair.
        card1 = nullptr;
        card2 = nullptr;
        countFoundPair();
    }
}

void MainScript::FinishGameEffects() {
    need(mainZoom, "mainZoom").setEnabled(false);
    // The level this call was scheduled for; a call not scheduled by a win takes the current one.
    PendingWin won{lastMode, false};
    if (!pendingWins.empty()) {
        won = std::move(pendingWins.front());
        pendingWins.pop_front();
    }
    // Checked before anything is stored or hidden, so a text without a level number leaves the
    // board on the screen.
    const auto key = completionKeyOfMode(won.mode);
    if (!key)
        throw std::runtime_error("MainScript: the mode name \"" + won.mode + "\" holds no level number");
    // For a win found by countFoundPair this repeats what is already stored; for a call without a
    // waiting win it is the only record.
    if (!won.together) engine().prefs().SetInt(*key, flagSet);
    SceneObject* board = engine().find(lastMode + boardSuffix);
    if (!board) throw std::runtime_error("MainScript: no active board named " + lastMode + boardSuffix);
    board->SetActive(false);
    engine().audio().play(sfxApplause);
    if (won.together && together) {
        together->showEnd(lastMode == modeName(lastLevel));
        return;
    }
    // The last level has no successor, so it ends in the game-over panel instead of the splash and
    // confetti.
    if (lastMode == modeName(lastLevel)) {
        need(gameOver, "gameOver").SetActive(true);
        return;
    }
    need(winSplash1, "winSplash1").SetActive(true);
    need(confettiEffect, "confettiEffect").Play();
}

void MainScript::passCongrats() {
    need(winSplash1, "winSplash1").SetActive(false);
    need(confettiEffect, "confettiEffect").Stop();
    requireAds().ShwVideoAd();
}

// ---- Restart, next level and quit ----

void MainScript::RestartGame() {
    need(mainZoom, "mainZoom").setEnabled(false);
    engine().loadScene(0);
}

void MainScript::RestartLevel() {
    need(winGameEffect, "winGameEffect").SetActive(false);
    need(gameOver, "gameOver").SetActive(false);
    // Goes back to the category on this object, even if the last level used another. Its pictures
    // must be in place before StartGame, which selects from them.
    cat = &object().requireComponent<CatCollection>();
    cat->PickThisCategory();
    StartGame(lastMode);
    card1 = nullptr;
    card2 = nullptr;
    // The deal has already done this for a level that started. If lastMode names no level,
    // StartGame returns early and this still resets the cards of the board last chosen.
    SceneObject& board = requireBoard();
    for (int i = 0; i < board.childCount(); ++i) cardOf(board.child(i)).RestoreDefault();
}

void MainScript::RestartLevelNextCategory() {
    need(winGameEffect, "winGameEffect").SetActive(false);
    need(gameOver, "gameOver").SetActive(false);

    std::vector<SceneObject*> candidates;
    for (const auto& child : need(categoryMaster, "categoryMaster").children())
        if (child.get() != pickedCat) candidates.push_back(child.get());
    // With no other category the next level is dealt from the one in use.
    if (!candidates.empty()) {
        // The upper bound is exclusive: four candidates give 0 to 3.
        const int r = engine().random().Range(0, static_cast<int>(candidates.size()));
        cat = &candidates.at(static_cast<std::size_t>(r))->requireComponent<CatCollection>();
        cat->PickThisCategory();
    }

    const auto level = levelNumberOfMode(lastMode);
    if (!level)
        throw std::runtime_error("MainScript: the mode name \"" + lastMode + "\" holds no level number");
    // Widened before adding, so the largest int cannot overflow. After level 100 this gives
    // "Level101", which StartGame remembers but does not start.
    const std::string next = "Level" + std::to_string(static_cast<long long>(*level) + 1);
    if (!playingTogether()) engine().prefs().SetInt(completionKey(*level), flagSet);
    card1 = nullptr;
    card2 = nullptr;
    StartGame(next);
}

void MainScript::DisbaleAllModes() {
    need(mediumMode, "mediumMode").SetActive(false);
    need(hardMode, "hardMode").SetActive(false);
}

// ---- The board as the together game sees it ----

int MainScript::cardCount() const {
    // Gives 0 while no board is chosen, where cardObject would throw, so a caller can ask for the
    // count first.
    return m ? m->childCount() : 0;
}

bool MainScript::cardWaiting(int index) const {
    SceneObject& card = cardObject(index);
    // The open card is excluded by address, since turning it a second time would pair it with
    // itself.
    return card.activeInHierarchy() && stillToFind(card) && &card != card1;
}

SceneObject& MainScript::cardObject(int index) const {
    return requireBoard().child(index);
}

void MainScript::turnCard(int index) {
    SceneObject& card = cardObject(index);
    // A card that cannot be turned is an error here, not ignored like an untimely tap: the caller
    // is expected to ask cardWaiting first.
    if (!cardWaiting(index))
        throw std::logic_error("MainScript: card " + std::to_string(index) + " of " + card.parent()->name() +
                               " cannot be turned now");
    turnUp(card);
}

// ---- Helpers ----

CustomButton& MainScript::cardOf(SceneObject& card) const {
    return card.requireComponent<CustomButton>();
}

ScriptForADS& MainScript::requireAds() const {
    if (!ads) throw std::runtime_error("MainScript: no advertising controller (ScriptForADS) was found");
    return *ads;
}

SceneObject& MainScript::requireBoard() const {
    if (!m)
        throw std::runtime_error("MainScript: no board for " + lastMode + " (its board field is not set)");
    return *m;
}

} // namespace pap
