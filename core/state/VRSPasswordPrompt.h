#pragma once
#include "foundation/KTString.h"

// Asks the user for a password in the password dialog, for the start, exit
// and chapter passwords. The application that can show the dialog offers
// this beside VRSApp; where none is offered, nobody can answer and every
// question counts as cancelled.
class VRSPasswordPrompt {
public:
    virtual ~VRSPasswordPrompt() = default;
    // The typed text; the empty text when the dialog was cancelled.
    virtual KTString AskPassword() = 0;
};
