#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "core/app/VRSPlayerApp.h"
#include "resources/resource.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/DialogAnswerer.h"
#include "tests/support/TempFile.h"
#include "tests/support/fixtures/Fixtures.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/core/app/RecordingViewFactory.h"

namespace {

constexpr const char* PasswordCaption = "Varossa 4.0";

using DialogAnswerers = std::vector<DialogAnswerer::Answer>;

// What AskPassword answers when the password dialog gets the answer given.
std::string AskedPassword(DialogAnswerer::Answer answer) {
    VRSPlayerApp app(GetModuleHandleA(nullptr));
    DialogAnswerer answerer(PasswordCaption, DialogAnswerers{std::move(answer)});
    const KTString typed = app.AskPassword();
    EXPECT_EQ(answerer.Answered(), 1u) << "the dialog was shown";
    return typed.CStr();
}

} // namespace

TEST(PlayerAppDialogs, PasswordIsTheTypedTextAfterOkOnly) {
    struct Case {
        const char* typed;
        int button;
        const char* answer;
    };
    const Case cases[] = {
        {"secret", IDOK, "secret"},
        {"secret", IDCANCEL, ""},
        {"", IDOK, ""},  // the same as Annulla: the callers count it as cancelled
        {"", IDCANCEL, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AskedPassword(DialogAnswerer::Type(IDC_PASSWORD_TEXT, c.typed, c.button)), c.answer)
            << "'" << c.typed << "' and button " << c.button;
}

TEST(PlayerAppDialogs, LongPasswordIsCutToItsFirst1023Characters) {
    std::string typed;
    for (int i = 0; i < 1500; ++i)
        typed += char('a' + i % 26);
    EXPECT_EQ(AskedPassword(DialogAnswerer::Type(IDC_PASSWORD_TEXT, typed, IDOK)), typed.substr(0, 1023));
}

// The screen saver holds no password dialog: its questions fail, and
// count as cancelled.
TEST(PlayerAppDialogs, ProgramWithoutThePasswordDialogCancelsEveryQuestion) {
    VRSPlayerApp app(GetModuleHandleA("ntdll.dll"));
    EXPECT_TRUE(app.AskPassword().IsEmpty());
}

TEST(PlayerAppDialogs, AnnullaOfThePrintingDialogClearsThePrintingFlag) {
    VRSPlayerApp app(GetModuleHandleA(nullptr));
    app.BeginPrinting();
    EXPECT_TRUE(app.IsPrinting());
    HWND window = app.ShowPrinterDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window)) << "shown without blocking";
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(app.IsPrinting());
    app.BeginPrinting();
    app.EndPrinting();
    EXPECT_FALSE(app.IsPrinting());
}

TEST(PlayerAppDialogs, ShowingThePrintingDialogTwiceKeepsTheSecond) {
    VRSPlayerApp app(GetModuleHandleA(nullptr));
    HWND first = app.ShowPrinterDialog();
    HWND second = app.ShowPrinterDialog();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindowVisible(second));
    app.ClosePrinterDialog();
    EXPECT_FALSE(IsWindow(second));
}

TEST(PlayerAppDialogs, ShutdownDeletesThePrintingDialog) {
    VRSPlayerApp app(GetModuleHandleA(nullptr));
    HWND window = app.ShowPrinterDialog();
    ASSERT_NE(window, nullptr);
    app.ShutDown();
    EXPECT_FALSE(IsWindow(window));
}

namespace {

std::string ControlText(HWND dialog, int control) {
    char text[256] = {};
    GetDlgItemTextA(dialog, control, text, sizeof text);
    return text;
}

// The static text of a template has the id -1.
constexpr int StaticText = 0xFFFF;

} // namespace

TEST(PlayerAppDialogs, PasswordDialogSaysWhatItAsksInItalianAndHidesTheTyping) {
    std::string shown;
    bool hidden = false;
    AskedPassword([&](HWND dialog) {
        shown = ControlText(dialog, StaticText) + "|" + ControlText(dialog, IDOK) + "|" + ControlText(dialog, IDCANCEL);
        hidden = (GetWindowLongA(GetDlgItem(dialog, IDC_PASSWORD_TEXT), GWL_STYLE) & ES_PASSWORD) != 0;
        DialogAnswerer::Press(IDCANCEL)(dialog);
    });
    EXPECT_EQ(shown, "Immettere la password necesaria per uscire da questa pubblicazione|Ok|Annulla");
    EXPECT_TRUE(hidden);
}

TEST(PlayerAppDialogs, PrintingDialogSaysItPrints) {
    VRSPlayerApp app(GetModuleHandleA(nullptr));
    HWND window = app.ShowPrinterDialog();
    ASSERT_NE(window, nullptr);
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "Stampa");
    EXPECT_EQ(ControlText(window, StaticText) + "|" + ControlText(window, IDCANCEL), "In stampa|Annulla");
}

