// The scene in its prepared form: it gives back the scene the JSON gives, and a
// prepared file that is damaged, stale or foreign is refused with its reason,
// the scene then read from its JSON.

#include "SceneTestSupport.h"

#include "scene/PreparedScene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, line ends included. A file that cannot be
// opened gives an empty string, as the stream's state is not checked.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes are on disk before a loader opens the file.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Tells pictures apart by name and look alone; two objects with the same look give the same text.
// describe() adds the number that tells whether they are one object.
std::string pictureText(const PictureRef& p) {
    if (!p) return "none";
    const PictureLook& look = p->look();
    std::ostringstream out;
    out << p->name() << "|" << look.emoji << "|" << look.imageFile << "|" << look.background.r << ","
        << look.background.g << "," << look.background.b << "," << look.background.a;
    return out.str();
}

// Numbers go out at the stream's default precision of six significant digits, so two places that
// differ by less read the same.
void placementText(std::ostream& out, const Placement& p) {
    out << p.position.x << "," << p.position.y << "," << p.position.z << " " << p.size.x << "," << p.size.y
        << " " << p.stretch.move.x << "," << p.stretch.move.y << "," << p.stretch.grow.x << ","
        << p.stretch.grow.y;
}

// Everything a description holds, as text, pictures by their looks and the
// shared ones by their first place, so that two descriptions compare whole.
std::string describe(const SceneDescription& scene) {
    std::ostringstream out;
    std::map<const Picture*, int> seen;
    // Numbers each picture object by its first appearance: pictures A, B, A give #0, #1, #0.
    // Addresses differ from one load to the next, but these numbers agree when the sharing does.
    // emplace leaves a known entry alone, and its size argument is taken before the insertion.
    const auto picture = [&](const PictureRef& p) {
        const auto [it, fresh] = seen.emplace(p.get(), static_cast<int>(seen.size()));
        return pictureText(p) + "#" + std::to_string(it->second);
    };
    out << scene.file.string() << " " << scene.assetsDir.string() << " photos " << scene.photoCategoryId
        << " " << scene.photosMostDealt << "\n";
    // The icons are a category held apart from the list. Pointers let them pass through the same
    // loop, after the others.
    std::vector<const Category*> sets;
    for (const Category& c : scene.categories) sets.push_back(&c);
    sets.push_back(&scene.icons);
    for (const Category* c : sets) {
        out << "category " << c->id << " " << c->file.string() << " " << c->name << " "
            << picture(c->cardBack) << " " << c->dealtAtLeast << ":";
        for (const PictureRef& p : c->pictures) out << " " << picture(p);
        out << "\n";
    }
    for (const std::string& sound : scene.sounds) out << "sound " << sound << "\n";
    for (const auto& o : scene.objects) {
        out << "object " << o.name << " " << o.path << " " << o.place << " " << o.parent << " " << o.active
            << " " << static_cast<int>(o.space) << " ";
        placementText(out, {o.position, o.size, o.stretch});
        if (o.portrait) placementText(out << " portrait ", *o.portrait);
        out << " children";
        for (const int c : o.children) out << " " << c;
        out << "\n";
        for (const auto& c : o.components) {
            out << "  " << c.className << " " << c.enabled << "\n";
            for (const auto& f : c.fields) {
                out << "    " << f.field << " " << static_cast<int>(f.kind) << " ";
                // A type that matches no branch prints nothing, so a kind of value added to the
                // variant needs its own branch here to take part in the comparison. Pictures go
                // through the numbering lambda, so that sharing between fields and categories
                // counts too.
                std::visit(
                    [&](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<V, PictureRef>)
                            out << picture(v);
                        else if constexpr (std::is_same_v<V, Sound>)
                            out << v.name;
                        else if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>)
                            out << v;
                    },
                    f.scalar);
                // References are written as indexes, "o" for an object and "c" for an object and
                // its component. Equal text therefore also needs both descriptions to list their
                // objects in the same order.
                for (const int r : f.objects) out << " o" << r;
                for (const auto& t : f.components) out << " c" << t.object << "." << t.component;
                out << " list " << f.category;
                for (const PictureRef& p : f.pictures) out << " " << picture(p);
                out << "\n";
            }
            for (const auto& b : c.onClick)
                out << "    click " << b.target.object << "." << b.target.component << " " << b.method << "("
                    << b.arg << ") " << b.index << "\n";
        }
    }
    return out.str();
}

