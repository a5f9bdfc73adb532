#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"

// The slide actions of a slideshow: show slide n (code 209) and play from
// slide n (210), the slide counted from 0.
//
// Stored form: the base fields, then the slide index (i32, missing: 0).
class VRSFrameStreamObjectAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 26);

    VRSFrameStreamObjectAction() : VRSFrameStreamObjectAction(ClassCode, 0) {}
    // Slide 0.
    VRSFrameStreamObjectAction(VRSClassCode classCode, int32_t instance) : VRSObjectAction(classCode, instance) {}
    VRSFrameStreamObjectAction(const VRSFrameStreamObjectAction& other) = default;
    ~VRSFrameStreamObjectAction() override;

    VRSFrameStreamObjectAction* Clone() const override;

    int32_t GetSlideIndex() const { return slideIndex; }
    void SetSlideIndex(int32_t index) { slideIndex = index; }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    int32_t slideIndex = 0;
};
