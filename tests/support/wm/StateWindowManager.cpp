// A window manager for the test displays that does nothing but keep each
// top-level window's WM_STATE: NormalState once it is mapped, WithdrawnState
// once it is unmapped. Wine waits up to 2 s for that property before it
// unmaps a window it manages, so without a window manager every window that
// is hidden or destroyed costs 2 s. Windows are placed, sized, stacked and
// focused exactly as their programs ask, with no frame: what a test sees is
// what it saw with no window manager at all.
//
// Built natively with Xlib (not cross-compiled): state_wm [display]. It prints
// "ready" once it holds the display, and ends with status 1 when another
// window manager holds it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace {

bool anotherManager = false;

int OnStartError(Display*, XErrorEvent* error) {
    anotherManager = error->error_code == BadAccess;
    return 0;
}

// A window may be gone by the time its request is handled.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

void SetState(Display* display, Window window, Atom wmState, long state) {
    const long value[2] = {state, None};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 2);
}

void Configure(Display* display, const XConfigureRequestEvent& request) {
    XWindowChanges changes;
    changes.x = request.x;
    changes.y = request.y;
    changes.width = request.width;
    changes.height = request.height;
    changes.border_width = request.border_width;
    changes.sibling = request.above;
    changes.stack_mode = request.detail;
    XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask), &changes);
}

} // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(argc > 1 ? argv[1] : nullptr);
    if (!display) {
        std::fprintf(stderr, "state_wm: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    XSetErrorHandler(OnStartError);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    if (anotherManager) {
        std::fprintf(stderr, "state_wm: another window manager runs\n");
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case MapRequest:
            XMapWindow(display, event.xmaprequest.window);
            SetState(display, event.xmaprequest.window, wmState, NormalState);
            break;
        case ConfigureRequest:
            Configure(display, event.xconfigurerequest);
            break;
        case CirculateRequest:
            if (event.xcirculaterequest.place == PlaceOnTop)
                XRaiseWindow(display, event.xcirculaterequest.window);
            else
                XLowerWindow(display, event.xcirculaterequest.window);
            break;
        case UnmapNotify:
            // Both the real unmap and a withdrawal's synthetic notice.
            SetState(display, event.xunmap.window, wmState, WithdrawnState);
            break;
        default:
            break;
        }
        XFlush(display);
    }
}
