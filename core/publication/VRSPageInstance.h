#pragma once
#include <cstdint>

#include "core/tree/VRSRecursiveObjectContainer.h"
#include "foundation/VRSObjectCode.h"
#include "foundation/VRSRect.h"

class VRSGraphicalObjectContainerManager;
class VRSPage;
class VRSPageView;

// One showing of a page in one view: the live set of the page's objects
// (its children) and the rectangle the view gave the page. A page is its own
// first instance; a second view showing the page at the same time gets a
// copy.
class VRSPageInstance : public VRSRecursiveObjectContainer {
public:
    // An instance of `page` with no objects and no view.
    explicit VRSPageInstance(VRSPage* page);
    // Removes and deletes every object, first to last.
    ~VRSPageInstance() override;

    // Whether the instance belongs to a page: its page's code has class index 4.
    virtual bool IsPageInstance() const;
    // Attaches the instance to the view: the page becomes one of the
    // resource manager's active pages, the view's page is redrawn whole,
    // every object learns the view and page codes, enters the receiver table
    // and binds its events, and the sounds the page asks for are stopped.
    // When a step throws, the instance is detached again.
    virtual void Activate(VRSPageView& shownIn);
    // The page is no longer active for the resource manager, which forgets
    // what it meant to preload; then every object and the instance are
    // detached from the view.
    virtual void Deactivate();
    // The rectangle the view gives the page; the layout places the objects in it.
    virtual void SetRect(const VRSRect& rect);
    // How the page takes the size of the view's window, as its layout says.
    // Without a layout of its objects the page keeps its design size: it
    // does not stretch, and its height does not follow its content (which
    // has no height of its own).
    virtual bool HeightFollowsContent() const;
    virtual int32_t GetHeightForWidth(int32_t width);
    virtual bool CanStretchHorizontally() const;
    virtual bool CanStretchVertically() const;
    // What keeps the objects in place at other sizes; null without one.
    virtual VRSGraphicalObjectContainerManager* GetLayoutManager();
    virtual const VRSGraphicalObjectContainerManager* GetLayoutManager() const;
    // Called by the view once the page is on screen and its entry transition
    // is over: the objects start their show logic, the page's automatic-start
    // events post their actions, and a page that goes on by itself posts the
    // go-to-page action that takes it there.
    virtual void Start();

    // Removes and deletes every object, first to last.
    void DeleteObjects();

    VRSPage* GetPage() const { return page; }
    VRSPageView* GetView() const { return view; }
    const VRSRect& GetRect() const { return rect; }
    VRSObjectCode GetPageCode() const;
    // The code of the view showing the instance; {0,0,0} while none does.
    VRSObjectCode GetViewCode() const;
    // The owning page's design rectangle.
    const VRSRect& GetPageRect() const;

protected:
    // Another instance of the other's page, with a clone of each of its
    // objects, in order, and no view.
    VRSPageInstance(const VRSPageInstance& other);

    VRSPageView* view = nullptr;
    VRSPage* page;
    VRSRect rect{0, 0, -1, -1};

private:
    void StopSounds() const;
    void PostAutoAdvance() const;
};
