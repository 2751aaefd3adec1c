/*
 * Writes and reads zip archives through minizip, each class holding one archive handle in its
 * State. A Writer is opened, given entries one by one and closed; a failed entry is remembered, so
 * the result of close() speaks for the whole archive. A Reader keeps a current entry inside its
 * handle, which lookups and listings move, so one Reader cannot serve two interleaved reads.
 * Unpacking lists the entries, checks them all, and only then reads each by name and writes it
 * out.
 */
#include "conversion/common/nimzip.h"

#include <unzip.h>
#include <zip.h>

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>

namespace nimbra::nimzip {

struct Writer::State {
    zipFile file = nullptr;
    int level = 6;
    bool failed = false;
};

Writer::Writer() : m_state(std::make_unique<State>()) {}

// The result of closing is lost here, so a caller that must know whether the archive is complete
// calls close() itself.
Writer::~Writer()
{
    if (m_state->file)
        zipClose(m_state->file, nullptr);
}

// Refuses while an archive is still open. The level is kept for every later add().
bool Writer::open(const std::string& path, int level)
{
    if (m_state->file)
        return false;
    m_state->file = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    m_state->level = level;
    m_state->failed = false;
    return m_state->file != nullptr;
}

bool Writer::isOpen() const { return m_state->file != nullptr; }

bool Writer::add(const std::string& name, std::string_view data, Method method)
{
    if (!m_state->file)
        return false;
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // std::tm counts years from 1900, while the zip entry takes the full year: 125 becomes 2025.
    // The month counts from 0 in both.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    // Sizes from 0xffffffff up do not fit the plain 32-bit size fields, so such an entry needs the
    // zip64 form.
    const int zip64 = data.size() >= 0xffffffffu ? 1 : 0;
    if (zipOpenNewFileInZip64(m_state->file, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              method == Method::Store ? 0 : Z_DEFLATED, method == Method::Store ? 0 : m_state->level,
                              zip64) != ZIP_OK) {
        m_state->failed = true;
        return false;
    }
    bool ok = true;
    size_t offset = 0;
    while (ok && offset < data.size()) {
        // The write call takes an unsigned length, so large data goes in parts. With 32-bit
        // unsigned a part is at most 2147483647 bytes, and 5000000000 bytes take three.
        const size_t chunk = std::min<size_t>(data.size() - offset, std::numeric_limits<unsigned>::max() / 2);
        ok = zipWriteInFileInZip(m_state->file, data.data() + offset, static_cast<unsigned>(chunk)) == ZIP_OK;
        offset += chunk;
    }
    // The close call stands first so that it runs even after a failed write.
    ok = zipCloseFileInZip(m_state->file) == ZIP_OK && ok;
    if (!ok)
        m_state->failed = true;
    return ok;
}

bool Writer::close()
{
    if (!m_state->file)
        return false;
    const bool closed = zipClose(m_state->file, nullptr) == ZIP_OK;
    // Cleared even when zipClose fails, so the destructor does not close the handle again.
    m_state->file = nullptr;
    return closed && !m_state->failed;
}

struct Reader::State {
    unzFile file = nullptr;
};

Reader::Reader() : m_state(std::make_unique<State>()) {}

Reader::~Reader() { close(); }

bool Reader::open(const std::string& path)
{
    close();
    m_state->file = unzOpen64(path.c_str());
    return m_state->file != nullptr;
}

void Reader::close()
{
    if (m_state->file)
        unzClose(m_state->file);
    m_state->file = nullptr;
}

// A hit also makes the entry the current one, which read() depends on.
bool Reader::has(const std::string& name)
{
    // Case-sensitive lookup: part names are compared as written.
    return m_state->file && unzLocateFile(m_state->file, name.c_str(), 1) == UNZ_OK;
}

// Gives the whole entry or nothing: a missing name, a read error, a wrong size and a checksum
// mismatch all return nullopt.
std::optional<std::string> Reader::read(const std::string& name)
{
    if (!has(name))
        return std::nullopt;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_state->file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return std::nullopt;
    if (unzOpenCurrentFile(m_state->file) != UNZ_OK)
        return std::nullopt;
    std::string content;
    char buffer[65536];
    int got = 0;
    bool ok = true;
    while ((got = unzReadCurrentFile(m_state->file, buffer, sizeof buffer)) > 0) {
        content.append(buffer, static_cast<size_t>(got));
        if (content.size() > info.uncompressed_size) {  // more than the directory promised
            ok = false;
            break;
        }
    }
    // unzCloseCurrentFile reports a CRC mismatch once the whole entry was read.
    const bool closed = unzCloseCurrentFile(m_state->file) == UNZ_OK;
    // After an early break the entry was not read to its end, so closing it may report no error;
    // `ok` carries that failure. The size comparison catches an entry that ends short.
    if (got < 0 || !ok || !closed || content.size() != info.uncompressed_size)
        return std::nullopt;
    return content;
}

std::optional<std::vector<Reader::Entry>> Reader::entries()
{
    if (!m_state->file)
        return std::nullopt;
    std::vector<Entry> list;
    for (int at = unzGoToFirstFile(m_state->file); at == UNZ_OK; at = unzGoToNextFile(m_state->file)) {
        unz_file_info64 info{};
        char name[4096];
        if (unzGetCurrentFileInfo64(m_state->file, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return std::nullopt;
        // Names of 4096 bytes or more do not fit the buffer with a terminator and fail the whole
        // listing. Copying by length below keeps a zero byte inside a name visible to isSafeName.
        if (info.size_filename >= sizeof name)
            return std::nullopt;
        Entry entry;
        entry.name.assign(name, info.size_filename);
        entry.size = info.uncompressed_size;
        entry.isFolder = !entry.name.empty() && entry.name.back() == '/';
        // The Unix mode lies in the upper half of the external attributes of archives made there.
        const unsigned madeBy = unsigned(info.version >> 8);
        const unsigned mode = unsigned(info.external_fa >> 16);
        // Host code 3 means Unix. A version of 0x0314 gives 3, and attributes 0xA1FF0000 give mode
        // 0xA1FF, whose type bits 0xA000 mark a symbolic link.
        entry.isSymlink = madeBy == 3 && (mode & S_IFMT) == S_IFLNK;
        list.push_back(std::move(entry));
    }
    return list;
}

// Accepts relative names with forward slashes, without a drive prefix and without "." or ".."
// parts.
bool Reader::isSafeName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos
        || name.find('\0') != std::string::npos || (name.size() > 1 && name[1] == ':'))
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part(name.data() + start, end - start);
        // An empty part is allowed only at the end, so the folder name "a/b/" passes and "a//b"
        // does not.
        if (part == "." || part == ".." || (part.empty() && end != name.size()))
            return false;
        start = end + 1;
    }
    return true;
}

