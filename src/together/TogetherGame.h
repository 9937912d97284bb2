#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"
#include "platform/Math.h"
#include "together/ComputerPlayer.h"
#include "together/Players.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pap {

class TurnBoard;

// Play together, on the object of the main camera beside the game controller:
// the players chosen on the main menu take turns at the board (two to four
// children, or one child and the friendly computer player), each shown at the
// top of the board with the pairs they found, and at the end the players with
// the most pairs wear a crown. With one child chosen it stays out of the way
// and the game is played alone, as ever.
class TogetherGame : public Component {
public:
    // Scene configuration.
    PictureListRef faces;    // the children's animal faces, seat by seat
    PictureRef computerFace; // the computer player's friendly animal
    PictureListRef colours;  // the colour behind each seat's face
    // The top of the board: one slot a seat (Backdrop, Face, Count), and the
    // picture of a found pair on its way to its finder.
    SceneObject* playersStrip = nullptr;
    SceneObject* flyingPair = nullptr;
    // Hidden while players take turns: a hint would favour the player it falls to.
    SceneObject* hintControl = nullptr;
    SceneObject* levelLabel = nullptr;
    // The end of a together game: one column a seat (Crown, Backdrop, Face, Cards).
    SceneObject* endPanel = nullptr;
    SceneObject* endPlayers = nullptr;
    SceneObject* nextControl = nullptr;
    // The players' choices on the main menu, in the order of choiceNames().
    std::vector<SceneObject*> choiceButtons;
    // How long the computer player waits before each card it turns, in seconds.
    double computerPause = 1.0;

    // "1" (alone), "2", "3", "4" or "computer"; bound to the choices.
    void ChoosePlayers(const std::string& choice);
    static const std::vector<std::string>& choiceNames();
    const std::string& choice() const { return choice_; }

    // Reached by delayed calls.
    void PassTurn();
    void ComputerFirstCard();
    void ComputerSecondCard();

    // The game controller's news of the board.
    void levelDealt(TurnBoard& board, int level);
    // A together game is on the board, or has just ended on it.
    bool playing() const { return playing_; }
    // A child's tap may turn a card now: alone always; together only in a
    // child's turn, and not while a miss waits to pass the turn on.
    bool tapsTurnCards() const;
    void cardSeen(int index, const PictureRef& face);
    void pairFound(int first, int second, bool lastPair);
    void pairMissed(double turnBackSeconds);
    // Every pair is found: the players' pairs under their faces, and crowns.
    void showEnd(bool lastLevel);

    const Players& players() const { return players_; }
    // Every pair is found (the end shows a second later).
    bool over() const { return over_; }
    // The end shows, with its crowns.
    bool ended() const { return ended_; }
    const std::optional<ComputerPlayer>& computer() const { return computer_; }

    void Start() override;
    void Update() override;
    void CanvasShapeChanged() override;

private:
    // A found pair on its way from the board to its finder's face.
    struct Flight {
        PictureRef picture;
        Vec2 from;
        int seat = 0;
        double startTime = 0;
    };

    void seat(int children, bool withComputer);
    void markChoice();
    void beginTurn();
    void showTogether(bool together);
    void layOutStrip();
    void layOutEnd();
    void showSeat(SceneObject& slot, const Player& player) const;
    void pulse();
    void fly();
    Vec2 faceCentre(int seat) const;
    std::vector<int> waitingCards() const;
    TurnBoard& requireBoard() const;

    // The one delayed call the game waits for now and when it is due: a call
    // left over from an earlier game comes at another time and does nothing.
    struct Expected {
        std::string method;
        double at = 0;
    };
    void later(std::string_view method, double seconds);
    bool stillMeant(std::string_view method);

    std::string choice_ = "1";
    Players players_;
    std::optional<ComputerPlayer> computer_;
    TurnBoard* board_ = nullptr;
    bool playing_ = false;
    bool over_ = false;
    bool ended_ = false;
    bool passing_ = false;
    int computerFirst_ = -1;
    PictureRef lastSeen_;
    std::optional<Flight> flight_;
    std::optional<Expected> expected_;
};

} // namespace pap
