#pragma once
#include <cstdint>

#include "foundation/KTString.h"

class VRSPage;
class VRSPublication;

// What a new view for a page is made with: the window of the page's chapter
// when the chapter has a view of its own, else the publication's main window.
struct VRSViewRequest {
    static VRSViewRequest For(VRSPage& page, VRSPublication& publication);

    int32_t instance = 0;     // of the view code {0,3,instance}
    bool chapterWindow = false; // a child of the main view's window
    uint32_t style = 0;
    KTString title;
    bool showsTitle = false;
};
