/*
 * Plays a hot spot's pictures as a chain of delayed actions that the object posts to itself.
 * Playing posts a step; when it comes back, TimedStep moves one slide on and enters it, which
 * posts the next. currentSlide is where the show has moved to and shownSlide the slide last
 * brought in, and a transition is due where they differ. BeginPageInstance has to come before
 * playing, since it finds the slides and sets slideCount, 0 until then. Two surface sets take
 * turns, so that a transition can have the old picture and the new one.
 */
#include "objects/motion/VRSSlideshow.h"

#include <algorithm>

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSFrameStreamObjectAction.h"
#include "core/resources/VRSResourceManager.h"
#include "core/tree/VRSObjectFlags.h"
#include "core/tree/VRSResourceObject.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSGfxImage.h"
#include "graphics/VRSImageFactory.h"
#include "objects/graphical/VRSBitmapGraphicalObjectSurface.h"
#include "objects/resources/VRSExternalResourceObject.h"
#include "presentation/effects/VRSFX.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"
#include "vrsfile/VRSFileSearch.h"

using namespace VRSObjectFlags;

// The show's own fields take their defaults, not the other's values: with slideCount 0, playing
// does nothing until BeginPageInstance has run.
VRSSlideshow::VRSSlideshow(const VRSSlideshow& other) : VRSHotSpot(other) {}

VRSSlideshow::~VRSSlideshow() = default;

bool VRSSlideshow::ReceiveAction(VRSObjectAction& action, VRSActionContext& context) {
    if (action.GetReceiverCode() != GetCode())
        return false;
    const auto* slideAction = dynamic_cast<const VRSFrameStreamObjectAction*>(&action);
    // An action of another class carries no index and counts as slide 0, so ShowSlide then goes to
    // the first slide.
    const int32_t slide = slideAction ? slideAction->GetSlideIndex() : 0;
    switch (action.GetActionCode()) {
    case VRSActionCode::Play:
        Start();
        return true;
    case VRSActionCode::Stop:
        Stop();
        return true;
    case VRSActionCode::Pause:
        Pause();
        return true;
    case VRSActionCode::Resume:
        // The slide is already current, so it is not brought in again but gets its whole time
        // anew: paused 3 s into 5 s, it stays another 5 s. The passes done are kept.
        PlayFrom(currentSlide);
        return true;
    case VRSActionCode::NextSlide:
        MoveOn(false);
        return true;
    case VRSActionCode::PreviousSlide:
        MoveOn(true);
        return true;
    case VRSActionCode::LastSlide:
        // Without slides this asks for slide -1, which GoToSlide ignores.
        GoToSlide(slideCount - 1);
        return true;
    case VRSActionCode::FirstSlide:
        GoToSlide(0);
        return true;
    case VRSActionCode::ShowSlide:
        GoToSlide(slide);
        return true;
    case VRSActionCode::PlayFromSlide:
        PlayFrom(slide);
        return true;
    case VRSActionCode::SlideshowStep:
        TimedStep(action.GetExtraWord());
        return true;
    default:
        return VRSHotSpot::ReceiveAction(action, context);
    }
}

// Page start

void VRSSlideshow::BeginPageInstance(VRSPageInstance& instance, bool active) {
    VRSHotSpot::BeginPageInstance(instance, active);
    passesDone = 0;
    VoidPendingStep();
    // No slide has this index, so the next EnterSlide brings its slide in, even slide 0.
    shownSlide = -1;
    firstEntry = true;
    // The order is sized by slideCount, so the slides have to be found first.
    FindSlides();
    order.Resize(slideCount);
    // A pattern that matches fewer files than on the last instance leaves
    // the order's position past its end.
    if (order.GetCount() > 0 && order.GetPosition() >= order.GetCount())
        order.Previous();
    // A shuffled show is drawn from the start with the slide it plays first.
    currentSlide = IsRandom() && slideCount > 0 ? order.Current() : 0;
    running = false;
    SetSurfaceIndex(0);
}

void VRSSlideshow::FindSlides() {
    folderFiles.clear();
    if (IsPatternMode()) {
        FindPatternFiles();
        slideCount = int32_t(folderFiles.size());
    } else {
        slideCount = GetSlideshowProperties().slideCountStored;
    }
}

