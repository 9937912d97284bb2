#pragma once

#include "script/CommandHost.h"

#include <SDL.h>

#include <vector>

namespace pap {

class GameWindow;

// The console's commands in the window: input asked for by a script is made
// into SDL events and pushed into SDL's own queue, so it takes the same way as
// the player's mouse, fingers and keys; frames run as fast as they can, each
// drawn when it changed.
class WindowHost : public CommandHost {
public:
    explicit WindowHost(GameWindow& window) : window_(window) {}

    GameSession& session() override;
    void advanceFrames(long long n) override;
    void queueInput(const InputCommand& input) override;
    std::optional<std::string> screenshot(const std::filesystem::path& file) override;

    // A made-up touch screen's id, apart from SDL's mouse-from-touch id.
    static constexpr SDL_TouchID touchDevice = 4242;

    // A keyboard's key going down or up in the window, as SDL reports it.
    static SDL_Event keyEvent(Uint32 windowId, Uint32 type, SDL_Keycode sym, SDL_Scancode scancode);
    // Into SDL's queue, stamped with the time.
    static void push(SDL_Event event);

private:
    void mouseButton(Uint32 type, Vec2 canvas);
    void mouseMotion(Vec2 canvas);
    void finger(Uint32 type, SDL_FingerID id, Vec2 canvas, Vec2 delta = {});
    void liftFingers();
    void key(Uint32 type, Key key);

    GameWindow& window_;
    Vec2 pointer_;
    bool mouseHeld_ = false;
    std::vector<std::pair<SDL_FingerID, Vec2>> fingersDown_; // made-up fingers still down
    bool liftAfterNextFrame_ = false;
};

} // namespace pap
