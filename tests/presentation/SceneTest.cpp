#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/app/VRSCover.h"
#include "tests/support/ColourBetween.h"
#include "tests/support/ColourMixing.h"
#include "tests/support/SceneCase.h"
#include "tests/support/ScenePlayer.h"
#include "tests/support/TempFile.h"
#include "tests/support/fixtures/Fixtures.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
// The 400 x 300 pages in the 640 x 480 client area lie at (120, 90) to
// (520, 390); a page without objects is white, its margins its colour.
constexpr int32_t PageLeft = 120, PageTop = 90, PageRight = 520, PageBottom = 390;

// The page and its margins on every side, one pixel either side of each edge.
std::vector<SceneCheck> CentredPageAt(uint32_t time, COLORREF colour) {
    return {
        {time, SceneCheck::Window, 0, 0, colour},
        {time, SceneCheck::Window, PageLeft - 1, 240, colour},
        {time, SceneCheck::Window, PageLeft, 240, White},
        {time, SceneCheck::Window, PageRight - 1, 240, White},
        {time, SceneCheck::Window, PageRight, 240, colour},
        {time, SceneCheck::Window, 320, PageTop - 1, colour},
        {time, SceneCheck::Window, 320, PageTop, White},
        {time, SceneCheck::Window, 320, PageBottom - 1, White},
        {time, SceneCheck::Window, 320, PageBottom, colour},
        {time, SceneCheck::Window, 639, 479, colour},
        {time, SceneCheck::Buffer, 0, 0, White},
        {time, SceneCheck::Buffer, SmallPageWidth - 1, SmallPageHeight - 1, White},
    };
}

