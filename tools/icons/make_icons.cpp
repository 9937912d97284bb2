// Draws the game's icon from its own pictures, at the sizes of the desktop's
// icon theme: make_icons ASSETS_DIR OUT_DIR SIZE... writes OUT_DIR/SIZE.png.
// The cards are those of the first category the scene lists: its card back
// and its first picture.

#include "GameIcon.h"

#include "frontend/sdl/PictureImages.h"
#include "frontend/sdl/SdlHandles.h"
#include "platform/Log.h"
#include "platform/linux/LinuxPlatform.h"
#include "scene/CategoryLoader.h"
#include "scene/JsonFile.h"

#include <SDL_image.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace pap;

// The whole text must be the number: "48" passes, while "48px" stops at the p, short of the end,
// and is refused. Empty text and numbers too large for an int come back as an error code.
int sizeFrom(const std::string& text) {
    int size = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024)
        throw std::runtime_error("an icon size is a whole number of pixels from 16 to 1024, not \"" + text +
                                 "\"");
    return size;
}

std::string firstCategory(const std::filesystem::path& sceneFile) {
    const Json scene = readJsonFile(sceneFile);
    const auto it = scene.find("categories");
    // The order of these tests matters: the first entry may only be looked at once the value is
    // known to be a non-empty array.
    if (it == scene.end() || !it->is_array() || it->empty() || !(*it)[0].is_string())
        throw std::runtime_error(sceneFile.string() + ": /categories: the icon needs at least one category");
    return (*it)[0].get<std::string>();
}

void writePng(const RgbaImage& image, const std::filesystem::path& file) {
    // SDL wants a writable pointer and does not copy the pixels, so this copy is declared before
    // the surface and outlives it.
    RgbaImage pixels = image;
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.pixels.data(), pixels.width, pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32));
    // SDL_GetError() must be read before another SDL call can replace its text.
    if (!surface) throw std::runtime_error(std::string("cannot make an image: ") + SDL_GetError());
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0)
        throw std::runtime_error(file.string() + " cannot be written: " + IMG_GetError());
}

int run(const std::vector<std::string>& args) {
    if (args.size() < 3) throw std::runtime_error("usage: make_icons ASSETS_DIR OUT_DIR SIZE...");
    const std::filesystem::path assets = args[0], out = args[1];
    // The game itself holds the category to its own rule for names; the icon
    // only draws it.
    LinuxPlatform platform;
    CategoryLoader loader(assets, platform.pictureCoverage(), {});
    const Category category = loader.loadCategory(firstCategory(assets / "scene.json"));
    if (!category.cardBack || category.pictures.empty())
        throw std::runtime_error(category.file.string() + ": the icon needs a card back and a picture");

    Log log;
    PictureImages images(platform.pictures(), log);
    // A Card keeps only a pointer to its picture, so images has to live until the last size is
    // drawn.
    const auto card = [&](const Picture& p) {
        return GameIcon::Card{images.imageOf(p.look()), p.look().background};
    };
    const GameIcon::Card back = card(*category.cardBack), face = card(*category.pictures.front());
    // Checked once both cards are made and before anything is written: GameIcon would draw a card
    // with a null picture as plain colour, and such an icon would pass unnoticed.
    if (!log.lines().empty())
        throw std::runtime_error("the icon's pictures cannot be drawn: " + log.lines().front());

    std::filesystem::create_directories(out);
    // Sizes start after the two folders and are read one by one, so "48 big" writes 48.png before
    // it fails.
    for (std::size_t i = 2; i < args.size(); ++i) {
        const int size = sizeFrom(args[i]);
        writePng(GameIcon::draw(size, back, face), out / (std::to_string(size) + ".png"));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        // The braces build the argument list from a pointer range, leaving out the program's name,
        // so args[0] in run() is ASSETS_DIR.
        return run({argv + 1, argv + argc});
    } catch (const std::exception& e) {
        // Every failure above is thrown, and ends here as one line and a non-zero exit code that a
        // build can act on.
        std::cerr << "make_icons: " << e.what() << '\n';
        return 1;
    }
}
