// The shipped categories hold pictures a young child can tell apart: no two alike
// in one category, every silhouette a shape rather than a block (the gallery shows
// unseen pictures black), and the home button's house on no card and no card back.

#include "platform/linux/EmojiRasterizer.h"
#include "scene/Utf8.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pap {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path assets = PEEKAPAIR_ASSETS_DIR;

// The share of its own bounding box that a picture's silhouette may fill: a
// square block, a phone or a closed book fill nearly all of it, a dog's head about 70%.
constexpr double mostOfItsBox = 0.85;

// Pictures that look alike (in colour, or as black shapes), one group a line:
// an animal's face and its body, its breeds and moods, colours of one shape, the
// round things that are one black disc in the gallery. Two of a group never share
// a category.
const std::map<std::string, std::u32string> lookAlikes = {
    {"dog", U"\U0001F436\U0001F415\U0001F9AE\U0001F429\U0001F43A"},
    {"cat", U"\U0001F431\U0001F408\U0001F63A\U0001F638\U0001F639\U0001F63B\U0001F63C\U0001F63D\U0001F640"
            U"\U0001F63F\U0001F63E"},
    {"cat's face", U"\U0001F431\U0001F42F"},
    {"big cat", U"\U0001F405\U0001F406"},
    {"monkey", U"\U0001F435\U0001F412\U0001F648\U0001F649\U0001F64A"},
    {"pig", U"\U0001F437\U0001F416\U0001F43D\U0001F417"},
    {"cow", U"\U0001F42E\U0001F404\U0001F402\U0001F403\U0001F9AC"},
    {"horse head", U"\U0001F434\U0001F984\U0001F993"},
    {"sheep", U"\U0001F411\U0001F40F"},
    {"camel", U"\U0001F42B\U0001F42A"},
    {"chicken", U"\U0001F414\U0001F413"},
    {"chick", U"\U0001F424\U0001F423\U0001F425"},
    {"bird", U"\U0001F426\U0001F54A"},
    {"rabbit", U"\U0001F430\U0001F407"},
    {"mouse", U"\U0001F42D\U0001F401\U0001F400\U0001F439"},
    {"bear", U"\U0001F43B\U0001F43C"},
    {"dragon", U"\U0001F409\U0001F432"},
    {"whale", U"\U0001F433\U0001F40B"},
    {"fish", U"\U0001F41F\U0001F420\U0001F421"},
    {"dinosaur", U"\U0001F996\U0001F995"},
    {"lizard", U"\U0001F98E\U0001F40A"},
    {"crab", U"\U0001F980\U0001F99E"},
    {"octopus", U"\U0001F419\U0001F991"},
    {"beetle", U"\U0001F41E\U0001FAB2"},
    {"fly", U"\U0001F99F\U0001FAB0"},
    {"flower",
     U"\U0001F337\U0001F339\U0001F940\U0001F33A\U0001F338\U0001F4AE\U0001F3F5\U0001F33C\U0001FAB7\U0001F490"},
    {"tree", U"\U0001F333\U0001F332\U0001F384"},
    {"leaf", U"\U0001F341\U0001F342\U0001F343\U0001F340\u2618\U0001F33F"},
    {"nest", U"\U0001FABA\U0001FAB9"},
    {"apple", U"\U0001F34E\U0001F34F"},
    {"cake", U"\U0001F382\U0001F370"},
    {"ice cream", U"\U0001F366\U0001F368\U0001F367"},
    {"egg", U"\U0001F95A\U0001F373"},
    {"bread", U"\U0001F35E\U0001F956"},
    {"ring cake", U"\U0001F369\U0001F96F"},
    {"pepper", U"\U0001FAD1\U0001F336"},
    {"bulb", U"\U0001F9C5\U0001F9C4"},
    {"melon", U"\U0001F349\U0001F348"},
    {"meat", U"\U0001F357\U0001F356"},
    {"bowl", U"\U0001F35A\U0001F963\U0001F372"},
    {"hand", U"\U0001F44A\U0001F44B\U0001F44C\U0001F44D\U0001F44E\U0001F44F\U0001F450\u270A\u270B\u270C\u261D"
             U"\U0001F590\U0001F918\U0001F919\U0001F91A\U0001F91B\U0001F91C\U0001F91D\U0001F91E\U0001F91F"
             U"\U0001F64C\U0001FAF6"},
    {"foot", U"\U0001F9B6\U0001F463"},
    {"heart", U"\u2764\U0001F9E1\U0001F49B\U0001F49A\U0001F499\U0001F49C\U0001F5A4\U0001F90D\U0001F90E"
              U"\U0001F496\U0001F497\U0001F493\U0001F49E\U0001F495\U0001F498\U0001F49D\u2763\U0001F494"},
    {"square",
     U"\U0001F7E5\U0001F7E7\U0001F7E8\U0001F7E9\U0001F7E6\U0001F7EA\U0001F7EB\u2B1B\u2B1C\u25FC\u25FB"},
    {"diamond", U"\U0001F536\U0001F537\U0001F538\U0001F539"},
    {"triangle", U"\U0001F53A\U0001F53B"},
    {"disc", U"\u26BD\U0001F3C0\U0001F3D0\u26BE\U0001F94E\U0001F3BE\U0001F3B1\U0001F534\U0001F7E0\U0001F7E1"
             U"\U0001F7E2\U0001F535\U0001F7E3\U0001F7E4\u26AB\u26AA\U0001F30D\U0001F30E\U0001F30F\U0001F310"
             U"\U0001F315\U0001F36A\U0001F95D\U0001F4BF\U0001F4C0\U0001F3AF"
             // round faces: all one disc as a silhouette
             U"\U0001F600\U0001F603\U0001F604\U0001F601\U0001F606\U0001F605\U0001F602\U0001F642\U0001F643"
             U"\U0001F609\U0001F60A\U0001F607\U0001F60D\U0001F618\U0001F61B\U0001F61C\U0001F60E\U0001F622"
             U"\U0001F62D\U0001F620\U0001F621\U0001F62E\U0001F634\U0001F971\U0001F970\U0001F929\U0001F917"
             U"\U0001F914\U0001F92A\U0001F913\u263A"},
    {"moon", U"\U0001F319\U0001F31B\U0001F31C\U0001F313\U0001F317"},
    {"sun", U"\u2600\U0001F31E"},
    {"cloud", U"\u2601\U0001F327\u26C5\u26C8\U0001F326"},
    {"umbrella", U"\u2602\U0001F302\u26F1\u2614"},
    {"car", U"\U0001F697\U0001F695\U0001F699"},
    {"oncoming car", U"\U0001F698\U0001F696\U0001F694\U0001F68D"},
    {"truck", U"\U0001F69A\U0001F69B\U0001F6FB"},
    {"train", U"\U0001F682\U0001F686\U0001F683\U0001F68B\U0001F68A\U0001F685\U0001F684"},
    {"boat", U"\U0001F6A4\U0001F6E5"},
    {"plane", U"\u2708\U0001F6E9\U0001F6EB\U0001F6EC"},
    {"mountain", U"\u26F0\U0001F3D4\U0001F5FB"},
    {"house", U"\U0001F3E0\U0001F3E1\U0001F3D8\U0001F3DA\U0001F6D6"},
    {"shoe", U"\U0001F45F\U0001F45E\U0001F97E\U0001F97F\U0001F460\U0001F461"},
    {"boot", U"\U0001F462\U0001F97E"},
    {"glasses", U"\U0001F453\U0001F576\U0001F97D"},
    {"clock", U"\u23F0\U0001F570\U0001F552"},
    {"book", U"\U0001F4D6\U0001F4DA\U0001F4D5\U0001F4D7\U0001F4D8\U0001F4D9\U0001F4D4\U0001F4D3\U0001F4D2"},
    {"phone", U"\u260E\U0001F4DE"},
    {"key", U"\U0001F511\U0001F5DD"},
    {"lock", U"\U0001F512\U0001F513\U0001F510\U0001F50F"},
    {"computer", U"\U0001F4BB\U0001F5A5"},
    {"bag", U"\U0001F45C\U0001F45B\U0001F45D"},
    {"music note", U"\U0001F3B5\U0001F3B6"},
    {"oval ball", U"\U0001F3C8\U0001F3C9"},
    {"drum", U"\U0001F941\U0001FA98"},
    {"horn", U"\U0001F3BA\U0001F3B7\U0001F4EF"},
    {"tent", U"\u26FA\U0001F3AA\U0001F3D5"},
    {"pen", U"\u270F\U0001F58A\U0001F58B"},
};