std::vector<SceneCheck> Joined(std::vector<SceneCheck> first, const std::vector<SceneCheck>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(Scene, PagesShowAndGoOnAsTheirPublicationsSay) {
    const SceneCase cases[] = {
        {"the demo's menu fills its window with its background: no margin shows", "demo.vrs", {},
         {{0, SceneCheck::Window, 0, 0, DemoMenuColour},
          {0, SceneCheck::Window, 320, 240, DemoMenuColour},
          {0, SceneCheck::Window, 639, 479, DemoMenuColour},
          {0, SceneCheck::Buffer, 639, 479, DemoMenuColour}}},
        {"a small page is centred, with margins in its colour", "centred_page.vrs", {},
         CentredPageAt(0, CentredPageColour)},
        {"clicks on a page without objects change nothing", "centred_page.vrs",
         {{500, SceneInput::Click, 10, 10}, {500, SceneInput::Click, 320, 240}},
         CentredPageAt(600, CentredPageColour)},
        // At the tick before the change and at the tick of the change.
        {"the first page goes on to the second after its delay", "two_pages.vrs", {},
         Joined(CentredPageAt(AdvanceDelay - 100, FirstPageColour), CentredPageAt(AdvanceDelay, SecondPageColour))},
        {"a page without objects after a coloured one is white", "coloured_then_blank.vrs", {},
         Joined({{AdvanceDelay - 100, SceneCheck::Buffer, 20, 20, FirstPageColour},
                 {AdvanceDelay - 100, SceneCheck::Window, PageLeft + 20, PageTop + 20, FirstPageColour}},
                CentredPageAt(AdvanceDelay, SecondPageColour))},
        // The field has the focus from the start; Enter stores what it holds
        // before its key trigger's condition is weighed.
        {"typing 1 and Enter into the field goes on to the second page", "input_field.vrs",
         {{300, SceneInput::Character, '1'}, {300, SceneInput::Key, VK_RETURN}},
         Joined(CentredPageAt(200, FirstPageColour), CentredPageAt(400, SecondPageColour))},
        {"another answer stays on the first page", "input_field.vrs",
         {{300, SceneInput::Character, '2'}, {300, SceneInput::Key, VK_RETURN}}, CentredPageAt(400, FirstPageColour)},
        // Shift+Home selects what was typed, which the next character replaces.
        {"a character over a selection made with Shift replaces it", "input_field.vrs",
         {{300, SceneInput::Character, '2'},
          {300, SceneInput::Character, '2'},
          {300, SceneInput::HeldKey, VK_HOME, VK_SHIFT},
          {300, SceneInput::Character, '1'},
          {300, SceneInput::Key, VK_RETURN}},
         CentredPageAt(400, SecondPageColour)},
        // What replaced the selection is left behind the caret, not selected:
        // the Delete after it finds nothing to take, and Enter stores "1".
        {"a character typed over a selection stays when Delete follows", "input_field.vrs",
         {{300, SceneInput::Character, '2'},
          {300, SceneInput::HeldKey, VK_HOME, VK_SHIFT},
          {300, SceneInput::Character, '1'},
          {300, SceneInput::Key, VK_DELETE},
          {300, SceneInput::Key, VK_RETURN}},
         CentredPageAt(400, SecondPageColour)},
        // The sound starts with the page; its end, the completion of its
        // buffer at the first tick that reaches its length, goes on to the
        // second page at that tick.
        {"the first page's sound plays to its end, which goes on to the second page", "sound_pages.vrs", {},
         Joined(CentredPageAt(WaveSoundLength - ScenePlayer::Tick, FirstPageColour),
                CentredPageAt(WaveSoundLength, SecondPageColour))},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// The centre of a rect of the demo's menu.
int32_t CentreX(const DemoRect& r) { return (r.left + r.right) / 2; }
int32_t CentreY(const DemoRect& r) { return (r.top + r.bottom) / 2; }

// The demo's page at points away from the menu's controls, all of one colour.
std::vector<SceneCheck> DemoPageAt(uint32_t time, COLORREF colour) {
    return {
        {time, SceneCheck::Window, 0, 0, colour},
        {time, SceneCheck::Window, 320, 240, colour},
        {time, SceneCheck::Window, 639, 479, colour},
        {time, SceneCheck::Buffer, 600, 20, colour},
    };
}

// The gradient page's rows: row y is y / (height - 1) of the way down.
std::vector<SceneCheck> GradientPageAt(uint32_t time) {
    std::vector<SceneCheck> checks;
    for (int32_t y : {0, 1, 240, 478, 479})
        for (int32_t x : {0, 639})
            checks.push_back({time, SceneCheck::Window, x, y,
                              Between(DemoGradientFrom, DemoGradientTo, y, DemoHeight - 1)});
    return checks;
}

// Clicks at 500 ms: the page shown at the next tick or the one after it.
TEST(Scene, TheDemosMenuGoesWhereItsControlsSay) {
    const SceneCase cases[] = {
        {"a click on a button goes to its page", "demo.vrs",
         {{500, SceneInput::Click, CentreX(DemoRedButton), CentreY(DemoRedButton)}},
         Joined(DemoPageAt(400, DemoMenuColour), DemoPageAt(700, DemoRedColour))},
        {"a click on the other button goes to the gradient page", "demo.vrs",
         {{500, SceneInput::Click, CentreX(DemoGradientButton), CentreY(DemoGradientButton)}},
         GradientPageAt(700)},
        {"a click on the hot spot whose condition is false changes nothing", "demo.vrs",
         {{500, SceneInput::Click, CentreX(DemoLockedHotSpot), CentreY(DemoLockedHotSpot)}},
         Joined(DemoPageAt(700, DemoMenuColour), DemoPageAt(1000, DemoMenuColour))},
        {"a click beside the controls changes nothing", "demo.vrs",
         {{500, SceneInput::Click, 320, 240}},
         DemoPageAt(700, DemoMenuColour)},
        {"the hot spot's key goes to its page", "demo.vrs",
         {{500, SceneInput::Key, DemoKey}},
         DemoPageAt(700, DemoBlueColour)},
        {"the text button goes to the page of styled text", "demo.vrs",
         {{500, SceneInput::Click, CentreX(DemoTextButton), CentreY(DemoTextButton)}},
         Joined(DemoPageAt(700, StyledTextPageColour),
                {{700, SceneCheck::Buffer, StyledTextRect.left + StyledTextBorderWidth + 3,
                  StyledTextRect.top + StyledTextBorderWidth + 3, StyledTextHighlight}})},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// The picture button's look at a time: the picture at its centre; its top
// left corner, which a press uncovers; the corner a press moves it to; and
// the edge inside the outline, white up and black pressed.
std::vector<SceneCheck> PictureButtonAt(uint32_t time, COLORREF picture, bool pressed) {
    constexpr COLORREF Black = RGB(0, 0, 0);
    const int32_t x = CentreX(DemoPicture), y = CentreY(DemoPicture);
    const int32_t movedRight = DemoPicture.right + DemoPictureBevel - 1;
    const int32_t movedBottom = DemoPicture.bottom + DemoPictureBevel - 1;
    return {
        {time, SceneCheck::Window, x, y, picture},
        {time, SceneCheck::Buffer, x, y, picture},
        {time, SceneCheck::Window, DemoPicture.left, DemoPicture.top, pressed ? DemoButtonFace : picture},
        {time, SceneCheck::Window, movedRight, movedBottom, pressed ? picture : DemoButtonFace},
        {time, SceneCheck::Window, DemoPictureButton.left + 1, DemoPictureButton.top + 1, pressed ? Black : White},
    };
}

// The pointer moves over the button at 500 ms.
TEST(Scene, TheDemosPictureButtonShowsThePictureOfItsLook) {
    const int32_t x = CentreX(DemoPictureButton), y = CentreY(DemoPictureButton);
    const SceneCase cases[] = {
        {"its up picture, its hover picture under the pointer, its up picture again when the pointer leaves",
         "demo.vrs",
         {{500, SceneInput::Move, x, y}, {800, SceneInput::Move, 320, 240}},
         Joined(Joined(PictureButtonAt(400, DemoPictureUpColour, false),
                       PictureButtonAt(600, DemoPictureHoverColour, false)),
                PictureButtonAt(1000, DemoPictureUpColour, false))},
        {"held, its pressed picture moved by the bevel with the edges swapped; let go, it goes to its page",
         "demo.vrs",
         {{500, SceneInput::Move, x, y}, {700, SceneInput::Press, x, y}, {1100, SceneInput::Release, x, y}},
         Joined(Joined(PictureButtonAt(600, DemoPictureHoverColour, false),
                       PictureButtonAt(800, DemoPicturePressedColour, true)),
                Joined(PictureButtonAt(1000, DemoPicturePressedColour, true), DemoPageAt(1300, DemoBlueColour)))},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// Each case first shows its page, so that a run that never started cannot
// pass for one that quit.
TEST(Scene, EscapeAndTheCloseBoxQuitOnlyWhenThePublicationSaysSo) {
    const std::vector<SceneCheck> shown = {{0, SceneCheck::Window, 0, 0, CentredPageColour}};
    const std::vector<SceneCheck> runsOn = Joined(shown, {{600, SceneCheck::Window, 0, 0, CentredPageColour}});
    const SceneCase cases[] = {
        {"Escape quits", "escape_quits.vrs", {{500, SceneInput::Key, VK_ESCAPE}}, shown, 500},
        {"Escape without its flag", "centred_page.vrs", {{500, SceneInput::Key, VK_ESCAPE}}, runsOn},
        {"the close box quits", "close_quits.vrs", {{500, SceneInput::CloseBox}}, shown, 500},
        {"the close box without its flag", "centred_page.vrs", {{500, SceneInput::CloseBox}}, runsOn},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// The effects page fills the client area: page and client coordinates agree.
SceneCheck EffectsPixel(uint32_t time, int32_t x, int32_t y, COLORREF colour) {
    return {time, SceneCheck::Window, x, y, colour};
}

// The object, then its shadow: the rect moved by the offset, less the rect
// itself, the page tinted toward the shadow colour by the shadow opacity.
// One pixel either side of each edge of the object and of the shadow.
std::vector<SceneCheck> ShadowAt(uint32_t time) {
    const DemoRect& r = EffectsShadowed;
    const int32_t dx = EffectsShadowX, dy = EffectsShadowY;
    const COLORREF object = EffectsShadowedColour, page = EffectsPageColour;
    const COLORREF shadow = Tinted(page, EffectsShadowColour, EffectsShadowOpacity);
    const int32_t midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    return {
        EffectsPixel(time, r.left, r.top, object),
        EffectsPixel(time, r.left - 1, midY, page),
        EffectsPixel(time, midX, r.top - 1, page),
        EffectsPixel(time, r.right - 1, r.bottom - 1, object),
        // Beside the object: from the shadow's top edge to its bottom edge.
        EffectsPixel(time, r.right, midY, shadow),
        EffectsPixel(time, r.right, r.top + dy - 1, page),
        EffectsPixel(time, r.right, r.top + dy, shadow),
        EffectsPixel(time, r.right + dx - 1, r.bottom + dy - 1, shadow),
        EffectsPixel(time, r.right + dx, midY, page),
        // Below it: from the shadow's left edge to the object's right edge.
        EffectsPixel(time, midX, r.bottom, shadow),
        EffectsPixel(time, r.left + dx - 1, r.bottom, page),
        EffectsPixel(time, r.left + dx, r.bottom, shadow),
        EffectsPixel(time, midX, r.bottom + dy - 1, shadow),
        EffectsPixel(time, midX, r.bottom + dy, page),
        EffectsPixel(time, r.right + dx, r.bottom + dy, page),
    };
}

// The translucent object blended over the contrasting area, past that
// area's right edge over the page, and over the corner of the delayed
// object once that is shown; what lies around it stays as it was.
std::vector<SceneCheck> TranslucencyAt(uint32_t time, bool delayedShown) {
    const DemoRect& r = EffectsTranslucent;
    const DemoRect& area = EffectsContrast;
    const DemoRect& delayed = EffectsDelayed;
    auto over = [](COLORREF behind) {
        return Blended(EffectsTranslucentColour, behind, ObjectWeight(EffectsTranslucentOpacity),
                       ProcessorBlendForm());
    };
    const COLORREF overCorner = over(delayedShown ? EffectsDelayedColour : EffectsPageColour);
    const int32_t inArea = (r.left + area.right) / 2, midY = (r.top + r.bottom) / 2;
    return {
        EffectsPixel(time, r.left - 1, midY, EffectsContrastColour),
        EffectsPixel(time, r.left, r.top, over(EffectsContrastColour)),
        EffectsPixel(time, inArea, r.top - 1, EffectsContrastColour),
        EffectsPixel(time, inArea, r.bottom - 1, over(EffectsContrastColour)),
        EffectsPixel(time, inArea, r.bottom, EffectsContrastColour),
        EffectsPixel(time, area.right - 1, midY, over(EffectsContrastColour)),
        EffectsPixel(time, area.right, midY, over(EffectsPageColour)),
        EffectsPixel(time, area.right, r.top - 1, EffectsPageColour),
        EffectsPixel(time, r.right - 1, r.top, over(EffectsPageColour)),
        EffectsPixel(time, r.right, r.top, EffectsPageColour),
        EffectsPixel(time, delayed.left - 1, delayed.top, over(EffectsPageColour)),
        EffectsPixel(time, delayed.left, delayed.top, overCorner),
        EffectsPixel(time, r.right - 1, r.bottom - 1, overCorner),
    };
}

// The delayed object where the translucent one does not cover it, and the
// page beside it: in its colour or not there at all.
std::vector<SceneCheck> DelayedAt(uint32_t time, bool shown) {
    const DemoRect& r = EffectsDelayed;
    const COLORREF inside = shown ? EffectsDelayedColour : EffectsPageColour;
    return {
        EffectsPixel(time, r.left, EffectsTranslucent.bottom, inside),
        EffectsPixel(time, EffectsTranslucent.right, r.top, inside),
        EffectsPixel(time, r.right - 1, r.bottom - 1, inside),
        EffectsPixel(time, r.left - 1, r.bottom - 1, EffectsPageColour),
        EffectsPixel(time, r.right, r.top, EffectsPageColour),
        EffectsPixel(time, r.right - 1, r.bottom, EffectsPageColour),
        {time, SceneCheck::Buffer, r.right - 1, r.bottom - 1, inside},
    };
}

TEST(Scene, ShadowsTranslucencyAndDelayedShowsDrawAsTheirRecordsSay) {
    const uint32_t tickBefore = EffectsShowDelay - ScenePlayer::Tick;
    const SceneCase cases[] = {
        {"a drop shadow is the page tinted at the offset, below the object", "effects.vrs", {},
         Joined(ShadowAt(0), ShadowAt(EffectsShowDelay))},
        {"a translucent object blends with what lies behind it, also when that changes", "effects.vrs", {},
         Joined(Joined(TranslucencyAt(0, false), TranslucencyAt(tickBefore, false)),
                TranslucencyAt(EffectsShowDelay, true))},
        {"an object hidden at start shows itself after its delay", "effects.vrs", {},
         Joined(Joined(DelayedAt(0, false), DelayedAt(tickBefore, false)), DelayedAt(EffectsShowDelay, true))},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// Maximised at 500 ms and restored at 800 ms: every pixel is back where it
// was, the page filling its window again or centred with its margins.
TEST(Scene, AWindowMaximisedAndRestoredShowsThePageAsBefore) {
    const std::vector<SceneCheck> corners = {
        EffectsPixel(1000, 0, 0, EffectsPageColour),
        EffectsPixel(1000, 639, 479, EffectsPageColour),
    };
    const std::vector<SceneInput> maximisedAndRestored = {{500, SceneInput::Maximise}, {800, SceneInput::Restore}};
    const SceneCase cases[] = {
        {"a page as large as the window, that may not grow, fills it again", "effects.vrs", maximisedAndRestored,
         Joined(Joined(ShadowAt(400), ShadowAt(1000)), corners)},
        {"a small page is centred again", "centred_page.vrs", maximisedAndRestored,
         CentredPageAt(1000, CentredPageColour)},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// The growing-frame page at twice its design size: each gap of the page's
// design takes its share of the room in proportion to its size, so the frame
// lies at twice its design rect, and its fill with it. Within the frame the
// image keeps its 40 x 40; the gaps before and after it share the frame's
// extra room (240 across, 160 down) in proportion, 20 : 180 and 20 : 100,
// which puts the image at (20 + 24, 20 + 26) within the frame.
TEST(Scene, AFrameLaysOutItsChildrenWhenItsPageGrows) {
    const DemoRect frame{80, 80, 560, 400};
    const DemoRect image{frame.left + 44, frame.top + 46, frame.left + 84, frame.top + 86};
    const COLORREF page = GrowingPageColour, fill = GrowingFrameColour, picture = GrowingPictureColour;
    std::vector<SceneCheck> checks = {
        // The frame and its stretching fill, one pixel either side of each edge.
        EffectsPixel(0, frame.left - 1, 240, page),
        EffectsPixel(0, frame.left, 240, fill),
        EffectsPixel(0, 320, frame.top - 1, page),
        EffectsPixel(0, 320, frame.top, fill),
        EffectsPixel(0, frame.right - 1, frame.bottom - 1, fill),
        EffectsPixel(0, frame.right, 300, page),
        EffectsPixel(0, 300, frame.bottom, page),
        EffectsPixel(0, 639, 479, page),
        // The image: its own rect of the picture, the frame's fill beside it
        // where more of the picture would show if it had grown.
        EffectsPixel(0, image.left, image.top, picture),
        EffectsPixel(0, image.right - 1, image.bottom - 1, picture),
        EffectsPixel(0, image.left - 1, image.top + 10, fill),
        EffectsPixel(0, image.left + 10, image.top - 1, fill),
        EffectsPixel(0, image.right, image.top + 10, fill),
        EffectsPixel(0, image.left + 10, image.bottom, fill),
        {0, SceneCheck::Buffer, image.right - 1, image.bottom - 1, picture},
        {0, SceneCheck::Buffer, image.right, image.bottom - 1, fill},
    };
    PlayScene({"a frame whose page grows, its stretching child laid out and an origin image keeping its size",
               "growing_frame.vrs", {}, checks});
}

// The borders page as it starts: a rounded outline cuts its frame's
// corners, so the page shows there, with or without a line; solid edges
// are their colours, tinted ones mix the frame's fill toward theirs; a
// border without its fields draws nothing and cuts nothing.
TEST(Scene, BordersDrawAndCutTheirFrames) {
    const COLORREF page = BorderPageColour, fill = BorderFrameColour, line = BorderLineColour;
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), grey = BorderEdgesColour;
    const DemoRect& rounded = BorderRounded;
    const DemoRect& cut = BorderCutOnly;
    const DemoRect& edges = BorderEdges;
    const DemoRect& plain = BorderWithoutFields;
    const int32_t half = (edges.left + edges.right) / 2, middle = (edges.top + edges.bottom) / 2;
    PlayScene({"borders on frames", "borders.vrs", {},
               {EffectsPixel(0, rounded.left, rounded.top, page),
                EffectsPixel(0, rounded.left + 1, rounded.top + 1, page),
                EffectsPixel(0, rounded.right - 1, rounded.bottom - 1, page),
                EffectsPixel(0, (rounded.left + rounded.right) / 2, rounded.top, line),
                EffectsPixel(0, rounded.left + 1, 90, line),
                EffectsPixel(0, (rounded.left + rounded.right) / 2, 90, fill),
                EffectsPixel(0, cut.left, cut.top, page),
                EffectsPixel(0, cut.right - 2, cut.bottom - 2, page),
                EffectsPixel(0, (cut.left + cut.right) / 2, cut.top + 1, fill),
                EffectsPixel(0, cut.left + 1, 90, fill),
                EffectsPixel(0, edges.left, middle, white),
                EffectsPixel(0, edges.left + BorderEdgeWidth - 1, middle, white),
                EffectsPixel(0, edges.left + BorderEdgeWidth, middle, grey),
                EffectsPixel(0, half - 1, middle, black),
                EffectsPixel(0, half, middle, Tinted(grey, black, BorderTintOpacity)),
                EffectsPixel(0, half + 10, edges.top, Tinted(grey, black, BorderTintOpacity)),
                EffectsPixel(0, edges.right - 1, middle, Tinted(grey, white, BorderTintOpacity)),
                EffectsPixel(0, half + 10, middle, grey),
                EffectsPixel(0, plain.left, plain.top, fill),
                EffectsPixel(0, (plain.left + plain.right) / 2, plain.top, fill)}});
}

// The CGM picture page fills its client area; its image shows the picture
// that the CGM reader made of the file beside the publication, which the
// scene plays from the temporary folder. The corner's
// rectangle, drawn without a pen, leaves its last row of pixels to the
// background.
TEST(Scene, AnImageShowsACgmPicture) {
    const TempFile picture =
        TempFile::At((std::filesystem::temp_directory_path() / CgmPictureFile).string(), CgmPictureBytes());
    const DemoRect& image = CgmImageRect;
    const int32_t middleX = (image.left + image.right) / 2, middleY = (image.top + image.bottom) / 2;
    PlayScene({"an image whose picture is an outside CGM file", "cgm_picture.vrs", {},
               {EffectsPixel(0, image.left - 1, middleY, CgmPageColour),
                EffectsPixel(0, image.left, image.top, CgmPictureColour),
                EffectsPixel(0, image.right - 1, image.top, CgmPictureColour),
                EffectsPixel(0, image.left, image.bottom - 3, CgmPictureCornerColour),
                EffectsPixel(0, middleX - 2, image.bottom - 3, CgmPictureCornerColour),
                EffectsPixel(0, middleX + 1, image.bottom - 3, CgmPictureColour),
                EffectsPixel(0, middleX + 1, image.bottom - 1, CgmPictureColour),
                EffectsPixel(0, image.left + 10, middleY - 2, CgmPictureColour),
                EffectsPixel(0, image.left + 10, middleY + 2, CgmPictureCornerColour),
                EffectsPixel(0, image.right, middleY, CgmPageColour),
                EffectsPixel(0, middleX, image.bottom, CgmPageColour),
                {0, SceneCheck::Buffer, image.right - 1, image.bottom - 1, CgmPictureColour}}});
}

// The drag page fills its client area: page and client coordinates agree.
SceneCheck DragPixel(uint32_t time, int32_t x, int32_t y, COLORREF colour) {
    return {time, SceneCheck::Window, x, y, colour};
}

// The dragged object at its rect offset by (dx, dy) from home: its corners
// inside, and what lies behind it one pixel outside its left and right edges.
std::vector<SceneCheck> DraggedAt(uint32_t time, int32_t dx, int32_t dy, COLORREF beside) {
    const DemoRect r{DragHome.left + dx, DragHome.top + dy, DragHome.right + dx, DragHome.bottom + dy};
    const int32_t midY = (r.top + r.bottom) / 2;
    return {
        DragPixel(time, r.left, r.top, DragObjectColour),
        DragPixel(time, r.right - 1, r.bottom - 1, DragObjectColour),
        DragPixel(time, r.left - 1, midY, beside),
        DragPixel(time, r.right, midY, beside),
    };
}

// At home the cover lies in front of the object's right part.
std::vector<SceneCheck> DraggedAtHome(uint32_t time) {
    const int32_t midY = (DragHome.top + DragHome.bottom) / 2;
    return {
        DragPixel(time, DragHome.left, DragHome.top, DragObjectColour),
        DragPixel(time, DragCover.left - 1, midY, DragObjectColour),
        DragPixel(time, DragCover.left, midY, DragCoverColour),
        DragPixel(time, DragHome.right - 1, DragHome.bottom - 1, DragCoverColour),
        DragPixel(time, DragHome.left - 1, midY, DragPageColour),
    };
}

std::vector<SceneCheck> MarkerAt(uint32_t time, bool shown) {
    return {DragPixel(time, (DragMarker.left + DragMarker.right) / 2, (DragMarker.top + DragMarker.bottom) / 2,
                      shown ? DragMarkerColour : DragPageColour)};
}

// The pointer enters the object at 500 ms, presses at 600, begins the drag
// by a pixel at 700 and at 800 moves the object by (dx, dy) from home.
constexpr int32_t GrabX = DragHome.left + 10, GrabY = DragHome.top + 30;
std::vector<SceneInput> DragFromHome(int32_t dx, int32_t dy) {
    return {
        {500, SceneInput::Move, GrabX, GrabY},
        {600, SceneInput::Press, GrabX, GrabY},
        {700, SceneInput::Drag, GrabX + 1, GrabY},
        {800, SceneInput::Drag, GrabX + 1 + dx, GrabY + dy},
    };
}

// Dropped wholly inside the target at 1000 ms: the drop event shows the
// marker, the object stays, and dragging it again moves nothing.
TEST(Scene, AnObjectDroppedOnATargetStaysAndRunsTheTargetsDropEvent) {
    const int32_t dx = 300, dy = 70;
    const int32_t x = GrabX + 1 + dx, y = GrabY + dy;
    std::vector<SceneInput> inputs = DragFromHome(dx, dy);
    const std::vector<SceneInput> dropAndAgain = {
        {1000, SceneInput::Release, x, y},
        {1300, SceneInput::Press, x, y},
        {1400, SceneInput::Drag, x + 1, y},
        {1500, SceneInput::Drag, 200, 400},
        {1600, SceneInput::Release, 200, 400},
    };
    inputs.insert(inputs.end(), dropAndAgain.begin(), dropAndAgain.end());
    const std::vector<SceneCheck> stays = {
        DragPixel(1800, DragHome.left, DragHome.top, DragPageColour),
        DragPixel(1800, 200, 400, DragPageColour),
    };
    const SceneCase cases[] = {
        {"dropped, it stays on the target, whose drop event shows the marker; a second drag moves nothing",
         "drag_drop.vrs", inputs,
         Joined(Joined(Joined(DraggedAtHome(400), MarkerAt(900, false)),
                       Joined(DraggedAt(900, dx, dy, DragTargetColour), MarkerAt(1200, true))),
                Joined(Joined(DraggedAt(1200, dx, dy, DragTargetColour), DraggedAt(1800, dx, dy, DragTargetColour)),
                       stays))},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// Dragged 30 pixels right at 800 ms, it is drawn over the cover; moved by
// (200, 200) from home at 1000 and released there, off the target, at 1100,
// it slides back in a straight line for its return time and is then in its
// place behind the cover again.
TEST(Scene, AnObjectReleasedElsewhereSlidesBackAndReturnsToItsPlace) {
    const int32_t dx = 200, dy = 200;
    const uint32_t released = 1100;
    std::vector<SceneInput> inputs = DragFromHome(30, 0);
    inputs.push_back({1000, SceneInput::Drag, GrabX + 1 + dx, GrabY + dy});
    inputs.push_back({released, SceneInput::Release, GrabX + 1 + dx, GrabY + dy});
    const int32_t midY = (DragHome.top + DragHome.bottom) / 2;
    const std::vector<SceneCheck> inFront = {
        DragPixel(900, DragHome.left + 30, DragHome.top, DragObjectColour),
        DragPixel(900, DragHome.right + 29, DragHome.bottom - 1, DragObjectColour),
        DragPixel(900, DragHome.right + 30, midY, DragCoverColour),
        DragPixel(900, DragHome.left + 29, midY, DragPageColour),
    };
    // The rest of the way, truncated toward the release.
    const auto slid = [&](uint32_t time) {
        const int32_t elapsed = int32_t(time - released);
        return DraggedAt(time, dx - dx * elapsed / DragReturnTime, dy - dy * elapsed / DragReturnTime,
                         DragPageColour);
    };
    const SceneCase cases[] = {
        {"in front of the cover while dragged; back at home behind it after the slide", "drag_drop.vrs", inputs,
         Joined(Joined(Joined(DraggedAtHome(400), inFront), Joined(slid(released), slid(1300))),
                Joined(Joined(slid(1500), slid(1700)), Joined(DraggedAtHome(2200), MarkerAt(2200, false))))},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// The tall page's marker once the page has scrolled h pixels right and v
// down: one pixel either side of each of its edges.
std::vector<SceneCheck> TallMarkerAt(uint32_t time, int32_t h, int32_t v) {
    const DemoRect& m = TallPageMarker;
    const int32_t left = m.left - h, top = m.top - v, right = m.right - h, bottom = m.bottom - v;
    const int32_t midX = (left + right) / 2, midY = (top + bottom) / 2;
    const COLORREF ground = TallPageColour, marker = TallPageMarkerColour;
    return {
        {time, SceneCheck::Window, left - 1, midY, ground},  {time, SceneCheck::Window, left, midY, marker},
        {time, SceneCheck::Window, right - 1, midY, marker}, {time, SceneCheck::Window, right, midY, ground},
        {time, SceneCheck::Window, midX, top - 1, ground},   {time, SceneCheck::Window, midX, top, marker},
        {time, SceneCheck::Window, midX, bottom - 1, marker}, {time, SceneCheck::Window, midX, bottom, ground},
    };
}

TEST(Scene, APageLargerThanItsWindowScrollsByEachBarAndTheWheel) {
    const char* tall = "tall_page.vrs";
    const SceneCase cases[] = {
        {"the vertical bar's thumb dragged", tall, {{500, SceneInput::VerticalBar, SB_THUMBTRACK, 100}},
         Joined(TallMarkerAt(400, 0, 0), TallMarkerAt(600, 0, 100))},
        {"the horizontal bar a line at a time", tall,
         {{500, SceneInput::HorizontalBar, SB_LINEDOWN},
          {500, SceneInput::HorizontalBar, SB_LINEDOWN},
          {700, SceneInput::HorizontalBar, SB_LINEUP}},
         Joined(TallMarkerAt(600, 2, 0), TallMarkerAt(800, 1, 0))},
        {"the wheel, 20 pixels a notch and nothing for less than a sixth of one", tall,
         {{500, SceneInput::Wheel, -WHEEL_DELTA},
          {700, SceneInput::Wheel, -WHEEL_DELTA},
          {900, SceneInput::Wheel, WHEEL_DELTA},
          {1100, SceneInput::Wheel, 5}},
         Joined(Joined(TallMarkerAt(600, 0, 20), TallMarkerAt(800, 0, 40)),
                Joined(TallMarkerAt(1000, 0, 20), TallMarkerAt(1200, 0, 20)))},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// The edge-scroll page's marker once the page has scrolled v pixels down:
// its left edge and, where they are on screen, its top and bottom edges.
std::vector<SceneCheck> EdgeMarkerAt(uint32_t time, int32_t v) {
    const DemoRect& m = EdgePageMarker;
    const int32_t midX = (m.left + m.right) / 2, top = m.top - v, bottom = m.bottom - v;
    const COLORREF ground = EdgePageColour, marker = EdgePageMarkerColour;
    std::vector<SceneCheck> checks = {
        {time, SceneCheck::Window, m.left - 1, top + 5, ground},
        {time, SceneCheck::Window, m.left, top + 5, marker},
        {time, SceneCheck::Window, midX, top - 1, ground},
        {time, SceneCheck::Window, midX, top, marker},
        {time, SceneCheck::Window, midX, EdgeScreenHeight - 1, bottom < EdgeScreenHeight ? ground : marker},
    };
    if (bottom < EdgeScreenHeight)
        checks.push_back({time, SceneCheck::Window, midX, bottom - 1, marker});
    return checks;
}

// The full-screen window is as large as the screen; the ticks are the
// test's, one at each time given.
TEST(Scene, AFullScreenPageScrollsByTheEdgeTheMouseRestsAt) {
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), EdgeScreenWidth) << "the fixture is made for the test displays";
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), EdgeScreenHeight);
    const auto ticks = [](std::vector<SceneInput> inputs) {
        for (uint32_t time : {600u, 700u, 800u, 900u})
            inputs.push_back({time, SceneInput::EdgeTick});
        return inputs;
    };
    const SceneCase cases[] = {
        {"in the bottom zone the page moves up 20 pixels a tick and stops at its bottom edge", "edge_scroll.vrs",
         ticks({{500, SceneInput::Move, EdgeScreenWidth / 2, EdgeScreenHeight - 10}}),
         Joined(Joined(EdgeMarkerAt(400, 0), EdgeMarkerAt(600, 20)),
                Joined(Joined(EdgeMarkerAt(700, 40), EdgeMarkerAt(800, EdgePageExtra)),
                       EdgeMarkerAt(900, EdgePageExtra)))},
        {"in the middle of the screen the ticks move nothing", "edge_scroll.vrs",
         ticks({{500, SceneInput::Move, EdgeScreenWidth / 2, EdgeScreenHeight / 2}}), EdgeMarkerAt(900, 0)},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// The first page shows at once, so the cover stays until more than two
// seconds have passed since it appeared, then goes with the next pass.
TEST(Scene, TheCoverShowsCentredOnTheScreenUntilTwoSecondsHavePassed) {
    const TempFile file(FindFixture("covered_page.vrs").Bytes());
    ScenePlayer scene(file.Path());
    HWND cover = scene.GetCoverWindow();
    ASSERT_TRUE(cover);
    EXPECT_TRUE(IsWindowVisible(cover));
    EXPECT_EQ(GetWindowLongA(cover, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_BORDER), WS_POPUP);
    EXPECT_TRUE(GetWindowLongA(cover, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT placed;
    GetWindowRect(cover, &placed);
    const VRSRect expected = VRSCover::Place(CoverWidth, CoverHeight, GetSystemMetrics(SM_CXSCREEN),
                                             GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(VRSRect(placed.left, placed.top, placed.right, placed.bottom), expected);
    HDC dc = GetDC(cover);
    EXPECT_EQ(GetPixel(dc, CoverWidth / 2, CoverHeight / 2), COLORREF(CoverColour));
    ReleaseDC(cover, dc);

    scene.RunTo(VRSCover::ShortestShow);
    EXPECT_EQ(scene.GetCoverWindow(), cover);
    scene.RunTo(VRSCover::ShortestShow + ScenePlayer::Tick);
    EXPECT_EQ(scene.GetCoverWindow(), nullptr);
    EXPECT_FALSE(IsWindow(cover));
}

// The search double's record of what the player gave it.
struct SearchDoubleState {
    std::string dictionary;
    int launches = 0;
    HWND window = nullptr;
};

std::optional<SearchDoubleState> ReadSearchDouble() {
    using StateEntry = void(__stdcall*)(const char**, int*, HWND*);
    HMODULE library = GetModuleHandleA("VRSSearch.dll");
    auto read = library ? reinterpret_cast<StateEntry>(
                              reinterpret_cast<void*>(GetProcAddress(library, "searchDoubleState")))
                        : nullptr;
    if (!read)
        return std::nullopt;
    SearchDoubleState state;
    const char* dictionary = nullptr;
    read(&dictionary, &state.launches, &state.window);
    state.dictionary = dictionary;
    return state;
}

// The publication's dictionary goes to the search library at start-up; its
// window opens once however often it is asked for, and the page chosen in it
// is shown.
TEST(Scene, TheSearchWindowOpensOnceAndShowsThePageChosenInIt) {
    const TempFile file(FindFixture("searchable_pages.vrs").Bytes());
    ScenePlayer scene(file.Path());
    std::optional<SearchDoubleState> search = ReadSearchDouble();
    ASSERT_TRUE(search) << "the search library was not loaded";
    EXPECT_EQ(search->dictionary, SearchDictionary);
    EXPECT_EQ(search->launches, 0);

    scene.Post(WM_KEYDOWN, SearchKey, 0);
    scene.Post(WM_KEYDOWN, SearchKey, 0);
    search = ReadSearchDouble();
    EXPECT_EQ(search->launches, 1);
    ASSERT_TRUE(search->window);
    EXPECT_EQ(scene.WindowPixel(0, 0), COLORREF(FirstPageColour));

    scene.PostTo(search->window, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(ReadSearchDouble()->window);
    scene.RunTo(ScenePlayer::Tick * 4);
    EXPECT_EQ(scene.WindowPixel(0, 0), COLORREF(SecondPageColour));
}

// A click at the centre of a rect of the centred page.
SceneInput ClickOnCentredPage(uint32_t time, const DemoRect& r) {
    return {time, SceneInput::Click, PageLeft + CentreX(r), PageTop + CentreY(r)};
}

TEST(Scene, ALaunchWithTheQuitByteEndsTheRunOnlyWhenItsProgramStarts) {
    const SceneCase cases[] = {
        {"a program that is not there keeps the run", "launches.vrs",
         {ClickOnCentredPage(500, LaunchMissingSpot)}, CentredPageAt(600, CentredPageColour)},
        {"a program that starts ends it", "launches.vrs", {ClickOnCentredPage(500, LaunchQuitsSpot)}, {}, 600},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// The bookmark file is written when the first play ends and read by the
// second, from the same temporary folder.
TEST(Scene, ABookmarkMarkedInOnePlayIsFollowedInTheNext) {
    const SceneCase cases[] = {
        {"a page marked, then followed from the first page in a later play", "bookmarks.vrs",
         {ClickOnCentredPage(500, BookmarkFollowSpot), ClickOnCentredPage(700, BookmarkOnwardSpot),
          ClickOnCentredPage(900, BookmarkAddSpot)},
         Joined(CentredPageAt(600, FirstPageColour), CentredPageAt(800, SecondPageColour)),
         std::nullopt,
         {{{ClickOnCentredPage(500, BookmarkFollowSpot)},
           Joined(CentredPageAt(0, FirstPageColour), CentredPageAt(600, SecondPageColour))}}},
        {"with nothing marked, following changes nothing in any play", "bookmarks.vrs",
         {ClickOnCentredPage(500, BookmarkFollowSpot)}, CentredPageAt(600, FirstPageColour), std::nullopt,
         {{{ClickOnCentredPage(500, BookmarkFollowSpot)}, CentredPageAt(600, FirstPageColour)}}},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// The calls the control double took since it was last registered.
std::vector<std::string> ControlDoubleCalls() {
    using LogEntry = const char*(__stdcall*)();
    HMODULE library = GetModuleHandleA("VRSOleContainer.dll");
    auto read = library ? reinterpret_cast<LogEntry>(reinterpret_cast<void*>(GetProcAddress(library, "controlDoubleLog")))
                        : nullptr;
    std::vector<std::string> calls;
    if (!read)
        return calls;
    const std::string log = read();
    for (size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        calls.push_back(log.substr(start, end - start));
        if (calls.back() == "DllRegisterServer")
            calls = {calls.back()};
    }
    return calls;
}

int64_t CountOf(const std::vector<std::string>& calls, const std::string& call) {
    return std::count(calls.begin(), calls.end(), call);
}

// Whether the band of the window's client area holds a pixel of another
// colour than the background given: text drawn there.
bool HasTextIn(HWND window, const RECT& band, COLORREF background) {
    HDC dc = GetDC(window);
    bool found = false;
    for (int32_t y = band.top; y < band.bottom && !found; ++y)
        for (int32_t x = band.left; x < band.right && !found; ++x)
            found = GetPixel(dc, x, y) != background;
    ReleaseDC(window, dc);
    return found;
}

// The host window's status strip: "  Connecting....." reaches well past
// where "  Idle" ends.
bool StripSaysBusy(HWND host) {
    RECT client;
    GetClientRect(host, &client);
    HDC dc = GetDC(host);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(host, dc);
    const RECT band = {60, client.bottom - metrics.tmHeight, 100, client.bottom - 2};
    return HasTextIn(host, band, GetSysColor(COLOR_MENU));
}

// The control library beside the test program is registered and hosts the
// browser in a child window over the object, which goes to its start address
// as the page shows; its busy state is polled every 300 ms in one chain,
// however often it goes somewhere, and the chain ends with the page instance.
TEST(Scene, ABrowserGoesToItsStartPageAndPollsItsBusyStateWhileThePageIsShown) {
    const TempFile file(FindFixture("browser_pages.vrs").Bytes());
    ScenePlayer scene(file.Path());
    scene.RunTo(ScenePlayer::Tick * 2);
    EXPECT_EQ(ControlDoubleCalls(), (std::vector<std::string>{"DllRegisterServer", "AttachToWebInterface",
                                                              std::string("Navigate ") + BrowserStartAddress}));
    HWND host = FindWindowExA(scene.GetMainWindow(), nullptr, "VRS_VIEW_CHILD", nullptr);
    ASSERT_TRUE(host);
    EXPECT_TRUE(IsWindowVisible(host));
    RECT placed;
    GetWindowRect(host, &placed);
    MapWindowPoints(nullptr, scene.GetMainWindow(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(VRSRect(placed.left, placed.top, placed.right, placed.bottom),
              VRSRect(PageLeft + BrowserRect.left, PageTop + BrowserRect.top, PageLeft + BrowserRect.right,
                      PageTop + BrowserRect.bottom));
    HWND control = FindWindowExA(host, nullptr, "VRSBrowserDouble", nullptr);
    ASSERT_TRUE(control);
    RECT controlRect;
    GetClientRect(control, &controlRect);
    EXPECT_EQ(controlRect.right, BrowserRect.right - BrowserRect.left);
    EXPECT_LT(controlRect.bottom, BrowserRect.bottom - BrowserRect.top) << "the strip lies below the control";
    EXPECT_TRUE(StripSaysBusy(host));
    EXPECT_EQ(scene.WindowPixel(PageLeft + BrowserRect.left + 100, PageTop + BrowserRect.top + 100),
              RGB(0x20, 0x80, 0x40))
        << "the double's page";

    // The page's showing and its go make one chain of polls, one read each
    // 300 ms; the double is busy for six reads after a go.
    scene.RunTo(350);
    EXPECT_EQ(CountOf(ControlDoubleCalls(), "Busy"), 1);
    scene.RunTo(1850);
    EXPECT_EQ(CountOf(ControlDoubleCalls(), "Busy"), 6);
    EXPECT_TRUE(StripSaysBusy(host));
    scene.RunTo(2150);
    EXPECT_EQ(CountOf(ControlDoubleCalls(), "Busy"), 7);
    EXPECT_FALSE(StripSaysBusy(host));
    const auto readsUntil = [&](uint32_t time) {
        const int64_t before = CountOf(ControlDoubleCalls(), "Busy");
        scene.RunTo(time);
        return CountOf(ControlDoubleCalls(), "Busy") - before;
    };
    const int64_t oneChain = readsUntil(2150 + 1200);
    EXPECT_GE(oneChain, 3);
    EXPECT_LE(oneChain, 5);

    // Each go restarts the one chain; none adds another.
    for (int press = 0; press < 3; ++press)
        scene.Post(WM_KEYDOWN, BrowserNavigateKey, 0);
    EXPECT_EQ(ControlDoubleCalls().back(), std::string("Navigate ") + BrowserSecondAddress);
    EXPECT_TRUE(StripSaysBusy(host));
    const int64_t afterGoes = readsUntil(2150 + 2400);
    EXPECT_GE(afterGoes, 3);
    EXPECT_LE(afterGoes, 5);

    scene.Post(WM_KEYDOWN, BrowserLeaveKey, 0);
    EXPECT_FALSE(IsWindow(host));
    EXPECT_EQ(readsUntil(2150 + 3600), 0);
    EXPECT_EQ(scene.WindowPixel(0, 0), COLORREF(SecondPageColour));
}

// A publication that does not ask for the control library gets no control:
// the browser writes that it is not available in its window.
TEST(Scene, ABrowserWithoutTheControlSaysItIsNotAvailable) {
    const TempFile file(FindFixture("browser_pages_unavailable.vrs").Bytes());
    ScenePlayer scene(file.Path());
    scene.RunTo(ScenePlayer::Tick * 2);
    HWND host = FindWindowExA(scene.GetMainWindow(), nullptr, "VRS_VIEW_CHILD", nullptr);
    ASSERT_TRUE(host);
    EXPECT_FALSE(FindWindowExA(host, nullptr, "VRSBrowserDouble", nullptr));
    RECT client;
    GetClientRect(host, &client);
    const int32_t middle = client.bottom / 2;
    EXPECT_TRUE(HasTextIn(host, {client.right / 4, middle - 4, client.right * 3 / 4, middle + 4}, RGB(255, 255, 255)));
}

// The PCX, Targa, JPEG and PNG pictures lie beside the publication, which
// the scene plays from the temporary folder.
TEST(Scene, ImagesShowPicturesThatTheFiltersRead) {
    const std::vector<std::vector<uint8_t>> files = FilteredPictureFiles();
    const auto beside = [&](size_t i) {
        return TempFile::At((std::filesystem::temp_directory_path() / FilteredPictures[i].fileName).string(),
                            files[i]);
    };
    static_assert(std::size(FilteredPictures) == 4);
    const TempFile pcx = beside(0), tga = beside(1), jpg = beside(2), png = beside(3);
    std::vector<SceneCheck> checks = {EffectsPixel(0, 20, 20, FilteredPageColour)};
    for (const FilteredPicture& picture : FilteredPictures) {
        const DemoRect& r = picture.rect;
        checks.push_back(EffectsPixel(0, r.left, r.top, picture.colour));
        checks.push_back(EffectsPixel(0, r.right - 1, r.bottom - 1, picture.colour));
        checks.push_back(EffectsPixel(0, r.right, r.top + 10, FilteredPageColour));
    }
    PlayScene({"a PCX, a Targa, a JPEG and a PNG picture, each shown by an image", "filtered_pictures.vrs", {}, checks});
}

// The video page's videos play when the page shows, one frame a pass once
// its time has gone by, and the last frame stays when the video ends. The
// keyed video shows the page through its key colour; the stretched one keeps
// its aspect, centred, the page above and below it. The AVI lies beside the
// publication, which the scene plays from the temporary folder; the video
// of it that does not play shows its first frame.
TEST(Scene, VideosPlayTheirFramesInTheirLayoutsAndThroughTheirKeys) {
    const TempFile avi =
        TempFile::At((std::filesystem::temp_directory_path() / VideoAviFile).string(), VideoAviBytes());
    const DemoRect& flic = VideoFlicRect;
    const DemoRect& keyed = VideoKeyedRect;
    const DemoRect& fitted = VideoFittedRect;
    const DemoRect& movie = VideoAviRect;
    const int32_t fittedX = (fitted.left + fitted.right) / 2;
    const int32_t fittedTop = fitted.top + (fitted.bottom - fitted.top) / 4;
    const int32_t keyedY = (keyed.top + keyed.bottom) / 2;
    const auto grey = [](uint8_t level) { return COLORREF(RGB(level, level, level)); };
    std::vector<SceneCheck> checks = {
        EffectsPixel(300, flic.left, flic.top, VideoFlicFrames[0]),
        EffectsPixel(300, flic.right - 1, flic.bottom - 1, VideoFlicFrames[0]),
        EffectsPixel(300, flic.right, flic.top, VideoPageColour),
        EffectsPixel(900, flic.left + 5, flic.top + 5, VideoFlicFrames[1]),
        EffectsPixel(1800, flic.left + 5, flic.top + 5, VideoFlicFrames[2]),
        EffectsPixel(3000, flic.left + 5, flic.top + 5, VideoFlicFrames[2]),
        EffectsPixel(300, keyed.left + 2, keyedY, VideoPageColour),
        EffectsPixel(300, keyed.right - 2, keyedY, VideoKeyedColour),
        EffectsPixel(300, fittedX, fitted.top + 2, VideoPageColour),
        EffectsPixel(300, fittedX, fittedTop + 2, VideoWideColour),
        EffectsPixel(300, fitted.left + 1, (fitted.top + fitted.bottom) / 2, VideoWideColour),
        EffectsPixel(300, fittedX, fitted.bottom - 2, VideoPageColour),
        EffectsPixel(300, movie.left + 2, movie.top + 2, grey(VideoAviLevels[0])),
        EffectsPixel(900, movie.left + 2, movie.top + 2, grey(VideoAviLevels[1])),
        EffectsPixel(900, movie.right, movie.top + 2, VideoPageColour),
        EffectsPixel(900, VideoStillAviRect.left + 2, VideoStillAviRect.top + 2, grey(VideoAviLevels[0])),
    };
    PlayScene({"FLC and AVI videos at their size, keyed and stretched to their aspect", "video_page.vrs", {}, checks});
}

} // namespace

namespace {

// A point well inside the small centred page, in the window and in the buffer.
constexpr int32_t InsideX = 20, InsideY = 20;

SceneCheck WindowInside(uint32_t time, COLORREF colour) {
    return {time, SceneCheck::Window, PageLeft + InsideX, PageTop + InsideY, colour};
}
SceneCheck BufferInside(uint32_t time, COLORREF colour) {
    return {time, SceneCheck::Buffer, InsideX, InsideY, colour};
}

// A stepped entry: the window keeps the first page while the buffer holds
// the second, and the second starts (and so goes on to the third) only
// once its transition is done. On the test clock the effect is updated at
// each tick, always late, so its steps grow as on a slow machine: the
// dissolve's 256 take about 1.8 s. The effect's own checks come between.
std::vector<SceneCheck> SteppedEntry(const std::vector<SceneCheck>& during = {}) {
    return Joined({WindowInside(AdvanceDelay - 100, FirstPageColour), WindowInside(AdvanceDelay, FirstPageColour),
                   BufferInside(AdvanceDelay, SecondPageColour),
                   BufferInside(AdvanceDelay + TransitionPageDelay + 200, SecondPageColour),
                   WindowInside(AdvanceDelay + 2500, ThirdPageColour)},
                  during);
}

// The fade's 8 steps through black on the window, as the late updates of
// the test clock reach them from the tick of the change on, as they reach
// the exit's fade: step 2 darkens the first page halfway, step 4 is solid
// black, step 6 lets the second out halfway.
std::vector<SceneCheck> FadeThroughBlack() {
    return {WindowInside(AdvanceDelay + 100, RGB(0x5F, 0x1F, 0x1F)), WindowInside(AdvanceDelay + 200, RGB(0, 0, 0)),
            WindowInside(AdvanceDelay + 400, RGB(0x20, 0x40, 0x20)),
            WindowInside(AdvanceDelay + 600, SecondPageColour)};
}

// Halfway through the slide from the left, the second page has come in
// over the left half and the first still shows on the right.
std::vector<SceneCheck> SlideHalfway() {
    const uint32_t time = AdvanceDelay + 500;
    return {{time, SceneCheck::Window, PageLeft + 80, PageTop + 60, SecondPageColour},
            {time, SceneCheck::Window, PageLeft + 270, PageTop + 60, FirstPageColour}};
}

// A modal entry: done within the pass that changes the page, which starts
// at once.
std::vector<SceneCheck> ModalEntry() {
    return {WindowInside(AdvanceDelay - 100, FirstPageColour), WindowInside(AdvanceDelay, SecondPageColour),
            BufferInside(AdvanceDelay, SecondPageColour),
            WindowInside(AdvanceDelay + TransitionPageDelay + 200, ThirdPageColour)};
}

} // namespace

TEST(Scene, PagesChangeThroughTheirEntryTransitions) {
    const SceneCase cases[] = {
        {"a fade through black runs stepped and delays the page's start", "fade_pages.vrs", {}, SteppedEntry(FadeThroughBlack())},
        {"a dissolve runs stepped and delays the page's start", "pixel_pages.vrs", {}, SteppedEntry()},
        {"a slide runs stepped and delays the page's start", "slide_pages.vrs", {}, SteppedEntry(SlideHalfway())},
        {"an interlace runs modally and the page starts at once", "interlace_pages.vrs", {}, ModalEntry()},
        {"blinds run modally and the page starts at once", "blind_pages.vrs", {}, ModalEntry()},
        {"a wipe runs modally and the page starts at once", "wipe_pages.vrs", {}, ModalEntry()},
        {"blocks run modally and the page starts at once", "block_pages.vrs", {}, ModalEntry()},
        {"a jigsaw runs modally and the page starts at once", "jigsaw_pages.vrs", {}, ModalEntry()},
        {"stars run modally and the page starts at once", "shape_pages.vrs", {}, ModalEntry()},
        {"a stretched zoom runs modally and the page starts at once", "zoom_pages.vrs", {}, ModalEntry()},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// Both objects come in with their page's start: the blocking one in the
// view's own loop, the stepped one through the update controller.
TEST(Scene, ObjectsShowThroughTheirTransitions) {
    auto centre = [](uint32_t time, const DemoRect& r, COLORREF colour) {
        return SceneCheck{time, SceneCheck::Window, PageLeft + (r.left + r.right) / 2,
                          PageTop + (r.top + r.bottom) / 2, colour};
    };
    PlayScene({"a blocking and a stepped show", "object_transitions.vrs", {},
               {centre(TransitionDuration + 500, BlockingShown, ShownObjectColour),
                centre(TransitionDuration + 500, SteppedShown, ShownObjectColour)}});
}

// The first page leaves through its exit transition into its page colour,
// and the second waits for it to end: stepped, the fade goes through black
// into the page colour that the buffer took; modal, the wipe is done within
// the pass that changes the page.
TEST(Scene, PagesLeaveThroughTheirExitTransitions) {
    const std::vector<SceneCheck> fade = {
        WindowInside(AdvanceDelay, FirstPageColour),
        BufferInside(AdvanceDelay, LeavingPageColour),
        WindowInside(AdvanceDelay + 100, RGB(0x5F, 0x1F, 0x1F)),
        WindowInside(AdvanceDelay + 200, RGB(0, 0, 0)),
        WindowInside(AdvanceDelay + 400, RGB(0x70, 0x70, 0x70)),
        WindowInside(AdvanceDelay + 600, LeavingPageColour),
        WindowInside(AdvanceDelay + 700, SecondPageColour),
        WindowInside(AdvanceDelay + 2500, ThirdPageColour),
    };
    const SceneCase cases[] = {
        {"a fade through black runs stepped and the next page waits for it", "fade_exit_pages.vrs", {}, fade},
        {"a wipe runs modally and the next page starts at once", "wipe_exit_pages.vrs", {}, ModalEntry()},
    };
    for (const SceneCase& scene : cases)
        PlayScene(scene);
}

// Each slideshow shows its first slide for its time and comes to its
// second: the stepped one through the steps of its fade through black, the
// blocking one within the pass that enters the slide; both then go back to
// their first slide at once.
TEST(Scene, SlideshowsShowTheirSlidesInTurnThroughTheirEffects) {
    auto centre = [](uint32_t time, const DemoRect& r, COLORREF colour) {
        return SceneCheck{time, SceneCheck::Window, (r.left + r.right) / 2, (r.top + r.bottom) / 2, colour};
    };
    const DemoRect& stepped = SlideshowStepped;
    const DemoRect& blocking = SlideshowBlocking;
    const uint32_t second = SlideshowTime;
    PlayScene({"two slideshows", "slideshows.vrs", {},
               {centre(100, stepped, SlideshowFirst), centre(100, blocking, SlideshowThird),
                centre(second - 100, stepped, SlideshowFirst), centre(second - 100, blocking, SlideshowThird),
                centre(second + 100, blocking, SlideshowFourth),
                centre(second + 200, stepped, RGB(0, 0, 0)), centre(second + 500, stepped, RGB(0, 0x7F, 0)),
                centre(second + 1000, stepped, SlideshowSecond),
                centre(2 * second + 100, stepped, SlideshowFirst), centre(2 * second + 100, blocking, SlideshowThird),
                {100, SceneCheck::Window, stepped.left - 1, stepped.top, SlideshowPageColour}}});
}

// The animation page fills its client area: page and client coordinates agree.
SceneCheck AnimationPixel(uint32_t time, int32_t x, int32_t y, COLORREF colour) {
    return {time, SceneCheck::Window, x, y, colour};
}

// The page starts within its first tick. The flyer comes in from beyond the
// right edge, level with its place: at 500 ms its centre has covered 400 to
// 500 ms of its way, so it lies about x = 420 to 474, and it is not home
// yet; by 1200 it sits exactly in its place, and its activation on arrival
// has shown the marker, which it had not by 700. The leaver, hidden by its
// delay from 2000 to 2100 ms, has left its place downward by 2600 and is
// hidden, not left at the bottom edge, by 3500.
TEST(Scene, ObjectsFlyInWithTheirShowAnimationAndOutWithTheirHideAnimation) {
    const DemoRect& home = AnimationHome;
    const DemoRect& leaver = AnimationLeaverHome;
    const int32_t midY = (home.top + home.bottom) / 2;
    const int32_t leaverX = (leaver.left + leaver.right) / 2, leaverY = (leaver.top + leaver.bottom) / 2;
    const int32_t markerX = (AnimationMarker.left + AnimationMarker.right) / 2;
    const int32_t markerY = (AnimationMarker.top + AnimationMarker.bottom) / 2;
    const std::vector<SceneCheck> checks = {
        AnimationPixel(500, 440, midY, AnimationFlyerColour),
        AnimationPixel(500, home.left + 10, midY, AnimationPageColour),
        AnimationPixel(700, markerX, markerY, AnimationPageColour),
        AnimationPixel(1200, home.left, home.top, AnimationFlyerColour),
        AnimationPixel(1200, home.right - 1, home.bottom - 1, AnimationFlyerColour),
        AnimationPixel(1200, home.left - 1, midY, AnimationPageColour),
        AnimationPixel(1200, home.right, midY, AnimationPageColour),
        AnimationPixel(1200, markerX, markerY, AnimationMarkerColour),
        AnimationPixel(1900, leaverX, leaverY, AnimationLeaverColour),
        AnimationPixel(2600, leaverX, leaverY, AnimationPageColour),
        AnimationPixel(3500, leaverX, DemoHeight - 1, AnimationPageColour),
        AnimationPixel(3500, home.left, home.top, AnimationFlyerColour),
    };
    PlayScene({"a fly-in shown and activated on arrival, a fly-out hidden at its end", "animations.vrs", {}, checks});
}

// The styled-text page: the border's outline on the text's edges, its
// inner rect less the text's gap of 3 pixels showing the page, the first
// line's background from the text box's corner, and the text's scroll bar.
TEST(Scene, AStyledTextLiesInsideItsBorder) {
    const DemoRect& r = StyledTextRect;
    const int32_t inner = StyledTextBorderWidth, box = inner + 3;
    const int32_t middleY = (r.top + r.bottom) / 2;
    PlayScene({"styled text inside a border", "styled_text.vrs", {},
               {EffectsPixel(0, r.left - 1, middleY, StyledTextPageColour),
                EffectsPixel(0, r.left, middleY, StyledTextLineColour),
                EffectsPixel(0, r.left + inner - 1, middleY, StyledTextLineColour),
                EffectsPixel(0, r.left + inner, middleY, StyledTextPageColour),
                EffectsPixel(0, r.left + box - 1, r.top + box, StyledTextPageColour),
                EffectsPixel(0, r.left + box, r.top + box - 1, StyledTextPageColour),
                EffectsPixel(0, r.left + box, r.top + box, StyledTextHighlight),
                EffectsPixel(0, r.left + box + 1, r.top + box, StyledTextHighlight),
                EffectsPixel(0, r.right - box - 1, r.bottom - box - 1, StyledTextPageColour),
                // The whole text is seen: its scroll bar's thumb fills the track.
                EffectsPixel(0, CentreX(StyledTextBarRect), StyledTextBarRect.top, ScrolledThumbColour),
                EffectsPixel(0, CentreX(StyledTextBarRect), StyledTextBarRect.bottom - 1, ScrolledThumbColour),
                EffectsPixel(0, StyledTextBarRect.right, CentreY(StyledTextBarRect), StyledTextPageColour)}});
}

// A text stored as its image draws its background, then the picture over it.
TEST(Scene, ATextStoredAsItsImageShowsItOverItsBackground) {
    const DemoRect& r = StoredTextRect;
    const int32_t x = CentreX(r), y = CentreY(r), half = StoredTextPictureSize / 2;
    PlayScene({"a text stored as its image", "styled_text.vrs", {},
               {EffectsPixel(0, r.left, r.top, StoredTextBackground),
                EffectsPixel(0, x - half - 1, y, StoredTextBackground),
                EffectsPixel(0, x - half, y, StoredTextPicture),
                EffectsPixel(0, x, y, StoredTextPicture),
                EffectsPixel(0, x + half - 1, y - half, StoredTextPicture),
                EffectsPixel(0, x + half, y, StoredTextBackground),
                EffectsPixel(0, r.right - 1, r.bottom - 1, StoredTextBackground)}});
}

namespace {

// The scrolled-text page's thumb, 29 pixels long at the text's page ratio,
// seen with its top at the given y: the track above and below it.
std::vector<SceneCheck> ThumbAt(uint32_t time, int32_t top) {
    const int32_t x = CentreX(ScrolledBarRect), length = 29;
    std::vector<SceneCheck> checks;
    if (top > ScrolledBarRect.top)
        checks.push_back(EffectsPixel(time, x, top - 1, ScrolledTrackColour));
    checks.push_back(EffectsPixel(time, x, top, ScrolledThumbColour));
    checks.push_back(EffectsPixel(time, x, top + length - 1, ScrolledThumbColour));
    checks.push_back(EffectsPixel(time, x, top + length, ScrolledTrackColour));
    return checks;
}

std::vector<SceneCheck> AllChecks(const std::vector<std::vector<SceneCheck>>& parts) {
    std::vector<SceneCheck> all;
    for (const std::vector<SceneCheck>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// Held below the thumb from 500 ms, the track steps the text a page down at
// once (the thumb, at its report, 20 pixels further), again at the first
// repeat 400 ms later, then at each repeat (due 55 ms on, seen at the next
// tick), until the release.
TEST(Scene, AHeldClickOnTheTrackScrollsTheTextPageByPage) {
    const int32_t x = CentreX(ScrolledBarRect), top = ScrolledBarRect.top;
    PlayScene({"a held click on the track scrolls its text page by page", "scrolled_text.vrs",
               {{500, SceneInput::Press, x, ScrolledBarRect.bottom - 4},
                {1250, SceneInput::Release, x, ScrolledBarRect.bottom - 4}},
               AllChecks({{EffectsPixel(300, ScrolledTextRect.left, ScrolledTextRect.top, ScrolledFirstLineColour)},
                       ThumbAt(300, top), ThumbAt(600, top + 20), ThumbAt(800, top + 20), ThumbAt(1000, top + 60),
                       ThumbAt(1100, top + 80), ThumbAt(1200, top + 100), ThumbAt(1300, top + 120),
                       ThumbAt(1800, top + 120)})});
}

// The thumb dragged 100 pixels down stays where it was let go; the text
// went there with it, as the page step that a click below the thumb then
// asks of it shows.
TEST(Scene, ADraggedThumbScrollsTheText) {
    const int32_t x = CentreX(ScrolledBarRect), top = ScrolledBarRect.top;
    PlayScene({"a dragged thumb scrolls the text", "scrolled_text.vrs",
               {{500, SceneInput::Press, x, top + 10},
                {600, SceneInput::Drag, x, top + 110},
                {700, SceneInput::Release, x, top + 110},
                {1000, SceneInput::Click, x, ScrolledBarRect.bottom - 4}},
               AllChecks({ThumbAt(800, top + 100), ThumbAt(1200, top + 120)})});
}
