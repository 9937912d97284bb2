#pragma once

#include <SDL.h>

#include <map>

namespace pap {

// The game controllers plugged in, open for as long as they are: SDL then
// reports their buttons and sticks as controller events, which the input
// translator makes into the game's keys. Controllers plugged in later are
// opened as they come.
class GameControllers {
public:
    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Opens and closes controllers as they come and go; true for such an event.
    bool handle(const SDL_Event& event);
    std::size_t count() const { return open_.size(); }

private:
    void open(int deviceIndex);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
};

} // namespace pap
