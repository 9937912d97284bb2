#include "frontend/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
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
    // Unless told otherwise (SDL_VIDEODRIVER), only real displays are tried:
    // SDL would fall back to drawing nowhere, and the game would run unseen.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool userChose = chosen && *chosen;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!userChose) {
        std::string drivers;
        if (x11 && *x11) drivers += "x11,";
        if (wayland && *wayland) drivers += "wayland,";
        drivers += "KMSDRM"; // the console's own screen, where permitted
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::string why = SDL_GetError();
        if (!userChose) {
            const bool hasX = x11 && *x11, hasWayland = wayland && *wayland;
            const std::string xName = hasX ? std::string("the X display \"") + x11 + "\"" : "";
            const std::string wName =
                hasWayland ? std::string("the Wayland display \"") + wayland + "\"" : "";
            if (!hasX && !hasWayland)
                why = "DISPLAY and WAYLAND_DISPLAY are not set";
            else if (hasX && hasWayland)
                why = "neither " + xName + " nor " + wName + " can be reached";
            else
                why = (hasX ? xName : wName) + " cannot be reached";
        }
        SDL_Quit();
        throw NoDisplayError(why);
    }
    if (TTF_Init() != 0) {
        const std::string why = TTF_GetError();
        SDL_Quit();
        throw std::runtime_error("the text library cannot start: " + why);
    }
}

SdlSystem::~SdlSystem() {
    TTF_Quit();
    SDL_Quit();
}

} // namespace pap
