/*
 * Runs a text script line by line against a frontend. A line is split into its command word and
 * the raw text after it, the word is looked up in a table, and the handler found there parses its
 * own arguments. Handlers signal a bad command by throwing, and dispatch turns the exception into
 * one JSON error line and counts it, so the script goes on. Pointer, touch, wheel and key commands
 * only queue input, which the game receives when a later command advances frames. Some commands
 * need a started scene, and dispatch runs one frame before them when the scene is still starting.
 */
#include "script/CommandRunner.h"

#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "game/MainScript.h"
#include "platform/AdClient.h"
#include "platform/ProgressStore.h"
#include "script/CommandHost.h"
#include "script/DrawJson.h"
#include "script/StateJson.h"
#include "session/GameSession.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace pap {

namespace {

using json = nlohmann::ordered_json;

// A day of play: more frames than any script needs, few enough that a typing
// slip cannot hang the console for hours.
constexpr long long maxFrames = 60LL * 60 * 60 * 24;
// Bounds the touches command to 40 numbers, four for each touch.
constexpr int maxTouches = 10;

// A command that cannot run as written; its text is what the error line says.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Adds the quotes and escapes nothing; the JSON dump escapes the message when it is printed.
std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Returns a view into the same characters, which execute relies on to work out an offset. A text
// of nothing but blanks gives a view that points nowhere, so callers test for empty first.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Splits on runs of blanks and tabs, so no word is empty. The views point into the caller's text
// and must not outlive it.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    while (true) {
        s = trim(s);
        if (s.empty()) return out;
        const auto end = s.find_first_of(" \t");
        out.push_back(s.substr(0, end));
        // The last word has no blank after it, and removing a prefix of npos characters would be
        // undefined.
        if (end == std::string_view::npos) return out;
        s.remove_prefix(end);
    }
}

std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: the error code catches overflow and a text without digits, the end
    // pointer catches leftovers as in "12x". A leading '+' is refused as well.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Whether text is a decimal number: an optional '-', digits with an optional
// point, an optional exponent.
bool isDecimal(std::string_view text) {
    std::size_t i = 0;
    // Moves the shared position i past a run of digits and tells how many there were.
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits are counted on both sides of the point together, so "5." and ".5" pass while "-" and
    // "." do not.
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An 'e' must be followed by at least one digit, so "1e" and "1e+" are refused.
        if (digits() == 0) return false;
    }
    // Anything left over, such as the unit in "3px", makes it no number.
    return i == text.size();
}

