/*
 * Moves a focus among the buttons a tap could reach and clicks the focused one when a press key
 * goes down. Each time a key matters, update() works out the reading order anew from the live
 * scene, moves within it and clicks last. Only the focused object's id outlives a call, so an
 * object that is gone, inactive or covered is noticed when the id is next looked up.
 */
#include "engine/KeyFocus.h"

#include "engine/Engine.h"
#include "engine/UiButton.h"

#include <algorithm>
#include <cmath>

namespace pap {

namespace {

constexpr Key moves[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Tab};

bool onCanvas(Vec2 p, Vec2 canvas) {
    return p.x >= 0 && p.y >= 0 && p.x <= canvas.x && p.y <= canvas.y;
}

// Places whose centres lie within half the smaller height of the row's first
// make one row.
void assignRows(std::vector<KeyFocus::Place>& places) {
    // Going by height first lets one pass form the rows; equal heights keep their scene order.
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.rect.centre.y < b.rect.centre.y; });
    int row = -1;
    const KeyFocus::Place* first = nullptr;
    for (auto& p : places) {
        // Measured from the row's first place, not the previous one, so a slow staircase cannot
        // run together into one row. With heights of 40 and a first centre at 100, a centre at 115
        // joins (15 < 20) and one at 125 starts a new row.
        const bool sameRow =
            first && p.rect.centre.y - first->rect.centre.y < std::min(first->rect.size.y, p.rect.size.y) / 2;
        if (!sameRow) {
            ++row;
            first = &p;
        }
        p.row = row;
    }
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
        return a.row != b.row ? a.row < b.row : a.rect.centre.x < b.rect.centre.x;
    });
}

} // namespace

std::vector<KeyFocus::Place> KeyFocus::places(const Engine& engine) const {
    std::vector<Place> out;
    const Projection canvas = engine.projection();
    const auto visit = [&](SceneObject& o, auto&& self) -> void {
        // An inactive object hides its whole subtree, whereas one without an enabled button still
        // has its children visited.
        if (!o.activeSelf()) return;
        const auto* button = o.getComponent<UiButton>();
        if (button && button->enabled()) {
            const auto rect = canvas.rectOf(o);
            // What a tap at its centre would reach, as a tap would.
            const bool reachable =
                rect && onCanvas(rect->centre, canvas.canvas) && engine.hitTest(rect->centre) == &o;
            // A locked button that answers a press (a level not yet open shakes) takes it too.
            const bool answers =
                button->canReceiveClick() || (button->locked() && !button->onLockedPress.empty());
            // The focused object stays listed even when it no longer answers, because move() needs
            // it as its starting point. The row of 0 is a placeholder until assignRows.
            if (reachable && (answers || o.id() == focused_)) out.push_back({&o, *rect, 0});
        }
        for (const auto& child : o.children()) self(*child, self);
    };
    for (const auto& root : engine.roots()) visit(*root, visit);
    assignRows(out);
    return out;
}

SceneObject* KeyFocus::focused(const Engine& engine) const {
    SceneObject* o = focused_ ? engine.objectById(focused_) : nullptr;
    if (!o || !o->activeInHierarchy()) return nullptr;
    // A panel that came over it takes the focus away, as it takes the taps.
    const auto rect = engine.screenRect(*o);
    return rect && onCanvas(rect->centre, engine.canvasSize()) && engine.hitTest(rect->centre) == o ? o
                                                                                                    : nullptr;
}

void KeyFocus::update(Engine& engine, const FrameInput& input) {
    // Runs before the keys are looked at, so a key in the same frame as a pointer press starts
    // again from the first place.
    if (input.mouseDown) focused_ = 0;
    const bool press = input.keysPressed.has(Key::Enter) || input.keysPressed.has(Key::Space);
    const bool moving =
        std::any_of(std::begin(moves), std::end(moves), [&](Key k) { return input.keysPressed.has(k); });
    if (!press && !moving) return;

    SceneObject* current = focused(engine);
    // Cleared before places() runs, which would otherwise let the lost object in by its id.
    if (!current) focused_ = 0;
    const std::vector<Place> order = places(engine);
    if (order.empty()) return;
    if (!current) {
        // The first key shows where the focus is before it does anything.
        focused_ = order.front().object->id();
        return;
    }
    // Several keys in one frame apply in the order of the table, each from where the last one left
    // the focus.
    for (Key k : moves)
        if (input.keysPressed.has(k)) move(order, k);
    if (!press) return;
    // Looked up again because the moves may have changed the id: an arrow and Enter in one frame
    // click the new button.
    if (SceneObject* target = focused(engine))
        if (auto* button = target->getComponent<UiButton>()) engine.click(*button);
}

void KeyFocus::move(const std::vector<Place>& order, Key key) {
    const auto here =
        std::find_if(order.begin(), order.end(), [&](const Place& p) { return p.object->id() == focused_; });
    if (here == order.end()) return;
    const auto n = static_cast<long>(order.size());
    const long at = here - order.begin();
    switch (key) {
    case Key::Right:
    case Key::Tab:
        // Wraps at the end: of 5 places, index 4 goes on to (4 + 1) % 5 = 0.
        focused_ = order[static_cast<std::size_t>((at + 1) % n)].object->id();
        return;
    case Key::Left:
        // Adding n keeps the remainder from going negative: from index 0 of 5, (0 + 5 - 1) % 5 =
        // 4.
        focused_ = order[static_cast<std::size_t>((at + n - 1) % n)].object->id();
        return;
    case Key::Up:
    case Key::Down: {
        // Rows do not wrap: above row 0 or below the last nothing matches, and the focus stays
        // put. Of two equally near places the left one wins.
        const int row = here->row + (key == Key::Down ? 1 : -1);
        const Place* best = nullptr;
        for (const Place& p : order)
            if (p.row == row && (!best || std::abs(p.rect.centre.x - here->rect.centre.x) <
                                              std::abs(best->rect.centre.x - here->rect.centre.x)))
                best = &p;
        if (best) focused_ = best->object->id();
        return;
    }
    default:
        return;
    }
}

} // namespace pap
