// The floor for the window's start-up figures: a bare SDL window, opened the way
// the game opens its own (software renderer, the screen's usable size, vsync), that
// paints one colour and waits to be closed.
#include <SDL.h>

int main() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Rect room{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &room);
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SDL_min(1280, room.w),
                         SDL_min(800, room.h), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return 1;
    bool drawn = false;
    for (SDL_Event e;;) {
        if (!drawn) {
            SDL_SetRenderDrawColor(renderer, 90, 160, 220, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            drawn = true;
        }
        if (SDL_WaitEvent(&e) && e.type == SDL_QUIT) break;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