// The first slide's outside file holds the pattern; the slides are the
// pictures it matches, in the pattern's folder.
void VRSSlideshow::FindPatternFiles() {
    // The pattern is read through slide 0 of the record, which an empty list does not have. The
    // show then has no slides.
    if (GetSlideshowProperties().slides.empty())
        return;
    const auto* outside = dynamic_cast<VRSExternalResourceObject*>(SlideResource(0));
    KTString pattern;
    if (!outside || !outside->GetFilePath(pattern))
        return;
    const KTString folder = VRSFileSearch::FolderOf(pattern.CStr());
    for (const KTString& name : VRSFileSearch::MatchingNames(pattern.CStr())) {
        if (!IsSlideFile(name.CStr()))
            continue;
        KTString path = folder;
        path += name;
        folderFiles.push_back(path);
    }
}

bool VRSSlideshow::IsSlideFile(const char* name) {
    const int32_t type = VRSResourceManager::ResourceTypeFromExtension(name);
    return type == VRSResourceBlocks::PictureFile || type == VRSResourceBlocks::WindowsMetafile ||
           type == VRSResourceBlocks::EnhancedMetafile || type == VRSResourceBlocks::CdrDrawing;
}

// The index must lie within the record's list. In pattern mode it is not the number of a matched
// file.
VRSResourceObject* VRSSlideshow::SlideResource(int32_t slide) {
    const VRSObjectCode& code = GetSlideshowProperties().slides[size_t(slide)];
    return FindResource(code.GetClassCode(), code.instance);
}

void VRSSlideshow::PageShown() {
    VRSHotSpot::PageShown();
    StartByItself();
}

void VRSSlideshow::Activate() {
    VRSHotSpot::Activate();
    StartByItself();
}

void VRSSlideshow::StartByItself() {
    const bool byItself = GetSlideshowProperties().showFlags & VRSSlideshowProperties::RunsByItself;
    // PageShown and Activate both come here: what the first finds hidden or not interactive the
    // second may start, and once the show runs the other call does nothing.
    if (!byItself || running || slideCount == 0 || !IsInteractive() || !IsVisible())
        return;
    Start();
}

void VRSSlideshow::Hide(int32_t depth) {
    // The pending step may stay queued: TimedStep drops it while the show is stopped, and a
    // restart posts one with a newer serial.
    running = false;
    VRSHotSpot::Hide(depth);
}

// Playing

void VRSSlideshow::Start() {
    if (slideCount == 0)
        return;
    if (!running) {
        NotifyStarted();
        passesDone = 0;
    }
    // In order, the show goes back to slide 0; shuffled, it goes on from the order's present
    // position.
    PlayFrom(IsRandom() ? order.Current() : 0);
}

void VRSSlideshow::Stop() {
    // A paused show is no longer running, so stopping it sends no end notice.
    if (!running)
        return;
    running = false;
    NotifyEnded();
    VoidPendingStep();
}

void VRSSlideshow::Pause() {
    if (!running)
        return;
    running = false;
    VoidPendingStep();
}

void VRSSlideshow::PlayFrom(int32_t n) {
    if (slideCount == 0 || running)
        return;
    if (n < 0 || n >= slideCount)
        n = 0;
    // Set before EnterSlide, which posts the following step only for a running show.
    running = true;
    if (n != currentSlide) {
        currentSlide = n;
        firstEntry = false;
        EnterSlide();
    } else {
        // The slide is already the current one, so it plays without a transition and only its time
        // begins.
        PostStep(SlideTime());
    }
}

// The shuffled order is not moved along: in random order the next step goes on from the order's
// own position, not from n.
void VRSSlideshow::GoToSlide(int32_t n) {
    if (n < 0 || n >= slideCount)
        return;
    firstEntry = false;
    currentSlide = n;
    EnterSlide();
}

void VRSSlideshow::MoveOn(bool backward) {
    if (slideCount > 0 && Step(backward))
        EnterSlide();
}

// A pass ends at the last slide, or at the first when going backward. With 4 slides and loops 1,
// leaving slide 3 the first time finds 0 < 1 and wraps to slide 0; the second time 1 < 1 fails and
// slide 3 stays, so the show plays twice.
bool VRSSlideshow::Step(bool backward) {
    if (slideCount == 0)
        return false;
    bool endsPass = false;
    if (IsRandom())
        endsPass = backward ? order.GetPosition() <= 0 : order.GetPosition() >= order.GetCount() - 1;
    else
        endsPass = backward ? currentSlide <= 0 : currentSlide >= slideCount - 1;
    if (endsPass) {
        const int16_t loops = GetSlideshowProperties().loops;
        const bool passLeft = loops == VRSSlideshowProperties::Endless || passesDone < loops;
        ++passesDone;
        if (!passLeft)
            return false;
    }
    // A shuffled show leaves the wrap at the end of a pass to the sequence; a show in order wraps
    // here.
    if (IsRandom())
        currentSlide = backward ? order.Previous() : order.Next();
    else if (endsPass)
        currentSlide = backward ? slideCount - 1 : 0;
    else
        currentSlide += backward ? -1 : 1;
    firstEntry = false;
    return true;
}

