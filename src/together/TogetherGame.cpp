/*
 * Runs a turn-taking game on top of the board. ChoosePlayers fills the table, and the next
 * levelDealt starts the turns. The board's news (cardSeen, then pairFound or pairMissed) drives
 * the score and the turn, while PassTurn and the computer's two cards arrive as delayed calls, of
 * which expected_ holds the single one still wanted. cardSeen has to come before pairFound,
 * because lastSeen_ serves as the picture of the pair. Update moves the pulse and the flying pair,
 * and the strip is laid out again at deals, turns, finds and canvas changes. With an empty table
 * playing_ is false and the board's news is ignored.
 */
#include "together/TogetherGame.h"

#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "platform/Voices.h"
#include "together/TurnBoard.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pap {

namespace {

// Who sits at the table for each choice on the main menu.
struct Seating {
    const char* choice;
    int children;
    bool computer;
};
// The order matters: choiceNames() copies it, and markChoice pairs it by index with the scene's
// choiceButtons.
constexpr Seating seatings[] = {
    {"1", 1, false}, {"2", 2, false}, {"3", 3, false}, {"4", 4, false}, {"computer", 1, true},
};
// The largest table in seatings. seat() asks for this many faces and colours even when fewer play,
// so an incomplete scene fails at the first shared choice and not only at "4".
constexpr int mostSeats = 4;

// Where the seats go in each shape of the canvas: across the bar above the board,
// and the columns of the end with their small cards, five a row.
struct Layout {
    float stripCentreX;
    float stripStep;
    float endStep;
    float cardCell;
};
constexpr Layout landscapeLayout{700, 230, 260, 50};
constexpr Layout portraitLayout{420, 140, 170, 32};
const Layout& layoutOf(CanvasShape shape) {
    return shape == CanvasShape::Portrait ? portraitLayout : landscapeLayout;
}
constexpr float stripY = 60;
constexpr int cardsPerRow = 5;
constexpr float cardsTop = -170;

// The face of the player whose turn it is stands out, gently pulsing.
constexpr float smallFace = 60;
constexpr float largeFace = 96;
constexpr float backdropMargin = 14;
// Added to half the face's side in x and taken from it in y: a resting face of 60 puts the badge
// at (30 + 8, 30 - 14) = (38, 16) in its slot.
constexpr Vec2 badgeInset{8, 14};
constexpr double pulseSeconds = 1.2;
constexpr float pulseAmount = 0.06f;
constexpr double flightSeconds = 0.6;
constexpr double againPause = 1.5; // the computer's next pair after a match

// Keeps the computer player's draws apart from the shuffle seeded at the same tick.
constexpr std::uint64_t computerSalt = 0x436f6d7075746572ull;

// Turns a scene field left null into an error that names the field, and otherwise hands it on as a
// reference.
template <class T> T& need(T* value, const char* field) {
    if (!value) throw std::runtime_error(std::string("TogetherGame: the field ") + field + " is not set");
    return *value;
}

SceneObject& part(const SceneObject& parent, const char* name) {
    SceneObject* child = parent.findChild(name);
    if (!child) throw std::runtime_error("TogetherGame: " + parent.path() + " has no " + name);
    return *child;
}

template <class C> C& partComponent(const SceneObject& parent, const char* name) {
    return part(parent, name).requireComponent<C>();
}

// Spreads count items evenly around 0: with a step of 230, three items sit at -230, 0 and 230, and
// two at -115 and 115.
float centredOffset(int index, int count, float step) {
    return (static_cast<float>(index) - static_cast<float>(count - 1) / 2) * step;
}

void setSquare(SceneObject& object, float side) {
    object.size = {side, side};
}

} // namespace

const std::vector<std::string>& TogetherGame::choiceNames() {
    // Built once, on the first call, so the returned reference stays valid for the rest of the
    // run.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Seating& s : seatings) out.emplace_back(s.choice);
        return out;
    }();
    return names;
}

void TogetherGame::Start() {
    markChoice();
}

// ---- The players' choice ----

void TogetherGame::ChoosePlayers(const std::string& choice) {
    // The match is exact, and an unknown choice throws before anything changes, so the earlier
    // table and its mark stay.
    const auto* seating = std::find_if(std::begin(seatings), std::end(seatings),
                                       [&](const Seating& s) { return choice == s.choice; });
    if (seating == std::end(seatings))
        throw std::invalid_argument("TogetherGame: no choice of players \"" + choice +
                                    "\" (the choices are 1, 2, 3, 4 and computer)");
    seat(seating->children, seating->computer);
    choice_ = choice;
    markChoice();
}

