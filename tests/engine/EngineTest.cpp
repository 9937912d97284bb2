/*
 * Drives the engine frame by frame in a test world and checks when components start and tick, when
 * delayed calls and sequences run, and which button a click reaches. Most of the engine tests hang
 * Probe components on scene objects; these write into the fixture's one journal, whose order is
 * then compared. Frames run at 60 a second, so delays in seconds turn into exact frame numbers.
 * Calls by name depend on the fixture registering Probe's methods first. The later tests cover
 * picture lists, link polling, clocks, random numbers and button tints, without the fixture.
 */
#include "support/TestWorld.h"

#include "engine/Camera.h"
#include "engine/ParticleEffect.h"
#include "engine/UiButton.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace pap {
namespace {

// Writes what happens to it into a shared journal.
class Probe : public Component {
public:
    // A pointer set after construction, because addComponent makes the probe without arguments.
    // While it is null, note writes nothing.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    bool failOnUpdate = false;
    int starts = 0;
    int updates = 0;

    void Start() override {
        ++starts;
        note("start");
    }
    // The tick is counted and noted before the throw, so a failing update still shows in updates
    // and in the journal.
    void Update() override {
        ++updates;
        note("update");
        if (failOnUpdate) throw std::runtime_error("probe failed");
    }
    // The frame number goes into the entry, so a test can check when a delayed call ran as well as
    // that it ran.
    void Ping() { note("ping@" + std::to_string(engine().frame())); }
    void Fail() { throw std::runtime_error("ping failed"); }
    // A delayed call scheduled without an argument arrives with an empty string and leaves "echo "
    // with nothing after it.
    void Echo(const std::string& arg) { note("echo " + arg); }

private:
    void note(const std::string& what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
};

struct EngineTest : ::testing::Test {
    test::TestWorld world;
    std::vector<std::string> journal;

    EngineTest() {
        // Invoke and callMethod find methods by these strings, not by the C++ names, so a method
        // left out here could not be called in the tests.
        world.registry.add<Probe>("Probe")
            .method("Ping", &Probe::Ping)
            .method("Fail", &Probe::Fail)
            .method("Echo", &Probe::Echo)
            .field("tag", &Probe::tag);
    }

    // The journal and tag are set after the component is added. That is early enough because Start
    // waits for the next frame, so even the first entry carries the tag.
    Probe& probe(SceneObject& o, const std::string& tag) {
        auto& p = o.addComponent<Probe>();
        p.journal = &journal;
        p.tag = tag;
        return p;
    }
};

TEST_F(EngineTest, StartRunsOnceBeforeTheFirstTickAndTicksFollowSceneOrder) {
    auto& root = world.engine.createRoot("root");
    probe(root, "a");
    // The child is visited before the second root, so the order is depth first: a, its child b,
    // then c. All the starts come before the first update.
    probe(root.addChild("child"), "b");
    probe(world.engine.createRoot("second"), "c");

    world.frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "b:start", "c:start", "a:update", "b:update",
                                                 "c:update", "a:update", "b:update", "c:update"}));
}

TEST_F(EngineTest, StartWaitsUntilTheObjectIsActiveInTheHierarchyAndTheComponentEnabled) {
    auto& parent = world.engine.createRoot("parent");
    parent.SetActive(false);
    auto& child = parent.addChild("child");
    auto& p = probe(child, "p");
    auto& disabled = probe(world.engine.createRoot("other"), "d");
    // Two separate reasons to wait are tested side by side: p's parent is inactive, while d's
    // object is active but the component itself is off.
    disabled.setEnabled(false);

    world.frames(3);
    EXPECT_EQ(p.starts, 0);
    EXPECT_EQ(p.updates, 0) << "no tick below an inactive parent";
    EXPECT_EQ(disabled.starts, 0);

    parent.SetActive(true);
    disabled.setEnabled(true);
    world.frames(1);
    EXPECT_EQ(p.starts, 1);
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(disabled.starts, 1);

    // The two frames spent inactive add no updates, so the total goes from 1 to 2 with the one
    // frame after waking.
    parent.SetActive(false);
    world.frames(2);
    parent.SetActive(true);
    world.frames(1);
    EXPECT_EQ(p.starts, 1) << "Start runs only once";
    EXPECT_EQ(p.updates, 2);
}

