/*
 * Checks how variables keep their text, how a list finds, clears and refreshes them, and who hears
 * of a change. Most list cases attach a NoticeRecorder, which logs each change in order and can
 * call back into the list while a notice is running. The VariableNotice cases cover the path
 * through a player, where a change arrives as an action at an object on the page shown. The order
 * and number of the notices are part of what is compared, so an extra or missing notice fails a
 * case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSVariableChangedAction.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableBroadcaster.h"
#include "core/state/VRSVariableList.h"
#include "core/state/VRSVariableNotifier.h"
#include "foundation/KTAutoPtr.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"

namespace {

std::string Std(const KTString& text) { return std::string(text.CStr(), size_t(text.GetLength())); }

// Keeps every notice as "name=value" with the value the variable held while
// its notice ran.
class NoticeRecorder : public VRSVariableNotifier {
public:
    // The entry is logged before the hook runs, so whatever the hook does to the list cannot
    // change what was recorded for this notice.
    void VariableChanged(const VRSVariable& variable) override {
        notices.push_back(Std(variable.GetName()) + "=" + Std(variable.GetString()));
        if (onNotice)
            onNotice(variable);
    }
    std::vector<std::string> notices;
    // Empty unless a case sets it; cases use it to look up or create variables in the middle of
    // Clear.
    std::function<void(const VRSVariable&)> onNotice;
};

// Takes the calendar's own numbers and turns them into those of tm, which counts years from 1900
// and months from 0: 2024 and 3 become 124 and 2. The weekday counts from Sunday as 0 and is not
// worked out from the date, so the caller must pass one that fits.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second, int weekday) {
    std::tm time = {};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_wday = weekday;
    return time;
}

} // namespace

TEST(VariableList, NamesMatchIgnoringTheCaseOfAToZOnly) {
    NoticeRecorder recorder;
    // The list keeps a pointer to the recorder, so the recorder is declared first and outlives it.
    VRSVariableList list(&recorder);
    VRSVariable& score = list.FindOrCreate("SCORE_VALUE");
    EXPECT_EQ(&list.FindOrCreate("score_value"), &score);
    EXPECT_EQ(list.Find("Score_Value"), &score);
    EXPECT_EQ(Std(score.GetName()), "SCORE_VALUE");
    EXPECT_EQ(Std(score.GetString()), "");

    // The bytes 0xC9 and 0xE9 differ by 0x20, just as "A" and "a" do. Folding that bit for every
    // byte would make the two names equal; here the T between them is the one letter whose case
    // may differ.
    VRSVariable& accented = list.FindOrCreate("\xc9T\xc9");
    EXPECT_NE(list.Find("\xe9T\xe9"), &accented);
    EXPECT_EQ(list.Find("\xc9t\xc9"), &accented);
    EXPECT_EQ(list.Find("SCORE_VALUE2"), nullptr);
    // The failed lookups above added nothing: the two variables are the ones FindOrCreate made.
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(recorder.notices.empty()); // making a variable tells nothing
}

// Leading white space and one sign are accepted, a digit must follow the sign directly ("- 5"
// gives 0), and reading stops at the first other character. Numbers out of range stop at the
// limits, so "99999999999" gives 2147483647. The lowest value is written as -2147483647 - 1
// because 2147483648 does not fit an int.
TEST(Variable, GetIntegerReadsTheLeadingNumber) {
    const struct {
        const char* value;
        int32_t number;
    } cases[] = {
        {" 42abc", 42}, {"abc", 0},         {"", 0},           {"-7", -7},          {"+3", 3},
        {"1 2", 1},     {"- 5", 0},         {"\t\n9", 9},      {"007", 7},          {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},  {"2147483647", 2147483647},             {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        // A variable made on its own belongs to no list and has no notifier; setting it must work
        // all the same.
        VRSVariable variable("v");
        variable.SetString(c.value);
        EXPECT_EQ(variable.GetInteger(), c.number) << '"' << c.value << '"';
    }
}

TEST(Variable, EverySetterNotifiesEvenWhenTheTextStaysTheSame) {
    NoticeRecorder recorder;
    VRSVariableList list(&recorder);
    VRSVariable& v = list.FindOrCreate("Answer");
    v.SetString("a");
    v.SetString("a");
    v.SetInteger(-2147483647 - 1);
    // Numbers are kept as text, so appending to the lowest integer gives "-2147483648x".
    v.AppendString("x");
    v.SetInteger(0);
    const std::vector<std::string> expected = {"Answer=a", "Answer=a", "Answer=-2147483648", "Answer=-2147483648x",
                                               "Answer=0"};
    EXPECT_EQ(recorder.notices, expected);
}

TEST(VariableList, ClearEmptiesAndNotifiesEachVariableWhileItCanStillBeFound) {
    NoticeRecorder recorder;
    VRSVariableList list(&recorder);
    for (const char* name : {"A", "b", "C"})
        list.FindOrCreate(name).SetString("set");
    // Drops the three "set" notices, so that what follows comes from Clear alone.
    recorder.notices.clear();

    std::vector<std::string> foundDuringNotice;
    recorder.onNotice = [&](const VRSVariable& variable) {
        VRSVariable* found = list.Find(variable.GetName());
        foundDuringNotice.push_back(found == &variable ? "itself" : "other");
        // C is still there during all three notices, as it is the last to go, so this call finds
        // it and makes nothing new.
        list.FindOrCreate("C"); // a lookup walks the list inside the notice
    };
    list.Clear();
    const std::vector<std::string> expected = {"A=", "b=", "C="};
    EXPECT_EQ(recorder.notices, expected);
    EXPECT_EQ(foundDuringNotice, std::vector<std::string>(3, "itself"));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Find("A"), nullptr);
}

TEST(VariableList, ClearEndsEmptyWhenNoticesMakeNewVariables) {
    NoticeRecorder recorder;
    VRSVariableList list(&recorder);
    list.FindOrCreate("first");
    list.FindOrCreate("second");
    int made = 0;
    // Each notice makes one more variable. If Clear also notified those, it would never finish;
    // instead "made0" and "made1" disappear without a notice of their own.
    recorder.onNotice = [&](const VRSVariable&) { list.FindOrCreate(("made" + std::to_string(made++)).c_str()); };
    list.Clear();
    const std::vector<std::string> expected = {"first=", "second="};
    EXPECT_EQ(recorder.notices, expected);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(list.GetCount(), 0);
}

// An object that reads its variables again on every change notice makes
// the ones already deleted anew; every variable that was there still hears
// its own notice.
TEST(VariableList, ClearReachesEveryVariableWhenNoticesMakeDeletedOnesAgain) {
    NoticeRecorder recorder;
    VRSVariableList list(&recorder);
    const char* const names[] = {"A", "B", "C", "D"};
    for (const char* name : names)
        list.FindOrCreate(name).SetString("set");
    recorder.notices.clear();
    // By the time of the notice for B, A has been deleted and this loop makes it again. The new A
    // must neither push B, C or D out of their turn nor get a second "A=", and it must be gone at
    // the end.
    recorder.onNotice = [&](const VRSVariable&) {
        for (const char* name : names)
            list.FindOrCreate(name);
    };
    list.Clear();
    const std::vector<std::string> expected = {"A=", "B=", "C=", "D="};
    EXPECT_EQ(recorder.notices, expected);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(VariableList, DestructionSendsNoNotice) {
    NoticeRecorder recorder;
    {
        VRSVariableList list(&recorder);
        list.FindOrCreate("a").SetString("1");
        list.FindOrCreate("b");
    }
    // Both variables still exist when the list goes out of scope, so a destructor that went
    // through Clear would add "a=" and "b=" here.
    EXPECT_EQ(recorder.notices, std::vector<std::string>{"a=1"});
}

TEST(VariableList, SystemVariablesAreWrittenOnlyWhenTheyChange) {
    NoticeRecorder recorder;
    VRSVariableList list(&recorder);
    // The elapsed time is in milliseconds and is cut to whole seconds, so 5999 gives 5. All eight
    // variables are new at this point, so each one is written.
    list.UpdateSystemVariables(5999, LocalTime(2024, 3, 7, 9, 5, 3, 4));
    const std::vector<std::string> first = {
        "PUBLICATION_TIME=5",  "SYSTEM_TIME_DAY=Thu",    "SYSTEM_TIME_MONTH=Mar", "SYSTEM_TIME_DATE=07",
        "SYSTEM_TIME_HOUR=09", "SYSTEM_TIME_MINUTE=05", "SYSTEM_TIME_SECOND=03", "SYSTEM_TIME_YEAR=2024",
    };
    EXPECT_EQ(recorder.notices, first);

    // The rows build on each other: each lists just what differs from the row before, so they
    // cannot be reordered. 5000 is still second 5 and gives no notice, and the step to 31 December
    // leaves out the year because it is still 2024. The last row uses the largest uint32_t, which
    // must be divided as unsigned to give 4294967.
    const struct {
        uint32_t elapsed;
        std::tm time;
        std::vector<std::string> notices;
    } steps[] = {
        {5000, LocalTime(2024, 3, 7, 9, 5, 3, 4), {}},
        {6000, LocalTime(2024, 3, 7, 9, 5, 4, 4), {"PUBLICATION_TIME=6", "SYSTEM_TIME_SECOND=04"}},
        {6000, LocalTime(2024, 12, 31, 23, 59, 59, 2),
         {"SYSTEM_TIME_DAY=Tue", "SYSTEM_TIME_MONTH=Dec", "SYSTEM_TIME_DATE=31", "SYSTEM_TIME_HOUR=23",
          "SYSTEM_TIME_MINUTE=59", "SYSTEM_TIME_SECOND=59"}},
        {6000, LocalTime(2025, 1, 1, 0, 0, 0, 3),
         {"SYSTEM_TIME_DAY=Wed", "SYSTEM_TIME_MONTH=Jan", "SYSTEM_TIME_DATE=01", "SYSTEM_TIME_HOUR=00",
          "SYSTEM_TIME_MINUTE=00", "SYSTEM_TIME_SECOND=00", "SYSTEM_TIME_YEAR=2025"}},
        {4294967295u, LocalTime(2025, 1, 1, 0, 0, 0, 3), {"PUBLICATION_TIME=4294967"}},
    };
    for (const auto& step : steps) {
        recorder.notices.clear();
        list.UpdateSystemVariables(step.elapsed, step.time);
        EXPECT_EQ(recorder.notices, step.notices) << step.elapsed;
    }

    // The refresh compares with the text the variable holds now, not with the time it last wrote.
    // The same time as in the last row therefore still restores the changed value.
    list.FindOrCreate("publication_time").SetString("changed by the publication");
    recorder.notices.clear();
    list.UpdateSystemVariables(4294967295u, LocalTime(2025, 1, 1, 0, 0, 0, 3));
    EXPECT_EQ(recorder.notices, std::vector<std::string>{"PUBLICATION_TIME=4294967"});
}

namespace {

// The notices that reached an object of the page shown: "name=value", with
// the value the variable held while the object handled the notice.
struct ShownObject {
    ShownObject() : page(MakeClassCode(0, 4), 1) {
        object = new TestReceiver(VRSObjectCode(1, 2, 5), VRSObjectCode(0, 3, 1), page.GetCode());
        page.InsertAfter(object, nullptr);
        // The handler captures this, so a ShownObject has to stay where it was built; a copy would
        // go on writing to the first one. ASSERT_NE leaves the handler early if any other kind of
        // action arrives.
        object->onReceive = [this](VRSObjectAction& action, VRSActionContext&) {
            auto* notice = dynamic_cast<VRSVariableChangedAction*>(&action);
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->GetActionCode(), 803);
            EXPECT_EQ(notice->GetReceiverCode(), object->GetCode());
            // The notice carries the name and not the value, so the value is looked up while the
            // notice is being handled. "(gone)" would show that the variable had been removed
            // before its notice arrived.
            VRSVariable* variable = player.GetVariables()->Find(notice->GetName());
            notices.push_back(Std(notice->GetName()) + "=" + (variable ? Std(variable->GetString()) : "(gone)"));
        };
        player.AddTestView(1)->Show(&page);
    }

    // Members are built in this order and destroyed in reverse, so the clock is there before the
    // player and the page and outlasts both.
    TestClock clock{1000};
    TestPlayer player;
    VRSPlayerPage page;
    TestReceiver* object;
    std::vector<std::string> notices;
};

} // namespace

TEST(VariableNotice, EveryChangeOfThePlayersVariablesReachesTheObjectsShown) {
    ShownObject shown;
    VRSVariableList& variables = *shown.player.GetVariables();
    VRSVariable& answer = variables.FindOrCreate("Answer");
    answer.SetString("a");
    answer.SetString("a");
    answer.AppendString("b");
    answer.SetInteger(7);
    variables.FindOrCreate("other");
    // "other" was created without a notice and held no text, yet clearing reports it as well,
    // which gives the last entry below.
    variables.Clear();
    const std::vector<std::string> expected = {"Answer=a", "Answer=a", "Answer=ab", "Answer=7", "Answer=", "other="};
    EXPECT_EQ(shown.notices, expected);
}

TEST(VariableNotice, ChangesMadeWithoutAnApplicationTellNobody) {
    // No player is created in this case, so the broadcaster has nobody to tell; the change itself
    // must still go through.
    VRSVariableBroadcaster broadcaster;
    VRSVariableList list(&broadcaster);
    list.FindOrCreate("alone").SetString("x");
    EXPECT_EQ(Std(list.Find("alone")->GetString()), "x");
}

TEST(VariableNotice, AClonedNoticeKeepsTheName) {
    VRSVariableChangedAction notice("SCORE_VALUE");
    notice.SetViewCode(VRSObjectCode(0, 3, 1));
    // The caller owns the clone, and the KTAutoPtr frees it. It comes back as the base type, so
    // the cast below also checks that the derived type was kept.
    KTAutoPtr<VRSObjectAction> clone(notice.Clone());
    auto* copy = dynamic_cast<VRSVariableChangedAction*>(clone.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Std(copy->GetName()), "SCORE_VALUE");
    EXPECT_EQ(copy->GetActionCode(), 803);
    EXPECT_EQ(copy->GetViewCode(), VRSObjectCode(0, 3, 1));
}

// The refresh of the main loop takes the local time itself.
TEST(VariableList, TheRefreshWithTheLocalTimeNowWritesEveryClockVariable) {
    NoticeRecorder recorder;
    VRSVariableList list(&recorder);
    list.UpdateSystemVariables(12345);
    // Stops the case if the count is wrong, since the next line indexes the notices and the
    // lookups below need every clock variable to exist.
    ASSERT_EQ(recorder.notices.size(), 8u);
    EXPECT_EQ(recorder.notices[0], "PUBLICATION_TIME=12");

    // The time of the run is not known in advance, so the values below are checked for their form:
    // a listed name, or the right number of digits.
    const std::vector<std::string> weekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto value = [&](const char* name) { return Std(list.Find(name)->GetString()); };
    // The exact length makes the leading zero compulsory: "07" passes for two digits and "7" does
    // not.
    const auto digits = [](const std::string& text, size_t count) {
        return text.size() == count && text.find_first_not_of("0123456789") == std::string::npos;
    };
    EXPECT_NE(std::find(weekdays.begin(), weekdays.end(), value("SYSTEM_TIME_DAY")), weekdays.end());
    EXPECT_NE(std::find(months.begin(), months.end(), value("SYSTEM_TIME_MONTH")), months.end());
    for (const char* name : {"SYSTEM_TIME_DATE", "SYSTEM_TIME_HOUR", "SYSTEM_TIME_MINUTE", "SYSTEM_TIME_SECOND"})
        EXPECT_TRUE(digits(value(name), 2)) << name << " " << value(name);
    EXPECT_TRUE(digits(value("SYSTEM_TIME_YEAR"), 4)) << value("SYSTEM_TIME_YEAR");
}
