#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"

// The action between a scroll bar and the text it scrolls: the text reports
// where it stands (VRSActionCode::TargetScrolled: the position ratio of its
// scroll offset and the page ratio of its visible height), the scroll bar
// asks for a position (TargetScrollTo) or a page step.
//
// Stored form: the base fields, then the flags (u16), a second word (u16),
// the position and the page ratios (f64), each in a guard of its own.
class VRSScrollbarObjectAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 13);
    // Flags as sent.
    static constexpr uint16_t PageUp = 0x0002;
    static constexpr uint16_t PageDown = 0x0010;
    static constexpr uint16_t ThumbPosition = 0x0100;
    static constexpr uint16_t TargetPosition = 0x0300;

    VRSScrollbarObjectAction() : VRSScrollbarObjectAction(ClassCode, 0) {}
    // Flags 0, position 0, page a tenth.
    VRSScrollbarObjectAction(VRSClassCode classCode, int32_t instance) : VRSObjectAction(classCode, instance) {}
    VRSScrollbarObjectAction(const VRSScrollbarObjectAction& other) = default;
    ~VRSScrollbarObjectAction() override;

    VRSScrollbarObjectAction* Clone() const override;

    uint16_t GetScrollFlags() const { return scrollFlags; }
    uint16_t GetSecondWord() const { return secondWord; }
    void SetScrollFlags(uint16_t flags, uint16_t second) {
        scrollFlags = flags;
        secondWord = second;
    }
    double GetPosition() const { return position; }
    double GetPage() const { return page; }
    void SetRatios(double newPosition, double newPage) {
        position = newPosition;
        page = newPage;
    }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    uint16_t scrollFlags = 0;
    uint16_t secondWord = 0;
    double position = 0.0;
    double page = 0.1;
};
