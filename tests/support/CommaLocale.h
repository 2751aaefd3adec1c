#pragma once

#include "support/FixtureFolder.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace orlo::test {

// LC_NUMERIC set to de_DE, which writes a decimal comma, for the life of the object: built with
// localedef into a folder of its own where the system has no such locale. No Qt, so that the
// engine's and the conversion's tests use it too. `active()` is false
// when it could not be made, with the reason in `why()`; the locale before comes back at the end.
class CommaLocale {
public:
    CommaLocale()
    {
        const char* before = std::setlocale(LC_NUMERIC, nullptr);
        m_saved = before ? before : "C";
        const auto made = runTool({"localedef", "-i", "de_DE", "-f", "UTF-8", (m_folder.path() / "de_DE.UTF-8").string()});
        ::setenv("LOCPATH", m_folder.path().c_str(), 1);
        m_active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        if (!m_active) {
            m_why = "no de_DE locale: " + made.output;
            ::unsetenv("LOCPATH");
        }
    }
    ~CommaLocale() { restore(); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return m_active; }
    const std::string& why() const { return m_why; }
    void restore()
    {
        if (!m_active)
            return;
        std::setlocale(LC_NUMERIC, m_saved.c_str());
        ::unsetenv("LOCPATH");
        m_active = false;
    }

private:
    FixtureFolder m_folder;
    std::string m_saved;
    std::string m_why;
    bool m_active = false;
};

}  // namespace orlo::test
