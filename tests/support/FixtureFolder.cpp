/*
 * Makes PDF fixtures in a private temporary folder and inspects PDFs through command-line tools.
 * Programs are started in runTool, which returns an exit code and the merged output; the fixture
 * methods hand that to require, which turns failure into an exception, while the inspecting
 * functions parse the text. Each fixture method writes a file inside the folder and returns its
 * full path, so one result can be the source of the next: makePdf, then encrypt, then truncated.
 * The damaged, truncated and structure-last files are written from bytes prepared here instead of
 * by a tool.
 */
#include "support/FixtureFolder.h"

#include <cstdio>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orlo::test {

std::string pdfinfoValue(const std::filesystem::path& file, const std::string& key)
{
    const ToolResult result = runTool({"pdfinfo", file.string()});
    const size_t at = result.output.find("\n" + key + ":");
    // The key counts only at the start of a line. The first line has no line break before it, so
    // it is tested on its own; for the others at + 1 steps over the break. npos is passed on
    // unchanged, since npos + 1 would wrap to 0 and look like a match.
    const size_t found = result.output.rfind(key + ":", 0) == 0 ? 0 : (at == std::string::npos ? at : at + 1);
    if (found == std::string::npos)
        return {};
    // The search starts just past the colon. A key with nothing after it lands on its own line
    // break and gives an empty string; on a last line without a break the length is huge and
    // substr stops at the end of the output.
    const size_t start = result.output.find_first_not_of(' ', found + key.size() + 1);
    return start == std::string::npos ? std::string() : result.output.substr(start, result.output.find('\n', start) - start);
}

// The exit code stays -1 when no program ran and when a signal ended it, so neither passes for
// success. An empty argv or a failed pipe also leaves the output empty.
ToolResult runTool(const std::vector<std::string>& argv)
{
    ToolResult result;
    int pipeFds[2];
    if (argv.empty() || pipe(pipeFds) != 0)
        return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams go to the one pipe, so errors and normal output arrive in the order the program
    // wrote them.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // A tool that reads standard input gets its end at once instead of waiting for the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // The pointers borrow the strings of argv, which outlive the spawn call. The array has to end
    // with a null pointer, as for any exec.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    // The program is looked up on PATH. The result is the error number itself, with errno not
    // involved.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its writing end before it reads: read reports the end only once no
    // writer is left, so the loop below would otherwise never finish.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        result.output = "cannot start " + argv[0];
        return result;
    }
    char buffer[4096];
    ssize_t n;
    // The pipe is emptied before waitpid. In the other order a program that prints more than the
    // pipe holds would block on its write and never exit.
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
    // mkdtemp replaces the six X in place, so it needs a writable, null-terminated copy. An empty
    // TMPDIR counts as unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orlo-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = buf.data();
}