TEST_F(EngineTest, DelayedCallsRunByNameAtTheirFrameAfterTicks) {
    auto& o = world.engine.createRoot("o");
    auto& p = probe(o, "p");
    world.frames(1);
    journal.clear();

    p.Invoke("Ping", 0.7); // scheduled at frame 1: due 42 frames later
    // This ends at frame 42, one short of the due frame, to show that the call does not come
    // early.
    world.frames(41);
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "p:ping@43") == journal.end());
    journal.clear();
    world.frames(1);
    // The tick of the due frame comes first and the delayed call after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:update", "p:ping@43"}));
}

// A frontend that rests while nothing moves wakes in the frame the next call is due.
TEST_F(EngineTest, TheNextDueFrameIsTheEarliestCallOrSequenceStepWaiting) {
    auto& p = probe(world.engine.createRoot("o"), "p");
    world.frames(1);
    EXPECT_EQ(world.engine.nextDueFrame(), std::nullopt);
    // The later call is scheduled first, so the answer 13 (1 + 0.2 × 60) shows that the earliest
    // is picked, not the first in line.
    p.Invoke("Ping", 0.5); // at frame 1: due at 31
    p.Invoke("Echo", 0.2); // due at 13
    EXPECT_EQ(world.engine.nextDueFrame(), 13);
    world.frames(12);
    EXPECT_EQ(world.engine.nextDueFrame(), 31) << "the call that ran is no longer waiting";
    // Frame 13 plus 18 is 31, where the last call runs and nothing is left to wait for.
    world.frames(18);
    EXPECT_EQ(world.engine.nextDueFrame(), std::nullopt);
}

TEST_F(EngineTest, DelayedCallsDueInTheSameFrameRunInTheOrderTheyWereScheduled) {
    // Scheduled in an order that is neither the scene's nor its reverse, and at
    // different frames with different delays that all end at frame 30.
    auto& a = probe(world.engine.createRoot("a"), "a");
    auto& b = probe(world.engine.createRoot("b"), "b");
    auto& c = probe(world.engine.createRoot("c"), "c");
    c.Invoke("Ping", 0.5);
    a.Invoke("Ping", 0.5);
    world.frames(15);
    // At frame 15 a delay of 0.25 s is 15 frames, so these two fall due at 30 with the calls made
    // at frame 0, and must run after them.
    b.Invoke("Ping", 0.25);
    a.Invoke("Echo", 0.25);
    c.Invoke("Ping", 0.2); // due earlier, at frame 27
    journal.clear();
    world.frames(15);
    std::vector<std::string> calls;
    // The ticks of the three probes fill the journal between the calls, so they are filtered out
    // and the calls compared alone.
    for (const auto& entry : journal)
        if (entry.find(":update") == std::string::npos) calls.push_back(entry);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"c:ping@27", "c:ping@30", "a:ping@30", "b:ping@30", "a:echo "}));
}

