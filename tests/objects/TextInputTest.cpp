#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSVariableChangedAction.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "objects/VRSPlayerText.h"
#include "tests/objects/HotSpotTestBase.h"
#include "tests/support/TextRecordWriter.h"

namespace {

using Flags = VRSText::VRSTextProperties;

// The text the engine holds, less its final paragraph end.
std::string FieldText(VRSText& text) {
    std::string out;
    for (const KTRichTextRun* run = text.GetFirstRun(); run; run = run->next)
        out += run->GetText();
    return out.empty() ? out : out.substr(0, out.size() - 1);
}

constexpr uint32_t Letters = Flags::InputField | Flags::TypeLetters | Flags::TypeDigits | Flags::TypeOthers;
constexpr int32_t TriggerThirteen = 1300;

// Fields of 40 x 10, one under the other, each bound to its variable.
// The clipboard is the display's, one for every test program: ctest runs
// tests side by side, so those that use it take turns.
class ClipboardTurn {
public:
    ClipboardTurn() : mutex(CreateMutexA(nullptr, FALSE, "VRSTestClipboard")) { WaitForSingleObject(mutex, INFINITE); }
    ~ClipboardTurn() {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    ClipboardTurn(const ClipboardTurn&) = delete;
    ClipboardTurn& operator=(const ClipboardTurn&) = delete;

private:
    HANDLE mutex;
};

class TextInputTest : public HotSpotTestBase {
protected:
    VRSPlayerText* AddField(int32_t instance, uint32_t editFlags, const std::string& variable = {},
                            uint32_t maxLength = 0) {
        TextFields fields;
        fields.rtf = "{\\rtf1 }";
        fields.editFlags = editFlags;
        fields.variableName = variable;
        fields.maxLength = maxLength;
        GraphicalFields& place = fields.hotSpot.graphical;
        place.left = 0, place.top = 10 * (instance - 1), place.right = 40, place.bottom = 10 * instance - 1;
        place.triggers = {{StoredTrigger::Keyboard, VK_RETURN, TriggerThirteen}};
        return Read<VRSPlayerText>(4, instance, [&](FolderWriter& folder) { WriteTextRecord(folder, fields); });
    }

    VRSVariableList& Variables() { return *VRSGetApp()->GetVariables(); }
    std::string Value(const char* name) {
        VRSVariable* variable = Variables().Find(KTString(name));
        return variable ? variable->GetString().CStr() : "<none>";
    }

