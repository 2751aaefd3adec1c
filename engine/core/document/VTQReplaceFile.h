#pragma once

#include "core/document/VTQFileAccess.h"

#include <functional>
#include <string>

// Writes a file through `write` into a temporary file in the target's folder, flushes and syncs
// it, gives it the target's mode (or the umask's for a new file) and renames it over the target.
// False, with the target as it was and no temporary file left, when any step fails. Two saves of
// one target at once both succeed; the one renamed last is what the target holds.
bool VTQReplaceFile(const std::string& target, const std::function<bool(FPDF_FILEWRITE*)>& write);

// Removes what a save of `target` killed part-way left beside it: regular files of this user
// named as the temporaries of the saves above (".name.XXXXXX") that no live save holds. A save
// through VTQReplaceFile locks its temporary (flock) until the rename; a temporary nobody locks is
// taken as live until it has gone a quarter of an hour without a change. Called before a save
// makes its own temporary.
void VTQRemoveStaleTemporaries(const std::string& target);
