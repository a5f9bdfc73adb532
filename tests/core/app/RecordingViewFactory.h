#pragma once
#include <cstdint>
#include <vector>

#include "core/app/VRSApp.h"
#include "core/app/VRSViewFactory.h"
#include "core/publication/VRSPublication.h"
#include "tests/support/TestPlayer.h"

// Makes recording views, or none when told to (a window that cannot be
// made), and notes what each view was asked for.
class RecordingViewFactory : public VRSViewFactory {
public:
    VRSPageView* MakeView(int32_t instance, HINSTANCE__*, HWND__* parent, uint32_t style) override {
        uint32_t publicationStyle = 0;
        VRSGetApp()->GetPublication()->GetWindowStyle(publicationStyle);
        requests.push_back({instance, parent, style, publicationStyle});
        return makes ? new TestView(instance, log) : nullptr;
    }
    VRSPageView* MakeEmbeddedView(int32_t instance, HWND__*) override { return new TestView(instance, log); }

    struct Request {
        int32_t instance;
        HWND__* parent;
        uint32_t style;
        uint32_t publicationStyle;
    };
    std::vector<Request> requests;
    TestLog log;
    bool makes = true;
};
