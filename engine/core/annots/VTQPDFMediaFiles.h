#pragma once

#include <cstddef>
#include <string>

// Writes `data` to `path` through a temporary file in the same folder renamed over it: a failed
// write (full disk, no permission) leaves an earlier file as it was and no partial file. A
// symbolic link at the path is refused, never followed. True when every byte was written.
bool vtqWriteFileReplacing(const std::string& path, const unsigned char* data, size_t size);
