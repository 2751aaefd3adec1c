#pragma once

#include "support/FixtureFolder.h"

#include <filesystem>
#include <unistd.h>

namespace orlo::test {

// A file or folder nobody may change, root included, while it lives: made immutable, or where
// that cannot be done, read-only (which binds everyone but root; frozen() says whether it holds).
class Frozen {
public:
    explicit Frozen(const std::filesystem::path& path) : m_path(path)
    {
        m_frozen = runTool({"chattr", "+i", path.string()}).exitCode == 0;
        if (!m_frozen) {
            m_saved = std::filesystem::status(path).permissions();
            std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            m_frozen = geteuid() != 0;
        }
    }
    ~Frozen()
    {
        runTool({"chattr", "-i", m_path.string()});
        if (m_saved != std::filesystem::perms::unknown)
            std::filesystem::permissions(m_path, m_saved);
    }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;
    bool frozen() const { return m_frozen; }

private:
    std::filesystem::path m_path;
    std::filesystem::perms m_saved = std::filesystem::perms::unknown;
    bool m_frozen = false;
};

}  // namespace orlo::test
