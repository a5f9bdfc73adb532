#pragma once
// RegisterOnce: a test's class factory, registered only while the code makes
// no object yet. The registry keeps every entry and makes a code by its
// first, so the tests of one program that each need the class can all ask
// for it without piling up entries.
//
//   RegisterOnce(3, 1, CreateWithCode<VRSObjectAction>);
#include <cstdint>

#include "core/tree/VRSClassRegistry.h"

void RegisterOnce(uint16_t category, uint16_t classIndex, VRSClassRegistry::Factory factory);
