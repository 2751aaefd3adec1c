#pragma once

// The file a fuzz target hands its input to readers that open paths: one per process, in TMPDIR.

#include "../tests/support/PdfFromObjects.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

inline std::string fuzzInputPath(const char* stem, const char* extension = ".pdf")
{
    const char* dir = getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + stem + std::to_string(getpid()) + extension;
}

// False when the file cannot be written.
inline bool writeFuzzInput(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return true;
}
