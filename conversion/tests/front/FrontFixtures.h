#pragma once

// What the front-door tests share: the PDF input started for the whole program (through the
// input tests' environment), a fixture folder per test, and small helpers.

#include "input/InputFixtures.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace orlo::test {

// Sets (or, with an empty value, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

class FrontTest : public InputTest {};

}  // namespace orlo::test
