/*
 * Turns the collected pages into HTML files, as one file, a framed pair, or one part file per
 * page. write_output settles the mode and the paths, then sends each page through the fixed or the
 * flowing layout and writes the navigation last. The page methods share the state that
 * write_output keeps up to date: the previous, first and next page numbers and the first-page
 * flag. page_target picks the document a page goes into, and finish_page adds the link panel and
 * saves a part file. Failed saves are remembered while the rest of the output is still written.
 */
#include "conversion/writers/html/html.h"


#include "conversion/reconstruction/pdf_postprocessor.h"
#include "conversion/utils/nim_directory.h"
#include "conversion/utils/nim_logger.h"

namespace nimbra::conversion::html {

using namespace nimbra::base;
using nimbra::utils::NimDirectory;
using nimhtml::HtmlDocument;
using nimhtml::HtmlElement;

namespace {

const char* const kSaveFailed = "Save html file failed.";

// The kinds written as paragraphs: those holding a text, and a title.
bool is_text_kind(ObjectType type)
{
    return is_paragraph_kind(type) || type == kTitle;
}

// An empty folder gives the bare name, so join("", "content.htm") is "content.htm" and not a path
// from the root.
std::string join(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

// Option 1 asks for navigation, 2 for part files and 3 for both; any other value gives a single
// file. All three documents are built here whatever the mode, and write_output decides which of
// them are saved.
Html::Html(const std::string& input_path, const std::string& password, const std::string& output_path,
           const ConvertOptions& options)
    : OutputWriter(input_path, password, output_path, kConvertHtml, options),
      has_navigation_(options.html_page_option == 1 || options.html_page_option == 3),
      split_pages_(options.html_page_option == 2 || options.html_page_option == 3),
      flow_layout_(options.page_layout_mode == 1 ? 1 : 0),
      content_document_(new_document(false)),
      main_page_document_(new_document(true)),
      navigation_document_(new_document(false))
{
}

Html::~Html()
{
    // This must run while the object is still an Html: once this destructor ends, the documents
    // are destroyed and a virtual call no longer reaches the overrides of this class.
    finish_on_destruction();
}

void Html::set_outlines(std::vector<Outline>&& outlines)
{
    // This has to come before write_output, which gives up navigation when the outline is empty.
    outlines_ = std::move(outlines);
}

std::unique_ptr<HtmlDocument> Html::new_document(bool frameset) const
{
    // A browser opening a local file may otherwise guess a legacy encoding.
    auto document = std::make_unique<HtmlDocument>(frameset);
    // The charset is added at once, so its meta element stands in the head before any style
    // element appended later.
    document->SetHtmlCharset("utf-8");
    return document;
}

bool Html::write_output()
{
    // This comes before the paths and the pages, because both page_target and the link panel read
    // the flag. Without outline entries, option 3 then behaves like option 2, and option 1 like a
    // single file.
    if (outlines_.empty())
        has_navigation_ = false;
    output_file_name_ = NimDirectory::path_to_u8str(NimDirectory::u8str_to_path(output_path_).filename());
    bool made_source_dir = false;
    source_dir_ = NimDirectory::create_html_source_dir(output_path_, made_source_dir);
    if (has_navigation_ || split_pages_)
        set_complex_mode_path();

    for (size_t i = 0; i < pages_.size(); ++i) {
        const Page& page = pages_[i];
        // Raised before the page is written, since picture names start with this counter. It
        // starts at 1, so the first page's pictures begin with "2_".
        page_counter_ += 1;
        if (first_page_number_ == -1)
            first_page_number_ = page.page_number;
        // The last page gets -1, which set_controll_panel takes as no next page.
        next_page_number_ = i + 1 < pages_.size() ? pages_[i + 1].page_number : -1;
        if (flow_layout_ == 1)
            process_free_layout_mode(page, split_pages_);
        else
            process_page_layout_mode(page, split_pages_);
        // Both values change only after the page is finished, because its link panel still needs
        // the old ones. During the first page the previous number is -1.
        previous_page_number_ = page.page_number;
        is_first_page_ = false;
    }

    // With part files, the output file is the list of links itself: each page went into a part, so
    // the content document holds nothing else. The links must be added before it is saved.
    if (has_navigation_ && split_pages_) {
        process_navigation_page();
        save(*content_document_, output_path_, "~Html", kSaveFailed);
    } else if (has_navigation_) {
        // Here the output file is the frameset, and the list and the pages are two files in the
        // side folder that it loads.
        process_navigation_page();
        process_main_page();
        save(*content_document_, content_path_, "~Html", kSaveFailed);
    } else {
        // This serves both the single file and split pages without navigation, where the output
        // file holds the first page.
        save(*content_document_, output_path_, "~Html", kSaveFailed);
    }
    // The folder is made before the pages are read; a document without pictures or part files
    // leaves nothing in it, and an empty folder beside the page only puzzles its reader.
    if (made_source_dir)
        NimDirectory::remove_empty_directory(source_dir_);
    return !saves_failed_;
}

void Html::save(const HtmlDocument& document, const std::string& path, const char* function, const char* message)
{
    if (document.SaveToFile(path))
        return;
    // The flag is never cleared here, so one failed file makes write_output return false even if
    // later saves succeed.
    saves_failed_ = true;
    NIMLogger::error() << function << "\t" << message;
}

void Html::set_complex_mode_path()
{
    // The paths say where the files are saved. The hrefs further down name the same files as seen
    // from the output file, which lies outside the folder.
    navigation_path_ = join(source_dir_, "navigation.htm");
    content_path_ = join(source_dir_, "content.htm");
    source_dir_name_ = NimDirectory::is_directory(source_dir_)
        ? NimDirectory::path_to_u8str(NimDirectory::u8str_to_path(source_dir_).filename())
        : std::string();
    navigation_href_ = join(source_dir_name_, "navigation.htm");
    content_href_ = join(source_dir_name_, "content.htm");
}

HtmlDocument* Html::page_target(bool split, std::unique_ptr<HtmlDocument>& part)
{
    // Without navigation the first page stays in the output file, so that opening it shows a page.
    // With navigation that file is taken by the links, and the first page needs a part too. The
    // caller owns the part, and the returned pointer is valid only as long as it lives.
    if (split && (has_navigation_ || !is_first_page_)) {
        part = new_document(false);
        return part.get();
    }
    return content_document_.get();
}

void Html::finish_page(const Page& page, bool split, HtmlDocument* part, const char* function)
{
    // A part exists only when page_target made one. The panel goes in before the save and after
    // the page content, so it ends up at the bottom.
    if (part) {
        set_controll_panel(part->GetBody(), previous_page_number_, first_page_number_, next_page_number_,
                           has_navigation_);
        // The name uses the page's own number and not its position, and the links in
        // make_navigation and set_controll_panel must build the same name.
        save(*part, join(source_dir_, "part" + std::to_string(page.page_number) + ".htm"), function, kSaveFailed);
    } else if (split && !has_navigation_ && is_first_page_) {
        // The first page of a split output without navigation also needs its links, but it is
        // saved later, at the end of write_output.
        set_controll_panel(content_document_->GetBody(), previous_page_number_, first_page_number_,
                           next_page_number_, false);
    }
}

void Html::append_object(HtmlElement parent, const PageObject& object, int& number)
{
    if (is_text_kind(object.type)) {
        append_text(parent, object);
        return;
    }
    switch (object.type) {
    case kFigure:
        // A figure takes a number only when it is written, so in flowing layout one without pixels
        // leaves no gap in the file names. Tables get the counter by reference because they may
        // use several numbers.
        if (flow_layout_ == 0) {
            append_image(parent, object, number++);
        } else if (object.get_image() && !object.get_image()->pixels.empty()) {
            append_flow_image(parent, object, number++);
        }
        break;
    case kStandardTable: case kUnstandardTable:
        append_table(parent, object, number, flow_layout_ == 1);
        break;
    case kCatalogue:
        append_catalogue(parent, object);
        break;
    case kOrderedList: case kUnorderedList:
        append_list(parent, object);
        break;
    case kReference:
        append_reference(parent, object);
        break;
    default:
        break;
    }
}

void Html::append_sections(HtmlElement parent, const Page& page, int& number)
{
    for (const Section& section : page.sections)
        for (const Column& column : section.columns)
            for (const PageObject& object : column.objects)
                append_object(parent, object, number);
}

void Html::process_page_layout_mode(const Page& page, bool split)
{
    std::unique_ptr<HtmlDocument> part;
    HtmlDocument* target = page_target(split, part);
    HtmlElement box = append_page_areas(page, *target);
    // Outline entries count pages from 0 and page numbers start one higher, so page 3 gets the
    // anchor "bookmark2", which make_navigation links to.
    box.AppendChild(nimhtml::kA).SetCommonAttribute("name", "bookmark" + std::to_string(page.page_number - 1));
    // One counter runs through the page's pictures, headers, sections and footers. Restarting it
    // between them would give two pictures the same file name.
    int number = 1;
    for (const ImageSpan& image : page.images)
        append_image(box, image, number++);
    // Headers and footers write only their texts and figures; other kinds are passed over.
    auto edge = [&](const std::vector<PageObject>& objects) {
        for (const PageObject& object : objects) {
            if (is_text_kind(object.type))
                append_text(box, object);
            else if (object.type == kFigure)
                append_image(box, object, number++);
        }
    };
    edge(page.headers);
    append_sections(box, page, number);
    edge(page.footers);
    finish_page(page, split, part.get(), "process_page_layout_mode");
}

void Html::process_free_layout_mode(const Page& page, bool split)
{
    std::unique_ptr<HtmlDocument> part;
    HtmlDocument* target = page_target(split, part);
    HtmlElement body = target->GetBody();
    body.AppendChild(nimhtml::kA).SetCommonAttribute("name", "bookmark" + std::to_string(page.page_number - 1));
    int number = 1;
    // In flowing layout headers and footers keep only their text, and page.images is not written
    // at all.
    auto edge = [&](const std::vector<PageObject>& objects) {
        for (const PageObject& object : objects)
            if (is_text_kind(object.type))
                append_text(body, object);
    };
    edge(page.headers);
    append_sections(body, page, number);
    edge(page.footers);
    finish_page(page, split, part.get(), "process_free_layout_mode");
}

void Html::process_navigation_page()
{
    HtmlElement parent;
    // The links either fill the output file or a file of their own, which the frameset shows
    // beside the content.
    if (split_pages_) {
        content_document_->GetHead().AppendChild(nimhtml::kStyle).SetText("a{display: block;}");
        parent = content_document_->GetBody();
    } else {
        navigation_document_->GetHead().AppendChild(nimhtml::kStyle).SetText(
            "a{font-family: Arial, Helvetica, sans-serif;font-size: 14px;font-weight: normal;color: "
            "#0f0f0f;background-color: #a0a0a0;text-decoration: underline;cursor: pointer;margin: 1pt;display: "
            "block;}");
        parent = navigation_document_->GetBody();
    }
    make_navigation(parent, outlines_, 0);
    if (!split_pages_)
        save(*navigation_document_, navigation_path_, "process_navigation_page", "Save navigation html file failed.");
}

void Html::make_navigation(HtmlElement parent, const std::vector<Outline>& entries, int level)
{
    // Entries of all levels become siblings under one parent, and only the padding shows the
    // depth: level 2 is moved in by 40pt.
    for (const Outline& entry : entries) {
        HtmlElement link = parent.AppendChild(nimhtml::kA);
        link.SetText(entry.title);
        if (split_pages_) {
            // An entry with page 0 leads to "part1.htm". The folder name is needed because this
            // list lies in the output file, outside the folder.
            link.SetCommonAttribute("href", source_dir_name_ + "/part" + std::to_string(entry.page + 1) + ".htm");
        } else {
            // No folder is needed here, as navigation.htm and content.htm lie side by side. The
            // target must match the name of the content frame in process_main_page, or the page
            // would open in the navigation frame.
            link.SetCommonAttribute("href", "content.htm#bookmark" + std::to_string(entry.page));
            link.SetCommonAttribute("target", "content");
        }
        link.SetStyle("padding-left: " + std::to_string(20 * level) + "pt;");
        if (!entry.children.empty())
            make_navigation(parent, entry.children, level + 1);
    }
}

void Html::process_main_page()
{
    HtmlElement frameset = main_page_document_->GetBody();
    HtmlElement navigation = frameset.AppendChild(nimhtml::kFrame);
    navigation.SetCommonAttribute("name", "navigation");
    navigation.SetCommonAttribute("src", navigation_href_);
    HtmlElement content = frameset.AppendChild(nimhtml::kFrame);
    content.SetCommonAttribute("name", "content");
    content.SetCommonAttribute("src", content_href_);
    save(*main_page_document_, output_path_, "process_main_page", "Save main page html file failed.");
}

void Html::set_controll_panel(HtmlElement body, int previous, int first, int next, bool navigation)
{
    const std::string style = "display: inline-block; width: 150px; margin-right: 10px; text-align: center;";
    body.AppendChild(nimhtml::kP);
    HtmlElement back = body.AppendChild(nimhtml::kA);
    if (previous >= 0) {
        // Without navigation the first page has no part file, so going back to it leads up to the
        // output file. With pages 1, 2 and 3, page 2 links to "../" and the output name, and page
        // 3 links to "part2.htm".
        back.SetCommonAttribute("href", previous == first && !navigation && split_pages_
                                            ? "../" + output_file_name_
                                            : "part" + std::to_string(previous) + ".htm");
        back.SetText("the previous page");
    }
    // The style is set even when there is no link, so the empty element keeps its width and the
    // other links stay in place.
    back.SetStyle(style);
    HtmlElement start = body.AppendChild(nimhtml::kA);
    // With navigation, even the first page gets this link, because the output file it leads to is
    // the list of links and not the page itself.
    if ((first >= 0 && !is_first_page_) || (split_pages_ && navigation && is_first_page_)) {
        start.SetCommonAttribute("href", "../" + output_file_name_);
        start.SetText("the first page");
    }
    start.SetStyle(style);
    HtmlElement forward = body.AppendChild(nimhtml::kA);
    if (next >= 0) {
        const std::string name = "part" + std::to_string(next) + ".htm";
        // The first page without navigation lies outside the folder and must name it; the part
        // files lie next to each other.
        forward.SetCommonAttribute("href", !is_first_page_ || navigation ? name : source_dir_name_ + "/" + name);
        forward.SetText("the next page");
    }
    forward.SetStyle("display: inline-block; width: 150px; text-align: center;");
}

}  // namespace nimbra::conversion::html
