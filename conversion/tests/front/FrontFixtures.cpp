/*
 * Changes one environment variable for a scope: the constructor remembers the old value and the
 * destructor puts it back.
 */
#include "FrontFixtures.h"

namespace orlo::test {

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name)
{
    // The text is copied because a later setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name))
        m_old = old;
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    // An empty m_old means the variable did not exist, which differs from one that held an empty
    // string.
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

}  // namespace orlo::test
