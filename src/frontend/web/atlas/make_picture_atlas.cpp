// Draws every picture the scene uses into the browser build's picture atlas:
//   make_picture_atlas SCENE_FILE OUT_DIR [EMOJI_FONT]
// writes OUT_DIR/atlas.json (where each picture lies, and the code points the
// emoji font has), one PNG page per set of pictures, and the game's icon at the
// sizes an installed web app needs (icon-192.png, icon-512.png). A picture the scene uses
// that cannot be drawn stops the build, naming it.
#include "GameIcon.h"
#include "frontend/sdl/PictureImages.h"
#include "frontend/sdl/SdlHandles.h"
#include "frontend/sdl/TileComposer.h"
#include "frontend/web/PictureKey.h"
#include "frontend/web/atlas/PictureAtlas.h"
#include "game/RegisterComponents.h"
#include "platform/EmojiFont.h"
#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/linux/EmojiRasterizer.h"
#include "scene/SceneLoader.h"
#include "session/GameRules.h"

#include <SDL_image.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <variant>

namespace fs = std::filesystem;
using namespace pap;

namespace {

// Every code point of the font, as ranges of neighbours (first, last).
nlohmann::json codePointRanges(const fs::path& fontFile) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) throw std::runtime_error("cannot start FreeType");
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open the emoji font " + fontFile.string());
    }
    nlohmann::json ranges = nlohmann::json::array();
    FT_UInt glyph = 0;
    for (FT_ULong cp = FT_Get_First_Char(face, &glyph); glyph != 0; cp = FT_Get_Next_Char(face, cp, &glyph)) {
        if (!ranges.empty() && ranges.back()[1].get<FT_ULong>() + 1 == cp)
            ranges.back()[1] = cp;
        else
            ranges.push_back({cp, cp});
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ranges;
}

class AtlasBuilder {
public:
    AtlasBuilder(const EmojiRasterizer& emoji, Log& log, fs::path assetsDir)
        : images_(emoji, log), assetsDir_(std::move(assetsDir)) {}

    void page(const std::string& name) { atlas_.startPage(name); }

    void add(const PictureRef& picture, const std::string& where) {
        if (!picture) return;
        const std::string key = atlasKeyOf(picture->look(), assetsDir_);
        if (key.empty() || atlas_.contains(key)) return; // a plain background needs no pixels
        const RgbaImage* image = images_.imageOf(picture->look());
        if (!image)
            throw std::runtime_error("picture \"" + picture->name() + "\" of " + where + " cannot be drawn");
        atlas_.add(key, *image);
    }

    PictureAtlas& atlas() { return atlas_; }

private:
    PictureImages images_;
    fs::path assetsDir_;
    PictureAtlas atlas_;
};

void addSceneFields(AtlasBuilder& builder, const SceneDescription& scene) {
    for (std::size_t o = 0; o < scene.objects.size(); ++o) {
        const auto& components = scene.objects[o].components;
        for (std::size_t c = 0; c < components.size(); ++c)
            for (const auto& field : components[c].fields) {
                const std::string place = scene.placeOf(static_cast<int>(o), static_cast<int>(c), field);
                if (const auto* picture = std::get_if<PictureRef>(&field.scalar))
                    builder.add(*picture, place);
                for (const auto& picture : field.pictures) builder.add(picture, place);
            }
    }
}

void writePng(const RgbaImage& image, const fs::path& file) {
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()),
                                                             image.width, image.height, 32, image.width * 4,
                                                             SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), file.c_str()) != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + SDL_GetError());
}

// The game's icon, the same picture as the desktop's (tools/icons): two of the
// first category's cards, on the board's cream edge to edge, the cards inside
// the circle a launcher may cut the icon to (a maskable icon's safe zone, 80 %
// of its side across).
void writeIcons(const SceneDescription& scene, const EmojiRasterizer& emoji, const fs::path& outDir) {
    if (scene.categories.empty() || !scene.categories.front().cardBack ||
        scene.categories.front().pictures.empty())
        throw std::runtime_error("the icon needs a first category with a card back and a picture");
    const Category& first = scene.categories.front();
    Log log;
    PictureImages images(emoji, log);
    const auto card = [&images](const Picture& p) {
        return GameIcon::Card{images.imageOf(p.look()), p.look().background};
    };
    const GameIcon::Card back = card(*first.cardBack), face = card(*first.pictures.front());
    if (!log.lines().empty())
        throw std::runtime_error("the icon's pictures cannot be drawn: " + log.lines().front());
    constexpr float cardsRoom = 0.56f; // the cards' square, whose corners stay inside the safe circle
    for (const int size : {192, 512}) {
        const RgbaImage cards = GameIcon::draw(size, back, face);
        const RgbaImage icon = TileComposer::compose(
            {size, size, 0, Color{1.f, 248 / 255.f, 231 / 255.f, 1}, &cards, cardsRoom});
        writePng(icon, outDir / ("icon-" + std::to_string(size) + ".png"));
    }
}

nlohmann::json index(const PictureAtlas& atlas, const fs::path& fontFile) {
    nlohmann::json out;
    out["font"] = fontFile.filename().string();
    out["codePoints"] = codePointRanges(fontFile);
    for (const auto& page : atlas.pages())
        out["pages"].push_back(
            {{"name", page.name}, {"width", page.image.width}, {"height", page.image.height}});
    for (const auto& cell : atlas.cells())
        out["pictures"][cell.key] = {cell.page, cell.x, cell.y, cell.width, cell.height};
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: make_picture_atlas SCENE_FILE OUT_DIR [EMOJI_FONT]\n";
        return 2;
    }
    const fs::path sceneFile = argv[1], outDir = argv[2];
    const fs::path fontFile = argc == 4 ? fs::path(argv[3]) : EmojiRasterizer::defaultFontFile();
    try {
        ComponentRegistry registry;
        registerAllComponents(registry);
        const EmojiFont font(fontFile);
        const SceneLoader loader(sceneFile, gameSceneContext(registry, font));
        const SceneDescription& scene = loader.description();
        Log log;
        log.setEchoToStderr(true);
        const EmojiRasterizer emoji(fontFile);
        AtlasBuilder builder(emoji, log, scene.assetsDir);
        // The scene's own pictures first: the menus of the first frame need only them.
        builder.page("icons");
        builder.add(scene.icons.cardBack, scene.icons.file.string());
        for (const auto& picture : scene.icons.pictures) builder.add(picture, scene.icons.file.string());
        addSceneFields(builder, scene);
        for (const auto& category : scene.categories) {
            builder.page(category.id);
            builder.add(category.cardBack, category.file.string());
            for (const auto& picture : category.pictures) builder.add(picture, category.file.string());
        }
        builder.atlas().finish();

        fs::create_directories(outDir);
        for (const auto& page : builder.atlas().pages())
            if (!page.image.empty()) writePng(page.image, outDir / (page.name + ".png"));
        writeIcons(scene, emoji, outDir);
        std::ofstream(outDir / "atlas.json") << index(builder.atlas(), fontFile).dump() << '\n';
        std::cout << "make_picture_atlas: " << builder.atlas().cells().size() << " pictures on "
                  << builder.atlas().pages().size() << " pages in " << outDir.string() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "make_picture_atlas: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
