/*
 * Checks how the promotion panel turns a click into an opened link, and which texts may become a
 * link at all. The first tests put the package-name, link and https-address functions through
 * tables of good and bad texts. The LinkScript tests each build a PromoWorld, take its panel, run
 * one frame so that the script starts, and then call a method by name as a click binding would.
 * What happened is read from two records: the addresses the opener was asked for, and the lines of
 * the log. Settings and script fields must be in place before that first frame, since start
 * already uses them.
 */
#include "promo/PromoWorld.h"

#include "promo/StoreLinks.h"

#include <gtest/gtest.h>

namespace pap {
namespace {

using test::PromoWorld;

// The rows pin the form down: two or more non-empty parts joined by single dots, made of ASCII
// letters, digits and underscores. A part may start with a capital or an underscore, so "_._"
// passes, while a hyphen or a trailing line break does not.
TEST(StorePackageName, TheFormOfAStorePackageName) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"com.peekapair.tamboril", true},
        {"a.b", true},
        {"Com_1.x_Y.z9", true},
        {"_._", true},
        {"a", false},
        {"", false},
        {"a..b", false},
        {".a.b", false},
        {"a.b.", false},
        {".", false},
        {"x;rm -rf ~", false},
        {"com.x;rm -rf ~", false},
        {"com.x y", false},
        {"com.x/y", false},
        {"com.x&y=1", false},
        {"com.x-y", false},
        {"com.x\n", false},
        {"com.\xc3\xa9t\xc3\xa9", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isStorePackageName(c.text), c.valid) << '"' << c.text << '"';
    // The explicit length of 7 keeps the zero byte inside the string. Passed as a plain literal
    // the text would end at "com.a", which is a valid name, and the zero byte would go untested.
    EXPECT_FALSE(isStorePackageName(std::string("com.a\0b", 7)));
}

TEST(StoreLinks, TheAppLinkAndTheWebPage) {
    EXPECT_EQ(storeAppLink("com.a.b"), "market://details?id=com.a.b");
    EXPECT_EQ(storeWebLink("com.a.b"), "https://play.google.com/store/apps/details?id=com.a.b");
}

// Beyond the scheme, the rows ask for a host that begins with neither a dot nor a hyphen. They
// refuse a user, a port, a query and a fragment even though a browser would accept them.
TEST(WebPage, TheFormOfAPlainHttpsAddress) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"https://peekapair.org/privacy.html", true},
        {"https://peekapair.org", true},
        {"https://a-b.example/x/y_z~1.html", true},
        {"http://peekapair.org/privacy.html", false},
        {"https://", false},
        {"https:///privacy.html", false},
        {"https://.peekapair.org", false},
        {"https://-peekapair.org", false},
        {"https://peekapair.org/x y", false},
        {"https://peekapair.org/?q=1", false},
        {"https://peekapair.org/#top", false},
        {"https://peekapair.org/x;rm -rf ~", false},
        {"https://user@peekapair.org", false},
        {"https://peekapair.org:8080/", false},
        {"https://peekapair.org/\n", false},
        {"https://p\xc3\xa9kapair.org", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {" https://peekapair.org", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWebPage(c.text), c.valid) << '"' << c.text << '"';
}

