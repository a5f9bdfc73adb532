// objects/controls/: Controls: hot spots, buttons and scroll bars, the objects that turn the mouse and the keys into
// their triggers. Start with VRSHotSpot, then VRSButton.

#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"
#include "objects/graphical/VRSGraphicalObject.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"

class VRSGraphicalObjectAction;
class VRSKeyboardObjectAction;
class VRSRunView;

// The clickable page object: it turns the mouse and key actions of its view
// into mouse and keyboard triggers that fire its events, keeps the state of
// the pointer over it, and repeats a held click when its record asks for it.
// Each input handler answers whether the input stops there; the record's
// pass-through flags let it go on to the objects behind.
class VRSHotSpot : public VRSGraphicalObject {
public:
    // The graphical record with the input fields appended, all in a keyless
    // entry of its own: the next child entry of the folder open at Read.
    class VRSHotSpotProperties : public VRSGraphicalObjectProperties {
    public:
        // Pass-through flags: a set bit lets that input go on behind.
        static constexpr uint8_t PassDowns = 0x01;
        static constexpr uint8_t PassUps = 0x02;
        static constexpr uint8_t PassMoves = 0x10;
        static constexpr uint8_t PassLeftDoubleClicks = 0x20;
        static constexpr uint8_t PassRightDoubleClicks = 0x40;

        VRSHotSpotProperties();
        ~VRSHotSpotProperties() override;

        // Opens the entry with its data block and closes it again, also when
        // the read raises. Only the auto-repeat switch may be missing.
        void Read(VRSCompiledFile& file) override;
        void CopyFrom(const VRSObjectProperties& other) override;

        uint8_t passThrough = 0xFF;
        // Over the object; while a button is held over it (empty: the first).
        VRSExternalResourceIdentifier cursor;
        VRSExternalResourceIdentifier heldCursor;
        bool autoRepeat = false;
    };

    // A step of a held button's repeat, posted by the hot spot to itself.
    class VRSHotspotAutoRepeatObjectAction : public VRSObjectAction {
    public:
        VRSHotspotAutoRepeatObjectAction(int32_t repeatId, bool rightButton, uint16_t modifiers, POINT point);

        VRSHotspotAutoRepeatObjectAction* Clone() const override;

        int32_t repeatId;
        bool rightButton;
        // Trigger modifier bits (VRSMouseTrigger::Modifier).
        uint16_t modifiers;
        POINT point;
    };

    // Where the pointer is.
    enum PointerState : int32_t { LeftHeld = 0, RightHeld = 1, Inside = 2, Outside = 3 };

    static constexpr uint32_t FirstRepeatDelay = 400;
    static constexpr uint32_t RepeatDelay = 100;

    using VRSGraphicalObject::VRSGraphicalObject;
    // The graphical copy; the pointer outside and no repeat.
    VRSHotSpot(const VRSHotSpot& other);
    ~VRSHotSpot() override;

    VRSHotSpotProperties* GetProperties() override = 0;

    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    // Hidden, or its page instance gone, the object lets go of the pointer:
    // no repeat runs on, and it holds neither the focus nor the capture.
    void Hide(int32_t depth) override;
    void EndPageInstance(bool active) override;

    virtual bool IsEnabled() { return true; }
    virtual bool HitTest(int32_t x, int32_t y);

    PointerState GetPointerState() const { return pointerState; }

protected:
    // The input handlers; each answers whether the input was consumed.
    virtual bool OnLeftDown(const VRSGraphicalObjectAction& action);
    virtual bool OnLeftUp(const VRSGraphicalObjectAction& action);
    virtual bool OnLeftDoubleClick(const VRSGraphicalObjectAction& action);
    virtual bool OnRightDown(const VRSGraphicalObjectAction& action);
    virtual bool OnRightUp(const VRSGraphicalObjectAction& action);
    virtual bool OnRightDoubleClick(const VRSGraphicalObjectAction& action);
    virtual bool OnMouseMove(const VRSGraphicalObjectAction& action);
    virtual bool OnKeyDown(const VRSKeyboardObjectAction& action);
    virtual bool OnKeyUp(const VRSKeyboardObjectAction& action);
    virtual bool OnChar(const VRSKeyboardObjectAction& action);

    // The triggers, with trigger modifier bits.
    virtual void FireLeftDown(uint16_t modifiers);
    virtual void FireLeftUp(uint16_t modifiers);
    virtual void FireLeftDoubleClick(uint16_t modifiers);
    virtual void FireRightDown(uint16_t modifiers);
    virtual void FireRightUp(uint16_t modifiers);
    virtual void FireRightDoubleClick(uint16_t modifiers);
    virtual void FireEnter(uint16_t modifiers);
    virtual void FireLeave(uint16_t modifiers);
    virtual void FireKeyDown(uint16_t key);
    virtual void FireKeyUp(uint16_t key) {}
    virtual void FireChar(uint16_t key) {}

    // The press that repeats now; -1 when none does.
    int32_t GetRepeatId() const { return repeatId; }
    // The view shows the record's cursor, or its held cursor (the cursor
    // when the record has none), at its next update.
    void RequestCursor();
    void RequestHeldCursor();

private:
    bool ReceiveMouse(const VRSGraphicalObjectAction& action);
    bool ReceiveKey(const VRSKeyboardObjectAction& action);
    bool Down(const VRSGraphicalObjectAction& action, bool rightButton);
    // The up of the button held fires its up trigger over the object.
    bool Up(const VRSGraphicalObjectAction& action, bool rightButton);
    // Starts a repeat of the button when the record asks for one.
    void StartRepeat(bool rightButton, uint16_t modifiers, const VRSGraphicalObjectAction& action);
    void PostRepeat(uint32_t delay, bool rightButton, uint16_t modifiers, POINT point);
    void Repeat(const VRSHotspotAutoRepeatObjectAction& step);
    // A button up while the other button, or none, is held.
    bool UpWithoutItsDown(const VRSGraphicalObjectAction& action);
    bool Leave(uint16_t modifiers);
    // True when the flag's input is not to go on behind.
    bool Consumes(uint8_t passFlag);
    void StopPointer();

    PointerState pointerState = Outside;
    int32_t repeatId = -1;
    int32_t repeatCounter = 0;
};
