#include "tests/support/DialogAnswerer.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The answerers of the thread; their timer procedure has no other way to
// find them. Several answer at once when a dialog answered by one opens
// another (a message box) that another answers.
std::vector<DialogAnswerer*> answerers;
// Marks a dialog that has had its answer, so that it gets no second one.
constexpr const char* AnsweredMark = "DialogAnswerer.Answered";
constexpr UINT LookEvery = 20;

} // namespace

DialogAnswerer::DialogAnswerer(std::string caption, std::vector<Answer> answers)
    : caption(std::move(caption)), answers(std::move(answers)), timer(SetTimer(nullptr, 0, LookEvery, OnTimer)) {
    answerers.push_back(this);
}

DialogAnswerer::~DialogAnswerer() {
    KillTimer(nullptr, timer);
    answerers.erase(std::remove(answerers.begin(), answerers.end(), this), answerers.end());
}

DialogAnswerer::Answer DialogAnswerer::Press(int command) {
    return [command](HWND dialog) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0); };
}

DialogAnswerer::Answer DialogAnswerer::Type(int control, std::string text, int command) {
    return [control, text, command](HWND dialog) {
        SetDlgItemTextA(dialog, control, text.c_str());
        Press(command)(dialog);
    };
}

void CALLBACK DialogAnswerer::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    // A copy: an answer may run a dialog of its own, under which answerers
    // come and go.
    for (DialogAnswerer* answerer : std::vector<DialogAnswerer*>(answerers))
        if (std::find(answerers.begin(), answerers.end(), answerer) != answerers.end())
            answerer->Look();
}

void DialogAnswerer::Look() {
    if (next < answers.size())
        EnumThreadWindows(GetCurrentThreadId(), TakeIfNew, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK DialogAnswerer::TakeIfNew(HWND window, LPARAM lParam) {
    auto& answerer = *reinterpret_cast<DialogAnswerer*>(lParam);
    char name[16] = {};
    char shown[256] = {};
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, shown, sizeof shown);
    if (!IsWindowVisible(window) || std::strcmp(name, "#32770") != 0 || answerer.caption != shown ||
        GetPropA(window, AnsweredMark))
        return TRUE;
    SetPropA(window, AnsweredMark, reinterpret_cast<HANDLE>(1));
    answerer.answers[answerer.next++](window);
    return answerer.next < answerer.answers.size();
}