// A name or link refused by the first loop leaves the folder untouched. A failure in the second
// loop leaves the files written so far in place.
bool Reader::extractAll(const std::string& folder, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    const std::optional<std::vector<Entry>> list = entries();
    if (!list)
        return fail("the archive's directory cannot be read");
    for (const Entry& entry : *list) {
        if (!isSafeName(entry.name))
            return fail("unsafe entry name: " + entry.name);
        if (entry.isSymlink)
            return fail("symbolic link entry: " + entry.name);
    }
    namespace fs = std::filesystem;
    const fs::path root(folder);
    std::error_code code;
    // symlink_status does not follow links, so a link to a folder is refused as the root.
    if (!fs::is_directory(fs::symlink_status(root, code)))
        return fail("no folder to unpack into");
    for (const Entry& entry : *list) {
        const fs::path target = root / fs::path(entry.name);
        if (entry.isFolder) {
            fs::create_directories(target, code);
            if (code)
                return fail("cannot create " + target.string());
            continue;
        }
        // An archive need not list its folders, so the parents are created for each file.
        fs::create_directories(target.parent_path(), code);
        if (code)
            return fail("cannot create " + target.parent_path().string());
        if (fs::exists(fs::symlink_status(target, code)))
            return fail("entry stands twice or meets an existing file: " + entry.name);
        const std::optional<std::string> content = read(entry.name);
        if (!content)
            return fail("damaged entry: " + entry.name);
        // The x mode fails if the file exists, which also covers one that appeared after the check
        // above.
        std::FILE* out = std::fopen(target.c_str(), "wbx");
        if (!out)
            return fail("cannot write " + target.string());
        const bool written = std::fwrite(content->data(), 1, content->size(), out) == content->size();
        // fclose comes first so that the file is closed after a short write too; it also reports
        // errors in flushing buffered data.
        if (std::fclose(out) != 0 || !written)
            return fail("cannot write " + target.string());
    }
    return true;
}

}  // namespace nimbra::nimzip
