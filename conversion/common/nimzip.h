#pragma once

// A small ZIP archive writer and reader for the office writers: entries are deflated and written
// in one piece; reading finds an entry by its name. Paths are UTF-8 and passed on unchanged.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace nimbra::nimzip