    void Click(VRSText& text) {
        const VRSRect rect = text.GetRect();
        Send({LeftDown, rect.left + 2, rect.top + 2});
        Send({LeftUp, rect.left + 2, rect.top + 2});
    }
    void Type(const std::string& characters) {
        for (char c : characters)
            view.OnChar(WPARAM(uint8_t(c)), 0);
    }
    // The key with the modifiers down in the thread's key state, which the
    // field reads, and up again after.
    void Press(uint16_t key, std::initializer_list<int> held = {}) {
        SetHeld(held, true);
        view.OnKeyDown(key, 0);
        view.OnKeyUp(key, 0);
        SetHeld(held, false);
    }
    void PressCharacter(char c, std::initializer_list<int> held) {
        SetHeld(held, true);
        view.OnChar(WPARAM(uint8_t(c)), 0);
        SetHeld(held, false);
    }
    static void SetHeld(std::initializer_list<int> keys, bool down) {
        BYTE state[256];
        GetKeyboardState(state);
        for (int key : keys)
            state[key] = down ? 0x80 : 0;
        SetKeyboardState(state);
    }
    VRSObject* Focus() { return view.GetFocusObject(); }
    // The change notice as the player's broadcast hands it to the page's
    // objects (this window-less view is none of the player's).
    void Broadcast(const char* name) {
        VRSObject::ForEachObjectIn(view.instance, [&](VRSObject& object) {
            VRSVariableChangedAction notice{KTString(name)};
            notice.SetReceiverCode(object.GetCode());
            VRSActionContext context(player, &view);
            object.ReceiveAction(notice, context);
        });
    }
};

struct FilterCase {
    uint32_t flags;
    char typed;
    bool accepted;
    char inserted;
};

const FilterCase FilterCases[] = {
    {Flags::TypeLetters, 'a', true, 'a'},
    {Flags::TypeLetters, '5', false, 0},
    {Flags::TypeDigits, '5', true, '5'},
    {Flags::TypeDigits, 'x', false, 0},
    {Flags::TypeOthers, '-', true, '-'},
    {Flags::TypeOthers, '\t', true, '\t'},
    {Flags::TypeLetters | Flags::TypeDigits, '-', false, 0},
    {0, ' ', true, ' '},
    {0, '\n', true, '\n'},
    {Flags::TypeLetters | Flags::ToUpperCase, 'q', true, 'Q'},
    {Flags::TypeLetters | Flags::ToLowerCase, 'Q', true, 'q'},
    {Flags::TypeLetters | Flags::ToUpperCase | Flags::ToLowerCase, 'a', true, 'a'},
    {Flags::TypeLetters | Flags::ToUpperCase | Flags::ToLowerCase, 'A', true, 'a'},
};

} // namespace

TEST(TextInputFilter, CharactersFollowTheEditFlags) {
    for (const FilterCase& c : FilterCases) {
        char character = c.typed;
        EXPECT_EQ(VRSText::FilterCharacter(c.flags, character), c.accepted) << std::hex << c.flags << " " << c.typed;
        if (c.accepted) {
            EXPECT_EQ(character, c.inserted) << std::hex << c.flags << " " << c.typed;
        }
    }
}

TEST_F(TextInputTest, AClickFocusesAndTypingFillsTheField) {
    VRSPlayerText* field = AddField(1, Letters | Flags::ToUpperCase, "Name");
    Show();
    EXPECT_FALSE(field->IsFocused());
    Click(*field);
    EXPECT_EQ(Focus(), field);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_FALSE(field->IsSelecting());
    Type("ab1-");
    EXPECT_EQ(FieldText(*field), "AB1-");
    Press(VK_BACK);
    EXPECT_EQ(FieldText(*field), "AB1");
    Press(VK_HOME);
    Press(VK_DELETE);
    EXPECT_EQ(FieldText(*field), "B1");
    EXPECT_EQ(Value("NAME"), "") << "made empty at the page's start; commits only on Enter, Tab or leaving";
    Press(VK_RETURN);
    EXPECT_EQ(Value("NAME"), "B1");
    EXPECT_EQ(Focus(), nullptr);
}

TEST_F(TextInputTest, AnObjectThatIsNoFieldTakesNoFocusNorText) {
    VRSPlayerText* text = AddField(1, 0xBE);
    Show();
    Click(*text);
    EXPECT_EQ(Focus(), nullptr);
    Type("ab");
    EXPECT_EQ(FieldText(*text), "");
}

TEST_F(TextInputTest, TheLengthLimitRefusesTypingButNotPasting) {
    const ClipboardTurn turn;
    VRSPlayerText* field = AddField(1, Letters, "Short", 5);
    Show();
    Click(*field);
    Type("abcdefg");
    EXPECT_EQ(FieldText(*field), "abcde");
    field->SelectAll();
    Type("z");
    EXPECT_EQ(FieldText(*field), "abcde") << "a sixth character over a selection";
    field->Copy();
    Press(VK_END);
    field->Paste();
    EXPECT_EQ(FieldText(*field), "abcdeabcde");
}

TEST_F(TextInputTest, CutCopyAndPasteGoThroughTheClipboard) {
    const ClipboardTurn turn;
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    Click(*field);
    Type("hello world");
    Press(VK_HOME);
    for (int i = 0; i < 5; ++i)
        Press(VK_RIGHT, {VK_SHIFT});
    PressCharacter(3, {VK_CONTROL});
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "hello");
    GlobalUnlock(data);
    CloseClipboard();
    PressCharacter(24, {VK_CONTROL});
    EXPECT_EQ(FieldText(*field), " world");
    Press(VK_END);
    PressCharacter(22, {VK_CONTROL});
    EXPECT_EQ(FieldText(*field), " worldhello");
    Press(VK_HOME, {VK_SHIFT});
    Press(VK_DELETE, {VK_SHIFT});
    EXPECT_EQ(FieldText(*field), "");
    Press(VK_INSERT, {VK_SHIFT});
    EXPECT_EQ(FieldText(*field), " worldhello");
}

// A clipboard text without its terminator ends with its block.
TEST_F(TextInputTest, PastingStaysInsideTheClipboardBlock) {
    const ClipboardTurn turn;
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    Click(*field);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(memory), "xyz", 3);
    GlobalUnlock(memory);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
    field->Paste();
    const std::string text = FieldText(*field);
    EXPECT_EQ(text.substr(0, 2), "xy");
    EXPECT_LE(text.size(), 3u);
}

