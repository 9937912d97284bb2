// Broken scene and category files: each is refused with one message that names
// the file, the place in it and what is wrong, before anything of the game is
// made; the program then stops with a non-zero status and the store untouched.

#include "SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

// One row of the table. The scene is named without its extension, while file carries it and may
// lie in a subfolder. The two differ when the fault sits in a category: the scene "bad-emoji" is
// loaded, but the message must name "categories/bad-emoji.json".
struct Broken {
    const char* scene;   // in tests/data/scenes
    const char* file;    // the file the message names, from tests/data/scenes
    // A borrowed pointer, so a text built at run time must outlive the table.
    const char* place;   // the JSON place, or the line and column
    // An owned string, unlike the other members, because some rows join a path known only at run
    // time into the message.
    std::string problem; // what is wrong, word for word
};

// The "lies outside" messages print the assets folder with symbolic links and dots resolved, so
// the expected text has to be resolved the same way to match on a machine where the tests sit
// behind a link.
std::string canonicalAssets() {
    return fs::weakly_canonical(testScenes()).string();
}

// To add a case, put the broken file in the scenes folder and add its row here. The scene's name
// also becomes the test's name, so it must stay unique.
std::vector<Broken> brokenScenes() {
    // Two messages begin with the full path of a category file although the fault lies in the
    // scene: the reference is wrong there, but the list that lacks the picture, or holds it twice,
    // is in the category.
    const std::string critters = (testScenes() / "categories" / "critters.json").string();
    const std::string orchard = (testScenes() / "categories" / "orchard.json").string();
    // The file's root object is level 1 and the "objects" array level 2, so 99 further steps of
    // "/0" reach level 101, the first one past the limit of 100. The string is static because the
    // row keeps just its c_str(), which would dangle once this function returned.
    static const std::string deepPlace = [] {
        std::string place = "/objects";
        for (int i = 0; i < 99; ++i) place += "/0";
        return place;
    }();
    // Syntax faults are placed by line and column, since no JSON tree exists yet; the other rows
    // give a path into the tree. When a key is missing the path stops at its parent, as with
    // "arg", and when a key is wrong the path includes it. In the grid template row the cell is
    // counted from 0 but n from 1, so a target written with n becomes "Menu/Nowhere1" in cell 0.
    return {
        {"bad-syntax", "bad-syntax.json", "line 3, column 21",
         "syntax error while parsing object - unexpected string literal; expected '}', at \"space\""},
        {"bad-literal", "bad-literal.json", "line 3, column 32",
         "syntax error while parsing value - invalid literal, at tru}"},
        {"bad-truncated", "bad-truncated.json", "line 4, column 1",
         "syntax error while parsing array - unexpected end of input; expected ']'"},
        {"bad-deep", "bad-deep.json", deepPlace.c_str(), "the file nests deeper than 100 levels"},
        {"bad-too-many", "bad-too-many.json", "/objects/0/grid",
         "the grid would make more than the 100000 objects a scene may have"},
        {"bad-duplicate-key", "bad-duplicate-key.json", "/objects/0/children/0/active",
         "the key \"active\" is written twice"},
        {"bad-unknown-key", "bad-unknown-key.json", "/objects/1/chldren",
         "unknown key \"chldren\" (did you mean \"children\"?)"},
        {"bad-unknown-class", "bad-unknown-class.json", "/objects/0/components/MainScrip",
         "unknown component class \"MainScrip\" (did you mean \"MainScript\"?)"},
        {"bad-unknown-field", "bad-unknown-field.json", "/objects/0/components/MainScript/levelTxt",
         "MainScript has no field \"levelTxt\" (did you mean \"levelText\"?)"},
        {"bad-unknown-method", "bad-unknown-method.json",
         "/objects/1/children/1/components/UiButton/onClick/0/method",
         "MainScript has no method \"Hnt\" that a click can call (did you mean \"Hint\"?)"},
        {"bad-missing-arg", "bad-missing-arg.json", "/objects/1/children/1/components/UiButton/onClick/0",
         "MainScript.StartGame takes a text: give it as \"arg\""},
        {"bad-extra-arg", "bad-extra-arg.json", "/objects/1/children/1/components/UiButton/onClick/0/arg",
         "MainScript.Hint takes no argument"},
        {"bad-fraction", "bad-fraction.json", "/objects/0/components/MainScript/level6_10FirstPartImageCount",
         "must be a whole number, not 9.5"},
        {"bad-text-for-number", "bad-text-for-number.json", "/objects/0/components/MainScript/rate6_10",
         "must be a number, not the text \"0.3\""},
        {"bad-number-for-bool", "bad-number-for-bool.json", "/objects/0/components/Camera/isMain",
         "must be true or false, not 1"},
        {"bad-too-large", "bad-too-large.json",
         "/objects/0/components/MainScript/level6_10FirstPartImageCount",
         "the number does not fit a 32-bit whole number"},
        {"bad-colour", "bad-colour.json", "/objects/1/children/0/components/UiText/color",
         "a colour is written #RRGGBB or #RRGGBBAA, not \"#12\""},
        {"bad-stretch", "bad-stretch.json", "/objects/1/stretch/move",
         "a stretch's move holds numbers from -1 to 1, not 1.5"},
        {"bad-clip", "bad-clip.json", "/objects/0/components/Camera/clip",
         "a rectangle is written \"LEFT TOP WIDTH HEIGHT\" in canvas pixels, with a width and height above "
         "0, "
         "not \"0 120 1280 0\""},
        {"bad-reference", "bad-reference.json", "/objects/0/components/MainScript/levelText",
         "no object at \"Menu/Lable\": Menu has no child named \"Lable\" (did you mean \"Label\"?)"},
        {"bad-component-reference", "bad-component-reference.json",
         "/objects/0/components/MainScript/mainZoom",
         "Menu/Label has no component that fits the field mainZoom"},
        {"bad-binding-component", "bad-binding-component.json",
         "/objects/1/children/1/components/UiButton/onClick/0/component",
         "Menu/Label has no component CatCollection"},
        {"bad-in-template", "bad-in-template.json",
         "/objects/1/children/1/grid/template/components/UiButton/onClick/0/target",
         "no object at \"Menu/Nowhere1\": Menu has no child named \"Nowhere1\" (in cell 0 of the grid, n = "
         "1)"},
        {"bad-duplicate-name", "bad-duplicate-name.json", "/objects/1/children/1/name",
         "another child of Menu is named \"Label\""},
        {"bad-space-on-child", "bad-space-on-child.json", "/objects/1/children/0/space",
         "only a root object sets its space; its children share it"},
        {"bad-odd-board", "bad-odd-board.json", "/objects/2/board/cards",
         "a board holds its cards in pairs: 5 is odd"},
        {"bad-fit-and-columns", "bad-fit-and-columns.json", "/objects/2/board/columns",
         "a board fitted to an area sets no \"columns\""},
        {"bad-category-twice", "bad-category-twice.json", "/categories/1",
         "the category \"critters\" is listed twice"},
        {"bad-sound-twice", "bad-sound-twice.json", "/sounds/1", "the sound \"match\" is listed twice"},
        {"bad-sound-unmade", "bad-sound-unmade.json", "/sounds/1",
         "the game has no sound \"boing\"; its sounds are applause, locked, match, miss and turn"},
        {"bad-card-size", "bad-card-size.json", "/objects/2/board/cardSize",
         "a card size must be greater than 0"},
        {"bad-cell-size", "bad-cell-size.json", "/objects/2/grid/cellSize",
         "a cell size must be greater than 0"},
        {"bad-sound", "bad-sound.json", "/objects/0/components/MainScript/sfxMatch",
         "the scene lists no sound \"matsh\" in \"sounds\" (did you mean \"match\"?)"},
        {"bad-unknown-category", "bad-unknown-category.json",
         "/objects/0/components/CatCollection/categoryImages/category",
         "the scene lists no category \"critter\" in \"categories\" (did you mean \"critters\"?)"},
        {"bad-picture-name", "bad-picture-name.json", "/objects/0/components/UiImage/picture/picture",
         critters + " has no picture \"Critter999\" (did you mean \"Critter99\"?)"},
        {"bad-category-id", "bad-category-id.json", "/categories/0",
         "\"../critters\" cannot name a category file: use letters, digits, '-' and '_'"},
        {"bad-missing-category-file", "categories/nosuch.json", "/", "no such category file"},
        {"bad-emoji", "categories/bad-emoji.json", "/pictures/1/emoji",
         "the emoji font has no U+0078 of \"\xF0\x9F\x90\xB6x\" (NotoColorEmoji.ttf)"},
        {"bad-ambiguous-picture", "bad-ambiguous-picture.json",
         "/objects/0/components/UiImage/picture/picture",
         orchard +
             " holds 2 pictures named \"Apple\", and a reference by name cannot tell which one is meant"},
        {"bad-ambiguous-icon", "bad-ambiguous-icon.json", "/objects/0/components/UiImage/picture/icon",
         "the scene's \"icons\" holds 2 pictures named \"Star\", and a reference by name cannot tell which "
         "one is meant"},
        {"bad-level-key", "categories/bad-level-key.json", "/pictures/1/name",
         "the picture name \"Level7Button\" has the form of a level key; marking the picture seen would set "
         "that key"},
        {"bad-last-level-key", "categories/bad-last-level-key.json", "/pictures/0/name",
         "the picture name \"Level\" has the form of a level key; marking the picture seen would set that "
         "key"},
        {"bad-outside", "categories/bad-outside.json", "/pictures/0/image",
         "\"../outside.png\" lies outside the assets folder " + canonicalAssets()},
        {"bad-symlink", "categories/bad-symlink.json", "/pictures/0/image",
         "\"photos/escape.png\" lies outside the assets folder " + canonicalAssets()},
        {"bad-absolute", "categories/bad-absolute.json", "/pictures/0/image",
         "\"/etc/hostname\" must be a path inside the assets folder, not an absolute one"},
        {"bad-missing-image", "categories/bad-missing-image.json", "/pictures/0/image",
         "no image file \"photos/dog.png\" in the assets folder"},
        {"bad-not-image", "categories/bad-not-image.json", "/pictures/0/image",
         "\"small.json\" is not a picture file (.png, .jpg, .jpeg, .bmp, .webp)"},
        {"bad-both", "categories/bad-both.json", "/pictures/0",
         "a picture is an emoji or an image file, not both"},
    };
}

