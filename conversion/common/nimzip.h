#pragma once

// A small ZIP archive writer and reader for the office writers: entries are deflated and written
// in one piece; reading finds an entry by its name, lists the entries and unpacks an archive
// whose names stay inside the target folder. Paths are UTF-8 and passed on unchanged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbra::nimzip {

class Writer {
public:
    Writer();
    ~Writer();  // closes the archive if it is still open
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Creates (or replaces) the archive; level is the deflate level, 0 to 9.
    bool open(const std::string& path, int level = 6);
    // Adds one entry with its whole content; false when it could not be written completely.
    // Content that is compressed already (pictures) is better stored as it is.
    enum class Method { Deflate, Store };
    bool add(const std::string& name, std::string_view data, Method method = Method::Deflate);
    // Writes the central directory; false when the archive is not complete on disk.
    bool close();
    bool isOpen() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

class Reader {
public:
    Reader();
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool open(const std::string& path);
    bool has(const std::string& name);
    // The whole content of the entry, or nothing when it is missing or damaged.
    std::optional<std::string> read(const std::string& name);
    void close();

    struct Entry {
        std::string name;
        uint64_t size = 0;       // uncompressed
        bool isFolder = false;   // the name ends with "/"
        bool isSymlink = false;  // made on a Unix system as a symbolic link
    };
    // Every entry in archive order; nothing when the directory cannot be read.
    std::optional<std::vector<Entry>> entries();
    // A name that stays inside the folder it is unpacked into: relative, without "." or ".."
    // components, backslashes or NUL characters.
    static bool isSafeName(const std::string& name);
    // Unpacks every entry below `folder`, which must exist. Refuses the whole archive before
    // writing anything when an entry's name is not safe or an entry is a symbolic link; an
    // existing file is never followed or replaced. On failure `error` says why; what was
    // written stays for the caller to remove.
    bool extractAll(const std::string& folder, std::string* error = nullptr);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace nimbra::nimzip
