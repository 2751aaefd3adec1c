// Saves that subset fonts and flatten forms, run beside drawing on other threads: each round must
// finish, whatever order the threads take the document's and the renderer's locks in.
#include "KitTestHelpers.h"

#include "document/TPDFDocument.h"
#include "fonts/TPDFFontService.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "page/TPDFPage.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"
#include "support/PdfFromObjects.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using orlo::test::FixtureFolder;
using kittest::qpath;

namespace {

// A filled text field set in an installed TrueType font, which a subsetting save embeds.
std::filesystem::path formFile(const FixtureFolder& folder)
{
    const std::string content = "BT /F1 18 Tf 20 150 Td (Form text) Tj ET";
    const std::string appearance = "/Tx BMC BT /F1 12 Tf 2 6 Td (Filled) Tj ET EMC";
    folder.writeFile("form.pdf", orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] /DR << /Font << /F1 5 0 R >> >> /DA (/F1 12 Tf 0 g) >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> /Annots [6 0 R] >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Filled) /Rect [20 80 220 110] /F 4 /P 3 0 R /DA (/F1 12 Tf 0 g) /AP << /N 7 0 R >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 200 30] /Resources << /Font << /F1 5 0 R >> >> /Length " +
            std::to_string(appearance.size()) + " >>\nstream\n" + appearance + "\nendstream",
    }));
    return folder.file("form.pdf");
}

// Ends the process when the work it watches has not finished in time: the threads of a lock
// cycle hold their locks for ever, so the process cannot unwind.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit = std::chrono::minutes(2))
        : m_thread([this, limit] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "the saves did not finish: a lock cycle\n");
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

void fillFields(TPDFPage& page, const QString& value)
{
    for (const auto& annotation : *page.annotations())
        if (auto field = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(annotation))
            field->setStringValue(value);
}

std::shared_ptr<TPDFTextWidgetAnnotation> firstField(TPDFPage& page)
{
    for (const auto& annotation : *page.annotations())
        if (auto field = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(annotation))
            return field;
    return nullptr;
}

// Holds the engine queue from a task of its own until released. The task shares the state it
// waits on, since it may still be waking, or not have started, when the hold goes.
class EngineHold {
public:
    EngineHold()
    {
        CTaskQueueManager::sharedManager()->submitAsyncTask([state = m_state] {
            std::unique_lock lock(state->mutex);
            state->changed.wait(lock, [&] { return state->released; });
        });
    }
    ~EngineHold() { release(); }
    void release()
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->released = true;
        }
        m_state->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// One of the three copies that subset fonts, by round.
bool writeRound(TPDFDocument& document, const FixtureFolder& folder, int round)
{
    const QString target = qpath(folder.file("out" + std::to_string(round % 3) + ".pdf"));
    switch (round % 3) {
    case 0: return document.writeFlattenToURL(target, true);
    case 1: return document.writeCopyToURL(target, true);
    default: return document.writeContentToURL(target, true);
    }
}

}  // namespace

