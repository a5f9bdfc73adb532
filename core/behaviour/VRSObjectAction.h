#pragma once
#include <cstdint>

#include "foundation/VRSObjectCode.h"
#include "vrsfile/VRSFileDataObject.h"

class VRSCompiledFile;
class VRSPageInstance;

// An action: who is to receive it (an object, a view or a system receiver
// such as the player {0,0,1}), what it is to do (VRSActionCode), the view and
// page it comes from ({0,0,0} when none) and an extra word that some codes
// take as a parameter. The receiver is found from the three codes when the
// action is delivered, never held. Derived classes add the parameters of
// their codes.
//
// Stored as a record in the folder keyed by its class code: receiver code,
// action code (i32), view code, page code, all required, then the extra word
// (u32) in files of format versions above 0x04000000. A derived record reads
// these fields first, in the same folder, then its own (ReadFields).
class VRSObjectAction : public VRSFileDataObject {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 1);
    static constexpr uint32_t ExtraWordVersion = 0x04000000;

    VRSObjectAction() : VRSObjectAction(ClassCode, 0) {}
    // Receiver, view and page codes {0,0,0}, action code 0, extra word 0.
    VRSObjectAction(VRSClassCode classCode, int32_t instance);
    VRSObjectAction(const VRSObjectAction& other) = default;
    VRSObjectAction& operator=(const VRSObjectAction& other) = default;
    ~VRSObjectAction() override;

    void Read(VRSCompiledFile& file) override;
    bool Validate() override { return true; }
    // A new action of the same class with every field copied, owned by the caller.
    virtual VRSObjectAction* Clone() const;
    // Addresses the action to the showing of its receiver in that page
    // instance: its view and page codes become the instance's.
    virtual void Bind(const VRSPageInstance& instance);

    const VRSObjectCode& GetReceiverCode() const { return receiverCode; }
    void SetReceiverCode(const VRSObjectCode& code) { receiverCode = code; }
    int32_t GetActionCode() const { return actionCode; }
    void SetActionCode(int32_t code) { actionCode = code; }
    const VRSObjectCode& GetViewCode() const { return viewCode; }
    void SetViewCode(const VRSObjectCode& code) { viewCode = code; }
    const VRSObjectCode& GetPageCode() const { return pageCode; }
    void SetPageCode(const VRSObjectCode& code) { pageCode = code; }
    uint32_t GetExtraWord() const { return extraWord; }
    void SetExtraWord(uint32_t word) { extraWord = word; }
    // The player's mark of the drain of its event queue that was given the
    // action without delay; 0 for none. Runtime only, never read from a file.
    uint32_t GetDrainMark() const { return drainMark; }
    void SetDrainMark(uint32_t mark) { drainMark = mark; }

protected:
    // The fields of the record, read from its open folder; a derived class
    // reads the base fields first.
    virtual void ReadFields(VRSCompiledFile& file);

private:
    VRSObjectCode receiverCode{0, 0, 0};
    int32_t actionCode = 0;
    VRSObjectCode viewCode{0, 0, 0};
    VRSObjectCode pageCode{0, 0, 0};
    uint32_t extraWord = 0;
    uint32_t drainMark = 0;
};
