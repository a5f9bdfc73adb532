#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"
#include "foundation/VRSRect.h"

// The mouse and focus actions a view hands to the objects under the mouse
// (codes 2 to 8, 16, 17 and 22): the mouse position in page coordinates, the
// page rectangle of the view and the modifier keys held.
//
// Stored form, rarely used: the base fields, then the rect (4 x i32) and the
// point (2 x i32), each value the record lacks 0.
class VRSGraphicalObjectAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 2);

    // Modifier bits, each set while its key is held.
    enum Modifier : uint32_t { Ctrl = 1, Alt = 2, Shift = 4 };

    VRSGraphicalObjectAction() : VRSGraphicalObjectAction(ClassCode, 0) {}
    // Point (-1, -1), the given rect or (0, 0, -1, -1), no modifiers.
    VRSGraphicalObjectAction(VRSClassCode classCode, int32_t instance, const VRSRect* rect = nullptr);
    VRSGraphicalObjectAction(const VRSGraphicalObjectAction& other) = default;
    ~VRSGraphicalObjectAction() override;

    VRSGraphicalObjectAction* Clone() const override;

    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    void SetPoint(int32_t newX, int32_t newY) {
        x = newX;
        y = newY;
    }
    const VRSRect& GetRect() const { return rect; }
    uint32_t GetModifiers() const { return modifiers; }
    void SetModifiers(uint32_t bits) { modifiers = bits; }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    int32_t x = -1;
    int32_t y = -1;
    VRSRect rect{0, 0, -1, -1};
    uint32_t modifiers = 0;
};
