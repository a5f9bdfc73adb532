#pragma once
// SceneCase: one row of the scene tests' table: a fixture publication played
// through ScenePlayer, the input given at times and the colours expected at
// points at times. Later features add rows, not drivers.
//
//   const SceneCase cases[] = {
//       {"Escape quits", "escape_quits.vrs",
//        {{500, SceneInput::Key, VK_ESCAPE}},                        // key down and up
//        {{0, SceneCheck::Window, 10, 10, CentredPageColour}},       // a margin, client coordinates
//        600},                                                      // the run has ended by 600 ms
//   };
//   for (const SceneCase& scene : cases) PlayScene(scene);
//
// At each time the input is given first, then the colours are read. Times
// fall on the 100 ms ticks; one between two ticks is reached at the next.
// TEMP names a folder of the case's own while it plays, removed with what
// its runs left there.
#include <cstdint>
#include <optional>
#include <vector>

#include <windows.h>

struct SceneInput {
    enum Kind {
        Key,      // a: the virtual key, pressed and let go
        Click,    // a, b: the client point, left button pressed and let go
        Move,     // a, b: the client point the pointer moves to, no button held
        Press,    // a, b: the client point, left button pressed and held
        Release,  // a, b: the client point, left button let go
        Drag,     // a, b: the client point the pointer moves to, left button held
        CloseBox, // the window's close command (Alt+F4, the close box)
        Maximise, // the main window maximised, as its maximise box does
        Restore,  // the main window back to its size before
        Wheel,    // a: the wheel's delta (120 a notch away from the user)
        HorizontalBar, // a: the scroll-bar request (SB_LINEDOWN, ...), b: where the thumb is dragged
        VerticalBar,   // as HorizontalBar, for the vertical bar
        EdgeTick,      // the main view's edge-scroll timer ticks once
        Character,     // a: the character the keyboard's translation gives
        HeldKey,       // a: the virtual key, pressed and let go while b (VK_SHIFT, VK_CONTROL) is held
    };
    uint32_t time;
    Kind kind;
    int32_t a = 0;
    int32_t b = 0;
};

struct SceneCheck {
    enum Source {
        Window, // the main window, at client coordinates: margins and page
        Buffer, // the main view's screen buffer, at page coordinates
    };
    uint32_t time;
    Source source;
    int32_t x;
    int32_t y;
    COLORREF colour;
};

// A play of a case's publication after its first: the same file at the
// same path, with the same temporary folder, so that what a run keeps for
// the next (its bookmarks) reaches it. Times start again at 0.
struct ScenePlay {
    std::vector<SceneInput> inputs;
    std::vector<SceneCheck> checks;
    std::optional<uint32_t> endsBy = std::nullopt;
};

struct SceneCase {
    const char* name;
    const char* fixture; // a file name of AllFixtures()
    std::vector<SceneInput> inputs;
    std::vector<SceneCheck> checks;
    // The time by which the run has ended; none: it still runs after the
    // last input and check.
    std::optional<uint32_t> endsBy = std::nullopt;
    std::vector<ScenePlay> laterPlays = {};
};

// Plays the case and checks it with GoogleTest's expectations, on a busy
// queue (ScenePlayer::Queue).
void PlayScene(const SceneCase& scene);
