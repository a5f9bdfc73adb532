#include "tests/support/DialogAnswerer.h"

#include <cstring>
#include <utility>

namespace {

// The one answerer of the thread; its timer procedure has no other way to find it.
DialogAnswerer* current = nullptr;
// Marks a dialog that has had its answer, so that it gets no second one.
constexpr const char* AnsweredMark = "DialogAnswerer.Answered";
constexpr UINT LookEvery = 20;

} // namespace

DialogAnswerer::DialogAnswerer(std::string caption, std::vector<Answer> answers)
    : caption(std::move(caption)), answers(std::move(answers)), timer(SetTimer(nullptr, 0, LookEvery, OnTimer)) {
    current = this;
}

DialogAnswerer::~DialogAnswerer() {
    KillTimer(nullptr, timer);
    current = nullptr;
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
    if (current)
        current->Look();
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