// Holds no state of its own: it ties the rows to the test below, and each row makes its own world
// there.
class BrokenScene : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenScene, IsRefusedWithOneMessageNamingTheFileThePlaceAndTheFault) {
    const Broken& b = GetParam();
    const fs::path scene = testScenes() / (std::string(b.scene) + ".json");
    // Joined in the same way as the scene path above, because the message is compared as text and
    // a differently written path to the same file would not match.
    const std::string file = (testScenes() / b.file).string();
    // Caught by hand and not with EXPECT_THROW, as the parts of the error have to be read. Another
    // type of exception is not caught here and fails the test.
    try {
        validateSceneFile(scene);
        // FAIL returns from the test, so a scene that passes validation is not loaded afterwards.
        FAIL() << "the scene was not refused";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_EQ(e.place(), b.place);
        EXPECT_EQ(e.problem(), b.problem);
        // The full message is the three parts joined by a colon and a space, for example
        // "<folder>/bad-sound-twice.json: /sounds/1: the sound "match" is listed twice".
        EXPECT_EQ(std::string(e.what()), file + ": " + b.place + ": " + b.problem);
    }
    // Loading refuses it the same way, before the engine gets any object.
    GameWorld world;
    EXPECT_THROW(loadScene(world.engine, scene), SceneError);
    EXPECT_TRUE(world.engine.roots().empty());
}