TEST(SaveConcurrency, FlattenAndSubsetSavesFinishBesideDrawing)
{
    if (!QFile::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "DejaVu fonts not installed";
    FixtureFolder folder;
    const auto path = formFile(folder);
    CTaskQueueManager::sharedManager()->submitSyncTask([] { TPDFFontService::shared().InitFont(); });
    auto document = TPDFDocument::createWithURL(qpath(path));
    ASSERT_TRUE(document);
    auto page = document->pageAtIndex(0);
    ASSERT_TRUE(page);

    std::optional<Watchdog> watchdog(std::in_place);
    std::atomic<bool> stop{false};
    std::vector<std::thread> drawers;
    for (int t = 0; t < 3; ++t)
        drawers.emplace_back([&, t] {
            while (!stop) {
                if (t == 0) {
                    TPDFPageDrawRectOptions options;
                    options.backgroundColor = QColor(Qt::white);
                    (void)page->renderPageOfRect(QRectF(0, 0, 300, 200), options);
                } else if (auto shown = document->pdfDocument()) {
                    if (auto shownPage = shown->pageAtIndex(0))
                        (void)shownPage->imageForBox(orlo::PDFDisplayBox::MediaBox, 1.0 + t);
                }
            }
        });

    // The saves run where the app runs them, on this (the GUI) thread, each after the field is
    // filled anew.
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        fillFields(*page, QStringLiteral("Filled %1").arg(round));
        EXPECT_TRUE(writeRound(*document, folder, round));
    }
    stop = true;
    for (std::thread& drawer : drawers)
        drawer.join();
    watchdog.reset();

    // The last flattened copy shows the value as page content, its fonts embedded subsets.
    const auto flattened = folder.file("out0.pdf");
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", flattened.string()}).exitCode, 0);
    const std::string fonts = orlo::test::runTool({"pdffonts", flattened.string()}).output;
    EXPECT_NE(fonts.find("+DejaVuSans"), std::string::npos) << fonts;
    EXPECT_NE(orlo::test::runTool({"pdftotext", flattened.string(), "-"}).output.find("Filled 27"), std::string::npos);
}

// As in the app: a page view shows the document and draws its tiles on its own threads while the
// GUI thread fills the field and saves, between passes of its event loop.
TEST(SaveConcurrency, SavesFinishWhileAPageViewDraws)
{
    if (!QFile::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "DejaVu fonts not installed";
    FixtureFolder folder;
    CTaskQueueManager::sharedManager()->submitSyncTask([] { TPDFFontService::shared().InitFont(); });
    auto document = TPDFDocument::createWithURL(qpath(formFile(folder)));
    ASSERT_TRUE(document);
    auto page = document->pageAtIndex(0);
    ASSERT_TRUE(page);
    TPDFView view;
    view.resize(700, 500);
    view.show();
    view.setDocument(document);

    Watchdog watchdog;
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // A new zoom each round: every tile is drawn anew while the save runs.
        view.setScaleFactor(1.0 + 0.25 * (round % 4));
        QCoreApplication::processEvents();
        fillFields(*page, QStringLiteral("Filled %1").arg(round));
        EXPECT_TRUE(writeRound(*document, folder, round));
        QCoreApplication::processEvents();
    }
    view.setDocument(nullptr);
}

// The page view's appearance loader draws on the engine queue, while the tasks of Qt's shared
// thread pool (page checks, searches, text reads) may all be waiting on that queue: whatever the
// drawing hands to that pool is never done, and the save behind them on the GUI thread waits
// for ever. Here every thread of the pool waits on the queue when the appearance is drawn.
TEST(SaveConcurrency, AppearanceDrawnWhileQtsPoolWaitsOnTheEngineLetsTheSaveFinish)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(formFile(folder)));
    ASSERT_TRUE(document);
    auto page = document->pageAtIndex(0);
    ASSERT_TRUE(page);
    const std::shared_ptr<TPDFTextWidgetAnnotation> field = firstField(*page);
    ASSERT_TRUE(field);
    // Large enough that Qt would split its conversion over the pool.
    constexpr double kScale = 8;

    Watchdog watchdog(std::chrono::seconds(60));
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    std::atomic<int> waiting{0};
    {
        EngineHold hold;
        CTaskQueueManager::sharedManager()->submitAsyncTask([field] { field->drawAppearanceStreamWithScale(kScale); });
        for (int t = 0; t < threads; ++t)
            pool->start([&waiting] {
                ++waiting;
                CTaskQueueManager::sharedManager()->submitSyncTask([] {});
            });
        while (waiting < threads)
            std::this_thread::yield();
    }
    EXPECT_TRUE(document->writeFlattenToURL(qpath(folder.file("flattened.pdf")), true));
    pool->waitForDone();
    EXPECT_GE(field->apImage().width(), 200 * kScale - 1);
}