TEST(LinkScript, ThePrivacyPageOpensAsTheSceneNamesItAndNothingElseEver) {
    struct Case {
        const char* page;
        bool refused;
        std::vector<std::string> opened;
        const char* logged; // in the one line of the log; none when empty
    };
    const std::string page = "https://peekapair.org/privacy.html";
    // The rows borrow pointers from page through c_str(), so page has to stay alive and unchanged
    // as long as the table is used.
    const std::vector<Case> cases = {
        {page.c_str(), false, {page}, ""},
        {page.c_str(), true, {page}, "could not open https://peekapair.org/privacy.html (no handler)"},
        {"", false, {}, "no plain https privacy page"},
        // A bad address in the scene: refused at the start, and never opened.
        {"javascript:alert(1)",
         false,
         {},
         "privacyPage \"javascript:alert(1)\" is not a plain https address"},
    };
    for (const auto& c : cases) {
        PromoWorld world;
        if (c.refused) world.links.refuse = [](const std::string&) { return true; };
        LinkScript& script = world.panel();
        // Set before the first frame, because a bad address is reported when the script starts and
        // not when the page is asked for.
        script.privacyPage = c.page;
        world.frames(1);
        world.engine.callMethod(script, "goToPrivacy");
        EXPECT_EQ(world.links.tried, c.opened) << c.page;
        const auto& lines = world.log.lines();
        if (std::string(c.logged).empty()) {
            EXPECT_TRUE(lines.empty()) << c.page;
            continue;
        }
        ASSERT_FALSE(lines.empty()) << c.page;
        // Just the first line is compared. For the javascript row that is the line from the start,
        // and the call that follows is free to add another.
        EXPECT_NE(lines.front().find(c.logged), std::string::npos) << lines.front();
    }
}

// The animator's history records calls to SetBool, not changes of the value, which is what lets
// the test see a repeated true.
TEST(LinkScript, PlayIsSetAtStartAndByEveryContinueAndNeverCleared) {
    PromoWorld world;
    LinkScript& script = world.panel();
    world.frames(1);
    Animator* anim = script.animator();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim, script.envelopeButton->object().getComponent<Animator>());
    EXPECT_TRUE(anim->GetBool("Play"));

    anim->SetBool("Play", false); // the animation's own doing
    world.engine.callMethod(script, "continueAnim");
    world.engine.callMethod(script, "continueAnim");
    // In order: the start, the test's own false, and the two continues. The last true is recorded
    // although the flag was already true.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Play", true}, {"Play", false}, {"Play", true}, {"Play", true}};
    EXPECT_EQ(anim->history(), expected);
    EXPECT_TRUE(world.log.lines().empty());
}

TEST(LinkScript, EachStoreActionOpensExactlyOneLinkWithItsGamesPackage) {
    Settings settings;
    settings.tamborilPackage = "org.maker.tamboril";
    settings.quenlowPackage = "org.maker.quenlow";
    settings.brisvanePackage = "org.maker.brisvane";
    settings.ombricalPackage = "org.maker.ombrical";
    PromoWorld world(settings);
    LinkScript& script = world.panel();
    world.frames(1);

    const std::pair<const char*, const char*> actions[] = {
        {"goToTamboril", "org.maker.tamboril"},
        {"goToQuenlow", "org.maker.quenlow"},
        {"goToBrisvane", "org.maker.brisvane"},
        {"goToOmbrical", "org.maker.ombrical"},
    };
    for (const auto& action : actions) {
        const std::string method = action.first;
        const std::string package = action.second;
        SCOPED_TRACE(method);
        // Emptied for each action, so the comparison below fails on a second link as well as on a
        // wrong one.
        world.links.tried.clear();
        world.engine.event(method, [&] { world.engine.callMethod(script, method); });
        EXPECT_EQ(world.links.tried, std::vector<std::string>{std::string("market://details?id=") + package});
    }
    // Nothing else in the game changes.
    EXPECT_TRUE(world.log.lines().empty());
    EXPECT_TRUE(world.audio.played.empty());
    EXPECT_EQ(world.prefs.transactions(), 0u);
    // The single entry is the Play set at start, so none of the four actions touched the
    // animation.
    EXPECT_EQ(script.animator()->history().size(), 1u);
}

