#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/SceneCase.h"
#include "tests/support/TempFile.h"
#include "tests/support/fixtures/Tour.h"

namespace {

// The title page has come in and the cover has gone by ButtonClick; a click on a
// page's button at ButtonClick shows the page by PageShown, its own input
// starts at PageInput, and its back button is clicked at BackClick.
// The title page comes back through a dissolve, whose steps grow as the test
// clock's ticks come late, by TitleAgain. Each wait is about twice what a
// transition takes on a machine at rest.
constexpr uint32_t ButtonClick = 4000, PageShown = 7000, PageInput = 7500, BackClick = 10000, TitleAgain = 15000;

// The slideshow starts once its page has come in, by SlideshowStart, and
// the zoom brings in its second slide TourSlideTime later. On the test
// clock the zoom takes a step a tick, each a tenth larger than the one
// before: a point of the panel near its edge shows the shrunk slide's
// ground from about 2400 ms to 2900 ms into it, and the zoom is done by
// 3100 ms, well before the next slide.
constexpr uint32_t SlideshowStart = 5800, ZoomStart = SlideshowStart + TourSlideTime;
constexpr uint32_t ZoomPartWay = ZoomStart + 2600, ZoomDone = ZoomStart + 3500;

int32_t CentreX(const DemoRect& r) { return (r.left + r.right) / 2; }
int32_t CentreY(const DemoRect& r) { return (r.top + r.bottom) / 2; }

SceneCheck At(uint32_t time, int32_t x, int32_t y, COLORREF colour) { return {time, SceneCheck::Window, x, y, colour}; }

// A button's face, inside its bevel and beside its centred label.
SceneCheck FaceOf(uint32_t time, const DemoRect& button) {
    return At(time, button.left + 6, button.top + 6, TourButtonFace);
}

std::vector<SceneCheck> TitlePageAt(uint32_t time) {
    std::vector<SceneCheck> checks = {At(time, TourFreeX, TourFreeY, TourTitlePageColour),
                                      At(time, 5, 0, TourStripColour)};
    for (const TourPage& page : TourPages)
        checks.push_back(FaceOf(time, page.button));
    return checks;
}

// A page's ground, its strip and its back button.
std::vector<SceneCheck> TourPageAt(uint32_t time, const TourPage& page) {
    return {At(time, TourFreeX, TourFreeY, page.colour), At(time, 5, 5, TourStripColour),
            FaceOf(time, TourBackButton)};
}

SceneInput ClickOn(uint32_t time, const DemoRect& r) { return {time, SceneInput::Click, CentreX(r), CentreY(r)}; }

// The walk to a page and back: the page's own input and checks between.
SceneCase Visit(const char* name, TourStop stop, std::vector<SceneInput> inputs, std::vector<SceneCheck> checks) {
    const TourPage& page = TourPageOf(stop);
    inputs.insert(inputs.begin(), ClickOn(ButtonClick, page.button));
    inputs.push_back(ClickOn(BackClick, TourBackButton));
    for (const std::vector<SceneCheck>& more :
         {TitlePageAt(ButtonClick - 100), TourPageAt(PageShown, page), TitlePageAt(TitleAgain)})
        checks.insert(checks.end(), more.begin(), more.end());
    return {name, TourFile, inputs, checks};
}

std::vector<SceneCheck> PicturesAt(uint32_t time) {
    const DemoRect& bmp = TourBmpRect;
    std::vector<SceneCheck> checks = {
        At(time, bmp.left + TourCheckSize / 2, bmp.top + TourCheckSize / 2, TourBmpColours[0]),
        At(time, bmp.left + TourCheckSize * 3 / 2, bmp.top + TourCheckSize / 2, TourBmpColours[1]),
        At(time, TourCgmRect.right - 10, TourCgmRect.top + 10, TourCgmColour),
        At(time, TourCgmRect.left + 10, TourCgmRect.bottom - 10, TourCgmCornerColour),
    };
    for (const FilteredPicture& picture : TourFilteredPictures)
        checks.push_back(At(time, CentreX(picture.rect), CentreY(picture.rect), picture.colour));
    return checks;
}

std::vector<SceneCheck> BordersAt(uint32_t time) {
    std::vector<SceneCheck> checks;
    for (const TourBorder& border : TourBorders)
        checks.push_back(At(time, CentreX(border.rect), CentreY(border.rect), TourFrameFill));
    const DemoRect& outline = TourBorders[0].rect;
    checks.push_back(At(time, outline.left, CentreY(outline), TourBorderLine));
    return checks;
}

// The tour's scenes: the title page, Escape, and a walk to each page and back.
std::vector<SceneCase> TourScenes() {
    const int32_t pieceX = CentreX(TourPiece), pieceY = CentreY(TourPiece);
    const int32_t targetX = CentreX(TourTarget), targetY = CentreY(TourTarget);
    const int32_t zoomX = CentreX(TourZoomPanel), zoomY = TourZoomPanel.bottom - 8;
    return {
        {"the title page's buttons over its ground", TourFile, {}, TitlePageAt(ButtonClick - 100)},
        {"Escape quits the tour", TourFile, {{ButtonClick, SceneInput::Key, VK_ESCAPE}}, TitlePageAt(ButtonClick - 100),
         ButtonClick},
        Visit("the text page: its link shows the note", TourStop::Text,
              {{PageInput, SceneInput::Click, TourLinkX, TourLinkY}},
              {At(PageShown, CentreX(TourNote), TourNote.top + 4, TourPageOf(TourStop::Text).colour),
               At(PageShown, TourTextRect.left, CentreY(TourTextRect), TourTextLine),
               At(PageShown, CentreX(TourTextBar), TourTextBar.top + 4, ScrolledThumbColour),
               At(PageInput + 300, CentreX(TourNote), TourNote.top + 4, TourNoteColour)}),
        Visit("the field page: the right answer and Enter show the badge", TourStop::Field,
              {{PageInput, SceneInput::Character, TourAnswer}, {PageInput, SceneInput::Key, VK_RETURN}},
              {At(PageShown, TourBadge.left + 4, TourBadge.top + 4, TourPageOf(TourStop::Field).colour),
               At(PageInput + 300, TourBadge.left + 4, TourBadge.top + 4, TourBadgeColour)}),
        Visit("the pictures page: a picture of each format", TourStop::Pictures, {}, PicturesAt(PageShown)),
        Visit("the slideshow page: its first slide", TourStop::Slideshow, {},
              {At(PageShown, TourSlideshowRect.left + 4, TourSlideshowRect.top + 4, TourSlideColours[0])}),
        // The point lies below the zoom's label, and on the first slide in a
        // square of that slide's own colour.
        {"the slideshow page: the zoom grows its slide out of the middle", TourFile,
         {ClickOn(ButtonClick, TourPageOf(TourStop::Slideshow).button)},
         {At(ZoomStart - 1000, zoomX, zoomY, TourSlideColours[0]),
          At(ZoomPartWay, zoomX, zoomY, TourSlideColours[TourZoomSlide]),
          At(ZoomDone, zoomX, zoomY, TourZoomPanelColour)}},
        Visit("the animation page: the animation's ground above its bar", TourStop::Animation, {},
              {At(PageShown, TourFlicRect.left + 5, TourFlicRect.top + 5, TourFlicGround),
               At(PageShown, TourFlicRect.left - 5, TourFlicRect.top + 5, TourPageOf(TourStop::Animation).colour)}),
        Visit("the sound page: the marker shows while the tone plays", TourStop::Sound,
              {ClickOn(PageInput, TourToneButton)},
              {At(PageShown, TourToneMarker.left + 4, TourToneMarker.top + 4, TourPageOf(TourStop::Sound).colour),
               At(PageInput + 300, TourToneMarker.left + 4, TourToneMarker.top + 4, TourToneMarkerColour),
               At(PageInput + TourToneLength + 500, TourToneMarker.left + 4, TourToneMarker.top + 4,
                  TourPageOf(TourStop::Sound).colour)}),
        Visit("the drag page: the piece dropped on the target shows the badge", TourStop::Drag,
              {{PageInput, SceneInput::Move, pieceX, pieceY},
               {PageInput + 100, SceneInput::Press, pieceX, pieceY},
               {PageInput + 200, SceneInput::Drag, pieceX + 1, pieceY},
               {PageInput + 300, SceneInput::Drag, targetX, targetY},
               {PageInput + 400, SceneInput::Release, targetX, targetY}},
              {At(PageShown, TourDropBadge.left + 4, TourDropBadge.top + 4, TourPageOf(TourStop::Drag).colour),
               At(PageInput + 700, TourDropBadge.left + 4, TourDropBadge.top + 4, TourBadgeColour),
               At(PageInput + 700, targetX - 30, targetY, TourPieceColour)}),
        Visit("the borders page: a frame for each style", TourStop::Borders, {}, BordersAt(PageShown)),
    };
}

// One ctest entry a scene, so that each stays well inside the test timeout on a busy machine.
constexpr size_t TourSceneCount = 11;

class TourScene : public ::testing::TestWithParam<size_t> {};

} // namespace

// The tour's pages lie beside the tour, which the scenes play from the
// temporary folder.
TEST_P(TourScene, ReachesItsPageByItsButtonAndComesBackToTheTitle) {
    const std::array<BesideFile, 5> files = TourBesideFiles();
    const auto beside = [&](size_t i) {
        return TempFile::At((std::filesystem::temp_directory_path() / files[i].fileName).string(), files[i].bytes());
    };
    const TempFile pcx = beside(0), tga = beside(1), jpg = beside(2), png = beside(3), cgm = beside(4);
    const std::vector<SceneCase> scenes = TourScenes();
    ASSERT_EQ(scenes.size(), TourSceneCount);
    PlayScene(scenes[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Scene, TourScene, ::testing::Range<size_t>(0, TourSceneCount));
