#pragma once
#include <cstdint>

#include "core/behaviour/VRSEventList.h"
#include "core/behaviour/VRSEventMap.h"
#include "core/publication/VRSPageInstance.h"
#include "core/publication/VRSFXParams.h"
#include "foundation/KTList.h"
#include "foundation/KTString.h"
#include "foundation/VRSRect.h"
#include "vrsfile/VRSFileObject.h"
#include "vrsfile/VRSObjectProperties.h"
#include "vrsfile/VRSString.h"

class VRSChapter;
class VRSCompiledFile;
class VRSPageManager;
class VRSPageView;
class VRSPublication;

// A page of a chapter, the unit that views show. Its objects are its
// children; the page is also its own first page instance. Pages are counted
// by their users: the objects are read when the page is first acquired and
// may be unloaded by the page manager while nobody holds it.
class VRSPage : public VRSFileObject, public VRSPageInstance {
public:
    static constexpr uint16_t ClassIndex = 4;
    // The background colour that stands for the publication's default one.
    static constexpr uint32_t DefaultColour = 0xFFFFFFFF;
    static constexpr int32_t NoAutoAdvance = -1;
    // The sounds stopped when the page is activated (the record's sound-stop flags).
    static constexpr uint8_t StopsWave = 0x01;
    static constexpr uint8_t StopsMidi = 0x02;
    static constexpr uint8_t StopsCDAudio = 0x04;

    // The page's record. Its fields lie in the data block of the page's
    // folder, with the transitions, the events and the event map in entries
    // of that folder between them.
    class VRSPageProperties : public VRSObjectProperties {
    public:
        // Reads the record inside the page's open folder.
        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override;
        void CopyFrom(const VRSObjectProperties& other) override;

        uint32_t backgroundColour = DefaultColour;
        VRSRect pageRect{0, 0, -1, -1}; // the design rectangle
        VRSString name;
        int32_t autoAdvanceDelay = NoAutoAdvance; // ms after the start before the page goes on
        VRSObjectCode autoAdvanceTarget;          // page code or go-to selector
        VRSFXParams transitionIn;
        VRSFXParams transitionOut;
        uint8_t soundStopFlags = 0; // bit 0 wave, bit 1 MIDI, bit 2 CD audio
        VRSEventList events;
        VRSEventMap eventMap;

    private:
        void ReadHead(VRSCompiledFile& file);
    };

    VRSPage(VRSClassCode classCode, int32_t instance);
    // Tells the page manager, deletes the instances made for other views and
    // then, with its own instance, the page's objects.
    ~VRSPage() override;

    void Unlock() override;
    VRSPageProperties* GetProperties() override = 0;

    // Counted use of the page's objects. This base only counts; the player's
    // page loads them on the first acquire.
    virtual bool Acquire();
    virtual void Release();
    int32_t GetReferenceCount() const { return referenceCount; }

    // Hands the view an instance of the page, holding one acquisition of the
    // page while the view shows it: the first free instance (none counts as
    // free with `forceNew`), else a new copy of the newest. The view takes
    // the instance, the instance is activated for it, the page's own events
    // are addressed to it and the view shows it. False when the page's
    // objects cannot be loaded. When the view or the activation throws,
    // everything done here is undone and the exception goes on.
    bool GetInstanceForView(VRSPageView& view, bool forceNew);
    // Takes back the instance the view shows: deactivated, left by the view,
    // deleted when it is a copy, and the page released once. False, with
    // nothing changed, when the view shows no instance of the page.
    bool ReleaseInstance(VRSPageView& view);
    // Fires the page's own events that its map starts automatically.
    void FireAutoStart();
    // Makes ready what the pages after this one need: the resources of the
    // next three pages are registered for them, the next page is marked as
    // wanted while this one is shown, and the resource manager orders its
    // preloading anew.
    void PreloadNext();
    // Registers the resources of the page's objects for the page (reading
    // them when needed), and, while depth is above 0, those of its next page
    // with depth - 1.
    void PreloadResources(int32_t depth);

    // The page colour; the publication's default page colour when the page
    // has none of its own (0 without a publication).
    uint32_t GetBackgroundColour();
    KTString GetName();

    // Reads the page's objects inside its chapter's folder.
    void ReadObjects(VRSCompiledFile& file);
    // Removes and deletes every object of the page's own instance.
    void UnloadObjects();

    VRSChapter* GetChapter() const;
    VRSPublication* FindPublication() const;

protected:
    // The page manager of the running application, or null.
    static VRSPageManager* GetPageManager();

    KTList<VRSPageInstance*, 1> instances; // newest copy first, the page's own last
    int32_t referenceCount = 0;

private:
    // The first instance in list order whose view is `shownIn`; with null,
    // the first free one.
    VRSPageInstance* FindInstanceIn(const VRSPageView* shownIn);
    // A copy of the newest instance, put in front of the list.
    VRSPageInstance* AddCopy();
    // Undoes a handing over: deactivates the instance when it was activated,
    // has the view leave it, and lets it go even when those steps throw.
    void TakeBack(VRSPageInstance& instance, VRSPageView& view, bool activated);
    // Deletes the instance when it is a copy, then releases the page.
    void LetGo(VRSPageInstance& instance);
    // The page after this one in the publication; null at the end.
    VRSPage* FindNextPage() const;
    void RegisterResources();
};
