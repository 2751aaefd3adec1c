/*
 * Counts writers as they are built and, when one goes, copies its page numbers, section count and
 * validity into records that outlive it. The records are file-wide and guarded by one mutex, so a
 * test reads them through static calls once the writer is gone and clears them with reset.
 * RecordingParser takes the place of page parsing: it logs page indexes and can add an object to a
 * page.
 */
#include "TestWriter.h"

#include <fstream>

namespace orlo::test {

namespace {
int g_made = 0;
bool g_write_outputs = false;
std::vector<TestWriter::Record> g_destroyed;
std::vector<nimbra::base::Page> g_last_pages;
}  // namespace

std::mutex& TestWriter::records_mutex()
{
    static std::mutex mutex;
    return mutex;
}

TestWriter::TestWriter(const std::string& input, const std::string& password, const std::string& output,
                       const nimbra::base::ConvertOptions& options, nimbra::base::ConvertType type)
    : Converter(input, password, output, type, options)
{
    std::lock_guard<std::mutex> lock(records_mutex());
    ++g_made;
}

TestWriter::~TestWriter()
{
    // mutex_ is taken first and the records mutex inside it; code that needs both has to keep this
    // order, or two threads can block each other.
    std::lock_guard<std::mutex> writing(mutex_);
    Record record;
    record.valid = valid_;
    if (valid_ && g_write_outputs)
        std::ofstream(output_path_) << "document";
    for (const nimbra::base::Page& page : pages_) {
        record.page_numbers.push_back(page.page_number);
        record.sections += (int)page.sections.size();
    }
    std::lock_guard<std::mutex> lock(records_mutex());
    g_destroyed.push_back(record);
    // The move comes last because the loop above still reads pages_.
    g_last_pages = std::move(pages_);
}

void TestWriter::reset()
{
    std::lock_guard<std::mutex> lock(records_mutex());
    g_made = 0;
    g_write_outputs = false;
    g_destroyed.clear();
    g_last_pages.clear();
    Converter::set_page_parser(nullptr);
}

void TestWriter::write_outputs(bool write)
{
    std::lock_guard<std::mutex> lock(records_mutex());
    g_write_outputs = write;
}

int TestWriter::made()
{
    std::lock_guard<std::mutex> lock(records_mutex());
    return g_made;
}

std::vector<TestWriter::Record> TestWriter::destroyed()
{
    std::lock_guard<std::mutex> lock(records_mutex());
    return g_destroyed;
}

std::vector<nimbra::base::Page>& TestWriter::last_pages()
{
    return g_last_pages;
}

void RecordingParser::install()
{
    // The lambda keeps a pointer to this object, so it has to outlive the conversions that use it,
    // until reset clears the parser.
    nimbra::common::Converter::set_page_parser(
        [this](nimbra::base::ConvertType, VTQPDFPage*, const nimbra::base::ConvertOptions&,
               const nimbra::base::Matrix&, nimbra::base::Page* page) {
            const int index = page->page_number - 1;
            if (before)
                before(index);
            parsed.push_back(index);
            if (add_kind >= 0) {
                page->sections.emplace_back();
                page->sections.back().columns.emplace_back();
                page->sections.back().columns.back().objects.emplace_back(
                    (nimbra::base::ObjectType)add_kind, nimbra::base::Rect{10, 10, 100, 50}, 1.0f, 0);
            }
            return answer;
        });
}

}  // namespace orlo::test
