#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"
#include "vrsfile/VRSString.h"

// A command for a browser object (action code 980): go to an address, to
// the address a variable holds, stop, back, forward, home, or look at
// whether the browser is still busy.
//
// Stored form: the base fields, then the command (u8) and the address, both
// required, and the address mode (u8), 0 when missing.
class VRSBrowserAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 25);

    enum Command : uint8_t {
        Navigate = 0,
        NavigateToVariable = 1,
        Stop = 2,
        GoBack = 3,
        GoForward = 4,
        GoHome = 5,
        PollBusy = 6,
    };

    struct Properties {
        uint8_t command = Navigate;
        // The address, or the name of the variable that holds it; empty: the
        // browser's own start address.
        VRSString address;
        // How a relative address is completed: 0 as it stands, 1 on the
        // CD-ROM, 2 in the publication's folder.
        uint32_t addressMode = 0;
    };

    VRSBrowserAction() : VRSBrowserAction(ClassCode, 0) {}
    VRSBrowserAction(VRSClassCode classCode, int32_t instance);
    VRSBrowserAction(const VRSBrowserAction& other) = default;
    ~VRSBrowserAction() override;

    VRSBrowserAction* Clone() const override;

    const Properties& GetProperties() const { return properties; }
    Properties& GetProperties() { return properties; }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    Properties properties;
};
