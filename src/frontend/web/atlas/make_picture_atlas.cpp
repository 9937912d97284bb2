// Draws every picture the scene uses into the browser build's picture atlas:
//   make_picture_atlas SCENE_FILE OUT_DIR [EMOJI_FONT] [--pictures DIR [--large DIR] [--sharp DIR]]
// writes OUT_DIR/atlas.json (where each picture lies, and the code points the
// emoji font has), one PNG page per set of pictures, and the game's icon at the
// sizes an installed web app needs (icon-192.png, icon-512.png). The emoji come
// from the font or, with --pictures, from a folder of pictures drawn from the
// emoji set's vector sources (EmojiPictureFolder); with --large, each emoji's
// cell also names its large picture (large/<sequence>.webp, from the folder's
// <sequence>.png), and with --sharp its sharp one (sharp/<sequence>.webp), which
// the page draws instead where the cell would be shown enlarged. A picture the scene uses that cannot be
// drawn stops the build, naming it.
//   make_picture_atlas --list SCENE_FILE
// prints the emoji sequences the scene uses, one a line, as EmojiPictureFolder
// names their files: what the folders must hold.
#include "GameIcon.h"
#include "engine/Picture.h"
#include "frontend/sdl/PictureImages.h"
#include "frontend/sdl/SdlHandles.h"
#include "frontend/sdl/TileComposer.h"
#include "frontend/web/PictureKey.h"
#include "frontend/web/atlas/EmojiPictureFolder.h"
#include "frontend/web/atlas/PictureAtlas.h"
#include "game/RegisterComponents.h"
#include "platform/EmojiFont.h"
#include "platform/Log.h"
#include "platform/linux/EmojiRasterizer.h"
#include "scene/SceneLoader.h"
#include "session/GameRules.h"

#include <SDL_image.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iostream>
#include <set>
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
        // The library was already started, so it has to be released by hand before the throw.
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open the emoji font " + fontFile.string());
    }
    nlohmann::json ranges = nlohmann::json::array();
    FT_UInt glyph = 0;
    // FreeType walks the character map in ascending order and sets the glyph to 0 at its end. A
    // code point one above the end of the last range extends that range, otherwise it opens a new
    // one: 65, 66, 67, 70 become [65,67] and [70,70].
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
    AtlasBuilder(const PictureSource& emoji, Log& log, fs::path assetsDir)
        : images_(emoji, log), assetsDir_(std::move(assetsDir)) {}

    void page(const std::string& name) { atlas_.startPage(name); }

    // Skips an unset picture, then looks the key up before drawing, so that a look used in many
    // places is drawn once and stays on the page that asked for it first. The where text serves
    // only the error, which tells the builder which scene place holds the picture that failed.
    void add(const PictureRef& picture, const std::string& where) {
        if (!picture) return;
        const std::string key = atlasKeyOf(picture->look(), assetsDir_);
        if (key.empty() || atlas_.contains(key)) return; // a plain background needs no pixels
        const RgbaImage* image = images_.imageOf(picture->look());
        if (!image)
            throw std::runtime_error("picture \"" + picture->name() + "\" of " + where + " cannot be drawn");
        // The atlas queues its own copy of the pixels, so the pointer is needed only for this
        // call.
        atlas_.add(key, *image);
    }

    PictureAtlas& atlas() { return atlas_; }

private:
    PictureImages images_;
    fs::path assetsDir_;
    PictureAtlas atlas_;
};

// Every picture the scene uses, with where it is named, by the atlas page it
// goes on: the scene's own pictures first (the menus of the first frame need
// only them), then each category's.
using PictureVisitor = std::function<void(const PictureRef&, const std::string& where)>;
using PageVisitor = std::function<void(const std::string& page)>;

void visitSceneFields(const SceneDescription& scene, const PictureVisitor& visit) {
    for (std::size_t o = 0; o < scene.objects.size(); ++o) {
        const auto& components = scene.objects[o].components;
        for (std::size_t c = 0; c < components.size(); ++c)
            for (const auto& field : components[c].fields) {
                const std::string place = scene.placeOf(static_cast<int>(o), static_cast<int>(c), field);
                if (const auto* picture = std::get_if<PictureRef>(&field.scalar)) visit(*picture, place);
                for (const auto& picture : field.pictures) visit(picture, place);
            }
    }
}

void visitPictures(const SceneDescription& scene, const PageVisitor& page, const PictureVisitor& visit) {
    page("icons");
    visit(scene.icons.cardBack, scene.icons.file.string());
    for (const auto& picture : scene.icons.pictures) visit(picture, scene.icons.file.string());
    visitSceneFields(scene, visit);
    for (const auto& category : scene.categories) {
        page(category.id);
        visit(category.cardBack, category.file.string());
        for (const auto& picture : category.pictures) visit(picture, category.file.string());
    }
}

// The emoji sequences the scene uses, each once, in the order they are met.
std::vector<std::string> emojiFileNames(const SceneDescription& scene) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    visitPictures(
        scene, [](const std::string&) {},
        [&](const PictureRef& picture, const std::string&) {
            if (!picture || picture->look().emoji.empty()) return;
            const std::string name = EmojiPictureFolder::fileNameOf(picture->look().emoji);
            if (seen.insert(name).second) names.push_back(name);
        });
    return names;
}

// SDL wraps the pixels in place instead of copying them, so the image must outlive the surface.
// The cast is needed because SDL takes a non-const pointer; saving only reads from it. A row is
// width * 4 bytes, four per pixel with no padding.
void writePng(const RgbaImage& image, const fs::path& file) {
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()),
                                                             image.width, image.height, 32, image.width * 4,
                                                             SDL_PIXELFORMAT_RGBA32));
    // A surface that could not be made and a file that could not be saved end in the same
    // exception, with SDL's own text as the reason.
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

