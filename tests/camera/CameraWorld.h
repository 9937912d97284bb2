#pragma once

#include "support/TestWorld.h"

#include "camera/ZoomInZoomOut.h"
#include "engine/Camera.h"
#include "game/RegisterComponents.h"

namespace pap::test {

// The canvas centre, where the camera's own position lies on screen.
constexpr Vec2 canvasCentre{640, 400};

// A main camera ten units back from the board, and the zoom that pans and zooms it.
struct CameraWorld {
    TestWorld world;
    SceneObject& cameraObject = world.engine.createRoot("Main Camera");
    Camera& camera = cameraObject.addComponent<Camera>();
    ZoomInZoomOut& zoom = world.engine.createRoot("Zoom").addComponent<ZoomInZoomOut>();

    CameraWorld() {
        registerAllComponents(world.registry);
        cameraObject.setPosition({0, 0, -10});
    }

    // A frame of mouse button 0 with the pointer at pointer.
    static FrameInput mouse(bool down, bool held, bool up, Vec2 pointer) {
        FrameInput in;
        in.mouseDown = down;
        in.mouseHeld = held;
        in.mouseUp = up;
        in.pointer = pointer;
        return in;
    }
};

} // namespace pap::test
