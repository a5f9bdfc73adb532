#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"

// Changes or follows the bookmarks (action codes 950 to 955); addressed to
// the publication, which offers it to its bookmarks. The stored page code is
// kept and copied; the bookmarks take the page the action is bound to.
//
// Stored form: the base fields, then the page code, required.
class VRSBookmarkAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 24);

    VRSBookmarkAction() : VRSBookmarkAction(ClassCode, 0) {}
    // The stored page code none (-1,-1,-1).
    VRSBookmarkAction(VRSClassCode classCode, int32_t instance);
    VRSBookmarkAction(const VRSBookmarkAction& other) = default;
    ~VRSBookmarkAction() override;

    VRSBookmarkAction* Clone() const override;

    const VRSObjectCode& GetStoredPage() const { return storedPage; }
    void SetStoredPage(const VRSObjectCode& code) { storedPage = code; }

protected:
    void ReadFields(VRSCompiledFile& file) override;

private:
    VRSObjectCode storedPage; // none
};