// A cell's emoji drawn larger, as the site holds it ("large/1f436.webp"): one
// folder of the site a size. Empty without a folder for that size; its PNG must
// be in the folder.
std::string largerPictureOf(const PictureAtlas::Cell& cell, const fs::path& dir, const std::string& size) {
    const std::string emojiKey = "emoji:";
    if (dir.empty() || cell.key.rfind(emojiKey, 0) != 0) return {};
    const std::string name = EmojiPictureFolder::fileNameOf(cell.key.substr(emojiKey.size()));
    if (!fs::is_regular_file(dir / (name + ".png")))
        throw std::runtime_error("the " + size + " picture of \"" + cell.key.substr(emojiKey.size()) +
                                 "\" is missing: " + (dir / (name + ".png")).string());
    return size + "/" + name + ".webp";
}

struct Arguments {
    fs::path sceneFile, outDir, fontFile, picturesDir, largeDir, sharpDir;
    bool list = false;
};

// A cell is [page, x, y, width, height] and, for an emoji drawn larger, its
// large picture and then its sharp one (an empty name where only the other is built).
nlohmann::json index(const PictureAtlas& atlas, const fs::path& fontFile, const Arguments& args) {
    nlohmann::json out;
    out["font"] = fontFile.filename().string();
    out["codePoints"] = codePointRanges(fontFile);
    for (const auto& page : atlas.pages())
        out["pages"].push_back(
            {{"name", page.name}, {"width", page.image.width}, {"height", page.image.height}});
    for (const auto& cell : atlas.cells()) {
        nlohmann::json entry = {cell.page, cell.x, cell.y, cell.width, cell.height};
        const std::string large = largerPictureOf(cell, args.largeDir, "large");
        const std::string sharp = largerPictureOf(cell, args.sharpDir, "sharp");
        if (!large.empty() || !sharp.empty()) entry.push_back(large);
        if (!sharp.empty()) entry.push_back(sharp);
        out["pictures"][cell.key] = entry;
    }
    return out;
}

// Throws std::invalid_argument with what was wrong.
Arguments parse(int argc, char** argv) {
    Arguments args;
    std::vector<std::string> plain;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {
            args.list = true;
        } else if (arg == "--pictures" || arg == "--large" || arg == "--sharp") {
            if (i + 1 == argc) throw std::invalid_argument(arg + " needs a folder");
            (arg == "--pictures" ? args.picturesDir
             : arg == "--large"  ? args.largeDir
                                 : args.sharpDir) = argv[++i];
        } else {
            plain.push_back(arg);
        }
    }
    if (args.list) {
        if (plain.size() != 1) throw std::invalid_argument("--list takes the scene file alone");
        args.sceneFile = plain[0];
        return args;
    }
    if (plain.size() < 2 || plain.size() > 3)
        throw std::invalid_argument("a scene file and an output folder are needed");
    if ((!args.largeDir.empty() || !args.sharpDir.empty()) && args.picturesDir.empty())
        throw std::invalid_argument("--large and --sharp need --pictures");
    args.sceneFile = plain[0];
    args.outDir = plain[1];
    if (plain.size() == 3) args.fontFile = plain[2];
    return args;
}

void writeAtlas(const Arguments& args, const SceneDescription& scene, const fs::path& fontFile) {
    Log log;
    log.setEchoToStderr(true);
    const EmojiRasterizer emoji(fontFile);
    const EmojiPictureFolder drawn(args.picturesDir);
    const PictureSource& pictures =
        args.picturesDir.empty() ? static_cast<const PictureSource&>(emoji) : drawn;
    AtlasBuilder builder(pictures, log, scene.assetsDir);
    visitPictures(
        scene, [&](const std::string& page) { builder.page(page); },
        [&](const PictureRef& picture, const std::string& where) { builder.add(picture, where); });
    builder.atlas().finish();

    // The index first: a picture it cannot name stops the build before anything is written.
    const std::string indexText = index(builder.atlas(), fontFile, args).dump();
    fs::create_directories(args.outDir);
    for (const auto& page : builder.atlas().pages())
        if (!page.image.empty()) writePng(page.image, args.outDir / (page.name + ".png"));
    // The installed app's icon stays the desktop's own picture, drawn from the font.
    writeIcons(scene, emoji, args.outDir);
    std::ofstream out(args.outDir / "atlas.json");
    out << indexText << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write " + (args.outDir / "atlas.json").string());
    std::cout << "make_picture_atlas: " << builder.atlas().cells().size() << " pictures on "
              << builder.atlas().pages().size() << " pages in " << args.outDir.string() << '\n';
}

void run(const Arguments& args) {
    const fs::path fontFile = args.fontFile.empty() ? EmojiRasterizer::defaultFontFile() : args.fontFile;
    ComponentRegistry registry;
    registerAllComponents(registry);
    const EmojiFont font(fontFile);
    const SceneLoader loader(args.sceneFile, gameSceneContext(registry, font));
    if (!args.list) return writeAtlas(args, loader.description(), fontFile);
    for (const auto& name : emojiFileNames(loader.description())) std::cout << name << '\n';
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    try {
        args = parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "make_picture_atlas: " << e.what() << "\n"
                  << "usage: make_picture_atlas SCENE_FILE OUT_DIR [EMOJI_FONT] [--pictures DIR [--large "
                     "DIR] [--sharp DIR]]\n"
                  << "       make_picture_atlas --list SCENE_FILE\n";
        return 2;
    }
    try {
        run(args);
    } catch (const std::exception& e) {
        std::cerr << "make_picture_atlas: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