void TogetherGame::seat(int children, bool withComputer) {
    const int seats = children + (withComputer ? 1 : 0);
    // One child alone leaves the table empty, which is what makes the next levelDealt set playing_
    // to false.
    if (seats < 2) {
        players_ = Players{};
        return;
    }
    const PictureList& faceList = need(faces.get(), "faces");
    const PictureList& colourList = need(colours.get(), "colours");
    if (faceList.count() < mostSeats || colourList.count() < mostSeats)
        throw std::runtime_error("TogetherGame: faces and colours need " + std::to_string(mostSeats) +
                                 " pictures each, one a seat; the scene gives " +
                                 std::to_string(faceList.count()) + " and " +
                                 std::to_string(colourList.count()));
    std::vector<Player> table;
    for (int i = 0; i < seats; ++i) {
        Player player;
        // The computer takes the last seat. newGame starts at seat 0, so the child begins.
        const bool isComputer = withComputer && i == seats - 1;
        player.face = isComputer ? computerFace : faceList.at(i);
        if (!player.face) throw std::runtime_error("TogetherGame: the field computerFace is not set");
        player.colour = colourList.at(i);
        player.computer = isComputer;
        table.push_back(std::move(player));
    }
    players_ = Players(std::move(table));
}

void TogetherGame::markChoice() {
    const auto& names = choiceNames();
    // Stops at the shorter of the two lists, so a scene with fewer buttons, or none, is accepted.
    for (std::size_t i = 0; i < choiceButtons.size() && i < names.size(); ++i) {
        if (!choiceButtons[i]) continue;
        if (SceneObject* mark = choiceButtons[i]->findChild("Chosen")) mark->SetActive(names[i] == choice_);
    }
}

// ---- Turns ----

void TogetherGame::levelDealt(TurnBoard& board, int level) {
    board_ = &board;
    flight_.reset();
    if (endPanel) endPanel->SetActive(false);
    // Kept from before the change so that the controls of the game played alone are brought back
    // just once, when a shared game gives way to it. A scene that has only been played alone never
    // needs a playersStrip.
    const bool wasPlaying = playing_;
    playing_ = !players_.empty();
    over_ = false;
    ended_ = false;
    passing_ = false;
    computerFirst_ = -1;
    // Drops the call an earlier game was waiting for. Its Invoke may still arrive, but stillMeant
    // then turns it away.
    expected_.reset();
    computer_.reset();
    if (!playing_) {
        if (wasPlaying) showTogether(false);
        return;
    }
    players_.newGame();
    const bool withComputer =
        std::any_of(players_.all().begin(), players_.all().end(), [](const Player& p) { return p.computer; });
    // Made afresh at each deal, since card indexes remembered from the last board would point at
    // other cards. The level sets how well it remembers.
    if (withComputer)
        computer_.emplace(ComputerPlayer::rememberChanceOfLevel(level),
                          engine().runtimeTickCount() ^ computerSalt);
    showTogether(true);
    beginTurn();
}

void TogetherGame::showTogether(bool together) {
    need(playersStrip, "playersStrip").SetActive(together);
    if (hintControl) hintControl->SetActive(!together);
    if (levelLabel) levelLabel->SetActive(!together);
    if (flyingPair) flyingPair->SetActive(false);
    if (together) layOutStrip();
}

// playing_ is tested first because current() throws on an empty table.
bool TogetherGame::tapsTurnCards() const {
    if (!playing_) return true;
    return !over_ && !passing_ && !players_.current().computer;
}

void TogetherGame::beginTurn() {
    layOutStrip();
    const Player& player = players_.current();
    // The face's name is spoken at the start of each turn; a player who goes again after a pair is
    // not announced anew, as pairFound does not come through here.
    engine().audio().play(spokenName(player.faceName()));
    if (player.computer) later("ComputerFirstCard", computerPause);
}

void TogetherGame::cardSeen(int index, const PictureRef& face) {
    if (!playing_) return;
    // Holds the newest face only. ComputerSecondCard reads it as the picture of the computer's
    // first card, and pairFound as that of the finished pair.
    lastSeen_ = face;
    if (computer_) computer_->cardSeen(index, face);
}

void TogetherGame::pairFound(int first, int second, bool lastPair) {
    if (!playing_) return;
    players_.pairFound(lastSeen_);
    if (computer_) computer_->pairGone(first, second);
    if (board_) {
        // The flight starts from the second card and notes the seat now, while the turn is still
        // the finder's. When the card has no screen rectangle the pair still counts and just
        // doesn't fly.
        if (const auto rect = engine().screenRect(board_->cardObject(second)))
            flight_ = Flight{lastSeen_, rect->centre, players_.turn(), engine().time()};
    }
    layOutStrip();
    // After the last pair over_ blocks taps and the delayed calls, so no further turn is scheduled
    // while the end is awaited.
    if (lastPair) {
        over_ = true;
        return;
    }
    if (players_.current().computer) later("ComputerFirstCard", againPause);
}