TEST_F(EngineTest, DelayedCallsSurviveDeactivationButNotASceneLoad) {
    int loads = 0;
    world.engine.setSceneFactory([&](Engine& e, int) {
        ++loads;
        e.createRoot("fresh");
    });
    auto& o = world.engine.createRoot("o");
    auto& p = probe(o, "p");
    p.Invoke("Ping", 0.5);
    // The object goes inactive before its first frame, so Start has not run either. The call comes
    // due at frame 30 all the same.
    o.SetActive(false);
    world.seconds(0.5);
    EXPECT_EQ(journal.back(), "p:ping@30") << "an inactive object's delayed calls still run";

    auto& q = probe(world.engine.createRoot("q"), "q");
    q.Invoke("Ping", 1.0);
    // The load drops the waiting calls and the old scene's objects, so o, p and q are not used
    // below this line. The factory has already run when the call returns.
    world.engine.loadScene(0);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(world.engine.pendingCalls(), 0u);
    journal.clear();
    // Two seconds go well past q's delay of one, so an empty journal proves the call is gone and
    // not just late.
    world.seconds(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_NE(world.engine.findPath("fresh"), nullptr);
    EXPECT_EQ(world.engine.findPath("o"), nullptr);
}

TEST_F(EngineTest, AnUnknownMethodNameIsRefusedWhenScheduled) {
    auto& p = probe(world.engine.createRoot("o"), "p");
    // The name is looked up when the call is scheduled, so a misspelt one fails at the caller
    // instead of a second later inside a frame.
    EXPECT_THROW(p.Invoke("Pong", 1), std::runtime_error);
}

TEST_F(EngineTest, AFailingHandlerIsLoggedAndTheOthersGoOn) {
    auto& a = probe(world.engine.createRoot("a"), "a");
    // The failing probe comes before b both in the scene and among the delayed calls, so b's
    // results show that the throw stopped neither round.
    a.failOnUpdate = true;
    auto& b = probe(world.engine.createRoot("b"), "b");
    // A delay of zero does not run at once: scheduled at frame 0, the call runs in frame 1.
    a.Invoke("Fail", 0);
    b.Invoke("Ping", 0);
    world.frames(1);
    EXPECT_EQ(b.updates, 1);
    EXPECT_EQ(journal.back(), "b:ping@1");
    EXPECT_TRUE(world.log.contains("tick of Probe on a: probe failed"));
    EXPECT_TRUE(world.log.contains("delayed call Fail of Probe on a: ping failed"));
}

TEST_F(EngineTest, SequencesRunTheirFirstStepsAtOnceAndWaitInSeconds) {
    auto& p = probe(world.engine.createRoot("o"), "p");
    std::vector<long long> at;
    // The steps up to the first wait run inside StartSequence itself, so the first entry is frame
    // 0 before any frame has run. The step after the wait follows at 3 × 60 = 180.
    p.StartSequence({SequenceStep::Do([&] { at.push_back(world.engine.frame()); }), SequenceStep::Wait(3),
                     SequenceStep::Do([&] { at.push_back(world.engine.frame()); })});
    EXPECT_EQ(at, (std::vector<long long>{0}));
    world.seconds(3);
    EXPECT_EQ(at, (std::vector<long long>{0, 180}));
}

TEST_F(EngineTest, AFailingSequenceStepEndsItsSequenceOnly) {
    auto& p = probe(world.engine.createRoot("o"), "p");
    int after = 0;
    p.StartSequence({SequenceStep::Wait(0.1), SequenceStep::Do([] { throw std::runtime_error("boom"); }),
                     SequenceStep::Do([&] { ++after; })});
    world.seconds(1);
    EXPECT_EQ(after, 0);
    // The component goes on ticking after its sequence has failed, for the full 60 frames of the
    // second.
    EXPECT_EQ(p.updates, 60);
    // One line for the whole second: the failed step is dropped, not tried again in each frame.
    EXPECT_EQ(world.log.lines().size(), 1u);
}

TEST_F(EngineTest, ClicksReachOnlyInteractableButtonsOfActiveObjects) {
    auto& panel = world.engine.createRoot("panel", Space::Screen);
    auto& button = panel.addChild("button").addComponent<UiButton>();
    int clicks = 0;
    button.addListener({"panel/button", "Test", "Count", ""}, [&] { ++clicks; });

    EXPECT_TRUE(world.engine.click(button));
    button.interactable = false;
    EXPECT_FALSE(world.engine.click(button));
    button.interactable = true;
    // The parent is switched off, not the button's own object, so the whole path up has to be
    // active for a click.
    panel.SetActive(false);
    EXPECT_FALSE(world.engine.click(button));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EngineTest, APointerClickReachesTheTopMostButtonUnderIt) {
    auto& cam = world.engine.createRoot("cam");
    cam.localPosition = {0, 0, -10};
    cam.addComponent<Camera>();
    // With the camera over the origin the card is centred at (640, 400), the hud's place, and
    // spans x 560 to 720 against the hud's 590 to 690. A tap at 710 thus meets the card alone.
    auto& card = world.engine.createRoot("card");
    card.size = {2, 2};
    auto& cardButton = card.addComponent<UiButton>();
    auto& hud = world.engine.createRoot("hud", Space::Screen);
    hud.localPosition = {640, 400, 0};
    hud.size = {100, 100};
    auto& hudButton = hud.addComponent<UiButton>();
    std::vector<std::string> hits;
    cardButton.addListener({}, [&] { hits.push_back("card"); });
    hudButton.addListener({}, [&] { hits.push_back("hud"); });

    FrameInput tap;
    tap.mouseDown = tap.mouseUp = true;
    tap.pointer = {640, 400};
    world.frames(1, tap);
    tap.pointer = {640 + 70, 400}; // beside the hud, still on the card (2 units = 160 px)
    world.frames(1, tap);
    hudButton.interactable = false; // a button that cannot take the click still covers what lies below
    tap.pointer = {640, 400};
    world.frames(1, tap);
    // The third tap adds no entry: the locked hud does not hand the click on to the card.
    EXPECT_EQ(hits, (std::vector<std::string>{"hud", "card"}));
}

TEST_F(EngineTest, APressOnALockedButtonReachesOnlyItsLockedPressListeners) {
    auto& panel = world.engine.createRoot("panel", Space::Screen);
    panel.localPosition = {640, 400, 0};
    panel.size = {100, 100};
    auto& button = panel.addComponent<UiButton>();
    std::vector<std::string> heard;
    button.addListener({}, [&] { heard.push_back("click"); });
    // Locked presses have a list of their own, apart from the click listeners, so both write into
    // heard under different words.
    button.onLockedPress.push_back([&] { heard.push_back("locked"); });
    FrameInput tap;
    tap.mouseDown = tap.mouseUp = true;
    tap.pointer = {640, 400};

    struct Case {
        bool interactable, enabled, active;
        // What one press should cause. Each case presses twice, by the pointer and by click, so
        // the list is doubled before it is compared.
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {true, true, true, {"click"}},   // open: a click, and no locked press
        {false, true, true, {"locked"}}, // locked: heard, still no click
        {false, false, true, {}},        // a switched-off button hears nothing
        {false, true, false, {}},        // nor one of an inactive object
    };
    for (const Case& c : cases) {
        // The button and heard are shared by all the cases, so the entries are cleared and the
        // three switches set anew each time.
        heard.clear();
        button.interactable = c.interactable;
        button.setEnabled(c.enabled);
        panel.SetActive(c.active);
        world.frames(1, tap);                            // by the pointer
        const bool clicked = world.engine.click(button); // and as the console clicks
        EXPECT_EQ(clicked, c.heard == std::vector<std::string>{"click"});
        std::vector<std::string> twice = c.heard;
        twice.insert(twice.end(), c.heard.begin(), c.heard.end());
        EXPECT_EQ(heard, twice) << c.interactable << c.enabled << c.active;
    }
    // A failing listener is logged, and the press is still no click.
    button.interactable = true;
    // The last case left the panel inactive, and neither an inactive object nor a disabled button
    // would call the listeners.
    button.setEnabled(true);
    panel.SetActive(true);
    button.interactable = false;
    // The failing listener goes in front of the one already there, so it is called first.
    button.onLockedPress.insert(button.onLockedPress.begin(), [] { throw std::runtime_error("no sound"); });
    EXPECT_FALSE(world.engine.click(button));
    EXPECT_TRUE(world.log.contains("press on locked panel: no sound"));
}

TEST_F(EngineTest, ScreenAndWorldPointsConvertThroughTheCamera) {
    auto& camObject = world.engine.createRoot("cam");
    camObject.localPosition = {1, 2, -10};
    auto& cam = camObject.addComponent<Camera>();
    cam.orthographicSize = 4; // 8 units over 800 px
    // 100 pixels make a unit. The point is 100 px right of the centre (640, 400) and 100 px above
    // it, so x is 1 + 1 and y is 2 + 1: screen y runs down, world y up.
    const Vec3 w = cam.ScreenToWorldPoint({740, 300});
    EXPECT_FLOAT_EQ(w.x, 2);
    EXPECT_FLOAT_EQ(w.y, 3);
    const Vec2 s = cam.WorldToScreenPoint({2, 3, 0});
    EXPECT_FLOAT_EQ(s.x, 740);
    EXPECT_FLOAT_EQ(s.y, 300);
}

TEST_F(EngineTest, FindTakesTheFirstActiveObjectOfTheName) {
    auto& a = world.engine.createRoot("a");
    auto& hidden = a.addChild("x");
    hidden.SetActive(false);
    auto& shown = world.engine.createRoot("b").addChild("x");
    // Both objects are called x, and a's child comes first in scene order, but it is inactive and
    // passed over. Once active, it wins.
    EXPECT_EQ(world.engine.find("x"), &shown);
    hidden.SetActive(true);
    EXPECT_EQ(world.engine.find("x"), &hidden);
    EXPECT_EQ(world.engine.find("nobody"), nullptr);
    EXPECT_EQ(world.engine.findPath("b/x"), &shown);
}

TEST_F(EngineTest, CopiesOfAnEffectThatRemoveThemselvesDoNotPileUp) {
    auto& stars = world.engine.createRoot("stars");
    stars.SetActive(true);
    auto& fx = stars.addComponent<ParticleEffect>();
    fx.playOnStart = true;
    fx.destroyWhenDone = true;
    fx.duration = 0.5;
    // This comes before the first frame, so the template's own playOnStart has no frame to act in.
    stars.SetActive(false); // the template itself never plays
    // The count includes the template, so coming back to it at the end also shows that the
    // template is not removed.
    const auto before = world.engine.objectCount();
    for (int i = 0; i < 10; ++i) {
        auto& copy = world.engine.instantiate(stars, {float(i), 0, 0});
        // The template is inactive, so a copy has to be switched on before its effect can start.
        copy.SetActive(true);
    }
    EXPECT_EQ(world.engine.objectCount(), before + 10);
    world.frames(2);
    // Two frames are well inside the effect's 30 (0.5 s). Without this check, copies that vanished
    // without playing would pass too.
    EXPECT_TRUE(world.engine.roots().back()->getComponent<ParticleEffect>()->isPlaying());
    world.seconds(1);
    EXPECT_EQ(world.engine.objectCount(), before);
}

TEST_F(EngineTest, MethodsAreCalledByTheirRegisteredNames) {
    auto& p = probe(world.engine.createRoot("o"), "p");
    // The call runs at once, without a frame in between, as the journal shows on the next line.
    world.engine.callMethod(p, "Echo", "Level12");
    EXPECT_EQ(journal.back(), "p:echo Level12");
    EXPECT_THROW(world.engine.callMethod(p, "Nothing"), std::runtime_error);
    EXPECT_EQ(p.className(), "Probe");
}

TEST(PictureListTest, RangesAndPositionsPastTheEndThrow) {
    auto a = std::make_shared<const Picture>("a", PictureLook{});
    auto b = std::make_shared<const Picture>("b", PictureLook{});
    auto list = PictureList::make({a, b, a});
    EXPECT_EQ(list->getRange(1, 2)->items(), (std::vector<PictureRef>{b, a}));
    // A start equal to the count is allowed when nothing is taken: an empty range at the very end.
    EXPECT_EQ(list->getRange(3, 0)->count(), 0);
    struct Case {
        int start, count;
    };
    // The first case asks for positions 2 and 3 of a list that ends at 2. In the fourth the start
    // itself is past the end, which throws even for a count of zero.
    for (Case c : {Case{2, 2}, Case{-1, 1}, Case{0, -1}, Case{4, 0}, Case{0, 4}})
        EXPECT_THROW(list->getRange(c.start, c.count), std::out_of_range) << c.start << "," << c.count;
    EXPECT_THROW(list->at(3), std::out_of_range);
    EXPECT_THROW(list->at(-1), std::out_of_range);
    // The list is added to itself. It must take just the three items it had at the start, although
    // it grows while being read.
    list->addRange(*list);
    EXPECT_EQ(list->count(), 6);
    EXPECT_EQ(list->at(5), a);
}

// A link opener that works in the background: it counts the polls it gets, and
// one failing poll shows that a fault there stays inside its frame.
struct PolledLinks : RecordingLinkOpener {
    int polls = 0;
    bool failNext = false;
    void poll() override {
        ++polls;
        // The exchange clears the flag before the throw, so one poll fails and the next is normal.
        // The poll is counted first, so the failing one is included in polls.
        if (std::exchange(failNext, false)) throw std::runtime_error("reaping failed");
    }
};

TEST(EngineLinks, TheLinkOpenerIsPolledOnceAFrame) {
    test::WorldWith<test::RecordingAdClient, PolledLinks> world;
    world.frames(3);
    EXPECT_EQ(world.links.polls, 3);
    // The failure falls in frame 4. Frame 5 must still poll, which makes five polls, and only one
    // line is logged.
    world.links.failNext = true;
    world.frames(2);
    EXPECT_EQ(world.links.polls, 5);
    EXPECT_EQ(world.engine.frame(), 5);
    ASSERT_EQ(world.log.lines().size(), 1u);
    EXPECT_NE(world.log.lines()[0].find("reaping failed"), std::string::npos) << world.log.lines()[0];
}

TEST(TickClock, TheShuffleSeedsFromTheClockTheOwnerSets) {
    test::TestWorld world;
    // Six frames at 60 a second are 100 milliseconds.
    world.frames(6);
    EXPECT_EQ(world.engine.runtimeTickCount(), 100u) << "the engine's own milliseconds by default";
    // The value needs more than 32 bits, so a clock cut to a shorter integer on its way would
    // show.
    std::uint64_t now = 123456789012345ull;
    // The lambda holds now by reference and is asked at each reading, so the change to now below
    // is seen without setting the clock again.
    world.engine.setTickClock([&] { return now; });
    EXPECT_EQ(world.engine.runtimeTickCount(), now);
    now += 1;
    EXPECT_EQ(world.engine.runtimeTickCount(), 123456789012346ull);
    EXPECT_EQ(world.engine.tickCountMs(), 100) << "the engine's own clock goes on as it was";
}

TEST(RuntimeRandomTest, TwoGeneratorsMadeInTheSameMillisecondDrawTheSameNumbers) {
    // The seed alone decides the sequence: equal seeds must give equal draws, step by step.
    RuntimeRandom a(1234), b(1234);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Next(100), b.Next(100));
}

} // namespace
} // namespace pap

namespace pap {
namespace {

TEST(UiButtonLook, ALockedButtonFadesOnlyWhenItHasALockedTintAndCannotBeClicked) {
    // The button stands alone, with no object or engine, so shownTint has to work from the
    // button's own fields.
    UiButton button;
    button.image.tint = {1, 0.5f, 1, 1};
    button.interactable = false;
    EXPECT_EQ(button.shownTint(), (Color{1, 0.5f, 1, 1})) << "cards set their own look";
    // The locked tint multiplies the image's tint channel by channel: green stays 0.5 × 1 and
    // alpha becomes 1 × 0.5.
    button.disabledTint = Color{1, 1, 1, 0.5f};
    EXPECT_EQ(button.shownTint(), (Color{1, 0.5f, 1, 0.5f}));
    // The locked tint stays set here but no longer counts once the button can be clicked.
    button.interactable = true;
    EXPECT_EQ(button.shownTint(), (Color{1, 0.5f, 1, 1}));
}

} // namespace
} // namespace pap
