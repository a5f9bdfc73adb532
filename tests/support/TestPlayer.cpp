#include "tests/support/TestPlayer.h"

#include <windows.h>

#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPageInstance.h"
#include "foundation/VRSException.h"
#include "foundation/VRSFileException.h"

std::string CodeText(const VRSObjectCode& code) {
    return std::to_string(code.category) + "." + std::to_string(code.classIndex) + "." +
           std::to_string(code.instance);
}

void TestView::Call(const std::string& name, const std::string& text) {
    if (!text.empty())
        log.push_back(text);
    if (throwsIn == name)
        throw VRSFileCorruptFileException();
}

bool TestView::Update() {
    Call("update", "update " + CodeText(GetCode()));
    return true;
}

void TestView::InvalidateAll() {
    ++invalidations;
    Call("invalidate", "");
}

bool TestView::SetPageInstance(VRSPageInstance* instance) {
    shown = instance;
    Call("set", "set " + CodeText(instance->GetPageCode()) + " " + CodeText(GetCode()));
    return true;
}

void TestView::ShowPage() { Call("show", "show " + CodeText(GetCode())); }

void TestView::LeavePage(VRSPageInstance* instance) {
    log.push_back("leave " + CodeText(instance->GetPageCode()) + " " + CodeText(GetCode()));
    shown = nullptr;
}

void TestView::OnIdle() { log.push_back("idle " + CodeText(GetCode())); }

bool TestView::HistoryBack(VRSObjectCode& code) {
    if (historyIndex < 1)
        return false;
    code = history[--historyIndex];
    return true;
}

bool TestView::HistoryForward(VRSObjectCode& code) {
    if (historyIndex + 1 >= static_cast<int32_t>(history.size()))
        return false;
    code = history[++historyIndex];
    return true;
}

void TestView::HistoryPush(const VRSObjectCode& code) {
    history.resize(historyIndex + 1);
    history.push_back(code);
    historyIndex = static_cast<int32_t>(history.size()) - 1;
}

bool TestView::TestAndSetNoInput() {
    ++noInputQuestions;
    const bool none = !hadInput;
    hadInput = false;
    return none;
}

TestReceiver::TestReceiver(const VRSObjectCode& code, const VRSObjectCode& viewCode, const VRSObjectCode& pageCode,
                           TestLog* log)
    : VRSActionReceiver(code.GetClassCode(), code.instance), viewCode(viewCode), pageCode(pageCode), log(log) {
    Register();
}

bool TestReceiver::ReceiveAction(VRSObjectAction& action, VRSActionContext& context) {
    received.push_back(action.GetActionCode());
    lastContextView = context.GetView();
    if (log)
        log->push_back("received " + CodeText(GetCode()) + " " + std::to_string(action.GetActionCode()));
    if (onReceive)
        onReceive(action, context);
    return handles;
}

TestPlayer::TestPlayer() { CreateEventQueue(GetModuleHandleA(nullptr)); }

// The publication leaves the receiver table while the player still exists.
TestPlayer::~TestPlayer() { ownedPublication.Reset(); }

TestView* TestPlayer::AddTestView(int32_t instance) {
    auto* view = new TestView(instance, log);
    AddView(view);
    return view;
}

void TestPlayer::ThrowMidiError(int32_t code) { throw new VRSMidiErrorException(code); }

void TestPlayer::ThrowWaveError(int32_t code) { throw new VRSWaveErrorException(code); }

bool TestPlayer::ConfirmInternetConnection() {
    ++internetQuestions;
    return internetAnswer;
}

int32_t TestPlayer::LaunchSearcher() {
    log.push_back("search");
    return 0;
}

VRSPageView* TestPlayer::OpenView(VRSPage& page) {
    if (!opensViews)
        return nullptr;
    VRSChapter* chapter = page.GetChapter();
    const int32_t instance = chapter && chapter->HasOwnWindow() ? chapter->GetCode().instance : 1;
    log.push_back("open " + CodeText(VRSObjectCode(0, 3, instance)));
    return AddTestView(instance);
}

bool TestPlayer::RequestExit(VRSObjectAction&) {
    ++exitRequests;
    log.push_back("exit");
    return !refusesExit;
}

namespace {

std::string PlayText(const char* channel, int32_t loops, uint32_t from, uint32_t to) {
    return std::string("play ") + channel + " " + std::to_string(loops) + " " + std::to_string(from) + " " +
           std::to_string(int32_t(to));
}

std::string FadeText(const char* channel, uint32_t milliseconds, int32_t target) {
    return std::string("fade ") + channel + " " + std::to_string(milliseconds) + " " + std::to_string(target);
}

} // namespace

int32_t TestSoundManager::PlayWaveSource(VRSWaveSource*, const VRSActionReceiver*, int32_t loops, uint32_t from,
                                         uint32_t to) {
    Log(PlayText("wave source", loops, from, to));
    return duration;
}

bool TestSoundManager::ReceiveAction(VRSObjectAction& action, VRSActionContext&) {
    Log("received " + std::to_string(action.GetActionCode()));
    return true;
}

// The source is the caller's to delete: the double keeps nothing.
int32_t TestSoundManager::PlayWaveObject(VRSWaveSource*, int32_t& playNumber, const VRSActionReceiver*,
                                         int32_t loops, uint32_t from, uint32_t to) {
    Log(PlayText("wave", loops, from, to));
    playNumber = ++playCounter;
    return duration;
}

void TestSoundManager::StopWaveIfCurrent(int32_t playNumber) { Log("stop wave " + std::to_string(playNumber)); }

int32_t TestSoundManager::WavePosition(const VRSWaveSource*) {
    Log("position");
    return position;
}

int32_t TestSoundManager::PlayMidi(VRSObject&, int32_t loops, uint32_t from, uint32_t to) {
    Log(PlayText("MIDI", loops, from, to));
    return duration;
}

int32_t TestSoundManager::PlayCDAudio(VRSObject&, int32_t loops, uint32_t from, uint32_t to) {
    Log(PlayText("CD audio", loops, from, to));
    return duration;
}

void TestSoundManager::FadeWave(uint32_t milliseconds, int32_t target, const VRSWaveSource*) {
    Log(FadeText("wave", milliseconds, target));
}

void TestSoundManager::FadeWaveIfCurrent(uint32_t milliseconds, int32_t target, int32_t playNumber) {
    Log(FadeText(("wave " + std::to_string(playNumber)).c_str(), milliseconds, target));
}

void TestSoundManager::FadeMidi(uint32_t milliseconds, int32_t target, const VRSObject*) {
    Log(FadeText("MIDI", milliseconds, target));
}

void TestSoundManager::FadeCDAudio(uint32_t milliseconds, int32_t target, const VRSObject*) {
    Log(FadeText("CD audio", milliseconds, target));
}

void TestSoundManager::SetWaveVolume(int32_t percent) {
    wavePercent = percent;
    Log("wave volume " + std::to_string(percent));
}

void TestSoundManager::SetMidiVolume(int32_t percent) {
    midiPercent = percent;
    Log("MIDI volume " + std::to_string(percent));
}

void TestSoundManager::SetCDVolume(int32_t percent) {
    cdPercent = percent;
    Log("CD volume " + std::to_string(percent));
}
