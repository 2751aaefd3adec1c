#pragma once

// Output files of the writers are never left half written: each is written beside its final
// place under a temporary name and renamed over the final path only once it is complete.

#include <string>
#include <string_view>

namespace nimbra::writers {

// A free temporary name in the folder of `path`, so the rename stays on one file system.
std::string staging_path(const std::string& path);
// Renames the finished staging file over `path`; on failure the staging file is removed.
bool commit_staged(const std::string& staged, const std::string& path);
// Removes a staging file that is not to be committed.
void discard_staged(const std::string& staged);
// Whether a file can be made in the folder of `path`: a staging file is created there and
// removed again.
bool folder_takes_files(const std::string& path);
// Writes the bytes whole to `path` through a staging file; false, with `path` untouched, when
// the file cannot be created, written, closed or renamed.
bool write_file_replacing(const std::string& path, std::string_view bytes);

}  // namespace nimbra::writers
