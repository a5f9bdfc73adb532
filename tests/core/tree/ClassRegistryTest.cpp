/*
 * Checks how VRSClassRegistry turns a class code into a new object. The tests fill a registry
 * through RegisterClassFactory, call Create, and tell from GetCode or a dynamic_cast which factory
 * ran. Objects that Create returns belong to the caller, so they are held in a KTAutoPtr.
 */
#include <gtest/gtest.h>

#include "core/tree/VRSClassRegistry.h"
#include "foundation/KTAutoPtr.h"

namespace {

class CodeTaking : public VRSCodedObject {
public:
    CodeTaking(VRSClassCode classCode, int32_t instance) : VRSCodedObject(classCode, instance) {}
};

// Takes no code, so its factory has to be CreateFixed. The constructor gives it the code {0,1,0}.
class SelfCoded : public VRSCodedObject {
public:
    SelfCoded() : VRSCodedObject(MakeClassCode(0, 1), 0) {}
};

class Other : public VRSCodedObject {
public:
    Other(VRSClassCode classCode, int32_t instance) : VRSCodedObject(classCode, instance) {}
};

} // namespace

TEST(ClassRegistry, CreatesByClassCodeWithTheFactoryItsRowNames) {
    VRSClassRegistry registry;
    registry.RegisterClassFactory(1, 3, CreateWithCode<CodeTaking>);
    registry.RegisterClassFactory(0, 1, CreateFixed<SelfCoded>);
    registry.RegisterClassFactory(1, 6, CreateWithCode<CodeTaking>);
    const struct {
        VRSClassCode classCode;
        int32_t instance;
        VRSObjectCode expected;
    } cases[] = {
        {MakeClassCode(1, 3), 12, VRSObjectCode(1, 3, 12)},
        {MakeClassCode(1, 6), 8, VRSObjectCode(1, 6, 8)}, // one class under two codes
        {MakeClassCode(0, 1), 55, VRSObjectCode(0, 1, 0)}, // fixed: the instance asked for is ignored
    };
    for (const auto& c : cases) {
        KTAutoPtr<VRSCodedObject> made(registry.Create(c.classCode, c.instance));
        ASSERT_TRUE(made) << std::hex << c.classCode;
        EXPECT_EQ(made->GetCode(), c.expected) << std::hex << c.classCode;
    }
}

TEST(ClassRegistry, UnknownCodesMakeNothingAndHalvesAreNotSwapped) {
    VRSClassRegistry registry;
    registry.RegisterClassFactory(3, 14, CreateWithCode<CodeTaking>);
    // The one row is {3,14}. Finding {14,3} would mean the halves were exchanged, finding {3,15}
    // that the second half was ignored.
    EXPECT_EQ(registry.Create(MakeClassCode(14, 3), 0), nullptr);
    EXPECT_EQ(registry.Create(MakeClassCode(3, 15), 0), nullptr);
    EXPECT_EQ(registry.Create(0, 0), nullptr);
    EXPECT_EQ(VRSClassRegistry().Create(MakeClassCode(3, 14), 0), nullptr);
}

TEST(ClassRegistry, FirstEntryOfACodeWins) {
    VRSClassRegistry registry;
    registry.RegisterClassFactory(2, 0, CreateWithCode<CodeTaking>);
    registry.RegisterClassFactory(2, 0, CreateWithCode<Other>);
    // The second row is stored, not refused, so the count is 2 although Create uses the first.
    EXPECT_EQ(registry.GetCount(), 2);
    KTAutoPtr<VRSCodedObject> made(registry.Create(MakeClassCode(2, 0), 1));
    EXPECT_NE(dynamic_cast<CodeTaking*>(made.Get()), nullptr);
}
