#pragma once

// The folders of one conversion: the input file, the output file (or output folder) chosen for
// the conversion's format, and the temporary folder with its image folder, removed again when
// the object goes. Beside them the library's small file-system helpers. Paths are UTF-8 text
// everywhere in the conversion and become file-system paths only here; no operation throws.

#include <filesystem>
#include <string>
#include <vector>

#include "conversion/base/convert_options.h"
#include "conversion/base/convert_type.h"

namespace nimbra::utils {

class NimDirectory {
public:
    NimDirectory() = default;
    explicit NimDirectory(const std::string& input_path);
    ~NimDirectory();
    NimDirectory(const NimDirectory&) = delete;
    NimDirectory& operator=(const NimDirectory&) = delete;

    // Removes a temporary folder left from before, then keeps the input path, its folder and
    // its stem.
    void set_input_file(const std::string& input_path);
    // The path the writer saves to (a folder for CSV sheets and many page images), never an
    // existing file; makes the output folders that the format needs and a new private
    // temporary folder (mode 0700) with its image folder.
    std::string set_output_directory(nimbra::base::ConvertOptions options, nimbra::base::ConvertType type,
                                     const std::string& output_path);

    std::string get_input_file_path() const { return input_file_path_; }
    std::string get_root_directory() const { return root_directory_; }
    std::string get_parent_directory() const { return parent_directory_; }
    std::string get_image_directory() const { return image_directory_; }
    std::string get_temp_directory() const { return temp_directory_; }
    std::string get_file_name() const { return file_name_; }
    // The outermost output folder that set_output_directory made, or empty when it made none:
    // a conversion that writes nothing removes only that.
    std::string get_created_output_directory() const { return created_output_directory_; }

    void remove_temp_directory();
    // The static form for the input's stem, which it updates.
    std::string get_unique_filename(const std::string& folder, const std::string& extension);
    // `path` when it names no folder; otherwise its parent joined with the stem, or the stem
    // with "(n)", whichever names no folder yet.
    std::string get_unique_directoryname(const std::string& path) const;

    static std::string path_to_u8str(const std::filesystem::path& path);
    static std::filesystem::path u8str_to_path(const std::string& path);
    static bool is_directory(const std::string& path);
    static bool is_file(const std::string& path);
    static bool is_exists(const std::string& path);
    // Makes the folder with its missing parents; whether a folder was made.
    static bool creat_directory(const std::string& path);
    static bool remove_directory(const std::string& path);
    static bool remove_file(const std::string& path);
    // folder/name + extension, or with "(1)", "(2)" ... after the name while that exists; the
    // name is updated to the form used. A folder that does not exist comes back unchanged.
    static std::string get_unique_filename(const std::string& folder, std::string& name, const std::string& extension);
    static bool is_pdf_file(const std::string& path);
    static std::vector<std::string> get_pdf_files(const std::string& path);
    // Packs a file, or every regular file below a folder by its relative path, at level 6.
    static bool zip_path(const std::string& source, const std::string& archive);
    // The folder beside an HTML file for its pictures and part files ("faq/" for "faq.html");
    // `created` tells whether it was made here rather than found.
    static std::string create_html_source_dir(const std::string& html_path, bool& created);
    // Removes the folder when nothing is in it; false when it stays.
    static bool remove_empty_directory(const std::string& path);
    // TMPDIR when it is set and not empty, else empty.
    static std::string get_platform_temp_path();

private:
    // The output path for a file of extension `extension`: the given path when it names no
    // file and ends in the extension (or is no longer than it), else a unique name from the stem.
    std::string given_name(const std::string& output_path, const std::string& extension);
    std::string csv_folder(const nimbra::base::ConvertOptions& options, const std::string& output_path);
    // Makes the folder and remembers the outermost folder that did not exist before.
    void make_output_directory(const std::string& path);
    void make_temp_directory();

    std::string input_file_path_;
    std::string root_directory_;
    std::string parent_directory_;
    std::string image_directory_;
    std::string temp_directory_;
    std::string file_name_;
    std::string created_output_directory_;
};

}  // namespace nimbra::utils
