#include "core/document/VTQReplaceFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary that nobody holds may still be live when its writer does not lock it (one that
// only renames a finished copy into place at the end): such a file is left alone until it has
// gone this long without a change.
constexpr time_t kUnheldTemporaryAge = 15 * 60;

// Removes `path` when it is a regular file of this user that no save holds: the lock is taken
// without waiting and kept across the unlink, and the name must still be the file locked, so a
// save that creates it at the same moment either holds it first or sees it gone and makes
// another.
void removeIfUnheld(const std::string& path, time_t now)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held {};
    struct stat named {};
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == getuid() &&
        now - held.st_mtime >= kUnheldTemporaryAge && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        unlink(path.c_str());
    close(fd);
}

// mkstemp in the target's folder, holding the new file's lock before anything is written. A
// clean-up running at the same moment may unlink the name between the two steps; a file found
// unlinked once locked is given up for a fresh name.
int createHeldTemporary(std::string& temporary, const std::string& pattern)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = pattern;
        const int fd = mkstemp(temporary.data());
        if (fd < 0)
            return -1;
        struct stat info {};
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &info) == 0 && info.st_nlink > 0)
            return fd;
        close(fd);
    }
    return -1;
}

}  // namespace

void VTQRemoveStaleTemporaries(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty())
        return;
    // mkstemp's six letters and digits after ".name.", nothing else.
    const std::string prefix = "." + name + ".";
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(directory)) {
        const std::string entryName = entry->d_name;
        if (entryName.size() != prefix.size() + 6 || entryName.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool ours = true;
        for (size_t i = prefix.size(); i < entryName.size(); ++i)
            ours = ours && std::isalnum(static_cast<unsigned char>(entryName[i]));
        if (ours)
            removeIfUnheld(folder + "/" + entryName, now);
    }
    closedir(directory);
}

bool VTQReplaceFile(const std::string& target, const std::function<bool(FPDF_FILEWRITE*)>& write)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty() || !write)
        return false;
    VTQRemoveStaleTemporaries(target);
    std::string temporary;
    const int fd = createHeldTemporary(temporary, folder + "/." + name + ".XXXXXX");
    if (fd < 0)
        return false;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        unlink(temporary.c_str());
        close(fd);
        return false;
    }
    VTQFileWrite record;
    record.base.version = 1;
    record.base.WriteBlock = ::WriteBlock;
    record.file = file;
    bool ok = write(&record.base);
    ok = fflush(file) == 0 && ok && fsync(fileno(file)) == 0;

    struct stat existing {};
    mode_t mode;
    if (stat(target.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    ok = fchmod(fileno(file), mode) == 0 && ok;
    // The lock is held until the rename is done: up to then the temporary is a live save's.
    if (!ok || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        fclose(file);
        return false;
    }
    // Every byte was flushed and synced above; closing can no longer lose any.
    fclose(file);
    return true;
}