// A copy of a scene's folder (the scene file and its categories) that a test may change.
struct SceneCopy {
    // Only these two categories are copied, so a scene that needs another one must have it added
    // here. The copy is named scene.json whatever the source was called.
    explicit SceneCopy(const fs::path& scene) {
        fs::create_directories(dir.path() / "categories");
        for (const char* id : {"critters", "things"})
            fs::copy_file(scene.parent_path() / "categories" / (std::string(id) + ".json"),
                          dir.path() / "categories" / (std::string(id) + ".json"));
        fs::copy(scene.parent_path() / "photos", dir.path() / "photos"); // its icons' images
        fs::copy_file(scene, file);
    }
    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in the order they are declared. The constructor's body runs after all three.
    TempDir dir;
    fs::path file = dir.path() / "scene.json";
    fs::path prepared = dir.path() / "scene.prepared";
};

TEST(PreparedScene, TheGameSceneComesBackWholeAndWritesTheSameAgain) {
    const SceneContext context = gameScene();
    const SceneLoader fromJson(defaultSceneFile(), context);
    const std::string bytes = writePreparedScene(fromJson.description(), context);
    // The bytes come from memory and no file of this name is written; the name is what an error
    // would quote.
    const SceneDescription back = readPreparedScene(bytes, "scene.prepared", defaultSceneFile(), context);
    EXPECT_EQ(describe(back), describe(fromJson.description()));
    // Compares the bytes as well, which catches a difference that the text of describe() leaves
    // out.
    EXPECT_EQ(writePreparedScene(back, context), bytes);
}

TEST(PreparedScene, ASceneNamedFromTheWorkingFolderComesBackWhole) {
    // describe() prints the scene's file and assets folder, so the paths read back must have the
    // same form as those the JSON loader gives for a relative name.
    const fs::path relative = fs::relative(testScenes() / "small.json");
    ASSERT_TRUE(relative.is_relative());
    const SceneContext context = gameScene();
    const SceneLoader fromJson(relative, context);
    const std::string bytes = writePreparedScene(fromJson.description(), context);
    EXPECT_EQ(describe(readPreparedScene(bytes, "small.prepared", relative, context)),
              describe(fromJson.description()));
}

TEST(PreparedScene, CardsOfOneBoardStillShareTheirPictureList) {
    SceneCopy copy(testScenes() / "small.json");
    const SceneContext context = gameScene();
    writeBytes(copy.prepared, writePreparedScene(SceneLoader(copy.file, context).description(), context));
    Log log;
    log.setEchoToStderr(false);
    // The log goes into a copy of the context, so that it hears only the loader under test and not
    // the plain JSON loads.
    SceneContext logged = context;
    logged.log = &log;
    const SceneLoader prepared(copy.file, logged, copy.prepared);
    EXPECT_EQ(describe(prepared.description()), describe(SceneLoader(copy.file, context).description()));
    ASSERT_FALSE(prepared.description().categories.empty());
    const Category& first = prepared.description().categories.front();
    ASSERT_GE(first.pictures.size(), 2u);
    // Finding a picture by its name must give the very object the list holds, not a second one
    // with the same look.
    EXPECT_EQ(first.find(first.pictures[0]->name()), first.pictures[0]) << "one picture object per picture";
    // A refused prepared file would be replaced by the JSON, and the checks above would pass all
    // the same. That no line says "is not used" shows that the prepared file was really read.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("is not used"), std::string::npos) << line;
}

// Each damage or change, and the words of the reason that must name it.
struct Damage {
    // Gives the test its name and heads the failure messages; the value "no file" also steers the
    // test's body.
    const char* what;
    // Runs once the bytes are made but before they are stored. It may change the bytes, or the
    // files they were made from.
    std::function<void(std::string& bytes, const SceneCopy& copy)> apply;
    // Must occur both in the exception's message and in the line the loader logs.
    const char* reason;
};

class DamagedPreparedScene : public ::testing::TestWithParam<Damage> {};

