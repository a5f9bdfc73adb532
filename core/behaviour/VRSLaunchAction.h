#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"
#include "vrsfile/VRSString.h"

// Opens a document or starts a program (action code 1000), or opens a web
// address in the system's browser (1001); addressed to the publication,
// which offers it to its launch manager. The second and fifth texts and the
// seventh byte are kept and copied but carry nothing the launch reads.
//
// Stored form: the base fields, then the file, the second text, the folder,
// the parameters, the fifth text, the location word, the seventh byte and
// the quit byte (u8), all required.
class VRSLaunchAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 21);

    struct Properties {
        // 1000: the document or program; 1001: the web address.
        VRSString file;
        VRSString secondText;
        // Where the file lies, read by the location word.
        VRSString folder;
        // 1000: handed to the opened program.
        VRSString parameters;
        VRSString fifthText;
        // "CDROM": the folder is on the CD-ROM drive; "PUBDIR": under the
        // publication's folder; any other word: the folder as it stands.
        VRSString location;
        uint8_t seventhByte = 0;
        // Not 0: the player exits after a successful start.
        uint8_t quitAfterLaunch = 0;
    };

    VRSLaunchAction() : VRSLaunchAction(ClassCode, 0) {}
    VRSLaunchAction(VRSClassCode classCode, int32_t instance);
    VRSLaunchAction(const VRSLaunchAction& other) = default;
    ~VRSLaunchAction() override;

    VRSLaunchAction* Clone() const override;

    const Properties& GetProperties() const { return properties; }
    Properties& GetProperties() { return properties; }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    Properties properties;
};
