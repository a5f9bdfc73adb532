#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"
#include "vrsfile/VRSString.h"

// Stores information (action code 802) at the score manager {0,0,4}: a text
// made from its source goes into a variable, a plain text file, both or
// neither.
//
// Stored form: the base fields, then the source kind (u8), the source text,
// the target file name, ask for the file (u8), the target variable name and
// replace (u8), all required; then the four folder and naming flags (u8),
// each one in a guard of its own, false when missing.
class VRSStoreInfoObjectAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 19);

    enum SourceKind : uint8_t {
        SourceText = 0,     // the source text itself
        SourceVariable = 1, // the value of the variable it names
        SourceFile = 2,     // the contents of the text file it names
        SourceExpression = 3,
        SourceProgram = 4, // run as assignments; nothing is stored
    };

    struct Properties {
        uint8_t sourceKind = SourceText;
        VRSString sourceText;
        // Empty: no file is written.
        VRSString targetFile;
        bool askForFile = false;
        // Empty: no variable is written.
        VRSString targetVariable;
        // False: the text is added at the end of the variable and the file.
        bool replace = false;
        // False: the publication's folder.
        bool sourceInTemporaryFolder = false;
        bool targetInTemporaryFolder = false;
        // The text names a variable whose value is the file name.
        bool sourceNamedByVariable = false;
        bool targetNamedByVariable = false;
    };

    VRSStoreInfoObjectAction() : VRSObjectAction(ClassCode, 0) {}
    VRSStoreInfoObjectAction(const VRSStoreInfoObjectAction& other) = default;
    ~VRSStoreInfoObjectAction() override;

    VRSStoreInfoObjectAction* Clone() const override;

    const Properties& GetProperties() const { return properties; }
    Properties& GetProperties() { return properties; }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    Properties properties;
};
