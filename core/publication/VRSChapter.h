#pragma once
#include <cstdint>
#include <vector>

#include "core/tree/VRSRecursiveObjectContainer.h"
#include "foundation/KTAutoPtr.h"
#include "foundation/VRSRect.h"
#include "foundation/VRSShuffleSequence.h"
#include "vrsfile/VRSFileObject.h"
#include "vrsfile/VRSObjectProperties.h"
#include "vrsfile/VRSString.h"

class VRSCompiledFile;
class VRSPage;
struct VRSScreenMetrics;

// A group of pages, a child of the publication and the parent of its pages.
// Its record says whether its pages open in a window of their own and how
// that window looks, and how far a view stretches its pages. It also draws
// pages in random order, and reads the objects of one of its pages inside its
// own folder when the page manager loads that page.
class VRSChapter : public VRSFileObject, public VRSRecursiveObjectContainer {
public:
    static constexpr uint16_t ClassIndex = 2;

    class VRSChapterProperties : public VRSObjectProperties {
    public:
        // Reads the next entry of the chapter's folder.
        void Read(VRSCompiledFile& file) override;

        int32_t windowWidth = 640; // largest page area of the chapter's view
        int32_t windowHeight = 480;
        bool ownWindow = false;
        bool hasCaption = true;
        VRSString title;
        uint32_t borderStyle = 0; // 0 sizing frame, 1 thin frame (sizing frame when captioned)
        int32_t positionX = 0;    // percent of the free screen space
        int32_t positionY = 0;
        int32_t clientWidth = 640;
        int32_t clientHeight = 480;
        uint32_t extraStyle = 0x00CB0000; // style bits added to the computed ones
        bool keepAspectRatio = false;
    };

    VRSChapter(VRSClassCode classCode, int32_t instance);
    // Deletes the deck and the pages, first to last.
    ~VRSChapter() override;

    bool AcceptsChild(VRSClassCode classCode) override;
    void Unlock() override;
    VRSChapterProperties* GetProperties() override = 0;

    bool IsChapter() const { return code.classIndex == ClassIndex; }

    // The pages: the direct children that are pages, in file order.
    std::vector<VRSPage*> GetPages();
    VRSPage* GetFirstPage();
    VRSPage* GetLastPage();

    // {0, 0, windowWidth, windowHeight}.
    void GetWindowSize(VRSRect& size);
    bool KeepAspectRatio();
    bool HasOwnWindow();
    void GetWindowStyle(uint32_t& style);
    // The title when the window is captioned, else empty.
    void GetTitle(KTString& title, bool& hasCaption);
    // False, with nothing written, when the chapter has no window of its own.
    bool GetWindowRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
    bool GetWindowRect(const VRSScreenMetrics& metrics, int32_t& x, int32_t& y, int32_t& width, int32_t& height);

    // A page in random order that is not the page being shown (unless the
    // chapter has one page): RandomPage starts a new shuffle, NextShuffledPage
    // goes on with the current one. False, with nothing written, for a
    // chapter without pages.
    bool RandomPage(const VRSObjectCode& current, VRSPage*& page);
    bool NextShuffledPage(const VRSObjectCode& current, VRSPage*& page);

    // Reads the objects of one of its pages inside the chapter's folder; the
    // caller has the publication's folder open.
    void ReadPageObjects(VRSCompiledFile& file, VRSPage& page);

private:
    KTAutoPtr<VRSShuffleSequence> deck;
};
