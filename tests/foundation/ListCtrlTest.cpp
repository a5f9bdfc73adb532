#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "foundation/KTListCtrl.h"

namespace {

// Notes the handler that a notification reached.
class RecordingList : public KTListCtrl {
public:
    bool OnSelChange() override { return Note("selection change"); }
    bool OnDblClk() override { return Note("double click"); }
    bool OnSelCancel() override { return Note("selection cancelled"); }
    bool OnSetFocus() override { return Note("focus gained"); }
    bool OnKillFocus() override { return Note("focus lost"); }

    std::string called;

private:
    bool Note(const char* handler) {
        called = handler;
        return true;
    }
};

// A list box of several selections in a window of its own.
class ListCtrlTest : public testing::Test {
protected:
    void SetUp() override {
        listBox = CreateWindowA("LISTBOX", "", LBS_MULTIPLESEL, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(listBox, nullptr);
        list.SetWindow(listBox);
    }
    void TearDown() override { DestroyWindow(listBox); }

    void AddItems(int count) {
        for (int item = 0; item < count; ++item)
            ASSERT_TRUE(list.AddString(("item " + std::to_string(item)).c_str()));
    }

    HWND listBox = nullptr;
    RecordingList list;
};

} // namespace

TEST_F(ListCtrlTest, AddDeleteAndResetChangeTheCount) {
    AddItems(3);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_TRUE(list.DeleteString(1));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_FALSE(list.DeleteString(5)) << "no such item";
    EXPECT_TRUE(list.ResetContent());
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ListCtrlTest, FirstSelectedIsTheLowestSelectedIndex) {
    AddItems(7);
    EXPECT_EQ(list.GetFirstSelected(), -1) << "none selected";
    SendMessageA(listBox, LB_SETSEL, TRUE, 5);
    SendMessageA(listBox, LB_SETSEL, TRUE, 2);
    EXPECT_EQ(list.GetFirstSelected(), 2);
}

TEST(ListCtrl, FirstSelectedWithoutAListBoxIsNone) {
    KTListCtrl list;
    EXPECT_EQ(list.GetFirstSelected(), -1);
}

TEST_F(ListCtrlTest, NotificationCodeSelectsTheHandler) {
    struct Case {
        WORD code;
        const char* handler;
    };
    const Case cases[] = {
        {LBN_SELCHANGE, "selection change"}, {LBN_DBLCLK, "double click"}, {LBN_SELCANCEL, "selection cancelled"},
        {LBN_SETFOCUS, "focus gained"},      {LBN_KILLFOCUS, "focus lost"},
    };
    for (const Case& c : cases) {
        list.called.clear();
        // Another control id changes nothing: the owner passes this list's notifications only.
        EXPECT_TRUE(list.HandleNotification(MAKEWPARAM(123, c.code), 0)) << c.handler;
        EXPECT_EQ(list.called, c.handler);
    }
    list.called.clear();
    for (const WORD other : {WORD(0), WORD(6), WORD(LBN_ERRSPACE)})
        EXPECT_FALSE(list.HandleNotification(MAKEWPARAM(123, other), 0)) << other;
    EXPECT_EQ(list.called, "");
}

TEST(ListCtrl, DefaultHandlersAnswerFalse) {
    KTListCtrl list;
    for (const WORD code : {LBN_SELCHANGE, LBN_DBLCLK, LBN_SELCANCEL, LBN_SETFOCUS, LBN_KILLFOCUS})
        EXPECT_FALSE(list.HandleNotification(MAKEWPARAM(1, code), 0)) << code;
}
