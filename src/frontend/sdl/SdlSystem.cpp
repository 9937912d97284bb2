#include "frontend/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace pap {

SdlSystem::SdlSystem() {
    // Fingers come to us as fingers only: we make a single finger act as the
    // mouse ourselves, and a pinch must not also press a button.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The system back key of phones and tablets comes as a key, not as quitting.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The game draws only when something changed, a few hundred pictures at
    // most: SDL's own software renderer does that in a few milliseconds and
    // spares the tens of megabytes and the start-up time of a GL driver. The
    // environment's SDL_RENDER_DRIVER still wins (SDL_RENDER_DRIVER=opengl).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Peek-a-Pair");
    // A game that sleeps while nothing moves should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const std::string why = SDL_GetError();
        SDL_Quit();
        throw NoDisplayError(why);
    }
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        const std::string why = TTF_GetError();
        IMG_Quit();
        SDL_Quit();
        throw std::runtime_error("the text library cannot start: " + why);
    }
}

SdlSystem::~SdlSystem() {
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

} // namespace pap
