// Debug drawing: analysed objects, lines, spans, sections and columns over page pictures. No
// window is opened (a conversion never blocks on one): what would be shown is written as a PNG
// into the folder set for it, when one is set.

#include <opencv2/imgproc.hpp>

#include <atomic>
#include <iomanip>
#include <locale>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "conversion/base/object_kinds.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/numeric.h"
#include "pagemind/Common/ImageCodec/ImageCodec.h"

namespace nimbra::utils {

using namespace nimbra::base;

namespace {

// Boxes and labels go straight into the caller's picture, while lines, spans, sections and columns
// are drawn on clones of it, so each layer stays readable. The public functions flatten their
// input into objects and text lines, draw them, and hand the finished layers to show(), which
// joins them into one strip. The only state is the output folder, guarded by a mutex, and a
// running picture number. With no folder set the caller's picture is still drawn on, so a caller
// that needs clean pixels must pass a clone.
const cv::Scalar kGreen(0, 255, 0);
// Channels are in B, G, R order, so a leading 255 is blue and a trailing one is red.
const cv::Scalar kBlue(255, 0, 0);
const cv::Scalar kRed(0, 0, 255);
const cv::Scalar kSectionColour(255, 204, 102);
const cv::Scalar kColumnColour(187, 207, 57);

void draw_box(cv::Mat& picture, const Rect& r, const cv::Scalar& colour)
{
    cv::rectangle(picture, cv::Point(truncate_to_int32(r.x0), truncate_to_int32(r.y0)),
                  cv::Point(truncate_to_int32(r.x1), truncate_to_int32(r.y1)), colour, 1, cv::LINE_8);
}

// OpenCV takes the point as the text's bottom-left corner, so the label stands above the box's top
// edge and is cut off for a box at the very top of the picture.
void draw_label(cv::Mat& picture, const Rect& r, const std::string& text)
{
    cv::putText(picture, text, cv::Point(truncate_to_int32(r.x0), truncate_to_int32(r.y0)), cv::FONT_HERSHEY_SIMPLEX,
                0.5, kRed, 1, cv::LINE_8);
}

// Builds labels such as "3 Ta 0.87": index, first two characters of the kind's name ("?" for a
// type not in the map), and score.
std::string object_label(int index, ObjectType type, float score)
{
    std::ostringstream number;
    // The classic locale keeps the decimal separator a point whatever the global locale is.
    number.imbue(std::locale::classic());
    number << std::fixed << std::setprecision(6) << score;
    const auto name = object_map.find(type);
    const std::string kind = name == object_map.end() ? std::string("?") : name->second.substr(0, 2);
    // The score is cut, not rounded: 0.8796 prints as "0.879600" and shows as 0.87, while 12.5
    // shows as "12.5".
    return std::to_string(index) + " " + kind + " " + number.str().substr(0, 4);
}

void draw_object(cv::Mat& picture, int index, ObjectType type, const Rect& position, float score)
{
    draw_box(picture, position, kGreen);
    draw_label(picture, position, object_label(index, type, score));
}

void draw_lines(const std::vector<TextLine>& lines, cv::Mat& line_picture, cv::Mat& span_picture)
{
    for (const auto& line : lines) {
        draw_box(line_picture, line.rect, kGreen);
        for (const auto& span : line.spans)
            draw_box(span_picture, span.rect, kGreen);
    }
}

std::mutex& debug_folder_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// The reference is to shared state, so hold debug_folder_mutex() for as long as it is used.
std::string& debug_folder()
{
    static std::string folder;
    return folder;
}

// The pictures side by side, as one window would show them.
void show(const std::vector<cv::Mat>& pictures)
{
    std::string folder;
    {
        // The folder is copied under the lock, which is released before the slow joining and
        // writing; a picture already under way keeps the folder it started with.
        std::lock_guard lock(debug_folder_mutex());
        folder = debug_folder();
    }
    if (folder.empty() || pictures.empty())
        return;
    cv::Mat joined;
    try {
        // hconcat throws unless all pictures have the same height and type. Such a set is dropped
        // without using up a number.
        cv::hconcat(pictures, joined);
    } catch (const cv::Exception&) {
        return;
    }
    // The counter is shared by all threads and folders: names start at show_page-1.png, concurrent
    // calls get different numbers, and a change of folder does not restart it.
    static std::atomic<int> shown{0};
    const std::string name = "show_page-" + std::to_string(++shown) + ".png";
    Pagemind::ImageCodec::write((std::filesystem::path(folder) / name).string(), joined);
}

// Appends copies of the object's text lines, reaching through table cells, list items and entries
// to their paragraphs. Other kinds of object add nothing.
void add_lines_of(const PageObject& object, std::vector<TextLine>& lines)
{
    const auto add = [&lines](const TextObject& text) { lines.insert(lines.end(), text.lines.begin(), text.lines.end()); };
    if (const TextObject* text = object.get_text()) {
        add(*text);
    } else if (const TableObject* table = object.get_table()) {
        for (const auto& cell : table->cell_texts)
            for (const auto& paragraph : cell)
                add(paragraph);
    } else if (const ListObject* list = object.get_list()) {
        for (const auto& item : list->items)
            add(item);
    } else if (const CatalogueObject* catalogue = object.get_catalogue()) {
        for (const auto& entry : catalogue->entries)
            add(entry.paragraph);
    } else if (const ReferenceObject* reference = object.get_reference()) {
        for (const auto& entry : reference->entries)
            add(entry);
    }
}

}  // namespace

void NimCVUtils::set_debug_draw_folder(const std::string& folder)
{
    std::lock_guard lock(debug_folder_mutex());
    debug_folder() = folder;
}

void NimCVUtils::show_result(cv::Mat& picture, const std::vector<Object>& objects, const std::vector<TextLine>& lines)
{
    show_result(picture, objects, lines, {});
}

void NimCVUtils::show_result(cv::Mat& picture, const std::vector<Object>& objects, const std::vector<TextLine>& lines,
                             const std::vector<TextLine>& more_lines)
{
    // Clone before drawing: a plain cv::Mat copy shares its pixels, so the object boxes would show
    // up in all three layers.
    cv::Mat spans = picture.clone(), line_picture = picture.clone();
    for (const auto& object : objects)
        draw_object(picture, object.index, object.type, object.position, object.score);
    draw_lines(lines, line_picture, spans);
    draw_lines(more_lines, line_picture, spans);
    show({picture, line_picture, spans});
}

void NimCVUtils::show_result(cv::Mat& picture, const std::vector<PageObject>& objects, const std::vector<TextLine>& lines)
{
    cv::Mat spans = picture.clone(), line_picture = picture.clone();
    for (const auto& object : objects)
        draw_object(picture, object.index, object.type, object.position, object.score);
    draw_lines(lines, line_picture, spans);
    show({picture, line_picture, spans});
}

// Makes two strips when a folder is set: first objects, lines and spans, then page, sections and
// columns.
void NimCVUtils::show_page(cv::Mat& picture, const Page& page)
{
    cv::Mat sections = picture.clone(), columns = picture.clone();
    // Margins are read as left, top, right, bottom: a width of 600 with a right margin of 50 puts
    // the right edge at 550.
    const Rect area{page.margins[0], page.margins[1], page.width - page.margins[2], page.height - page.margins[3]};
    draw_box(picture, area, kBlue);
    draw_label(picture, area, "page_" + std::to_string(page.page_number));

    std::vector<Object> objects;
    std::vector<TextLine> lines;
    for (const auto& section : page.sections) {
        draw_box(sections, section.rect, kBlue);
        draw_label(sections, section.rect, "section");
        for (const auto& column : section.columns) {
            draw_box(columns, column.rect, kBlue);
            draw_label(columns, column.rect, "column");
            for (const auto& object : column.objects) {
                objects.emplace_back(object.type, object.position, object.score, -1);
                add_lines_of(object, lines);
            }
        }
    }
    // These objects are held by the page, not by a section's column, so the loop above misses
    // them. They are drawn on the column layer with index -1 and a fixed score of 1, and also join
    // the flat lists.
    for (const auto& fat : page.fat_objects) {
        draw_object(columns, -1, kFat, fat.rect, 1);
        objects.emplace_back(kFat, fat.rect, 1, -1);
        for (const auto& object : fat.objects) {
            draw_object(columns, -1, object.type, object.position, 1);
            objects.emplace_back(object.type, object.position, 1, -1);
            add_lines_of(object, lines);
        }
    }
    // This draws the object boxes into the picture itself, so the second strip's first layer shows
    // them together with the margin box.
    show_result(picture, objects, lines);
    show({picture, sections, columns});
}

void NimCVUtils::show_sections(const std::vector<Section>& sections, cv::Mat& picture)
{
    for (const auto& section : sections) {
        draw_box(picture, section.rect, kSectionColour);
        draw_label(picture, section.rect, "Section");
        for (const auto& column : section.columns) {
            draw_box(picture, column.rect, kColumnColour);
            draw_label(picture, column.rect, "Column");
        }
    }
    show({picture});
}

}  // namespace nimbra::utils
