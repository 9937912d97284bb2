#include "camera/ZoomInZoomOut.h"

#include "engine/Camera.h"
#include "engine/Engine.h"

namespace pap {

namespace {

constexpr float sizePerPinchUnit = 0.01f;
constexpr Vec3 home{0, 0, -10};
constexpr float cameraZ = -10;

// The main camera is looked up at every use, as the scene may change it.
Camera& mainCamera(const Component& component) {
    return component.engine().requireMainCamera();
}

} // namespace

void ZoomInZoomOut::Update() {
    const FrameInput& input = engine().input();

    // Where the press landed, should the pointer have moved on within the frame.
    if (input.mouseDown)
        touchStart = mainCamera(*this).ScreenToWorldPoint(input.pressedAt.value_or(input.pointer));

    if (input.touches.size() == 2) {
        const Touch& t0 = input.touches[0];
        const Touch& t1 = input.touches[1];
        const float previous = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).length();
        const float current = (t0.position - t1.position).length();
        const float difference = current - previous;
        zoom(difference * sizePerPinchUnit);
        if (difference < 0) mainCamera(*this).object().setPosition(home);
    } else if (input.mouseHeld && engine().pointerDragging()) {
        // Keep the point pressed on under the pointer, as far as the bounds allow.
        // A press that has not yet moved as far as a drag is a tap and pans nothing;
        // once it has, the board catches up with the pointer.
        Camera& camera = mainCamera(*this);
        const Vec3 offset = touchStart - camera.ScreenToWorldPoint(input.pointer);
        camera.object().setPosition(camera.object().position() + offset);
        SceneObject& moved = mainCamera(*this).object();
        const Vec3 p = moved.position();
        const PanBounds& b = portraitCanvas() ? portraitPan : pan;
        moved.setPosition({Clamp(p.x, b.minX, b.maxX), Clamp(p.y, b.minY, b.maxY), cameraZ});
    }

    // Also with the wheel still: this holds the size within its bounds every frame.
    zoom(input.wheel);
    if (input.wheel < 0) mainCamera(*this).object().setPosition(home);
}

void ZoomInZoomOut::zoom(float increment) {
    Camera& camera = mainCamera(*this);
    const bool tall = portraitCanvas();
    camera.orthographicSize =
        Clamp(camera.orthographicSize - increment, tall ? portraitZoomOutMin : zoomOutMin,
              tall ? portraitZoomOutMax : zoomOutMax);
}

bool ZoomInZoomOut::portraitCanvas() const {
    return engine().canvasShape() == CanvasShape::Portrait;
}

} // namespace pap
