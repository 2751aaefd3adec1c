#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orlo::test {

ToolResult runTool(const std::vector<std::string>& argv)
{
    ToolResult result;
    int pipeFds[2];
    if (argv.empty() || pipe(pipeFds) != 0)
        return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        result.output = "cannot start " + argv[0];
        return result;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

FixtureFolder::FixtureFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orlo-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = buf.data();
}

FixtureFolder::~FixtureFolder()
{
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

void FixtureFolder::writeFile(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(file(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FixtureFolder::readFile(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

static void require(const ToolResult& r, const std::vector<std::string>& argv)
{
    // qpdf exits 3 for warnings; the file is still written.
    if (r.exitCode != 0 && !(argv[0] == "qpdf" && r.exitCode == 3))
        throw std::runtime_error(argv[0] + " failed: " + r.output);
}

std::filesystem::path FixtureFolder::makePdf(const std::string& name, int pages, double width,
                                             double height) const
{
    std::vector<std::string> argv = {"mutool", "create", "-o", file(name).string()};
    for (int i = 1; i <= pages; ++i) {
        const std::string pageName = name + ".page" + std::to_string(i) + ".txt";
        std::ostringstream content;
        content << "%%MediaBox 0 0 " << width << ' ' << height << "\n"
                << "%%Font F1 Helvetica\n"
                << "BT /F1 24 Tf 72 " << (height - 72) << " Td (Page " << i << ") Tj ET\n";
        writeFile(pageName, content.str());
        argv.push_back(file(pageName).string());
    }
    require(runTool(argv), argv);
    return file(name);
}

std::filesystem::path FixtureFolder::makePdfFromPages(const std::string& name,
                                                    const std::vector<std::string>& pages) const
{
    std::vector<std::string> argv = {"mutool", "create", "-o", file(name).string()};
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::string pageName = name + ".page" + std::to_string(i + 1) + ".txt";
        writeFile(pageName, pages[i]);
        argv.push_back(file(pageName).string());
    }
    require(runTool(argv), argv);
    return file(name);
}

std::filesystem::path FixtureFolder::encrypt(const std::filesystem::path& source, const std::string& name,
                                             const std::string& userPassword,
                                             const std::string& ownerPassword, int bits,
                                             const std::vector<std::string>& extra) const
{
    std::vector<std::string> argv = {"qpdf", "--allow-weak-crypto", "--encrypt", userPassword,
                                     ownerPassword, std::to_string(bits)};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.insert(argv.end(), {"--", source.string(), file(name).string()});
    require(runTool(argv), argv);
    return file(name);
}

std::filesystem::path FixtureFolder::withObjectStreams(const std::filesystem::path& source,
                                                       const std::string& name) const
{
    std::vector<std::string> argv = {"qpdf", "--object-streams=generate", source.string(),
                                     file(name).string()};
    require(runTool(argv), argv);
    return file(name);
}

std::filesystem::path FixtureFolder::damageXref(const std::filesystem::path& source,
                                                const std::string& name) const
{
    std::ifstream in(source, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string bytes = s.str();
    const auto xref = bytes.rfind("xref");
    if (xref == std::string::npos)
        throw std::runtime_error("no xref table in " + source.string());
    // Garble the offsets of the table so every entry points to the wrong place.
    for (size_t i = xref + 4; i < bytes.size() && bytes.compare(i, 7, "trailer") != 0; ++i)
        if (bytes[i] >= '0' && bytes[i] <= '9')
            bytes[i] = static_cast<char>('0' + (bytes[i] - '0' + 3) % 10);
    writeFile(name, bytes);
    return file(name);
}

::testing::AssertionResult qpdfCheck(const std::filesystem::path& file)
{
    return qpdfCheck(file, "");
}

::testing::AssertionResult qpdfCheck(const std::filesystem::path& file, const std::string& password)
{
    std::vector<std::string> argv = {"qpdf", "--check"};
    if (!password.empty())
        argv.push_back("--password=" + password);
    argv.push_back(file.string());
    const ToolResult r = runTool(argv);
    if (r.exitCode == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "qpdf --check " << file << " exit " << r.exitCode << ":\n"
                                         << r.output;
}

std::filesystem::path sourceDir()
{
    const char* dir = std::getenv("ORLO_TEST_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

}  // namespace orlo::test
