/*
 * Plays a scene case: puts the fixture in a temporary file, then runs the first play and the later
 * ones in order, each with a new ScenePlayer on that same file. At each distinct time of a play
 * the player is run up to it, the inputs of that time are given, then its pixels are compared. The
 * comparisons are non-fatal expectations, so a play goes on after a wrong pixel.
 */
#include "tests/support/SceneCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/ScenePlayer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFile.h"
#include "tests/support/fixtures/Fixtures.h"

namespace {

// Key messages as a keyboard gives them: a repeat count of 1, and the
// previous-state and transition bits on the release.
constexpr LPARAM KeyPressed = 1;
// Bits 30 and 31 are set, for a key that was down and is going up, over the repeat count of 1.
constexpr LPARAM KeyReleased = 0xC0000001;

// As text, a pixel that could not be read becomes "none", which equals no expected colour, and a
// failure shows hex digits.
std::string ColourText(std::optional<COLORREF> colour) {
    if (!colour)
        return "none";
    // Seven characters, as in #FF0000, and the terminating null fill it exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(*colour), GetGValue(*colour), GetBValue(*colour));
    return text;
}

void PressLeft(ScenePlayer& player, const SceneInput& input) {
    player.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(input.a, input.b));
}

void ReleaseLeft(ScenePlayer& player, const SceneInput& input) {
    player.Post(WM_LBUTTONUP, 0, MAKELPARAM(input.a, input.b));
}

// The modifier down in the thread's key state, which the objects read while
// the key's messages are handled, and up again after.
void PressHolding(ScenePlayer& player, const SceneInput& input) {
    BYTE state[256];
    GetKeyboardState(state);
    // The high bit marks a key as down. It must stay set until both posts return, since Post runs
    // the passes that handle the messages.
    state[input.b] = 0x80;
    SetKeyboardState(state);
    player.Post(WM_KEYDOWN, input.a, KeyPressed);
    player.Post(WM_KEYUP, input.a, KeyReleased);
    state[input.b] = 0;
    SetKeyboardState(state);
}

void Give(ScenePlayer& player, const SceneInput& input) {
    switch (input.kind) {
    case SceneInput::Key:
        player.Post(WM_KEYDOWN, input.a, KeyPressed);
        player.Post(WM_KEYUP, input.a, KeyReleased);
        break;
    case SceneInput::Click:
        PressLeft(player, input);
        ReleaseLeft(player, input);
        break;
    case SceneInput::Move:
        player.Post(WM_MOUSEMOVE, 0, MAKELPARAM(input.a, input.b));
        break;
    case SceneInput::Press:
        PressLeft(player, input);
        break;
    case SceneInput::Release:
        ReleaseLeft(player, input);
        break;
    case SceneInput::Drag:
        player.Post(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(input.a, input.b));
        break;
    case SceneInput::CloseBox:
        player.Post(WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case SceneInput::Maximise:
        player.ShowMainWindow(SW_MAXIMIZE);
        break;
    case SceneInput::Restore:
        player.ShowMainWindow(SW_RESTORE);
        break;
    case SceneInput::Wheel:
        // The delta travels in the high word; the cast keeps the bits of a negative one, so -120
        // goes as 0xFF88.
        player.Post(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<uint16_t>(input.a)), 0);
        break;
    case SceneInput::HorizontalBar:
        // The request is the low word and the thumb's position the high word.
        player.Post(WM_HSCROLL, MAKEWPARAM(input.a, input.b), 0);
        break;
    case SceneInput::VerticalBar:
        player.Post(WM_VSCROLL, MAKEWPARAM(input.a, input.b), 0);
        break;
    case SceneInput::EdgeTick:
        player.PostEdgeTick();
        break;
    case SceneInput::Character:
        player.Post(WM_CHAR, input.a, KeyPressed);
        break;
    case SceneInput::HeldKey:
        PressHolding(player, input);
        break;
    }
}

void Check(ScenePlayer& player, const SceneCheck& check) {
    const std::optional<COLORREF> seen = check.source == SceneCheck::Window ? player.WindowPixel(check.x, check.y)
                                                                            : player.BufferPixel(check.x, check.y);
    EXPECT_EQ(ColourText(seen), ColourText(check.colour))
        << (check.source == SceneCheck::Window ? "window" : "buffer") << " pixel (" << check.x << ", " << check.y
        << ") at " << check.time << " ms";
}

// Every time at which the play gives input or looks, in order.
std::vector<uint32_t> Times(const ScenePlay& scene) {
    std::vector<uint32_t> times;
    for (const SceneInput& input : scene.inputs)
        times.push_back(input.time);
    for (const SceneCheck& check : scene.checks)
        times.push_back(check.time);
    // The end counts as a time too, so that Play runs the clock up to it even when nothing is
    // given or checked then.
    if (scene.endsBy)
        times.push_back(*scene.endsBy);
    // unique drops only neighbouring duplicates, so the sort comes first. Two inputs at 500 and a
    // check at 0 give 0, 500; with 500 left in twice, Play would give both inputs twice.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

// A folder beside the case's publication file that TEMP names while the
// case plays.
class CaseTempFolder {
public:
    explicit CaseTempFolder(const std::string& publicationPath) : folder(publicationPath + ".temp") {
        std::filesystem::create_directory(folder);
        environment.Set("TEMP", folder.string());
    }
    // The body runs before the members are destroyed, so the folder goes first and TEMP is put
    // back after. The error code keeps a failed removal from throwing out of the destructor.
    ~CaseTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

private:
    std::filesystem::path folder;
    ScopedEnvironment environment;
};

void Play(const std::string& publicationPath, const ScenePlay& scene, ScenePlayer::Queue queue) {
    ScenePlayer player(publicationPath, queue);
    for (uint32_t time : Times(scene)) {
        player.RunTo(time);
        // Inputs of one time are given in the order the scene lists them.
        for (const SceneInput& input : scene.inputs)
            if (input.time == time)
                Give(player, input);
        for (const SceneCheck& check : scene.checks)
            if (check.time == time)
                Check(player, check);
    }
    if (scene.endsBy)
        EXPECT_FALSE(player.IsRunning()) << "the run has not ended by " << *scene.endsBy << " ms";
    else
        EXPECT_TRUE(player.IsRunning()) << "the run ended";
}

} // namespace

// Played on a busy queue: the verdict may not depend on how fast the
// machine answers, and a quiet queue is the busy one without its strays.
void PlayScene(const SceneCase& scene) {
    SCOPED_TRACE(scene.name);
    const TempFile file(FindFixture(scene.fixture).Bytes());
    // Lives through all the plays, so that files one run leaves in TEMP are there for the next.
    const CaseTempFolder temp(file.Path());
    std::vector<ScenePlay> plays = {{scene.inputs, scene.checks, scene.endsBy}};
    plays.insert(plays.end(), scene.laterPlays.begin(), scene.laterPlays.end());
    for (size_t n = 0; n < plays.size(); ++n) {
        SCOPED_TRACE("play " + std::to_string(n + 1) + ", with a stray message at every tick");
        Play(file.Path(), plays[n], ScenePlayer::Queue::Busy);
    }
}
