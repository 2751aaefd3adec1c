#include "conversionkit/ConversionLibrary.h"

#include <QtGlobal>

#include <atomic>
#include <string>

#include <dlfcn.h>

// Defined when the library's own objects are linked in (the framework's tests); the shared
// framework leaves it unresolved and loads the library.
extern "C" const nimbra::EntryTable* nimbra_entry_table() __attribute__((weak));

namespace conversionkit {

namespace {

constexpr char kLibraryFile[] = ORLO_CONVERSION_LIBRARY_FILE;

std::atomic<const nimbra::EntryTable*> g_loaded{nullptr};

// The library's path: the folder the loader mapped this framework from, where the build, the
// installed prefix and the bundle all put the library. Not a bare name: the loader would search
// the folders of whoever calls dlopen, and a sanitizer's runtime, which takes every dlopen over,
// names none of ours.
std::string libraryPath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&libraryPath), &info) == 0 || !info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    path.resize(slash + 1);
    return path + kLibraryFile;
}

const nimbra::EntryTable* load()
{
    if (nimbra_entry_table)
        return nimbra_entry_table();
    const std::string path = libraryPath();
    if (path.empty()) {
        qWarning("The conversion library %s could not be loaded: the framework's own folder is unknown", kLibraryFile);
        return nullptr;
    }
    // Never unloaded: its threads and model handles live as long as the program.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning("The conversion library could not be loaded: %s", ::dlerror());
        return nullptr;
    }
    using Entry = const nimbra::EntryTable* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, NIMBRA_ENTRY_TABLE_SYMBOL));
    if (!entry) {
        qWarning("The conversion library %s has no entry table", path.c_str());
        return nullptr;
    }
    return entry();
}

}  // namespace

const nimbra::EntryTable* conversionLibrary()
{
    static const nimbra::EntryTable* const table = [] {
        const nimbra::EntryTable* loaded = load();
        g_loaded.store(loaded, std::memory_order_release);
        return loaded;
    }();
    return table;
}

const nimbra::EntryTable* loadedConversionLibrary()
{
    if (nimbra_entry_table)
        return nimbra_entry_table();
    return g_loaded.load(std::memory_order_acquire);
}

}  // namespace conversionkit