// A show found hidden stops, as a hide stops it: left running with no step
// pending, it would never start again.
void VRSSlideshow::TimedStep(uint32_t serial) {
    if (!IsVisible()) {
        running = false;
        return;
    }
    if (serial != stepSerial || !running)
        return;
    const VRSFX* effect = GetEffect();
    // A transition longer than its slide's time holds the slide: with 500 ms for the slide and 800
    // ms for the effect, the step due at 500 is posted again and again until the effect is done.
    if (effect && !effect->IsDone()) {
        PostStep(EffectWait);
        return;
    }
    if (!Step(false))
        Stop();
    // After a Stop this posts nothing more, and a slide that is already shown stays untouched.
    EnterSlide();
}

// A new slide makes the pending step void before its effect runs: a
// blocking effect's loop may deliver what falls due meanwhile.
void VRSSlideshow::EnterSlide() {
    if (slideCount == 0)
        return;
    if (currentSlide != shownSlide) {
        VoidPendingStep();
        DeleteEffect();
        // Set before the effect runs, so that a call for the same slide from within a blocking
        // effect's loop does not bring it in a second time.
        shownSlide = currentSlide;
        const VRSFXParams& transition = SlideEffect();
        if (!EnterBlocking(transition))
            EnterStepped(transition);
    }
    // Tested after the transition, since a blocking effect's loop may have stopped the show. The
    // slide's time therefore counts from the end of a blocking effect, but from the start of a
    // stepped one.
    if (running)
        PostStep(SlideTime());
}

bool VRSSlideshow::EnterBlocking(const VRSFXParams& transition) {
    if (!GetSlideshowProperties().blockingTransitions || transition.IsNone())
        return false;
    // The view runs the effect to the picture its buffer holds.
    Invalidate();
    return RunBlockingEffect(transition, false);
}

void VRSSlideshow::EnterStepped(const VRSFXParams& transition) {
    const int32_t shownSet = GetSurfaceIndex();
    // While firstEntry holds, no slide has been moved to since the page began, so the effect gets
    // no old picture to start from.
    VRSBitmapObjectSurface* oldImage = firstEntry ? nullptr : ShownSurface(shownSet);
    SetSurfaceIndex(1 - shownSet);
    UpdateSurfaceRect();
    if (!transition.IsNone())
        StartEffect(transition, false, oldImage);
    Invalidate();
}

void VRSSlideshow::PostStep(uint32_t delay) {
    // Raising the serial first gives the new step a number of its own: with step 7 pending, 8 is
    // posted, and 7 is dropped when it arrives.
    VoidPendingStep();
    auto step = std::make_unique<VRSObjectAction>();
    step->SetActionCode(VRSActionCode::SlideshowStep);
    step->SetExtraWord(stepSerial);
    PostAction(std::move(step), GetCode(), delay);
}

// In pattern mode every slide takes the first entry's time and effect. A
// slide of no time takes 1 ms, which the queue puts past the tick that posts
// it, as any time shorter than its grid: a step due at once would run the
// whole show in the drain that posts it, and a show without end would never
// let that drain finish.
uint32_t VRSSlideshow::SlideTime() const {
    // Entry 0 exists in pattern mode, because files are found only when the record has a slide to
    // hold the pattern.
    return std::max(GetSlideshowProperties().slideTimes[IsPatternMode() ? 0 : size_t(currentSlide)], 1u);
}

const VRSFXParams& VRSSlideshow::SlideEffect() const {
    return GetSlideshowProperties().slideEffects[IsPatternMode() ? 0 : size_t(currentSlide)];
}

// Drawing

bool VRSSlideshow::StretchesHorizontally() const {
    const VRSSlideshowProperties& record = GetSlideshowProperties();
    return record.slideCountStored == 0 || record.imageParameters.layout != VRSLayoutOrigin;
}

bool VRSSlideshow::StretchesVertically() const {
    return StretchesHorizontally();
}

