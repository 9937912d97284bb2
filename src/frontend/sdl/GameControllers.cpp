/*
 * Keeps a map from SDL's instance id to each open controller, filled at construction and then kept
 * up to date by the device events passed to handle.
 */
#include "frontend/sdl/GameControllers.h"

namespace pap {

GameControllers::GameControllers() {
    // Without controller support (no joystick device at all) the game plays on
    // with keys, mouse and touch.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

GameControllers::~GameControllers() {
    for (const auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllers::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL also announces controllers already present at start; a second open would raise its
    // reference count, which the single close would not bring back to zero.
    if (open_.count(id)) return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) open_[id] = controller;
}

bool GameControllers::handle(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // Here which is a device index; in the removal event below it is the instance id, the
        // map's key.
        if (started_) open(e.cdevice.which);
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        const auto it = open_.find(e.cdevice.which);
        if (it != open_.end()) {
            SDL_GameControllerClose(it->second);
            open_.erase(it);
        }
        return true;
    }
    return false;
}

} // namespace pap