// GoogleTest accepts only letters, digits and underscores in these names, so the hyphens go:
// "bad-too-many" runs as "badtoomany". Two scenes that differ in nothing but hyphens would
// collide.
INSTANTIATE_TEST_SUITE_P(Files, BrokenScene, ::testing::ValuesIn(brokenScenes()), [](const auto& info) {
    std::string name = info.param.scene;
    std::erase(name, '-');
    return name;
});

// Most broken files are this scene with one fault written in; the exact message
// of each row shows that it is refused for that fault and not for another.
TEST(BrokenScenes, TheLoadableSceneTheyAreMadeFromLoads) {
    GameWorld world;
    EXPECT_NO_THROW(loadScene(world.engine, testScenes() / "minimal.json"));
    // Finding an object shows that the load really built the scene; the absence of an exception
    // alone would not.
    EXPECT_NE(world.engine.findPath("Menu/Hint"), nullptr);
}

// The program itself: a bad scene stops it with a non-zero status, one message on
// standard error, and no preference store made.
TEST(BrokenScenes, TheProgramRefusesABadSceneBeforeItOpensTheStore) {
    // Skipped and not failed, so the tests can also be run from a build that leaves the program
    // out.
    if (!fs::exists(PEEKAPAIR_BINARY)) GTEST_SKIP() << "the program is not built";
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path err = dir.path() / "stderr.txt";
    // The single quotes keep paths with spaces whole in the shell. Standard input is empty so the
    // program cannot wait for it, standard output is dropped, and standard error goes to a file to
    // be read below. The data folder lies in the temporary folder, so the run starts without a
    // store and one that appears was made by this run.
    const std::string command = std::string("'") + PEEKAPAIR_BINARY + "' --headless --scene '" +
                                (testScenes() / "bad-reference.json").string() + "' --data-dir '" +
                                data.string() + "' < /dev/null > /dev/null 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    // std::system gives a wait status and not the exit code: on Linux an exit with 1 arrives as
    // 256. WEXITSTATUS unpacks it, and has a meaning only after WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(status));
    // A crash can also show up as a non-zero status through the shell, so the text check below is
    // what tells a refusal from a crash.
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(data / "progress.sqlite3"));
    std::ifstream in(err);
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function named text. The program has ended by now, so the file is complete.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, ::testing::HasSubstr(
                          "bad-reference.json: /objects/0/components/MainScript/levelText: no object "
                          "at \"Menu/Lable\""));
    const std::string named = "bad-reference.json:";
    // The first and the last occurrence being the same means there is just one. Both searches
    // would also agree if the name were absent, which the check before this one rules out.
    EXPECT_EQ(text.find(named), text.rfind(named)) << "the fault is told once: " << text;
}