void TogetherGame::pairMissed(double turnBackSeconds) {
    if (!playing_) return;
    // Blocks taps until PassTurn clears it, so no third card can be turned while the missed two
    // are still face up.
    passing_ = true;
    later("PassTurn", turnBackSeconds);
}

void TogetherGame::PassTurn() {
    if (!stillMeant("PassTurn") || over_) return;
    passing_ = false;
    players_.passTurn();
    beginTurn();
}

void TogetherGame::ComputerFirstCard() {
    if (!stillMeant("ComputerFirstCard") || over_ || passing_ || !players_.current().computer) return;
    const std::vector<int> waiting = waitingCards();
    if (waiting.empty()) return;
    // Noted before the card is turned, so that ComputerSecondCard can leave this card out and tell
    // the computer which one it was.
    computerFirst_ = computer_->firstCard(waiting);
    requireBoard().turnCard(computerFirst_);
    later("ComputerSecondCard", computerPause);
}

void TogetherGame::ComputerSecondCard() {
    if (!stillMeant("ComputerSecondCard") || over_ || passing_ || !players_.current().computer) return;
    std::vector<int> waiting = waitingCards();
    // The first card is taken out even if the board should still count it as waiting, so the
    // computer can't pair a card with itself.
    waiting.erase(std::remove(waiting.begin(), waiting.end(), computerFirst_), waiting.end());
    if (waiting.empty()) return;
    // Turning the card comes last: if the board answers with pairFound or pairMissed during this
    // call, the delayed call they set in expected_ is not overwritten here.
    requireBoard().turnCard(computer_->secondCard(waiting, computerFirst_, lastSeen_));
}

std::vector<int> TogetherGame::waitingCards() const {
    const TurnBoard& board = requireBoard();
    std::vector<int> waiting;
    for (int i = 0; i < board.cardCount(); ++i)
        if (board.cardWaiting(i)) waiting.push_back(i);
    return waiting;
}

TurnBoard& TogetherGame::requireBoard() const {
    if (!board_) throw std::logic_error("TogetherGame: no board has been dealt");
    return *board_;
}

// A newer call replaces the older one in expected_. The older Invoke is not cancelled, so each
// delayed method has to begin with stillMeant.
void TogetherGame::later(std::string_view method, double seconds) {
    expected_ = Expected{std::string(method), engine().time() + seconds};
    Invoke(method, seconds);
}

bool TogetherGame::stillMeant(std::string_view method) {
    // Half a frame of slack for the clock's rounding of the delay to whole frames.
    constexpr double slack = 0.5 / Engine::framesPerSecond;
    // The name alone is not enough: the method must also be running as a delayed call, so a direct
    // call does nothing.
    if (!expected_ || expected_->method != method || !engine().inDelayedCall(*this, method)) return false;
    // With a call due at 12.0 s, one of the same name left over from an earlier game and arriving
    // at 11.2 s is refused, and expected_ is kept for the right one.
    if (engine().time() + slack < expected_->at) return false; // an earlier game's call
    // Used up here, before the caller acts, so a second arrival does nothing and the caller is
    // free to set the next call with later().
    expected_.reset();
    return true;
}

// ---- What the players see ----

void TogetherGame::layOutStrip() {
    if (!playing_ || !playersStrip) return;
    const Layout& layout = layoutOf(engine().canvasShape());
    const int seats = players_.count();
    for (int i = 0; i < playersStrip->childCount(); ++i) {
        SceneObject& slot = playersStrip->child(i);
        if (slot.findChild("Face") == nullptr) continue; // the flying pair, say
        const bool used = i < seats;
        slot.SetActive(used);
        if (!used) continue;
        // Three players in landscape stand at 700 - 230, 700 and 700 + 230, that is 470, 700 and
        // 930.
        slot.localPosition = {layout.stripCentreX + centredOffset(i, seats, layout.stripStep), stripY, 0};
        const Player& player = players_.all()[static_cast<std::size_t>(i)];
        showSeat(slot, player);
        partComponent<UiText>(slot, "Count").text = std::to_string(player.pairs());
    }
    // Sets the sizes and badge positions at once, so a new layout doesn't wait for the next
    // Update.
    pulse();
}

void TogetherGame::showSeat(SceneObject& slot, const Player& player) const {
    partComponent<UiImage>(slot, "Face").image.picture = player.face;
    partComponent<UiImage>(slot, "Backdrop").image.picture = player.colour;
}