TEST(LinkScript, ABadPackageIdentifierOpensNothingAndSaysWhichSetting) {
    const char* bad[] = {"a", "a..b", "x;rm -rf ~", ""};
    for (const char* package : bad) {
        SCOPED_TRACE(package);
        Settings settings;
        settings.quenlowPackage = package;
        PromoWorld world(settings);
        LinkScript& script = world.panel();
        world.frames(1);

        world.engine.callMethod(script, "goToQuenlow");
        EXPECT_TRUE(world.links.tried.empty());
        // One line in total, counted from the start of the world: a bad package is not reported
        // both at start and at the click.
        ASSERT_EQ(world.log.lines().size(), 1u);
        const std::string line = world.log.lines()[0];
        EXPECT_NE(line.find("quenlowPackage"), std::string::npos) << line;
        EXPECT_NE(line.find('"' + std::string(package) + '"'), std::string::npos) << line;
        EXPECT_NE(line.find("nothing was opened"), std::string::npos) << line;

        // The other games still open.
        world.engine.callMethod(script, "goToTamboril");
        // Only quenlowPackage was replaced, so a default Settings still gives the package that
        // this world uses for Tamboril.
        EXPECT_EQ(world.links.tried, std::vector<std::string>{storeAppLink(Settings{}.tamborilPackage)});
    }
}

TEST(LinkScript, AnUnprintablePackageShowsOnOneReadableLine) {
    Settings settings;
    settings.ombricalPackage = "com.x\nfake line";
    PromoWorld world(settings);
    LinkScript& script = world.panel();
    world.frames(1);
    world.engine.callMethod(script, "goToOmbrical");
    ASSERT_EQ(world.log.lines().size(), 1u);
    EXPECT_EQ(world.log.lines()[0].find('\n'), std::string::npos);
    // The line break, byte 10, must show as the four characters \x0a. The doubled backslash in the
    // literal matters: with one, the compiler would read the letters "fa" of "fake" as further hex
    // digits.
    EXPECT_NE(world.log.lines()[0].find("\"com.x\\x0afake line\""), std::string::npos)
        << world.log.lines()[0];
}

TEST(LinkScript, WithNoHandlerForTheStoreSchemeTheWebPageOpens) {
    PromoWorld world;
    world.links.refuse = [](const std::string& url) { return url.starts_with("market:"); };
    LinkScript& script = world.panel();
    world.frames(1);
    world.engine.callMethod(script, "goToBrisvane");
    const std::string package = Settings{}.brisvanePackage;
    // The order counts: the store's own scheme is tried first, and the web page follows once that
    // is refused. A successful fallback leaves the log empty.
    EXPECT_EQ(world.links.tried, (std::vector<std::string>{storeAppLink(package), storeWebLink(package)}));
    EXPECT_TRUE(world.log.lines().empty());
}

TEST(LinkScript, WhenNothingOpensOneLineSaysSo) {
    PromoWorld world;
    world.links.refuse = [](const std::string&) { return true; };
    LinkScript& script = world.panel();
    world.frames(1);
    world.engine.callMethod(script, "goToTamboril");
    EXPECT_EQ(world.links.tried.size(), 2u);
    // Both refusals share one line. The words "no handler" come from PickyLinkOpener::lastFailure.
    ASSERT_EQ(world.log.lines().size(), 1u);
    const std::string line = world.log.lines()[0];
    EXPECT_NE(line.find("tamborilPackage"), std::string::npos) << line;
    EXPECT_NE(line.find(storeAppLink(Settings{}.tamborilPackage) + " (no handler)"), std::string::npos)
        << line;
    EXPECT_NE(line.find(storeWebLink(Settings{}.tamborilPackage) + " (no handler)"), std::string::npos)
        << line;
}

TEST(LinkScript, AnEnvelopeWithoutAnimationFailsAtStartWithAClearLine) {
    PromoWorld world;
    // Built by hand, because PromoWorld::panel() gives the envelope an Animator and this case
    // needs one without.
    auto& panel = world.engine.createRoot("Promo", Space::Screen);
    auto& script = panel.addComponent<LinkScript>();
    script.envelopeButton = &panel.addChild("Envelope").addComponent<UiButton>();
    world.frames(1);
    ASSERT_EQ(world.log.lines().size(), 1u);
    EXPECT_NE(world.log.lines()[0].find("the envelope Promo/Envelope has no Animator"), std::string::npos)
        << world.log.lines()[0];
    // Called directly and not through the engine, so the exception reaches the test. The failure
    // at start, in contrast, ended up as a line in the log while frames() returned normally.
    EXPECT_THROW(script.continueAnim(), std::runtime_error);
}

} // namespace
} // namespace pap
