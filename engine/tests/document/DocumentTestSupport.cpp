/*
 * Lets the document tests look at PDF files from outside the engine and feed it files and sinks of
 * their own making. The qpdf helpers build an argument list, run the tool through runTool and
 * parse its printed text, so they depend on the wording of qpdf's output. handMadePdf returns
 * bytes for writeBytes to put on disk, while CollectingSink takes the engine's output through a C
 * callback. The helpers share no state between calls.
 */
#include "DocumentTestSupport.h"

#include "core/document/VTQFileAccess.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace orlo::test {

QpdfEncryption qpdfEncryption(const std::filesystem::path& file, const std::string& password)
{
    QpdfEncryption result;
    std::vector<std::string> argv = {"qpdf", "--show-encryption"};
    if (!password.empty())
        argv.push_back("--password=" + password);
    argv.push_back(file.string());
    const ToolResult r = runTool(argv);
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        auto value = [&](const std::string& prefix) { return line.substr(prefix.size()); };
        // rfind with position 0 can match only at the start of the line, so it serves as a
        // starts-with test. A file without encryption prints no "R = " line, which leaves
        // encrypted false.
        if (line.rfind("R = ", 0) == 0) {
            result.encrypted = true;
            result.revision = std::stoi(value("R = "));
        } else if (line.rfind("P = ", 0) == 0) {
            result.p = std::stoll(value("P = "));
        } else if (line.rfind("stream encryption method: ", 0) == 0) {
            result.streamMethod = value("stream encryption method: ");
        } else if (line.rfind("string encryption method: ", 0) == 0) {
            result.stringMethod = value("string encryption method: ");
        } else if (line.find("Supplied password is owner password") != std::string::npos) {
            result.ownerSupplied = true;
        }
    }
    return result;
}

int qpdfPageCount(const std::filesystem::path& file, const std::string& password)
{
    std::vector<std::string> argv = {"qpdf", "--show-npages"};
    if (!password.empty())
        argv.push_back("--password=" + password);
    argv.push_back(file.string());
    const ToolResult r = runTool(argv);
    // qpdf exits with 3 when it finished with warnings, so the count it printed still holds.
    if (r.exitCode != 0 && r.exitCode != 3)
        return -1;
    // stoi stops at the newline, so "4\n" gives 4; it throws when the output doesn't start with a
    // number, and that becomes -1 too.
    try {
        return std::stoi(r.output);
    } catch (...) {
        return -1;
    }
}

std::set<std::string> qpdfObjects(const std::filesystem::path& file, const std::string& password)
{
    std::vector<std::string> base = {"qpdf"};
    if (!password.empty())
        base.push_back("--password=" + password);
    std::vector<std::string> argv = base;
    argv.insert(argv.end(), {"--show-xref", file.string()});
    std::istringstream lines(runTool(argv).output);
    std::set<std::string> objects;
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        // An entry looks like "12/0: uncompressed; offset = 345". Lines with no slash before the
        // colon are skipped, and a missing slash counts too because npos is greater than any colon
        // position.
        if (colon == std::string::npos || line.find('/') > colon)
            continue;
        const std::string id = line.substr(0, colon);
        // Streams can't be stored inside object streams, so only uncompressed entries need the
        // extra qpdf run that shows their type.
        if (line.find("uncompressed") != std::string::npos) {
            std::vector<std::string> show = base;
            show.insert(show.end(), {"--show-object=" + id.substr(0, id.find('/')) + "," + id.substr(id.find('/') + 1),
                                     file.string()});
            const std::string object = runTool(show).output;
            if (object.find("/Type /ObjStm") != std::string::npos || object.find("/Type /XRef") != std::string::npos)
                continue;
        }
        objects.insert(id);
    }
    return objects;
}

std::string readBytes(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes as they are on disk; a file that can't be opened gives an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {
int collect(FPDF_FILEWRITE* self, const void* data, unsigned long size)
{
    auto* sink = reinterpret_cast<CollectingSink*>(self);
    ++sink->calls;
    // A block is refused whole: with failAfter 100 and 90 bytes held, a block of 20 returns 0 and
    // leaves the 90, while one of 10 still fits. A negative failAfter means no limit. Refused
    // calls are counted as well.
    if (sink->failAfter >= 0 && static_cast<long long>(sink->bytes.size() + size) > sink->failAfter)
        return 0;
    sink->bytes.append(static_cast<const char*>(data), size);
    return 1;
}
}  // namespace

CollectingSink::CollectingSink()
{
    base.version = 1;
    base.WriteBlock = collect;
}

std::string handMadePdf(const std::map<int, std::string>& objects, const std::string& trailerExtra,
                        const std::map<int, int>& generations)
{
    std::string out = "%PDF-1.4\n";
    std::map<int, size_t> offsets;
    // One more than the highest object number, as /Size requires; it starts at 1 for entry 0, the
    // head of the free list.
    int size = 1;
    for (const auto& [num, text] : objects) {
        // The offset must be taken before the object's header is appended, since the table points
        // at its first digit.
        offsets[num] = out.size();
        const int gen = generations.count(num) ? generations.at(num) : 0;
        out += std::to_string(num) + " " + std::to_string(gen) + " obj\n" + text + "\nendobj\n";
        size = std::max(size, num + 1);
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f\r\n";
    // The table is a single section starting at 0, so gaps need entries too: objects 1, 2 and 4
    // give size 5 and a free entry for 3. Entries must be exactly 20 bytes, line ending included,
    // because readers find them by multiplication.
    for (int num = 1; num < size; ++num) {
        char entry[32];
        if (offsets.count(num))
            snprintf(entry, sizeof entry, "%010zu %05d n\r\n", offsets[num],
                     generations.count(num) ? generations.at(num) : 0);
        else
            snprintf(entry, sizeof entry, "0000000000 00000 f\r\n");
        out += entry;
    }
    // trailerExtra lands inside the trailer dictionary, so it must be whole key and value pairs
    // such as "/Encrypt 3 0 R".
    out += "trailer\n<</Size " + std::to_string(size) + "/Root 1 0 R" + trailerExtra + ">>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

}  // namespace orlo::test