constexpr char32_t variationSelector16 = 0xFE0F;

std::u32string codePoints(const std::string& utf8) {
    const auto decoded = decodeUtf8(utf8);
    if (!decoded) throw std::runtime_error("not UTF-8: " + utf8);
    return {decoded->begin(), decoded->end()};
}

// The picture a sequence starts from: a gendered, toned or joined variant shares it.
char32_t baseOf(const std::u32string& emoji) {
    for (char32_t cp : emoji)
        if (cp != variationSelector16) return cp;
    return 0;
}

std::set<std::string> groupsOf(char32_t base) {
    std::set<std::string> groups;
    for (const auto& [group, members] : lookAlikes)
        if (members.find(base) != std::u32string::npos) groups.insert(group);
    return groups;
}

// Why two pictures are alike, or nothing when a child tells them apart.
std::optional<std::string> alike(const std::string& a, const std::string& b) {
    const char32_t baseA = baseOf(codePoints(a)), baseB = baseOf(codePoints(b));
    if (baseA == baseB) return "both start from the same picture";
    for (const std::string& group : groupsOf(baseA))
        if (groupsOf(baseB).contains(group)) return "both are a " + group;
    return std::nullopt;
}

// The share of the silhouette's bounding box that the silhouette fills.
double silhouetteFill(const RgbaImage& image) {
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    long filled = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y)[3] < 128) continue;
            ++filled;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    if (filled == 0) return 0;
    return static_cast<double>(filled) / ((maxX - minX + 1) * static_cast<double>(maxY - minY + 1));
}

