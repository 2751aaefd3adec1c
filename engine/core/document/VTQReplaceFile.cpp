#include "core/document/VTQReplaceFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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
    while (const dirent* entry = readdir(directory)) {
        const std::string entryName = entry->d_name;
        if (entryName.size() != prefix.size() + 6 || entryName.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool ours = true;
        for (size_t i = prefix.size(); i < entryName.size(); ++i)
            ours = ours && std::isalnum(static_cast<unsigned char>(entryName[i]));
        const std::string path = folder + "/" + entryName;
        struct stat info {};
        if (ours && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid())
            unlink(path.c_str());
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
    std::string temporary = folder + "/." + name + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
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
    if (fclose(file) != 0)
        ok = false;
    if (!ok || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
