#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/publication/VRSFXParams.h"
#include "foundation/KTString.h"
#include "foundation/VRSShuffleSequence.h"
#include "objects/controls/VRSHotSpot.h"

class VRSGfxImage;

// A hot spot that shows a sequence of pictures in its rect, one at a time,
// each for its own time and brought in by its own transition: the resource
// children its record names, or every picture file that a file pattern
// matches. It runs by itself when its page is shown, or on actions: play,
// stop, pause, resume, next, previous, first, last, a given slide, in order
// or shuffled, once, a number of passes or without end. It tells the page
// when it starts (700) and stops (701).
//
// While it runs, each slide posts the step to the next one (400) to the
// slideshow itself after the slide's time. Every step carries a serial in
// its extra word, and only the step posted last is taken: a manual move,
// a pause or a stop makes any step still pending void, so no two chains of
// steps ever run side by side.
class VRSSlideshow : public VRSHotSpot {
public:
    // A keyless entry of its own that holds the hot-spot record as its
    // first child entry, the slides' transitions as the child entries after
    // it, and the slideshow's fields, all required, in its data: the show
    // flags (i16), the passes after the first (i16), the slide count N
    // (i16), then N times (u32, ms) and N resource codes. A negative count
    // marks the record as damaged.
    class VRSSlideshowProperties : public VRSHotSpotProperties {
    public:
        // Show flags.
        static constexpr int16_t RunsByItself = 0x1;
        static constexpr int16_t RandomOrder = 0x2;
        static constexpr int16_t PatternMode = 0x4;
        // Passes: without end.
        static constexpr int16_t Endless = -1;

        VRSSlideshowProperties();
        ~VRSSlideshowProperties() override;

        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
        void CopyFrom(const VRSObjectProperties& other) override;

        int16_t showFlags = RunsByItself;
        int16_t loops = 0;
        int16_t slideCountStored = 0;
        std::vector<uint32_t> slideTimes;
        std::vector<VRSObjectCode> slides;
        std::vector<VRSFXParams> slideEffects;

    private:
        void ReadSlides(VRSCompiledFile& file);
    };

    using VRSHotSpot::VRSHotSpot;
    // The graphical copy, stopped.
    VRSSlideshow(const VRSSlideshow& other);
    ~VRSSlideshow() override;

    virtual const VRSSlideshowProperties& GetSlideshowProperties() const = 0;

    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    // Stopped before the first entry, on slide 0 or, shuffled, on the
    // order's current slide; in pattern mode the files are looked up again.
    void BeginPageInstance(VRSPageInstance& instance, bool active) override;
    // A show that runs by itself starts once it is visible on an
    // interactive view.
    void PageShown() override;
    void Activate() override;
    // Stops without telling the page.
    void Hide(int32_t depth) override;

    // Origin layout alone keeps the size; a show without slides stretches.
    bool StretchesHorizontally() const override;
    bool StretchesVertically() const override;
    bool CanDrawAtDepth(int32_t bits) override;
    bool IsEmpty(bool withChildren) override;
    void ComputeFlags() override;
    // The current slide's picture, made for this drawing and freed after it.
    void DrawImage(const VRSRect& area, VRSDrawContext& canvas) override;
    // One set of surfaces for the slide shown and one for the slide coming in.
    void CreateSurfaces(VRSView& view) override;

    // Every operation does nothing for a show without slides.
    void Start();
    void Stop();
    void Pause();
    // From slide n (0 outside the slides), unless already running.
    void PlayFrom(int32_t n);
    // Shows slide n at once (nothing outside the slides); a running show
    // gives it its whole time.
    void GoToSlide(int32_t n);
    // The next (or previous) slide shown at once.
    void MoveOn(bool backward);
    // Moves to the next (or previous) slide; false, with the slide kept, when
    // that ends the last pass.
    bool Step(bool backward);
    // The step a running show posted to itself with that serial.
    void TimedStep(uint32_t serial);

    int32_t GetCurrentSlide() const { return currentSlide; }
    int32_t GetShownSlide() const { return shownSlide; }
    int32_t GetSlideCount() const { return slideCount; }
    int32_t GetPassesDone() const { return passesDone; }
    // The shuffled order of a show in random order.
    const VRSShuffleSequence& GetOrder() const { return order; }
    bool IsRunning() const { return running; }
    // Pattern mode: the file of each slide.
    const std::vector<KTString>& GetFolderFiles() const { return folderFiles; }

    // Whether a file of that name can be a slide in pattern mode: a picture
    // file, a Windows or enhanced metafile, or a drawing.
    static bool IsSlideFile(const char* name);

private:
    // Shows the current slide with its transition, when it is not the one
    // shown, and posts the step that follows it when running.
    void EnterSlide();
    // The slide comes in with a blocking effect in the view's loop; false
    // when the view cannot run one.
    bool EnterBlocking(const VRSFXParams& transition);
    // The slide is drawn on the other surface set, and the effect (if any)
    // runs from the set shown so far to it.
    void EnterStepped(const VRSFXParams& transition);
    // PageShown and Activate: a stopped show that runs by itself starts.
    void StartByItself();
    bool IsRandom() const { return GetSlideshowProperties().showFlags & VRSSlideshowProperties::RandomOrder; }
    bool IsPatternMode() const { return GetSlideshowProperties().showFlags & VRSSlideshowProperties::PatternMode; }
    // The step after the delay, void of every earlier one.
    void PostStep(uint32_t delay);
    void VoidPendingStep() { ++stepSerial; }
    uint32_t SlideTime() const;
    const VRSFXParams& SlideEffect() const;
    // The slides of the record, or in pattern mode of the files found.
    void FindSlides();
    void FindPatternFiles();
    // The resource child of a slide of the record; null when missing.
    VRSResourceObject* SlideResource(int32_t slide);
    // The picture of the current slide placed in the rect; null when none.
    std::unique_ptr<VRSGfxImage> MakeSlidePicture();
    // Whether some slide's resource child is of one of the resource kinds.
    bool HasSlideOfKind(std::initializer_list<int32_t> kinds);
    // A step that falls due while the slide's effect runs waits this long.
    static constexpr uint32_t EffectWait = 10;

    int32_t currentSlide = 0;
    int32_t passesDone = 0;
    bool running = false;
    // The serial of the step posted last; a step with another one is void.
    uint32_t stepSerial = 0;
    int32_t shownSlide = -1;
    bool firstEntry = true;
    VRSShuffleSequence order;
    std::vector<KTString> folderFiles;
    int32_t slideCount = 0;
};