struct DrawnPicture {
    std::string where;
    std::string name;
    std::string emoji;
};

struct ShippedCategory {
    std::string file;
    DrawnPicture back;
    std::vector<DrawnPicture> pictures;
};

std::vector<ShippedCategory> shippedCategories() {
    std::vector<ShippedCategory> out;
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(assets / "categories"))
        if (entry.path().extension() == ".json") files.insert(entry.path());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        const Json data = Json::parse(in);
        ShippedCategory c{file.filename().string(), {}, {}};
        const Json& back = data.at("cardBack");
        c.back = {c.file + ": cardBack", back.at("name"), back.at("emoji")};
        const Json& pictures = data.at("pictures");
        for (std::size_t i = 0; i < pictures.size(); ++i)
            c.pictures.push_back({c.file + ": pictures[" + std::to_string(i) + "]", pictures[i].at("name"),
                                  pictures[i].at("emoji")});
        out.push_back(std::move(c));
    }
    return out;
}

std::string homeButtonEmoji() {
    std::ifstream in(assets / "scene.json");
    const Json scene = Json::parse(in);
    for (const Json& icon : scene.at("icons"))
        if (icon.at("name") == "HomeIcon") return icon.at("emoji");
    throw std::runtime_error("the scene has no HomeIcon");
}

TEST(CategoryRules, TheLikenessTableTellsAlikeFromDifferent) {
    struct Case {
        const char* a;
        const char* b;
        bool alike;
    };
    const Case cases[] = {
        {"🐱", "😿", true},             // a cat and a crying cat
        {"😿", "😾", true},             // a crying and a pouting cat
        {"🐶", "🦮", true},          // a dog and a guide dog
        {"🐶", "🐕", true},             // a dog's face and its body
        {"🐻", "🐻‍❄️", true}, // a bear and a polar bear (a joined variant)
        {"🏃", "🏃‍♀️", true}, // a runner and a woman running (a gendered variant)
        {"🔴", "🔵", true},             // two colours of one shape
        {"⚽", "🏀", true},             // two balls: one black disc each in the gallery
        {"🏠", "🏡", true},             // a house and a house with a garden
        {"🐶", "🐱", false},            // a dog and a cat
        {"🍎", "🍌", false},
        {"🚗", "🚌", false},
    };
    for (const Case& c : cases) EXPECT_EQ(alike(c.a, c.b).has_value(), c.alike) << c.a << " " << c.b;
}

TEST(CategoryRules, TheSilhouetteMeasureTellsABlockFromAShape) {
    const EmojiRasterizer font(EmojiRasterizer::defaultFontFile());
    // A plain block, a closed book and a phone are black blocks in the gallery.
    for (const char* block : {"🟦", "📕", "📱", "🖼️"})
        EXPECT_GT(silhouetteFill(font.render(block)), mostOfItsBox) << block;
    for (const char* shape : {"🐶", "🦒", "🚲", "✂️", "⭐"})
        EXPECT_LT(silhouetteFill(font.render(shape)), mostOfItsBox) << shape;
    EXPECT_EQ(silhouetteFill(RgbaImage{}), 0);
}

TEST(CategoryRules, NoTwoPicturesOfACategoryAreAlike) {
    for (const ShippedCategory& c : shippedCategories()) {
        std::vector<DrawnPicture> all = c.pictures;
        all.push_back(c.back);
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                if (const auto why = alike(all[i].emoji, all[j].emoji))
                    ADD_FAILURE() << all[j].where << " (" << all[j].name << " " << all[j].emoji
                                  << ") is like " << all[i].where << " (" << all[i].name << " "
                                  << all[i].emoji << "): " << *why;
    }
}

TEST(CategoryRules, EverySilhouetteIsAShapeNotABlock) {
    const EmojiRasterizer font(EmojiRasterizer::defaultFontFile());
    for (const ShippedCategory& c : shippedCategories())
        for (const DrawnPicture& p : c.pictures) {
            const RgbaImage image = font.render(p.emoji);
            ASSERT_FALSE(image.empty()) << p.where << ": the font draws nothing for " << p.emoji;
            const double fill = silhouetteFill(image);
            EXPECT_LE(fill, mostOfItsBox) << p.where << " (" << p.name << " " << p.emoji << ") fills "
                                          << static_cast<int>(fill * 100) << "% of its box";
        }
}

TEST(CategoryRules, TheHomeButtonsHouseIsOnNoCardAndNoCardBack) {
    const std::string home = homeButtonEmoji();
    for (const ShippedCategory& c : shippedCategories()) {
        std::vector<DrawnPicture> all = c.pictures;
        all.push_back(c.back);
        for (const DrawnPicture& p : all)
            EXPECT_FALSE(alike(p.emoji, home))
                << p.where << " (" << p.name << " " << p.emoji << ") looks like the home button's " << home;
    }
}

} // namespace
} // namespace pap