FixtureFolder::~FixtureFolder()
{
    // The error_code overloads keep the destructor from throwing. The owner's rights are put back
    // first because a test may have made the folder read-only, and entries cannot be deleted from
    // a folder without write permission.
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

void FixtureFolder::writeFile(const std::string& name, const std::string& bytes) const
{
    // An existing file of that name is replaced. Binary mode and the explicit size keep line ends
    // and null bytes as given.
    std::ofstream out(file(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string FixtureFolder::readFile(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Stops a test where its fixture fails, with the tool's own output as the message. A program that
// could not be started has exit code -1 and ends here too. argv must hold at least the program
// name.
static void require(const ToolResult& r, const std::vector<std::string>& argv)
{
    // qpdf exits 3 for warnings; the file is still written.
    if (r.exitCode != 0 && !(argv[0] == "qpdf" && r.exitCode == 3))
        throw std::runtime_error(argv[0] + " failed: " + r.output);
}

// Each page's description goes to its own text file, and these stay in the folder: "a.pdf" with
// two pages also leaves a.pdf.page1.txt and a.pdf.page2.txt. Their order on the command line is
// the page order.
std::filesystem::path FixtureFolder::makePdf(const std::string& name, int pages, double width,
                                             double height) const
{
    std::vector<std::string> argv = {"mutool", "create", "-o", file(name).string()};
    for (int i = 1; i <= pages; ++i) {
        const std::string pageName = name + ".page" + std::to_string(i) + ".txt";
        std::ostringstream content;
        // The text starts 72 units from the left edge with its baseline 72 below the top, so a
        // height of 792 puts it at 720.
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
        // Page files are numbered from 1 as in makePdf, so reusing a name overwrites the earlier
        // descriptions.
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
    // qpdf takes these by position: user password, owner password, key length. The weak-crypto
    // option lets it write the old RC4 kinds, which 40 bits need.
    std::vector<std::string> argv = {"qpdf", "--allow-weak-crypto", "--encrypt", userPassword,
                                     ownerPassword, std::to_string(bits)};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // The "--" ends the encryption options; what follows is the input and the output file.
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

// The copy is as long as the source, because a changed digit becomes another single digit: 1 turns
// into 4 and 9 into 2. A source in which "xref" does not occur throws.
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

std::filesystem::path FixtureFolder::makeStructureLastPdf(const std::string& name, int pages) const
{
    // Objects 1..pages are the contents; then the object stream, its members, the xref stream.
    std::string pdf = "%PDF-1.5\n";
    // Byte offsets of the objects that stand directly in the file: object n is at index n - 1,
    // with the object stream added last.
    std::vector<size_t> offsets;
    for (int i = 1; i <= pages; ++i) {
        std::string content = "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i) + ") Tj ET\n";
        // Filler that a reader skips, so the contents are the bulk of the file.
        for (int line = 0; line < 20; ++line)
            content += "% filler line of a page content stream\n";
        offsets.push_back(pdf.size());
        pdf += std::to_string(i) + " 0 obj\n<< /Length " + std::to_string(content.size()) + " >>\nstream\n" +
               content + "endstream\nendobj\n";
    }
    // Numbers run on from the contents. With two pages: contents 1 and 2, object stream 3,
    // catalogue 4, page tree 5, font 6, pages 7 and 8, cross-reference stream 9.
    const int stream = pages + 1;
    const int catalog = pages + 2;
    const int tree = pages + 3;
    const int font = pages + 4;
    const int firstPage = pages + 5;
    // The order here need not follow the object numbers, but the position matters: the
    // cross-reference entries below refer to a member by its index in this list.
    std::vector<std::pair<int, std::string>> members = {
        {catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>"},
        {font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    };
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(firstPage + i) + " 0 R ";
    members.push_back({tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>"});
    for (int i = 0; i < pages; ++i)
        members.push_back({firstPage + i, "<< /Type /Page /Parent " + std::to_string(tree) +
                                              " 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(i + 1) +
                                              " 0 R /Resources << /Font << /F1 " + std::to_string(font) +
                                              " 0 R >> >> >>"});
    std::string header;
    std::string body;
    for (const auto& [number, object] : members) {
        // The header pairs each number with the member's offset in the body, so the size is taken
        // before the member is appended. With two pages it begins "4 0 6 34", the catalogue being
        // 33 characters and a line break.
        header += std::to_string(number) + " " + std::to_string(body.size()) + " ";
        body += object + "\n";
    }
    offsets.push_back(pdf.size());
    pdf += std::to_string(stream) + " 0 obj\n<< /Type /ObjStm /N " + std::to_string(members.size()) + " /First " +
           std::to_string(header.size()) + " /Length " + std::to_string(header.size() + body.size()) +
           " >>\nstream\n" + header + body + "\nendstream\nendobj\n";

    const int xref = firstPage + pages;
    const int size = xref + 1;
    std::vector<std::array<uint32_t, 3>> entries(size_t(size), {0, 0, 0});
    // Object 0 is the head of the free list and by the format carries generation 65535.
    entries[0] = {0, 0, 65535};
    for (int i = 1; i <= stream; ++i)
        entries[size_t(i)] = {1, uint32_t(offsets[size_t(i - 1)]), 0};
    // A type 2 entry holds the number of the object stream and the index within it, in place of an
    // offset and a generation.
    for (size_t index = 0; index < members.size(); ++index)
        entries[size_t(members[index].first)] = {2, uint32_t(stream), uint32_t(index)};
    // Taken before the object is appended: the cross-reference stream lists its own offset, and
    // startxref repeats it.
    const size_t xrefOffset = pdf.size();
    entries[size_t(xref)] = {1, uint32_t(xrefOffset), 0};
    std::string table;
    for (const auto& [type, field, generation] : entries) {
        table += char(type);
        // Fields are written high byte first in the widths that /W names, 1, 4 and 2. Offset 300
        // becomes 00 00 01 2C, and an entry takes 7 bytes, so two pages make 10 entries and 70
        // bytes.
        for (int shift = 24; shift >= 0; shift -= 8)
            table += char((field >> shift) & 0xff);
        table += char((generation >> 8) & 0xff);
        table += char(generation & 0xff);
    }
    pdf += std::to_string(xref) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(size) + " /W [1 4 2] /Root " +
           std::to_string(catalog) + " 0 R /Length " + std::to_string(table.size()) + " >>\nstream\n" + table +
           "\nendstream\nendobj\nstartxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
    writeFile(name, pdf);
    return file(name);
}

std::filesystem::path FixtureFolder::truncated(const std::filesystem::path& source, const std::string& name,
                                               int percent) const
{
    std::ifstream in(source, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    // Multiplying before dividing rounds down only once: 50 per cent of 999 bytes keeps 499.
    writeFile(name, bytes.substr(0, bytes.size() * size_t(percent) / 100));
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
    // Stricter than require: exit code 3, qpdf's warnings, fails here.
    if (r.exitCode == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "qpdf --check " << file << " exit " << r.exitCode << ":\n"
                                         << r.output;
}

std::vector<std::string> unresolvedReferences(const std::filesystem::path& file)
{
    // The table lists "26/0: ..." a line; the objects' values hold their references as the
    // strings "26 0 R" (a key "obj:26 0 R" is not preceded by a quote).
    std::set<std::string> listed;
    std::istringstream table(runTool({"qpdf", "--show-xref", file.string()}).output);
    // A line "26/0: ..." is stored as "26 0 R", the spelling used in the JSON. Lines without a
    // slash before the first colon are passed over.
    for (std::string line; std::getline(table, line);)
        if (const size_t colon = line.find(':'); colon != std::string::npos)
            if (const size_t slash = line.find('/'); slash < colon)
                listed.insert(line.substr(0, slash) + " " + line.substr(slash + 1, colon - slash - 1) + " R");
    const std::string json = runTool({"qpdf", "--json=2", "--json-key=qpdf", file.string()}).output;
    static const std::regex reference("\"([0-9]+ [0-9]+ R)\"");
    // The set drops repeats and sorts as text, so "10 0 R" comes before "9 0 R".
    std::set<std::string> missing;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), reference); it != std::sregex_iterator(); ++it)
        if (!listed.count((*it)[1].str()))
            missing.insert((*it)[1].str());
    return {missing.begin(), missing.end()};
}

size_t pageObjectsInFile(const std::filesystem::path& file)
{
    // The "-" sends the rewritten file to standard output, where runTool collects it. The qdf form
    // puts each dictionary key on its own line, so the line break in the search text keeps "/Type
    // /Pages" from counting.
    const std::string objects = runTool({"qpdf", "--qdf", "--object-streams=disable", file.string(), "-"}).output;
    size_t pages = 0;
    for (size_t at = objects.find("/Type /Page\n"); at != std::string::npos; at = objects.find("/Type /Page\n", at + 1))
        ++pages;
    return pages;
}

std::filesystem::path sourceDir()
{
    // Only an unset variable falls back on the current folder; one set to nothing gives an empty
    // path.
    const char* dir = std::getenv("ORLO_TEST_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

}  // namespace orlo::test
