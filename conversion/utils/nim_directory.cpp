/*
 * Settles the name a conversion writes to and the private temporary folder it works in.
 * set_input_file supplies the stem and set_output_directory the parent folder, and the naming
 * helpers read both, so the input has to be set before an output is asked for. The searches for a
 * free name can write the "(n)" form back to file_name_, which later names then follow.
 * File-system queries take an error_code, so a failing query reads as a false or empty answer.
 */
#include "conversion/utils/nim_directory.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "conversion/common/nimzip.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_algorithm.h"

namespace nimbra::utils {

namespace fs = std::filesystem;
using nimbra::base::ConvertOptions;
using nimbra::base::ConvertType;

namespace {

bool ends_with(const std::string& text, const std::string& tail)
{
    // The length test comes first because the subtraction is unsigned: a text shorter than the
    // tail would wrap to a huge start position, and compare throws for a position past the end.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The path operator adds a separator just where one is missing; a name that is itself absolute
// replaces the folder instead of being appended.
std::string join(const std::string& folder, const std::string& name)
{
    return NimDirectory::path_to_u8str(NimDirectory::u8str_to_path(folder) / NimDirectory::u8str_to_path(name));
}

// The folder of the path: the path without its last component, or the working folder for a
// bare name, so that a relative output path's free name is looked for there.
std::string parent_of(const std::string& path)
{
    const std::string parent = NimDirectory::path_to_u8str(NimDirectory::u8str_to_path(path).parent_path());
    return parent.empty() ? "." : parent;
}

// Callers pass the untouched base on each attempt, not the previous attempt, so the names run
// "faq(1)", "faq(2)" and not "faq(1)(2)".
std::string numbered(const std::string& base, int n)
{
    return base + "(" + std::to_string(n) + ")";
}

}  // namespace

NimDirectory::NimDirectory(const std::string& input_path)
{
    set_input_file(input_path);
}

NimDirectory::~NimDirectory()
{
    remove_temp_directory();
}

void NimDirectory::set_input_file(const std::string& input_path)
{
    // Goes first, while temp_directory_ still names the folder that belongs to the previous input.
    remove_temp_directory();
    input_file_path_ = input_path;
    const fs::path path = u8str_to_path(input_path);
    root_directory_ = path_to_u8str(path.parent_path());
    // The stem loses its last extension alone: "report.v2.pdf" gives "report.v2".
    file_name_ = path_to_u8str(path.stem());
}

std::string NimDirectory::set_output_directory(ConvertOptions options, ConvertType type, const std::string& output_path)
{
    // The folder in which the free names below are looked for; the CSV and many-image cases move
    // it once more, into the folder they make.
    parent_directory_ = is_directory(output_path) ? output_path : parent_of(output_path);
    created_output_directory_.clear();
    // The number of pages the options select, which matters for images: one page becomes a file,
    // another count a folder.
    const size_t selected =
        NIMAlgorithm::parse_page_ranges(options.page_ranges, nimbra::base::PDFManager::get_page_count()).size();

    std::string result;
    switch (type) {
    case nimbra::base::kConvertWord: result = given_name(output_path, ".docx"); break;
    case nimbra::base::kConvertExcel:
        // Without CSV the result is one workbook. With CSV, option 2 gives one file, and the other
        // options a folder.
        if (!options.excel_csv_format)
            result = given_name(output_path, ".xlsx");
        else if (options.excel_worksheet_option == 2)
            result = given_name(output_path, ".csv");
        else
            result = csv_folder(options, output_path);
        break;
    case nimbra::base::kConvertPpt: result = given_name(output_path, ".pptx"); break;
    case nimbra::base::kConvertHtml:
        if (!is_file(output_path) && (ends_with(output_path, ".html") || output_path.size() <= 5)) {
            result = output_path;
        } else {
            // The pictures and parts go into the folder of the page's stem: a name counts as taken
            // when that folder exists too (the folder of a CSV conversion of the same file, say),
            // so that each output keeps a folder of its own.
            const std::string base = file_name_;
            const auto taken = [&](const std::string& name) {
                return is_exists(join(parent_directory_, name + ".html")) || is_exists(join(parent_directory_, name));
            };
            // A parent folder that does not exist becomes the result itself, as in
            // get_unique_filename.
            if (!is_directory(parent_directory_)) {
                result = parent_directory_;
            } else {
                // The bound on n keeps the counter from overflowing. file_name_ takes the number
                // as well: with "faq.html" or a folder "faq" present, both the page and its stem
                // become "faq(1)".
                for (int n = 1; taken(file_name_) && n < INT_MAX; ++n)
                    file_name_ = numbered(base, n);
                result = join(parent_directory_, file_name_ + ".html");
            }
        }
        break;
    case nimbra::base::kConvertMarkdown:
        if (!is_file(output_path) && (ends_with(output_path, ".md") || output_path.size() <= 3)) {
            result = output_path;
        } else {
            // A name is taken when the ZIP archive the Markdown writer packs it into exists.
            result = get_unique_filename(parent_directory_, ".zip");
            // Swaps the extension: when "faq.zip" is taken, the search gives "faq(1).zip" and the
            // result is "faq(1).md". A dot counts just after the last slash, because a missing
            // parent folder comes back without an extension and "v1.2/out" must not be cut at its
            // folder's dot.
            const size_t dot = result.rfind('.');
            const size_t slash = result.rfind('/');
            if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                result.erase(dot);
            result += ".md";
        }
        break;
    case nimbra::base::kConvertImage:
        if (selected == 1) {
            const std::string suffix = NIMAlgorithm::get_image_suffix_str(options.image_type);
            // A given path is kept when it carries the image suffix and names no existing file;
            // otherwise the name is built from the input's stem.
            if (!is_file(output_path) && output_path.size() >= 6 && ends_with(output_path, suffix))
                result = output_path;
            else
                result = get_unique_filename(parent_directory_, suffix);
        } else {
            // A count other than one, zero included, makes the output path a folder, and
            // parent_directory_ follows it so that get_parent_directory names the place of the
            // images.
            make_output_directory(output_path);
            parent_directory_ = output_path;
            result = output_path;
        }
        break;
    case nimbra::base::kConvertRtf: result = given_name(output_path, ".rtf"); break;
    case nimbra::base::kConvertTxt: result = given_name(output_path, ".txt"); break;
    case nimbra::base::kConvertJson: result = given_name(output_path, options.contain_image ? ".zip" : ".json"); break;
    case nimbra::base::kConvertSearchablePdf: result = given_name(output_path, ".pdf"); break;
    default: result = output_path; break;
    }
    // Comes last because the temporary folder falls back to parent_directory_ when TMPDIR is
    // unset, and the cases above may still have moved that.
    make_temp_directory();
    return result;
}

std::string NimDirectory::given_name(const std::string& output_path, const std::string& extension)
{
    if (!is_file(output_path) && (ends_with(output_path, extension) || output_path.size() <= extension.size()))
        return output_path;
    // The free name uses the input's stem, not the given file name: with "/out/a.docx" present and
    // the stem "faq", the result is "/out/faq.docx".
    return get_unique_filename(parent_directory_, extension);
}

// Four cases in order: a path ending in ".csv" names its folder without the extension, another new
// path is the folder itself, an existing folder receives a new subfolder named after the stem when
// auto_create_folder is set, and otherwise the parent folder is used.
std::string NimDirectory::csv_folder(const ConvertOptions& options, const std::string& output_path)
{
    std::string folder;
    if (!is_directory(output_path) && is_directory(parent_directory_) && ends_with(output_path, ".csv")) {
        // A path named for one CSV file names the folder of the sheets' files without the extension.
        const std::string bare = output_path.substr(0, output_path.size() - 4);
        folder = bare;
        // A plain file of that name blocks it as much as a folder does, since neither would let
        // the folder be made.
        for (int n = 1; is_exists(folder) && n < INT_MAX; ++n)
            folder = numbered(bare, n);
    } else if (!is_directory(output_path) && is_directory(parent_directory_))
        folder = output_path;
    else if (options.auto_create_folder)
        folder = get_unique_directoryname(join(parent_directory_, file_name_));
    else
        folder = parent_directory_;
    make_output_directory(folder);
    parent_directory_ = folder;
    return get_unique_filename(folder, ".xlsx");
}

void NimDirectory::make_output_directory(const std::string& path)
{
    // An early return leaves created_output_directory_ empty, so a folder that was there before is
    // not reported as made here.
    if (path.empty() || is_directory(path))
        return;
    // The outermost missing folder: removing it takes every folder made here and nothing else.
    fs::path outermost = u8str_to_path(path);
    // Climbs while the parent is missing. For "/out/a/b" with only "/out" present it moves from
    // "/out/a/b" to "/out/a" and stops there, as "/out" exists.
    for (fs::path p = outermost.parent_path(); !p.empty() && !is_exists(path_to_u8str(p)); p = p.parent_path()) {
        outermost = p;
        // The root is its own parent; without this test the climb could go round forever.
        if (p == p.parent_path())
            break;
    }
    // Recorded after the folder was really made, so a failed attempt leaves nothing to remove.
    if (creat_directory(path))
        created_output_directory_ = path_to_u8str(outermost);
}

void NimDirectory::make_temp_directory()
{
    std::string base = get_platform_temp_path();
    if (base.empty())
        base = parent_directory_;
    // Both members are emptied first, so a failure further down leaves empty paths rather than
    // those of an earlier conversion.
    temp_directory_.clear();
    image_directory_.clear();
    std::error_code error;
    if (!base.empty())
        fs::create_directories(u8str_to_path(base), error);
    // Created exclusively and private: other users must neither read the page images nor
    // plant the folder first. mkdtemp picks another name on a clash.
    std::string pattern = join(base.empty() ? "." : base, "nim_" + NIMAlgorithm::get_time_stamp() + "_XXXXXX");
    // mkdtemp writes the name it found over the X's in the buffer, so the pattern holds the real
    // path afterwards.
    if (!mkdtemp(pattern.data()))
        return;
    temp_directory_ = pattern;
    image_directory_ = join(temp_directory_, "image");
    // mkdir fails when the name exists already. A failure empties the image path but keeps the
    // temporary folder.
    if (mkdir(u8str_to_path(image_directory_).c_str(), 0700) != 0)
        image_directory_.clear();
}

// Keeps the member's text after the removal; a second call, such as the destructor's, then finds
// no folder and does nothing.
void NimDirectory::remove_temp_directory()
{
    if (!temp_directory_.empty() && is_directory(temp_directory_))
        remove_directory(temp_directory_);
}

std::string NimDirectory::get_unique_filename(const std::string& folder, const std::string& extension)
{
    return get_unique_filename(folder, file_name_, extension);
}

// Unlike get_unique_filename, this leaves file_name_ as it is, so the number shows in the returned
// folder alone.
std::string NimDirectory::get_unique_directoryname(const std::string& path) const
{
    if (!is_directory(path))
        return path;
    const std::string parent = parent_of(path);
    std::string candidate = join(parent, file_name_);
    for (int n = 1; is_directory(candidate) && n < INT_MAX; ++n)
        candidate = join(parent, numbered(file_name_, n));
    return candidate;
}

// Copies the char8_t units one by one into char, so the bytes stay the same and only the type
// changes.
std::string NimDirectory::path_to_u8str(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Building the path from a u8string tells the library that the bytes are UTF-8, whatever the
// platform's narrow encoding is.
fs::path NimDirectory::u8str_to_path(const std::string& path)
{
    return fs::path(std::u8string(path.begin(), path.end()));
}

bool NimDirectory::is_directory(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(u8str_to_path(path), error);
}

bool NimDirectory::is_file(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(u8str_to_path(path), error);
}

// symlink_status looks at a link itself, so a link whose target is gone still counts as a taken
// name.
bool NimDirectory::is_exists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(fs::symlink_status(u8str_to_path(path), error));
}

// A folder that is already there also gives false, which lets create_html_source_dir tell made
// from found.
bool NimDirectory::creat_directory(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    return fs::create_directories(u8str_to_path(path), error);
}

bool NimDirectory::remove_directory(const std::string& path)
{
    std::error_code error;
    const auto removed = fs::remove_all(u8str_to_path(path), error);
    // remove_all reports an error as the largest value and a missing path as zero; both mean false
    // here.
    return removed != static_cast<std::uintmax_t>(-1) && removed > 0;
}

bool NimDirectory::remove_file(const std::string& path)
{
    std::error_code error;
    return fs::remove(u8str_to_path(path), error);
}

std::string NimDirectory::get_unique_filename(const std::string& folder, std::string& name, const std::string& extension)
{
    if (!is_directory(folder))
        return folder;
    std::string candidate = join(folder, name + extension);
    if (!is_exists(candidate))
        return candidate;
    // Kept apart because name is overwritten by each attempt and the next number has to go on the
    // original.
    const std::string base = name;
    for (int n = 1;; ++n) {
        name = numbered(base, n);
        candidate = join(folder, name + extension);
        // The search gives up one step before the counter would overflow and returns the last
        // candidate.
        if (!is_exists(candidate) || n == INT_MAX - 1)
            return candidate;
    }
}

bool NimDirectory::is_pdf_file(const std::string& path)
{
    std::string extension = path_to_u8str(u8str_to_path(path).extension());
    // Folds ASCII capitals without the locale, so ".PDF" and ".Pdf" count too.
    for (char& c : extension)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return extension == ".pdf";
}

std::vector<std::string> NimDirectory::get_pdf_files(const std::string& path)
{
    // Decided by the name alone: a path with the PDF extension comes back without a look at the
    // disk.
    if (is_pdf_file(path))
        return {path};
    std::vector<std::string> files;
    if (!is_directory(path))
        return files;
    std::error_code error;
    // An error while stepping ends the walk, and the files found up to then are returned. The
    // library leaves the order of entries unspecified.
    for (fs::recursive_directory_iterator it(u8str_to_path(path), error), end; !error && it != end; it.increment(error)) {
        const std::string entry = path_to_u8str(it->path());
        if (is_pdf_file(entry))
            files.push_back(entry);
    }
    return files;
}

bool NimDirectory::zip_path(const std::string& source, const std::string& archive)
{
    nimzip::Writer writer;
    if (!writer.open(archive, 6))
        return false;
    auto add = [&writer](const fs::path& file, const std::string& name) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        writer.add(name, content);
    };
    const fs::path root = u8str_to_path(source);
    std::error_code error;
    if (is_directory(source)) {
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
            // Folders get no entry of their own; they appear in the relative names of the files
            // below them.
            if (it->is_regular_file(error))
                add(it->path(), path_to_u8str(it->path().lexically_relative(root)));
        }
    } else if (is_file(source)) {
        add(root, path_to_u8str(root.filename()));
    }
    return writer.close();
}

std::string NimDirectory::create_html_source_dir(const std::string& html_path, bool& created)
{
    const fs::path path = u8str_to_path(html_path);
    const std::string folder = path_to_u8str(path.parent_path() / path.stem());
    // The order matters: existence is tested before the folder is made, so created is true just
    // for a folder that this call added and the caller may take away again.
    created = !folder.empty() && !is_exists(folder) && creat_directory(folder);
    return folder;
}

bool NimDirectory::remove_empty_directory(const std::string& path)
{
    std::error_code error;
    const fs::path folder = u8str_to_path(path);
    // The folder test goes first because is_empty on a regular file would report a file of size
    // zero, which remove would then delete.
    return is_directory(path) && fs::is_empty(folder, error) && !error && fs::remove(folder, error);
}

std::string NimDirectory::get_platform_temp_path()
{
    const char* value = std::getenv("TMPDIR");
    return value ? std::string(value) : std::string();
}

}  // namespace nimbra::utils
