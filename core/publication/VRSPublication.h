#pragma once
#include <cstdint>
#include <vector>

#include "core/app/VRSActionReceiver.h"
#include "core/state/VRSPasswordList.h"
#include "core/tree/VRSRecursiveObjectContainer.h"
#include "foundation/KTAutoPtr.h"
#include "foundation/KTString.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"
#include "vrsfile/VRSObjectProperties.h"
#include "vrsfile/VRSString.h"

class VRSChapter;
class VRSCompiledFile;
class VRSPage;
class VRSPalette;
struct VRSScreenMetrics;

// The root of the object tree, whose children are the chapters. It carries
// the publication's own record (the main window, the display mode, the
// behaviour on inactivity and on quitting, the cursors, the default page
// colour, the chapter passwords), finds pages by code and steps from page to
// page across chapters. It is a system receiver, found by the codes {0,1,*}.
class VRSPublication : public VRSRecursiveObjectContainer, public VRSActionReceiver {
public:
    static constexpr uint16_t ClassIndex = 1;

    // Bits of the flag word.
    enum Flag : uint32_t {
        IdleTimer = 0x001,        // the inactivity timer runs with idleSeconds
        IdleQuits = 0x002,        // inactivity quits; clear: it shows idlePage
        ExitPageFirst = 0x004,    // quitting shows exitPage for exitStaySeconds first
        EscapeQuitsFlag = 0x010,  // the Escape key quits
        CloseQuitsFlag = 0x020,   // the main window's close box quits
        AsksExitPassword = 0x040, // quitting asks for exitPassword
        BookmarkList = 0x100,     // several bookmarks with bookmark navigation
        Topmost = 0x200,          // the main window stays on top
        EdgeScroll = 0x400,       // edge scrolling, with fullScreen
    };

    class VRSPublicationProperties : public VRSObjectProperties {
    public:
        static constexpr int32_t StayUntilQuit = -1;

        // Reads the next entry of the publication's record folder. A record
        // that ends inside the fields every file holds raises.
        void Read(VRSCompiledFile& file) override;

        bool hasCaption = true;
        VRSString title;
        uint32_t borderStyle = 1; // 0 sizing frame, 1 thin frame (sizing frame when captioned)
        int32_t positionX = 0;    // percent of the free screen space
        int32_t positionY = 0;
        int32_t clientWidth = 640;
        int32_t clientHeight = 480;
        bool changeDisplayMode = false;
        bool fullScreen = true;
        uint32_t windowStyle = 0x00CB0000; // used when not full screen
        uint32_t flags = EscapeQuitsFlag | CloseQuitsFlag; // 0 when a read record lacks it
        uint32_t idleSeconds = 600;
        VRSObjectCode idlePage{0, 0, 0};
        VRSObjectCode exitPage{0, 0, 0};
        int32_t exitStaySeconds = 30;
        VRSString exitPassword;
        uint8_t displayMode = 0; // 0-5
        VRSExternalResourceIdentifier cursor;
        VRSExternalResourceIdentifier busyCursor;
        uint32_t defaultPageColour = 0;
        int16_t characterSet = 0;
        bool hasChapterPasswords = false;
        VRSPasswordList chapterPasswords;
        VRSObjectCode refusedPage{0, 0, 0};
        int32_t askMode = 1; // 0 ask one password at start-up, 1 ask at each protected chapter

    private:
        void ReadWindow(VRSCompiledFile& file);
        void ReadBehaviour(VRSCompiledFile& file);
        void ReadChapterPasswords(VRSCompiledFile& file);
    };

    VRSPublication(VRSClassCode classCode, int32_t instance);
    // Leaves the receiver table and deletes the chapters, first to last,
    // then the launch manager and the bookmarks.
    ~VRSPublication() override;

    // Offers the action to the launch manager, then to the bookmarks; false
    // when neither takes it (or neither was given).
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    // Takes the receivers of the actions addressed to the publication (null:
    // none); those held before are deleted.
    void SetActionHandlers(VRSActionReceiver* launchManager, VRSActionReceiver* bookmarks);

    bool AcceptsChild(VRSClassCode classCode) override;
    VRSPublicationProperties* GetProperties() override = 0;

    // The first page of any chapter with that code.
    virtual bool FindPage(VRSClassCode classCode, int32_t instance, VRSPage*& page);
    virtual bool IsPublication() const { return code.classIndex == ClassIndex; }
    virtual int32_t GetColourDepth() = 0;
    virtual VRSPalette* GetPalette() = 0;
    // True when the chapter may be entered; without chapter passwords always.
    virtual bool CheckChapterPassword(const VRSObjectCode& chapterCode);
    // True when the chapter is open without asking: it has no password, or
    // the password the run accepted opens it.
    bool IsChapterOpen(const VRSObjectCode& chapterCode);

    // The chapters: the children that are chapters, in file order.
    std::vector<VRSChapter*> GetChapters();

    // The page after (before) the one with that code: in its chapter, else
    // the first (last) page of the next (previous) chapter. Only the
    // adjacent chapter is tried.
    bool GetNextPage(const VRSObjectCode& pageCode, VRSPage*& page);
    bool GetPreviousPage(const VRSObjectCode& pageCode, VRSPage*& page);
    // The first page of the first chapter; {0,0,0} when it has none.
    VRSObjectCode GetStartPage();
    // {0,0,0} without chapters.
    VRSObjectCode GetFirstChapterCode();
    VRSObjectCode GetRefusedPage();

    // The main window's outer rectangle.
    bool GetWindowRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
    bool GetWindowRect(const VRSScreenMetrics& metrics, int32_t& x, int32_t& y, int32_t& width, int32_t& height);
    // 0 when full screen, else the record's window style.
    void GetWindowStyle(uint32_t& style);
    void GetTitle(KTString& title, bool& hasCaption);
    uint32_t GetDefaultPageColour();

    bool EscapeQuits();
    bool CloseQuits();
    bool KeepsBookmarkList();
    bool IsTopmost();
    bool UsesEdgeScroll();

    // Reads a page's objects; the caller has top-level folder 0 open.
    void ReadPageObjects(VRSCompiledFile& file, VRSPage& page);

    // The publication file's path; the bookmarks and the launch manager take
    // its folder and base name from it.
    void SetFolder(const KTString& path) { folder = path; }
    const VRSString& GetFolder() const { return folder; }

private:
    enum class Step { Forward, Backward };
    bool GetAdjacentPage(const VRSObjectCode& pageCode, Step step, VRSPage*& page);
    bool HasFlag(uint32_t flag);

    VRSString folder;
    KTAutoPtr<VRSActionReceiver> launchManager;
    KTAutoPtr<VRSActionReceiver> bookmarks;
};
