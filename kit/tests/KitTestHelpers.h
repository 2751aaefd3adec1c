#pragma once

#include "platform/NotificationCenter.h"
#include "queues/CTaskQueueManager.h"
#include "support/FixtureFolder.h"
#include "support/NumberText.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kittest {

// Runs the GUI thread's event loop until the condition holds or the time is up.
inline bool spinUntil(const std::function<bool()>& done, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Drains what is queued for the main queue now.
inline void drainMainQueue()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Waits for what the engine queue holds now, then drains what it queued for the main queue.
inline void drainEngineQueue()
{
    CTaskQueueManager::sharedManager()->submitSyncTask([] {});
    drainMainQueue();
}

// Counts one notification from one sender.
class NotificationCounter {
public:
    // Notifications still queued from earlier objects are delivered first: a new object may sit
    // at the address of one that is gone.
    NotificationCounter(const char* name, const void* object)
        : m_drained((drainMainQueue(), true))
        , m_token(orlo::NotificationCenter::defaultCenter().addObserver(
              QString::fromLatin1(name), object, [this](const orlo::Notification&) { ++m_count; }))
    {
    }
    int count() const { return m_count; }

private:
    bool m_drained;
    std::atomic<int> m_count{0};
    orlo::ObserverToken m_token;
};

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A file of `pages` pages, each showing a line of text, whose information dictionary holds
// `info`; written loosely and laid out by qpdf.
inline std::filesystem::path pdfWithInfo(const orlo::test::FixtureFolder& folder, const std::string& name,
                                         int pages, const std::string& info)
{
    std::ostringstream raw;
    raw << "%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n2 0 obj <</Type/Pages/Count " << pages
        << "/Kids[";
    for (int i = 0; i < pages; ++i)
        raw << (5 + 2 * i) << " 0 R ";
    raw << "]>> endobj\n3 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica>> endobj\n4 0 obj <<" << info
        << ">> endobj\n";
    for (int i = 0; i < pages; ++i) {
        const std::string content = "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i + 1) + ") Tj ET";
        raw << (5 + 2 * i) << " 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Resources<</Font<</F1 3 0 R>>>>"
            << "/Contents " << (6 + 2 * i) << " 0 R>> endobj\n"
            << (6 + 2 * i) << " 0 obj <</Length " << content.size() << ">> stream\n" << content
            << "\nendstream endobj\n";
    }
    raw << "trailer <</Size " << (5 + 2 * pages) << "/Root 1 0 R/Info 4 0 R>>\n%%EOF\n";
    folder.writeFile(name + ".raw", raw.str());
    orlo::test::runTool({"qpdf", folder.file(name + ".raw").string(), folder.file(name).string()});
    std::filesystem::remove(folder.file(name + ".raw"));
    return folder.file(name);
}

// The same with a producer entry only, for tests that change the information.
inline std::filesystem::path makeDocument(const orlo::test::FixtureFolder& folder, const std::string& name, int pages = 1)
{
    return pdfWithInfo(folder, name, pages, "/Producer (fixture)");
}

// A file with one page per entry: each is the page dictionary's own entries (beyond /Type and
// /Parent), and objects from 100 on are extra objects the pages refer to.
inline std::filesystem::path pagesFile(const orlo::test::FixtureFolder& folder, const std::string& name,
                                const std::vector<std::string>& pages, const std::vector<std::string>& extra = {})
{
    std::ostringstream raw;
    raw << "%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n2 0 obj <</Type/Pages/Count " << pages.size()
        << "/Kids[";
    for (size_t i = 0; i < pages.size(); ++i)
        raw << (10 + i) << " 0 R ";
    raw << "]>> endobj\n";
    for (size_t i = 0; i < pages.size(); ++i)
        raw << (10 + i) << " 0 obj <</Type/Page/Parent 2 0 R " << pages[i] << ">> endobj\n";
    for (size_t i = 0; i < extra.size(); ++i)
        raw << (100 + i) << " 0 obj " << extra[i] << " endobj\n";
    raw << "trailer <</Size " << (100 + extra.size()) << "/Root 1 0 R>>\n%%EOF\n";
    folder.writeFile(name + ".raw", raw.str());
    orlo::test::runTool({"qpdf", folder.file(name + ".raw").string(), folder.file(name).string()});
    std::filesystem::remove(folder.file(name + ".raw"));
    return folder.file(name);
}

// A file of letter-sized pages with annotations, one dictionary per entry (beyond /Type and /P):
// `pages[i]` lists the indexes into `annotations` of page i. Objects: 1 catalog, 2 pages, then
// the pages, the annotations and the extra objects.
inline std::filesystem::path annotatedFile(const orlo::test::FixtureFolder& folder,
                                           const std::vector<std::vector<int>>& pages,
                                           const std::vector<std::string>& annotations,
                                           const std::vector<std::string>& extra = {},
                                           const std::string& name = "annotated.pdf")
{
    const int firstPage = 3;
    const int firstAnnotation = firstPage + int(pages.size());
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i)
        kids += std::to_string(firstPage + int(i)) + " 0 R ";
    objects.push_back("<< /Type /Pages /Count " + std::to_string(pages.size()) + " /Kids [" + kids + "] >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string annots;
        for (int a : pages[i])
            annots += std::to_string(firstAnnotation + a) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
    }
    for (size_t i = 0; i < annotations.size(); ++i) {
        std::string page;
        for (size_t p = 0; p < pages.size(); ++p)
            for (int a : pages[p])
                if (a == int(i))
                    page = std::to_string(firstPage + int(p));
        objects.push_back("<< /Type /Annot /P " + page + " 0 R " + annotations[i] + " >>");
    }
    objects.insert(objects.end(), extra.begin(), extra.end());
    folder.writeFile(name, orlo::test::pdfFromObjects(objects));
    return folder.file(name);
}

// A /Rect entry from the four edges.
inline std::string rect(double l, double b, double r, double t)
{
    return "/Rect [" + orlo::test::decimalText(l) + " " + orlo::test::decimalText(b) + " " + orlo::test::decimalText(r) + " " +
           orlo::test::decimalText(t) + "]";
}

// A 20-point square annotation whose contents name it.
inline std::string square(double l, double b, const std::string& name)
{
    return "/Subtype /Square " + rect(l, b, l + 20, b + 20) + " /Contents (" + name + ")";
}

}  // namespace kittest