namespace {

// A view over a window of its own.
class WindowedView : public TestView {
public:
    explicit WindowedView(TestLog& log)
        : TestView(VRSPageView::MainViewInstance, log),
          window(CreateWindowA("STATIC", "main view", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr)) {}
    ~WindowedView() override { DestroyWindow(window); }
    HWND__* GetWindow() const override { return window; }

    HWND window;
};

class AppWithViews : public VRSPlayerApp {
public:
    AppWithViews() : VRSPlayerApp(GetModuleHandleA(nullptr)) {}
    using VRSPlayerApp::AddView;
};

// The window that the password dialog, answered with Annulla, was shown over.
HWND PasswordDialogOwner(VRSPlayerApp& app) {
    HWND owner = reinterpret_cast<HWND>(-1);
    DialogAnswerer answerer(PasswordCaption, DialogAnswerers{[&](HWND dialog) {
                                owner = GetWindow(dialog, GW_OWNER);
                                DialogAnswerer::Press(IDCANCEL)(dialog);
                            }});
    app.AskPassword();
    return owner;
}

} // namespace

TEST(PlayerAppDialogs, DialogsAreShownOverTheMainViewsWindow) {
    TestLog log;
    AppWithViews app;
    EXPECT_EQ(PasswordDialogOwner(app), nullptr) << "no view: over no window";
    auto* main = new WindowedView(log);
    ASSERT_NE(main->window, nullptr);
    app.AddView(main);
    app.AddView(new WindowedView(log));
    EXPECT_EQ(PasswordDialogOwner(app), main->window);
    HWND printing = app.ShowPrinterDialog();
    EXPECT_EQ(GetWindow(printing, GW_OWNER), main->window);
    app.ClosePrinterDialog();
}

// The Internet question has an empty caption and is asked once a run: the
// first answer stands for every later call.
TEST(PlayerAppDialogs, InternetQuestionIsAskedOnceARunAndItsAnswerKept) {
    const struct {
        int button;
        bool expected;
    } cases[] = {{IDYES, true}, {IDNO, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        VRSPlayerApp app(GetModuleHandleA(nullptr));
        std::string text;
        DialogAnswerer answerer("", DialogAnswerers{[&](HWND box) {
                                    char shown[256] = {};
                                    GetDlgItemTextA(box, 0xFFFF, shown, sizeof shown);
                                    text = shown;
                                    DialogAnswerer::Press(c.button)(box);
                                }});
        EXPECT_EQ(app.ConfirmInternetConnection(), c.expected);
        EXPECT_EQ(app.ConfirmInternetConnection(), c.expected);
        EXPECT_EQ(answerer.Answered(), 1u);
        EXPECT_EQ(text, "Questa pubblicazione Varossa vorrebbe collegarsi a Internet.\\Eseguo il collegamento?");
    }
}

namespace {

// Whether a window of the class was made on this thread while it watched.
class WindowClassWatch {
public:
    explicit WindowClassWatch(const char* className) : className(className) {
        watching = this;
        hook = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
    }
    ~WindowClassWatch() {
        UnhookWindowsHookEx(hook);
        watching = nullptr;
    }
    WindowClassWatch(const WindowClassWatch&) = delete;
    WindowClassWatch& operator=(const WindowClassWatch&) = delete;

    bool made = false;

private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM window, LPARAM details) {
        char name[64] = {};
        if (code == HCBT_CREATEWND && watching && GetClassNameA(reinterpret_cast<HWND>(window), name, sizeof name) &&
            watching->className == name)
            watching->made = true;
        return CallNextHookEx(nullptr, code, window, details);
    }

    static WindowClassWatch* watching;
    std::string className;
    HHOOK hook;
};

WindowClassWatch* WindowClassWatch::watching = nullptr;

} // namespace

// The cover shows while the publication is read and goes before the start
// password is asked, so that it never hides the dialog.
TEST(PlayerAppDialogs, TheCoverGoesBeforeTheStartPasswordIsAsked) {
    RegisterPlayerClasses();
    const TempFile file(FindFixture("covered_page_password.vrs").Bytes());
    WindowClassWatch cover("VRSCOVER");
    bool coverWhileAsked = true;
    DialogAnswerer answerer(PasswordCaption, DialogAnswerers{[&](HWND dialog) {
                                coverWhileAsked = FindWindowA("VRSCOVER", nullptr) != nullptr;
                                DialogAnswerer::Press(IDCANCEL)(dialog);
                            }});
    RecordingViewFactory views;
    VRSPlayerApp app(GetModuleHandleA(nullptr));
    app.SetViewFactory(views);
    EXPECT_FALSE(app.BeginRun(file.Path().c_str(), nullptr)) << "the password was cancelled";
    EXPECT_TRUE(cover.made);
    EXPECT_EQ(answerer.Answered(), 1u);
    EXPECT_FALSE(coverWhileAsked);
}