namespace {

constexpr uint32_t Moving = Letters | Flags::TabMovesFocus | Flags::EnterMovesFocus | Flags::KeyTriggerOnFocusLoss;

} // namespace

// Tab's focus loss fires key trigger 13, Enter's does not; either commits.
TEST_F(TextInputTest, TabShiftTabAndEnterMoveTheFocusRound) {
    VRSPlayerText* first = AddField(1, Moving, "One");
    VRSPlayerText* second = AddField(2, Moving, "Two");
    VRSPlayerText* third = AddField(3, Moving, "Three");
    Show();
    first->TakeFocus();
    Fired();
    Type("a");
    Type("\t");
    EXPECT_EQ(Focus(), second);
    EXPECT_EQ(Value("One"), "a");
    EXPECT_EQ(Fired(), std::vector<int32_t>{TriggerThirteen});
    Type("b");
    Press(VK_RETURN);
    EXPECT_EQ(Focus(), third);
    EXPECT_EQ(Value("Two"), "b");
    EXPECT_EQ(Fired(), std::vector<int32_t>{TriggerThirteen}) << "the key's own trigger alone";
    EXPECT_NE(second->GetTextProperties().editFlags & Flags::KeyTriggerOnFocusLoss, 0u);
    Type("\t");
    EXPECT_EQ(Focus(), first) << "the last field wraps to the first";
    PressCharacter('\t', {VK_SHIFT});
    EXPECT_EQ(Focus(), third) << "Shift+Tab on the first goes to the last";
    EXPECT_FALSE(first->IsFocused());
}

// Enter without 0x800 leaves the bit unset after its focus move.
TEST_F(TextInputTest, EnterGivesNoFieldTheFocusLossTrigger) {
    VRSPlayerText* first = AddField(1, Letters | Flags::EnterMovesFocus);
    AddField(2, Letters);
    Show();
    first->TakeFocus();
    Press(VK_RETURN);
    EXPECT_EQ(first->GetTextProperties().editFlags & Flags::KeyTriggerOnFocusLoss, 0u);
}

TEST_F(TextInputTest, ALineFeedIsTypedEvenInASingleLineField) {
    VRSPlayerText* single = AddField(1, Letters);
    Show();
    single->TakeFocus();
    Type("a");
    EXPECT_FALSE(view.OnChar(13, 0) && FieldText(*single) != "a");
    EXPECT_EQ(FieldText(*single), "a");
    PressCharacter(10, {VK_CONTROL});
    EXPECT_EQ(FieldText(*single), "a\n");
}

TEST_F(TextInputTest, ShiftedArrowsSelectAndPlainOnesCollapse) {
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    field->TakeFocus();
    Type("abcd");
    Press(VK_LEFT, {VK_SHIFT});
    Press(VK_LEFT, {VK_SHIFT});
    int32_t start = 0, end = 0;
    ASSERT_TRUE(field->GetSelection(start, end));
    KTString selected;
    field->GetSelectedText(selected);
    EXPECT_STREQ(selected.CStr(), "cd");
    Press(VK_LEFT);
    int32_t caret = 0;
    ASSERT_TRUE(field->GetCaret(caret));
    EXPECT_EQ(caret, start);
    Press(VK_HOME, {VK_CONTROL, VK_SHIFT});
    Press(VK_END, {VK_CONTROL});
    ASSERT_TRUE(field->GetCaret(caret));
    EXPECT_EQ(caret, 2 * field->GetLength() - 2) << "before the last character";
}

TEST_F(TextInputTest, TheFieldLoadsItsVariableAndFollowsItsChangesInAnyCase) {
    Variables().FindOrCreate(KTString("Name")).SetString(KTString("old"));
    VRSPlayerText* field = AddField(1, Letters, "Name");
    Show();
    EXPECT_EQ(FieldText(*field), "old");
    Variables().FindOrCreate(KTString("NAME")).SetString(KTString("new"));
    Broadcast("NAME");
    EXPECT_EQ(FieldText(*field), "new");
    Variables().FindOrCreate(KTString("Other")).SetString(KTString("other"));
    Broadcast("Other");
    EXPECT_EQ(FieldText(*field), "new");
}

