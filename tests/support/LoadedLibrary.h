#pragma once

#include <dlfcn.h>

namespace orlo::test {

// Whether the process has the shared library of that file name mapped now; loads nothing.
inline bool isLibraryLoaded(const char* fileName)
{
    void* handle = ::dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);  // drops the reference NOLOAD took
    return handle != nullptr;
}

}  // namespace orlo::test
