#include "conversionkit/ConversionLibrary.h"

#include <QtGlobal>

#include <atomic>

#include <dlfcn.h>

// Defined when the library's own objects are linked in (the framework's tests); the shared
// framework leaves it unresolved and loads the library.
extern "C" const nimbra::EntryTable* nimbra_entry_table() __attribute__((weak));

namespace conversionkit {

namespace {

constexpr char kLibraryFile[] = "libtpdfconversionsdk.so";

std::atomic<const nimbra::EntryTable*> g_loaded{nullptr};

const nimbra::EntryTable* load()
{
    if (nimbra_entry_table)
        return nimbra_entry_table();
    // Found through the framework's own search path, beside it. Never unloaded: its threads
    // and model handles live as long as the program.
    void* handle = ::dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning("The conversion library could not be loaded: %s", ::dlerror());
        return nullptr;
    }
    using Entry = const nimbra::EntryTable* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, NIMBRA_ENTRY_TABLE_SYMBOL));
    if (!entry) {
        qWarning("The conversion library %s has no entry table", kLibraryFile);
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
