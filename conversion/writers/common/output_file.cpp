/*
 * Puts finished files in place by writing to a hidden sibling and renaming it. A staged file must
 * end in either a commit or a discard, and a failed commit discards it itself. The folder check
 * goes through the same naming and opening steps as a real write.
 */
#include "conversion/writers/common/output_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "conversion/utils/nim_directory.h"

namespace nimbra::writers {

namespace fs = std::filesystem;
using nimbra::utils::NimDirectory;

std::string staging_path(const std::string& path)
{
    const fs::path target = NimDirectory::u8str_to_path(path);
    // For "report.txt" in process 42 the first candidate is ".report.txt.part42-0"; the counter
    // steps past names already taken.
    const std::string stem = "." + NimDirectory::path_to_u8str(target.filename()) + ".part" + std::to_string(getpid());
    for (int n = 0;; ++n) {
        const fs::path candidate = target.parent_path() / NimDirectory::u8str_to_path(stem + "-" + std::to_string(n));
        std::error_code error;
        // A failed lookup also counts as not existing, so the loop ends and the later open meets
        // the problem.
        if (!fs::exists(candidate, error))
            return NimDirectory::path_to_u8str(candidate);
    }
}

bool folder_takes_files(const std::string& path)
{
    const std::string staged = staging_path(path);
    FILE* file = std::fopen(NimDirectory::u8str_to_path(staged).c_str(), "wb");
    if (!file)
        return false;
    std::fclose(file);
    discard_staged(staged);
    return true;
}

bool commit_staged(const std::string& staged, const std::string& path)
{
    std::error_code error;
    fs::rename(NimDirectory::u8str_to_path(staged), NimDirectory::u8str_to_path(path), error);
    if (error)
        discard_staged(staged);
    return !error;
}

void discard_staged(const std::string& staged)
{
    // Removal is best effort: the error is taken so that nothing throws, and then ignored.
    std::error_code error;
    fs::remove(NimDirectory::u8str_to_path(staged), error);
}

bool write_file_replacing(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return false;
    const std::string staged = staging_path(path);
    FILE* file = std::fopen(NimDirectory::u8str_to_path(staged).c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show only here. It runs even after a
    // short write, so the file is closed before it is discarded.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        discard_staged(staged);
        return false;
    }
    return commit_staged(staged, path);
}

}  // namespace nimbra::writers