TEST_F(TextInputTest, CommittingDoesNotReloadTheField) {
    VRSPlayerText* field = AddField(1, Letters | Flags::CommitEveryChange, "Typed");
    Show();
    field->TakeFocus();
    Type("xy");
    EXPECT_EQ(Value("Typed"), "xy");
    EXPECT_EQ(FieldText(*field), "xy");
    EXPECT_TRUE(field->GetTextProperties().IsInputField()) << "an input field again after storing";
}

TEST_F(TextInputTest, AMouseDragSelectsWithTheCaptureHeld) {
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    field->TakeFocus();
    Type("abcdefgh");
    Send({LeftDown, 0, 3});
    EXPECT_TRUE(field->IsSelecting());
    Send({Move, 39, 3});
    Type("z");
    EXPECT_EQ(FieldText(*field), "abcdefgh") << "keys wait while the mouse selects";
    Send({LeftUp, 39, 3});
    EXPECT_FALSE(field->IsSelecting());
    KTString selected;
    field->GetSelectedText(selected);
    EXPECT_FALSE(std::string(selected.CStr()).empty());
}

// A hide in the middle of a mouse selection ends it: keys reach the field
// again once it is shown and focused.
TEST_F(TextInputTest, HidingDuringASelectionEndsIt) {
    VRSPlayerText* field = AddField(1, Letters);
    Show();
    Send({LeftDown, 2, 3});
    ASSERT_TRUE(field->IsSelecting());
    Deliver(*field, VRSActionCode::Hide, 0, 0);
    Tick();
    EXPECT_FALSE(field->IsSelecting());
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Focus(), nullptr);
    Deliver(*field, VRSActionCode::Show, 0, 0);
    Tick();
    field->TakeFocus();
    Type("k");
    EXPECT_EQ(FieldText(*field), "k");
}

TEST_F(TextInputTest, AFieldTakesTheFocusWhenThePageStarts) {
    VRSPlayerText* field = AddField(1, Letters | Flags::FocusWhenShown);
    Show();
    EXPECT_EQ(Focus(), field);
    EXPECT_TRUE(field->IsFocused());
}

namespace {

// What the layout shows: the laid-out runs of every line.
std::string ShownText(VRSText& text) {
    std::string out;
    const std::vector<KTRichTextLine>& lines = text.GetLines();
    for (size_t i = 0; i < lines.size(); ++i)
        for (const KTRichTextRun* run = lines[i].firstRun; run && run != text.GetLineEnd(int32_t(i)); run = run->next)
            out += run->GetText();
    return out;
}

} // namespace

class TextVariableFieldTest : public TextInputTest {
protected:
    VRSPlayerText* AddVariableText(uint32_t editFlags) {
        TextFields fields;
        fields.rtf = "{\\rtf1 ab{\\id-1 [Who]}cd}";
        fields.editFlags = editFlags;
        fields.hotSpot.graphical.right = 40, fields.hotSpot.graphical.bottom = 20;
        return Read<VRSPlayerText>(4, 1, [&](FolderWriter& folder) { WriteTextRecord(folder, fields); });
    }
};

TEST_F(TextVariableFieldTest, ShowsNothingWithoutItsVariableAndItsValueAfter) {
    VRSPlayerText* text = AddVariableText(0);
    Show();
    EXPECT_EQ(ShownText(*text), "abcd\n");
    Variables().FindOrCreate(KTString("WHO")).SetString(KTString("you"));
    Broadcast("WHO");
    EXPECT_EQ(ShownText(*text), "abyoucd\n");
}

// Positions count half characters: "ab" is 0 to 3, the field's "[Who]" 4
// to 13, "cd" from 14.
TEST_F(TextVariableFieldTest, ArrowsStepOverAVariableField) {
    VRSPlayerText* field = AddVariableText(Letters);
    Show();
    field->TakeFocus();
    for (int i = 0; i < 3; ++i)
        Press(VK_RIGHT);
    int32_t caret = 0;
    ASSERT_TRUE(field->GetCaret(caret));
    EXPECT_EQ(caret, 14);
    Press(VK_LEFT);
    ASSERT_TRUE(field->GetCaret(caret));
    EXPECT_EQ(caret, 3);
    Press(VK_RIGHT, {VK_SHIFT});
    int32_t start = 0, end = 0;
    ASSERT_TRUE(field->GetSelection(start, end));
    EXPECT_EQ(end, 13) << "the selection takes the field whole";
}