// A decimal number such as -2.5 or 1e3, read the same with every standard
// library and whatever the C locale says. The form is checked here, as each
// library's stream takes a different set of extras (hexadecimal, infinity); not
// from_chars, which the browser build's library lacks for floating point.
std::optional<double> realNumber(std::string_view text) {
    if (!isDecimal(text)) return std::nullopt;
    std::istringstream in{std::string(text)};
    // A new stream takes the global C++ locale, which may expect a comma as the decimal point.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    // The form alone does not bound the size: 1e999 is a valid decimal but too large for a double.
    if (in.fail() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Pointer positions, movements and the wheel: far beyond any screen is a typing
// slip, and would reach the camera as an infinite float.
constexpr double maxCoordinate = 1e6;

// Parses one coordinate for the named command and throws a Refusal that quotes the text as
// written. The range is tested on the double, before narrowing, and both ends are included.
float coordinate(std::string_view command, std::string_view text) {
    const auto value = realNumber(text);
    if (!value) throw Refusal(std::string(command) + ": " + inQuotes(text) + " is not a number");
    if (std::abs(*value) > maxCoordinate)
        throw Refusal(std::string(command) + ": " + inQuotes(text) +
                      " is out of range (-1000000 to 1000000)");
    return static_cast<float>(*value);
}

// Keeps the value on one line. Script text can hold bytes that are not UTF-8, and error messages
// quote it; the replace handler substitutes them where the default would throw, which matters
// inside the catch block of dispatch.
std::string dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// One command being run: the frontend, the text after the command word, and
// where its line of output goes.
struct Call {
    CommandHost& host;
    // The name and the rest are views into the line being executed, so a Call is good only while
    // its command runs.
    std::string_view name;
    std::string_view rest;
    std::function<void(const std::string&)> printLine;

    void print(const json& value) const { printLine(dump(value)); }

    GameSession& session() const { return host.session(); }
    Engine& engine() const { return host.session().engine(); }

    void noArguments() const {
        // Blanks after the command word are let pass.
        if (!trim(rest).empty())
            throw Refusal(std::string(name) + " takes no arguments, got " + inQuotes(rest));
    }
    // The rest of the line as one value (a path, a key, a file), blanks around it left out.
    std::string_view required(const char* what) const {
        // Blanks inside the value stay, so an object path or a file name may contain spaces.
        const std::string_view value = trim(rest);
        if (value.empty()) throw Refusal(std::string(name) + ": " + what + " is missing");
        return value;
    }
    SceneObject& objectAt(std::string_view path) const {
        SceneObject* object = engine().findPath(std::string(path));
        if (!object) throw Refusal(std::string(name) + ": no object at " + inQuotes(path));
        return *object;
    }
    MainScript& mainScript() const {
        MainScript* main = session().mainScript();
        if (!main) throw Refusal(std::string(name) + ": the scene has no MainScript on its main camera");
        return *main;
    }
    // Shared by click and card. An object without a button is refused, whereas the outcome of the
    // click itself is printed under "clicked" and is not counted as a refusal.
    void clickButtonOf(const SceneObject& object) const {
        auto* button = object.getComponent<UiButton>();
        if (!button) throw Refusal(std::string(name) + ": " + object.path() + " has no button");
        print(json{{"clicked", engine().click(*button)}});
    }
    // Nothing is played here; the host delivers the input in the frames that follow.
    void queue(InputCommand input) const { host.queueInput(input); }
};

void runStart(const Call& c) {
    MainScript& main = c.mainScript();
    // The rest is deliberately not trimmed: "start" followed by two spaces and x passes a mode
    // that begins with a space.
    const std::string mode(c.rest);
    c.engine().event("start " + inQuotes(mode), [&] { c.engine().callMethod(main, "StartGame", mode); });
}

void runClick(const Call& c) {
    c.clickButtonOf(c.objectAt(c.required("the object's path")));
}

// Clicks a card by its position among the board's children, counted from 0.
void runCard(const Call& c) {
    const auto args = words(c.rest);
    if (args.size() != 1) throw Refusal("card: give the card's index on the board, as in card 0");
    const SceneObject* board = c.mainScript().board();
    if (!board) throw Refusal("card: no level has been dealt, so there is no board");
    const auto index = wholeNumber(args[0]);
    const int count = board->childCount();
    // Comparing as long long before the cast to int below means a huge index is refused and not
    // cut down to a valid one.
    if (!index || *index < 0 || *index >= count)
        throw Refusal("card: " + board->name() + " has " + std::to_string(count) + " cards (indexes 0 to " +
                      std::to_string(count - 1) + "), so there is no card " + inQuotes(args[0]));
    c.clickButtonOf(board->child(static_cast<int>(*index)));
}

// Splits at the first three bars only: A|B|C|x|y gives the parts A, B, C and the argument x|y. The
// parts are not trimmed, so a blank beside a bar belongs to the name.
void runCall(const Call& c) {
    std::vector<std::string> parts;
    std::string_view rest = c.rest;
    while (parts.size() < 3) { // the argument, the fourth part, may hold '|' itself
        const auto bar = rest.find('|');
        if (bar == std::string_view::npos) break;
        parts.emplace_back(rest.substr(0, bar));
        rest.remove_prefix(bar + 1);
    }
    // What remains after the last split is a part too. A third bar with nothing behind it
    // therefore makes an empty argument, which is not the same as no argument.
    parts.emplace_back(rest);
    if (parts.size() < 3) throw Refusal("call: write PATH|Component|Method or PATH|Component|Method|ARG");
    const std::string& path = parts[0];
    const std::string& className = parts[1];
    const std::string& methodName = parts[2];
    const bool hasArg = parts.size() == 4;

    SceneObject& object = c.objectAt(path);
    ComponentRegistry& registry = c.engine().registry();
    for (const auto& component : object.components()) {
        const ClassInfo* info = registry.find(*component);
        // Components the registry does not know are passed over. The first one whose class name
        // matches decides the outcome, even when it lacks the method.
        if (!info || info->name != className) continue;
        const MethodInfo* method = info->findMethod(methodName);
        if (!method)
            throw Refusal("call: " + className + " has no method " + inQuotes(methodName) + " to call");
        if (hasArg && !method->takesText)
            throw Refusal("call: " + className + "." + methodName + " takes no argument, got " +
                          inQuotes(parts[3]));
        // A method that takes text can be called without an argument and then gets an empty
        // string.
        const std::string arg = hasArg ? parts[3] : std::string{};
        c.engine().event("call of " + className + "." + methodName + " on " + path,
                         [&] { c.engine().callMethod(*component, methodName, arg); });
        // Leaves at once, so a second component of the same class is not called and the loop does
        // not go on over a list that the method may have changed.
        return;
    }
    throw Refusal("call: " + path + " has no " + className + " component");
}

// Takes a screen point or an object path. For a path it works out the centre of the object and
// queues a tap at that point; the object itself is not part of the input.
void runTap(const Call& c) {
    const auto args = words(c.rest);
    // Tests with realNumber because coordinate would throw on a path of two words. Two numbers are
    // read as a point even if an object has such a path.
    if (args.size() == 2 && realNumber(args[0]) && realNumber(args[1])) {
        c.queue({InputCommand::Kind::Tap, {coordinate("tap", args[0]), coordinate("tap", args[1])}});
        return;
    }
    SceneObject& object = c.objectAt(c.required("a path or the screen point X Y"));
    // The checks run from the most basic to the most particular, so the message names the first
    // reason why the object cannot be tapped.
    if (!object.activeInHierarchy())
        throw Refusal("tap: " + object.path() + " is not on screen (it is inactive)");
    const auto rect = c.engine().screenRect(object);
    if (!rect)
        throw Refusal("tap: " + object.path() + " has no place on screen (the scene has no main camera)");
    const Vec2 p = rect->centre;
    const Vec2 canvas = c.engine().canvasSize();
    // A centre exactly on the edge of the canvas still counts as on screen.
    if (p.x < 0 || p.y < 0 || p.x > canvas.x || p.y > canvas.y)
        throw Refusal("tap: the centre of " + object.path() + " lies off the screen, at " +
                      std::to_string(p.x) + ", " + std::to_string(p.y));
    c.queue({InputCommand::Kind::Tap, p});
}

void runMouse(const Call& c) {
    const auto args = words(c.rest);
    // Reads the second and third words, so it may be called only once the count is known to be
    // three. That is why it is a lambda and not a value computed up front.
    const auto point = [&] { return Vec2{coordinate("mouse", args[1]), coordinate("mouse", args[2])}; };
    if (args.size() == 3 && args[0] == "down") return c.queue({InputCommand::Kind::MouseDown, point()});
    if (args.size() == 3 && args[0] == "move") return c.queue({InputCommand::Kind::MouseMove, point()});
    if (args.size() == 1 && args[0] == "up") return c.queue({InputCommand::Kind::MouseUp});
    throw Refusal("mouse: write mouse down X Y, mouse move X Y or mouse up, not " + inQuotes(c.rest));
}

void runTouches(const Call& c) {
    const auto args = words(c.rest);
    // No words at all passes, as 0 is a multiple of 4, and queues an empty list of touches. Eight
    // words give two touches. The test also keeps the loop below from indexing past the end.
    if (args.size() % 4 != 0 || args.size() > 4 * maxTouches)
        throw Refusal("touches: give X Y DX DY for each touch (as many as " + std::to_string(maxTouches) +
                      "), or nothing for none; got " + std::to_string(args.size()) + " numbers");
    InputCommand input{InputCommand::Kind::Touches};
    for (std::size_t i = 0; i < args.size(); i += 4)
        input.touches.push_back({{coordinate("touches", args[i]), coordinate("touches", args[i + 1])},
                                 {coordinate("touches", args[i + 2]), coordinate("touches", args[i + 3])}});
    c.queue(std::move(input));
}

void runWheel(const Call& c) {
    const auto args = words(c.rest);
    if (args.size() != 1) throw Refusal("wheel: give the wheel axis, as in wheel 0.1");
    InputCommand input{InputCommand::Kind::Wheel};
    // The wheel value goes through the same number and range checks as a pointer position.
    input.wheel = coordinate("wheel", args[0]);
    c.queue(input);
}

struct KeyName {
    std::string_view name;
    Key key;
};
// Names match exactly, in lower case. The refusal text in runKey spells out the same list by hand,
// so a new key has to be added in both places.
constexpr KeyName keyNames[] = {{"up", Key::Up},       {"down", Key::Down},   {"left", Key::Left},
                                {"right", Key::Right}, {"enter", Key::Enter}, {"space", Key::Space},
                                {"tab", Key::Tab},     {"back", Key::Back}};

void runKey(const Call& c) {
    const auto args = words(c.rest);
    const KeyName* named = nullptr;
    // An empty command leaves named null and is refused below together with unknown names.
    for (const KeyName& k : keyNames)
        if (!args.empty() && args[0] == k.name) named = &k;
    using Kind = InputCommand::Kind;
    // The first word is the key and the second the action, so "key up" presses and releases the up
    // arrow while "key up up" only releases it.
    const std::optional<Kind> kind = args.size() == 1                        ? std::optional(Kind::KeyPress)
                                     : args.size() == 2 && args[1] == "down" ? std::optional(Kind::KeyDown)
                                     : args.size() == 2 && args[1] == "up"   ? std::optional(Kind::KeyUp)
                                                                             : std::nullopt;
    if (!named || !kind)
        throw Refusal(
            "key: write key NAME (a press and a release), key NAME down or key NAME up, NAME one of "
            "up, down, left, right, enter, space, tab and back; not " +
            inQuotes(c.rest));
    InputCommand input{*kind};
    input.key = named->key;
    c.queue(input);
}

void runFrames(const Call& c) {
    const auto args = words(c.rest);
    const auto n = args.size() == 1 ? wholeNumber(args[0]) : std::nullopt;
    // Zero is allowed and advances nothing. The upper limit comes to 5184000 frames.
    if (!n || *n < 0 || *n > maxFrames)
        throw Refusal("frames: give a whole number of frames from 0 to " + std::to_string(maxFrames) +
                      ", not " + inQuotes(c.rest));
    c.host.advanceFrames(*n);
}

void runSeconds(const Call& c) {
    const auto args = words(c.rest);
    const auto s = args.size() == 1 ? realNumber(args[0]) : std::nullopt;
    // Derived from maxFrames, so that seconds and frames share one ceiling.
    constexpr double maxSeconds = static_cast<double>(maxFrames) / Engine::framesPerSecond;
    if (!s || *s < 0 || *s > maxSeconds)
        throw Refusal("seconds: give a number of seconds from 0 to " +
                      std::to_string(static_cast<long>(maxSeconds)) + ", not " + inQuotes(c.rest));
    // Whole frames, rounded up; the small allowance keeps 0.7 s at 42 frames, and
    // any time above 0 is at least one frame.
    const auto frames = static_cast<long long>(std::ceil(*s * Engine::framesPerSecond - 1e-9));
    // At 60 frames a second, 0.01 s is 0.6 of a frame and becomes 1. For 1e-12 s the allowance
    // outweighs the time and the rounded count is 0, which the max raises to 1. Exactly 0 s runs
    // no frame.
    c.host.advanceFrames(*s > 0 ? std::max(frames, 1LL) : 0);
}

void runAdClose(const Call& c) {
    c.noArguments();
    // The network delivers the closed event from its next update, in the next frame.
    if (!c.session().ads().closeShowing()) throw Refusal("adclose: no advertisement is on screen");
}

void runPrefs(const Call& c) {
    // The key is the whole rest of the line, so it may contain spaces.
    const std::string key(c.required("the key"));
    c.print(json{{"key", key}, {"value", c.session().prefs().GetInt(key)}});
}

void runLog(const Call& c) {
    c.noArguments();
    c.print(json{{"log", c.session().log().takeNew()}});
}

void runProfiles(const Call& c) {
    c.noArguments();
    c.print(profilesJson(c.session().profiles()));
}

void runState(const Call& c) {
    c.noArguments();
    c.print(stateJson(c.session()));
}

// Waits for the family's photos to be read (a script that plays with them
// says so first), then says where they are, as the state does.
void runPhotos(const Call& c) {
    c.noArguments();
    // The count of loaded scenes is how a scene change during the wait is noticed; if it stays the
    // same, no frame is run.
    const int before = c.engine().scenesLoaded();
    c.session().waitForPhotos();
    if (c.engine().scenesLoaded() != before)
        c.host.advanceFrames(1); // the start frame of the scene with them
    c.print(json{{"photos", photosStateName(c.session())}});
}

void runObjects(const Call& c) {
    // Without a path, null is passed on in place of a starting object.
    const SceneObject* under = trim(c.rest).empty() ? nullptr : &c.objectAt(trim(c.rest));
    c.printLine(objectsLine(c.engine(), under));
}

void runScreenshot(const Call& c) {
    const std::filesystem::path file(std::string(c.required("the file to write")));
    // The host reports failure as a text, which becomes the error line; success prints nothing.
    if (auto error = c.host.screenshot(file)) throw Refusal(*error);
}

void runReload(const Call& c) {
    c.noArguments();
    // The result of the reload is read from the count of loaded scenes. An unchanged count is a
    // refusal, and it is thrown before any frame runs.
    const int before = c.engine().scenesLoaded();
    c.session().reload();
    if (c.engine().scenesLoaded() == before)
        throw Refusal("reload: the scene could not be loaded (see the log)");
    c.host.advanceFrames(1); // the new scene's start frame, as at the program's start
}

// The canvas's shape, as a turned phone or a resized window sets it; or the
// canvas a screen of W x H takes (its proportions, within 4:3 to 21:9).
void runOrientation(const Call& c) {
    // Three forms: two words are a screen size, any other text must be the name of a shape, and
    // nothing at all changes nothing and only reports.
    const std::string_view name = trim(c.rest);
    if (const auto args = words(c.rest); args.size() == 2) {
        const float width = coordinate("orientation", args[0]), height = coordinate("orientation", args[1]);
        // The test comes after narrowing to float, so a width such as 1e-60, which becomes 0, is
        // refused too.
        if (!(width > 0) || !(height > 0))
            throw Refusal("orientation: a screen's width and height are more than 0, not " +
                          inQuotes(c.rest));
        c.engine().setCanvasSize(canvasForScreen(width, height));
    } else if (!name.empty()) {
        const auto shape = shapeNamed(name);
        if (!shape)
            throw Refusal("orientation: write orientation portrait or orientation landscape (or orientation "
                          "W H, a screen of that size), not " +
                          inQuotes(c.rest));
        c.engine().setCanvasShape(*shape);
    }
    // Read back from the engine after the change, so the line shows the canvas in effect and not
    // the numbers that were asked for.
    const Vec2 canvas = c.engine().canvasSize();
    c.print(json{{"orientation", std::string(shapeName(c.engine().canvasShape()))},
                 {"canvas", {canvas.x, canvas.y}}});
}

// One command word and its handler. The handler is a plain function pointer, so a lambda in the
// table must capture nothing.
struct CommandEntry {
    std::string_view name;
    void (*run)(const Call&);
    // Acts on the scene or reads it: a scene just loaded has its start frame
    // first, as the game itself would, so that its components are there to act.
    bool onStartedScene = true;
};

// The commands that run frames themselves opt out of the start frame: otherwise "frames 10" on a
// scene just loaded would advance 11. The quit command is not here because it changes the runner's
// own state, which a handler cannot reach.
constexpr CommandEntry commands[] = {
    {"start", runStart},
    {"click", runClick},
    {"card", runCard},
    {"call", runCall},
    {"tap", runTap},
    {"mouse", runMouse},
    {"touches", runTouches},
    {"wheel", runWheel},
    {"key", runKey},
    {"frames", runFrames, false},
    {"seconds", runSeconds, false},
    {"adclose", runAdClose, false},
    {"prefs", runPrefs, false},
    {"log", runLog, false},
    {"state", runState},
    {"profiles", runProfiles, false},
    {"photos", runPhotos, false},
    {"objects", runObjects},
    {"draw",
     [](const Call& c) {
         c.noArguments();
         c.printLine(drawLine(c.engine()));
     }},
    {"screenshot", runScreenshot},
    {"reload", runReload, false},
    {"orientation", runOrientation},
};

} // namespace

// Keeps references to both, so the host and the stream must outlive the runner.
CommandRunner::CommandRunner(CommandHost& host, std::ostream& out) : host_(host), out_(out) {}

void CommandRunner::print(const std::string& jsonLine) {
    out_ << jsonLine << '\n';
    // Flushed after each line, so a program reading the output through a pipe gets the answer
    // before it sends the next command.
    out_.flush();
}

// Runs one line and tells the caller whether to go on. A refused command still gives Continue, and
// blank lines and comments do nothing. Once quit has been accepted, each further call returns Quit
// without looking at its line.
CommandRunner::Outcome CommandRunner::execute(std::string_view line) {
    if (quit_) return Outcome::Quit;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1); // a script saved with CRLF line ends
    const std::string_view text = trim(line);
    if (text.empty() || text.front() == '#') return Outcome::Continue;

    const auto end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    // The rest exactly as written after the one separator (a mode may hold spaces,
    // or be nothing but spaces).
    std::string_view rest;
    // The rest is cut from line and not from text, because text has lost its trailing blanks. With
    // two blanks before "start" the word begins at 2 and ends at 7, so the rest begins at 8, just
    // past the one separator.
    const auto wordEnd = static_cast<std::size_t>(text.data() - line.data()) + word.size();
    if (wordEnd < line.size()) rest = line.substr(wordEnd + 1);
    if (word == "quit") {
        if (!trim(rest).empty()) {
            // A quit with arguments is reported and counted like other refusals, and the script
            // goes on.
            ++refused_;
            print(dump(json{{"error", "quit takes no arguments, got " + inQuotes(rest)}}));
            return Outcome::Continue;
        }
        quit_ = true;
        return Outcome::Quit;
    }
    dispatch(word, rest);
    return Outcome::Continue;
}

// Finds the command by exact name and runs it.
void CommandRunner::dispatch(std::string_view word, std::string_view rest) {
    try {
        for (const auto& command : commands) {
            if (command.name != word) continue;
            // Inside the try block, so a failure in this first frame is also reported as an error
            // line and the command is not run.
            if (command.onStartedScene && host_.session().engine().sceneStarting()) host_.advanceFrames(1);
            command.run(Call{host_, word, rest, [this](const std::string& line) { print(line); }});
            return;
        }
        // Thrown and caught within this function, so that an unknown word is counted and printed
        // in the same way as a handler's refusal.
        throw Refusal("unknown command " + inQuotes(word));
    } catch (const std::exception& e) {
        // A refusal, or an engine operation that failed outside the game's own events.
        ++refused_;
        print(dump(json{{"error", e.what()}}));
    }
}

// Stops at the end of the input or at an accepted quit, and leaves the lines after quit unread.
int CommandRunner::runAll(std::istream& in) {
    std::string line;
    while (std::getline(in, line))
        if (execute(line) == Outcome::Quit) break;
    return exitStatus();
}

} // namespace pap