bool VRSSlideshow::CanDrawAtDepth(int32_t bits) {
    return bits != 8 || !HasSlideOfKind({VRSResourceBlocks::OrdinaryFile, VRSResourceBlocks::PictureFile});
}

bool VRSSlideshow::IsEmpty(bool withChildren) {
    // The record's count answers the same before and after the page begins, unlike slideCount.
    return GetSlideshowProperties().slideCountStored == 0 && VRSHotSpot::IsEmpty(withChildren);
}

void VRSSlideshow::ComputeFlags() {
    VRSHotSpot::ComputeFlags();
    if (slideCount == 0) {
        AddFlags(NotOpaque);
        return;
    }
    const VRSImageParameters& parameters = GetSlideshowProperties().imageParameters;
    // The show counts as opaque only if its pictures are sure to fill the rect; keeping the
    // aspect, for one, can leave strips uncovered. In pattern mode the kinds tested are those of
    // the record's resources, not of the matched files.
    if (parameters.transparency != VRSTransparencyNone || parameters.layout != VRSLayoutStretch ||
        parameters.keepAspect ||
        HasSlideOfKind({VRSResourceBlocks::OrdinaryFile, VRSResourceBlocks::WindowsMetafile,
                        VRSResourceBlocks::EnhancedMetafile, VRSResourceBlocks::CdrDrawing}))
        AddFlags(NotOpaque | NeedsMask);
    const std::vector<VRSFXParams>& effects = GetSlideshowProperties().slideEffects;
    if (std::any_of(effects.begin(), effects.end(), [](const VRSFXParams& effect) { return !effect.IsNone(); }))
        AddFlags(HasEffect);
}

bool VRSSlideshow::HasSlideOfKind(std::initializer_list<int32_t> kinds) {
    // Runs over the record's own list, as slideCount may be larger in pattern mode. A slide whose
    // resource is missing matches no kind.
    for (int32_t slide = 0; slide < int32_t(GetSlideshowProperties().slides.size()); ++slide) {
        const VRSResourceObject* resource = SlideResource(slide);
        if (resource && std::find(kinds.begin(), kinds.end(), resource->GetIdentifierKind()) != kinds.end())
            return true;
    }
    return false;
}

void VRSSlideshow::DrawImage(const VRSRect& area, VRSDrawContext& canvas) {
    // MakeSlidePicture indexes its lists with currentSlide unchecked and relies on this test.
    if (currentSlide < 0 || currentSlide >= slideCount)
        return;
    const std::unique_ptr<VRSGfxImage> picture = MakeSlidePicture();
    // The mask is cleared even when the slide turns out to have no picture.
    canvas.ClearMask(area);
    if (picture)
        picture->Draw(canvas, GetRect(), area);
}

std::unique_ptr<VRSGfxImage> VRSSlideshow::MakeSlidePicture() {
    const VRSImageParameters& parameters = GetSlideshowProperties().imageParameters;
    if (IsPatternMode()) {
        VRSResourceManager* manager = VRSGetResourceManager();
        if (!manager)
            return nullptr;
        const char* path = folderFiles[size_t(currentSlide)].CStr();
        const bool picture = VRSResourceManager::ResourceTypeFromExtension(path) == VRSResourceBlocks::PictureFile;
        const VRSExternalResourceIdentifier file(path, VRSExternalResourceIdentifier::LocationAsIs,
                                                 picture ? VRSExternalResourceIdentifier::ResourceImage
                                                         : VRSExternalResourceIdentifier::ResourceFile);
        const uint32_t resource = manager->AddExternal(file, 0, 0, 0);
        // A resource number of 0 means that the file could not be added, and the slide is drawn
        // without a picture.
        return resource ? VRSImageFactory::CreateForResource(resource, parameters, GetRect()) : nullptr;
    }
    VRSResourceObject* resource = SlideResource(currentSlide);
    if (!resource)
        return nullptr;
    resource->Load(0);
    return CreateObjectImage(*resource, parameters, GetRect());
}

void VRSSlideshow::CreateSurfaces(VRSView& view) {
    const int32_t shownSet = GetSurfaceIndex();
    for (int32_t set : {0, 1}) {
        // The base class works on the set selected at the time, so it runs once for each; the set
        // on show is selected again afterwards.
        SetSurfaceIndex(set);
        VRSHotSpot::CreateSurfaces(view);
        SetSurfaceBounds();
    }
    SetSurfaceIndex(shownSet);
}