// A bad value that holds a line break still gives a message of one line, the
// break written as \n, in the scene file and in a category file alike.
TEST(BrokenScenes, AMessageStaysOnOneLineWhateverTheBadValueHolds) {
    TempDir dir;
    fs::create_directories(dir.path() / "categories");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before validateSceneFile reads it. An existing file is replaced.
    const auto write = [&](const fs::path& file, const std::string& text) {
        std::ofstream(dir.path() / file) << text;
    };
    // In a raw string the \n stays a backslash and an n, which is the JSON escape. The file is
    // therefore valid JSON, and the line break appears only in the value once it has been parsed.
    write("categories/critters.json", R"({"name": "Critter", "cardBack": {"name": "Back", "emoji": "🐾"},
        "pictures": [{"name": "Dog", "image": "photos/\ndog.png"}]})");
    // The expected texts hold a backslash followed by an n, two ordinary characters. The third
    // scene has no objects at all, which shows that a listed category is checked even when nothing
    // uses it.
    const struct {
        std::string scene;
        std::string expected;
    } cases[] = {
        {R"({"categories": [], "objects": [{"name": "A", "components": {"Main\nScript": {}}}]})",
         "unknown component class \"Main\\nScript\""},
        {R"({"categories": [], "objects": [{"name": "A", "components": {"MainScript": {"levelText": "Menu\nLabel"}}}]})",
         "no object at \"Menu\\nLabel\""},
        {R"({"categories": ["critters"], "objects": []})", "no image file \"photos/\\ndog.png\""},
    };
    for (const auto& c : cases) {
        // The same file is rewritten for each row, while the broken category stays beside it
        // throughout. The first two rows do not list that category, so its fault cannot hide
        // theirs.
        write("scene.json", c.scene);
        try {
            validateSceneFile(dir.path() / "scene.json");
            // Unlike FAIL, this lets the remaining rows run.
            ADD_FAILURE() << "not refused: " << c.scene;
        } catch (const SceneError& e) {
            const std::string message = e.what();
            // The line break itself must be gone from the message; the next check looks for its
            // escaped form in the right place.
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            EXPECT_THAT(message, ::testing::HasSubstr(c.expected));
        }
    }
}

} // namespace
} // namespace pap::test
