/*
 * Saves each variable's value before changing it, for the destructor to restore.
 */
#include "tests/support/ScopedEnvironment.h"

#include <cstdlib>

namespace {

void Put(const std::string& name, const std::string& value) { _putenv((name + "=" + value).c_str()); }

} // namespace

ScopedEnvironment::~ScopedEnvironment() {
    // Newest first: after two Sets of one name, its original value is put back last.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        Put(it->first, it->second.value_or(""));
}

void ScopedEnvironment::Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    Put(name, value);
}