// Each case is tried two ways: read directly, where the refusal is an exception, and through the
// loader, where it becomes one log line and the JSON is read.
TEST_P(DamagedPreparedScene, IsRefusedWithItsReasonAndTheJsonIsRead) {
    const Damage& damage = GetParam();
    SceneCopy copy(testScenes() / "small.json");
    const SceneContext context = gameScene();
    const SceneLoader fromJson(copy.file, context);
    std::string bytes = writePreparedScene(fromJson.description(), context);
    damage.apply(bytes, copy);
    // Renaming that case means changing this text too. With nothing stored there is nothing to
    // read directly, so only the loader's half runs.
    const bool written = std::string(damage.what) != "no file";
    if (written) {
        writeBytes(copy.prepared, bytes);
        try {
            readPreparedScene(bytes, copy.prepared, copy.file, context);
            ADD_FAILURE() << damage.what << ": read without a complaint";
        } catch (const PreparedSceneError& e) {
            EXPECT_NE(std::string(e.what()).find(damage.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(copy.prepared.string()), std::string::npos)
                << "names the file";
        }
    }

    Log log;
    log.setEchoToStderr(false);
    SceneContext logged = context;
    logged.log = &log;
    const SceneLoader loader(copy.file, logged, copy.prepared);
    // Compared with a fresh load of the folder as it is now, after the damage, since that is what
    // the loader falls back on.
    EXPECT_EQ(describe(loader.description()), describe(SceneLoader(copy.file, context).description()))
        << "the scene file is read instead";
    // Stops the test here if the count is wrong, as the lines below index the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(damage.reason), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("the scene is read from " + copy.file.string()), std::string::npos)
        << log.lines()[0];
}

// The cases add only white space, which leaves the JSON's meaning alone while the file's bytes
// change.
void appendTo(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

// The byte cases lean on the layout of the head: setting byte 8 to 9 must be reported as version
// 9, and flipping a bit of byte 12 as other classes. Were the format's own version ever 9, that
// case would change nothing. Cutting to 20 bytes keeps both of those bytes, so the early end is
// what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPreparedScene,
    ::testing::Values(
        Damage{"no file", [](std::string&, const SceneCopy&) {}, "cannot be read"},
        Damage{"empty", [](std::string& b, const SceneCopy&) { b.clear(); }, "this is no prepared scene"},
        Damage{"the scene's JSON", [](std::string& b, const SceneCopy& c) { b = readBytes(c.file); },
               "this is no prepared scene"},
        Damage{"another version", [](std::string& b, const SceneCopy&) { b[8] = 9; }, "of version 9"},
        Damage{"other classes", [](std::string& b, const SceneCopy&) { b[12] ^= 1; },
               "the component classes differ"},
        Damage{"the scene changed", [](std::string&, const SceneCopy& c) { appendTo(c.file, "\n"); },
               "the scene has changed since"},
        Damage{"a category changed",
               [](std::string&, const SceneCopy& c) {
                   // The scene file itself is untouched here: the check for staleness has to cover
                   // the categories as well.
                   appendTo(c.dir.path() / "categories" / "critters.json", " ");
               },
               "the scene has changed since"},
        Damage{"cut short", [](std::string& b, const SceneCopy&) { b.resize(b.size() - 7); }, "at byte"},
        Damage{"cut in its head", [](std::string& b, const SceneCopy&) { b.resize(20); },
               "the file ends early"},
        Damage{"a byte too many", [](std::string& b, const SceneCopy&) { b += '\0'; },
               "bytes follow the last object"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, and each must be
        // unique: "the scene's JSON" becomes the_scene_s_JSON. The cast matters because isalnum is
        // undefined for negative values.
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A file it was made from that is now a folder is refused like one that is gone
// (reading a folder throws), never a crash; the scene file then says what is wrong.
TEST(PreparedScene, AFileItWasMadeFromThatIsNowAFolderIsRefused) {
    SceneCopy copy(testScenes() / "small.json");
    const SceneContext context = gameScene();
    const std::string bytes = writePreparedScene(SceneLoader(copy.file, context).description(), context);
    const fs::path category = copy.dir.path() / "categories" / "critters.json";
    // The bytes were made while this was still a file. The folder takes the same name, so the path
    // exists but cannot be read as a file.
    fs::remove(category);
    fs::create_directory(category);
    try {
        readPreparedScene(bytes, copy.prepared, copy.file, context);
        ADD_FAILURE() << "read without a complaint";
    } catch (const PreparedSceneError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace pap::test