void TogetherGame::pulse() {
    if (!playing_ || !playersStrip) return;
    // The phase runs from 0 to 1 every 1.2 s. A quarter of the way, at 0.3 s, the sine is 1 and
    // the face measures 96 * 1.06 = 101.76.
    const double phase = std::fmod(engine().time(), pulseSeconds) / pulseSeconds;
    const float swell = 1 + pulseAmount * static_cast<float>(std::sin(phase * 2 * 3.14159265358979));
    for (int i = 0; i < players_.count() && i < playersStrip->childCount(); ++i) {
        SceneObject& slot = playersStrip->child(i);
        // Once over_ is set no face stands out, as nobody has the turn.
        const bool turn = i == players_.turn() && !over_;
        const float face = turn ? largeFace * swell : smallFace;
        setSquare(part(slot, "Face"), face);
        setSquare(part(slot, "Backdrop"), face + backdropMargin);
        // The badge keeps to the face's lower right corner, inside the bar.
        const Vec3 corner{face / 2 + badgeInset.x, face / 2 - badgeInset.y, 0};
        part(slot, "CountBackdrop").localPosition = corner;
        part(slot, "Count").localPosition = corner;
    }
}

Vec2 TogetherGame::faceCentre(int seat) const {
    const Vec3 p = part(need(playersStrip, "playersStrip").child(seat), "Face").position();
    return {p.x, p.y};
}

void TogetherGame::fly() {
    if (!flyingPair) return;
    if (!flight_) {
        flyingPair->SetActive(false);
        return;
    }
    // The share of the way flown: 0.3 s after the start it is 0.5, halfway to the face. At 1 or
    // more the flight ends and the picture is hidden.
    const double along = (engine().time() - flight_->startTime) / flightSeconds;
    if (along >= 1) {
        flight_.reset();
        flyingPair->SetActive(false);
        return;
    }
    // Looked up again in each frame, so the flight still ends at the face when the strip is laid
    // out anew on the way.
    const Vec2 to = faceCentre(flight_->seat);
    const auto t = static_cast<float>(along);
    flyingPair->SetActive(true);
    flyingPair->requireComponent<UiImage>().image.picture = flight_->picture;
    flyingPair->setPosition(
        {flight_->from.x + (to.x - flight_->from.x) * t, flight_->from.y + (to.y - flight_->from.y) * t, 0});
}

void TogetherGame::showEnd(bool lastLevel) {
    over_ = true;
    ended_ = true;
    flight_.reset();
    // The panel has to be active before layOutEnd, which returns at once for a hidden one.
    need(endPanel, "endPanel").SetActive(true);
    if (nextControl) nextControl->SetActive(!lastLevel);
    layOutEnd();
}

void TogetherGame::layOutEnd() {
    if (!endPanel || !endPanel->activeSelf()) return;
    const Layout& layout = layoutOf(engine().canvasShape());
    const SceneObject& columns = need(endPlayers, "endPlayers");
    const std::vector<int> crowned = players_.mostPairs();
    const int seats = players_.count();
    for (int i = 0; i < columns.childCount(); ++i) {
        SceneObject& column = columns.child(i);
        const bool used = i < seats;
        column.SetActive(used);
        if (!used) continue;
        column.localPosition = {centredOffset(i, seats, layout.endStep), 0, 0};
        const Player& player = players_.all()[static_cast<std::size_t>(i)];
        showSeat(column, player);
        part(column, "Crown").SetActive(std::find(crowned.begin(), crowned.end(), i) != crowned.end());
        SceneObject& cards = part(column, "Cards");
        // The card objects are reused from game to game, so those past the player's number of
        // pairs are hidden again.
        for (int c = 0; c < cards.childCount(); ++c) {
            SceneObject& card = cards.child(c);
            const bool shown = c < player.pairs();
            card.SetActive(shown);
            if (!shown) continue;
            card.requireComponent<UiImage>().image.picture = player.found[static_cast<std::size_t>(c)];
            // Each row centred under the face, the last one too.
            const int row = c / cardsPerRow;
            // With 7 pairs, row 0 holds min(5, 7) = 5 cards and row 1 holds min(5, 7 - 5) = 2. In
            // landscape those two sit at x = -25 and 25, and y = -170 + 50 = -120.
            const int inRow = std::min(cardsPerRow, player.pairs() - row * cardsPerRow);
            card.localPosition = {centredOffset(c % cardsPerRow, inRow, layout.cardCell),
                                  cardsTop + static_cast<float>(row) * layout.cardCell, 0};
            // Leaves a gap of 4 between neighbouring cards.
            setSquare(card, layout.cardCell - 4);
        }
    }
}

void TogetherGame::Update() {
    if (!playing_) return;
    pulse();
    fly();
}

// Both may be called at any time: each returns early when its part isn't showing.
void TogetherGame::CanvasShapeChanged() {
    layOutStrip();
    layOutEnd();
}

} // namespace pap
