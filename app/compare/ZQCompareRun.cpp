/*
 * Runs a comparison of two files on a pool thread and reports back through the application's event
 * loop. fromSettings first copies the entries and stored settings into a request, so the worker
 * reads neither while it runs. start queues the work, and run opens its own copies of both
 * documents, unlocks them and then takes either the overlay or the page-by-page path. Everything
 * it produces travels in one ZQCompareOutcome, whose status tells how far it got. The cancel flag
 * is shared with the worker and is read between steps, so a step already under way is completed
 * first.
 */
#include "compare/ZQCompareRun.h"

#include "compare/TPDFCompareContent.h"
#include "compare/TPDFCompareOverlay.h"
#include "compare/TPDFCompareResults.h"
#include "document/TPDFDocument.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

ZQCompareRequest ZQCompareRequest::fromSettings(ZQCompareFilesType type, ZQNFileAttribute& oldEntry,
                                                ZQNFileAttribute& newEntry)
{
    using C = ZQCompareFilesConfig;
    ZQCompareRequest request;
    request.type = type;
    request.oldPath = oldEntry.filePath;
    request.newPath = newEntry.filePath;
    // An entry without a password passes an empty one, which is used only if the document turns
    // out to be locked.
    request.oldPassword = oldEntry.password.value_or(QString());
    request.newPassword = newEntry.password.value_or(QString());
    const QList<int64_t> oldPages = oldEntry.fetchSelectPages(), newPages = newEntry.fetchSelectPages();
    request.oldPages.assign(oldPages.begin(), oldPages.end());
    request.newPages.assign(newPages.begin(), newPages.end());
    // A range is set only when both fields agree that the pages are limited. Left unset, it makes
    // run() use all pages from 1 to the page count.
    if (!oldEntry.bAllPage && oldEntry.pagesType != ZQNFileAttribute::allPage)
        request.oldPageRange = oldEntry.pagesString;
    if (!newEntry.bAllPage && newEntry.pagesType != ZQNFileAttribute::allPage)
        request.newPageRange = newEntry.pagesString;
    request.contentType = C::contentCompareType();
    request.deleteColor = C::deleteColor();
    request.replaceColor = C::replaceColor();
    request.insertColor = C::insertColor();
    request.deleteOpacity = C::deleteOpacity();
    request.replaceOpacity = C::replaceOpacity();
    request.insertOpacity = C::insertOpacity();
    request.oldStrokeColor = C::oldStrokeColor();
    request.newStrokeColor = C::newStrokeColor();
    request.oldStrokeOpacity = C::oldStrokeOpacity();
    request.newStrokeOpacity = C::newStrokeOpacity();
    request.oldFillOpacity = C::oldFillOpacity();
    request.newFillOpacity = C::newFillOpacity();
    request.noFill = C::isNoFill();
    request.blendMode = C::blendMode();
    return request;
}

std::vector<std::pair<int, int>> ZQComparePagePairs(const std::vector<int64_t>& oldPages, int oldPageCount,
                                                    const std::vector<int64_t>& newPages, int newPageCount)
{
    // The longer list decides the number of pairs, so surplus pages of either side are still
    // compared.
    const size_t count = std::max(oldPages.size(), newPages.size());
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Listed pages count from 1 and indices from 0. A side that has run out gets an index at
        // or past its page count, which names no real page. With old pages 1, 2 of 5 and new pages
        // 3, 4, 6 of 8, the pairs are (0, 2), (1, 3) and (7, 5), where 7 is 5 + 2.
        const int oldIndex = i < oldPages.size() ? int(oldPages[i] - 1) : oldPageCount + int(i);
        const int newIndex = i < newPages.size() ? int(newPages[i] - 1) : newPageCount + int(i);
        pairs.emplace_back(oldIndex, newIndex);
    }
    return pairs;
}

namespace {
// Opened for the comparison only. Null when the file cannot be read at all.
std::shared_ptr<TPDFDocument> reopen(const QString& path)
{
    // Rules out missing paths and folders before the document is created.
    if (!QFileInfo(path).isFile())
        return nullptr;
    std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
    // An error on a locked document is let through, because the caller can still unlock it with
    // the password.
    if (document && document->error() && !document->isLocked())
        return nullptr;
    return document;
}
}  // namespace

ZQCompareOutcome ZQCompareRun::run(const ZQCompareRequest& request, const std::atomic<bool>& cancel,
                                   const std::function<void(double)>& progress)
{
    // The early returns below that set no status leave it at its initial value. The progress
    // function is called without a check, so it must not be empty.
    ZQCompareOutcome outcome;
    outcome.oldDocument = reopen(request.oldPath);
    outcome.newDocument = reopen(request.newPath);
    if (!outcome.oldDocument || !outcome.newDocument) {
        outcome.status = ZQCompareOutcome::openFailed;
        return outcome;
    }
    // A document still locked has no pages to compare: that is a wrong password, not "no
    // difference".
    if (outcome.oldDocument->isLocked() && !outcome.oldDocument->unlockWithPassword(request.oldPassword)) {
        outcome.status = ZQCompareOutcome::oldLocked;
        return outcome;
    }
    // Reached only once the old document is open, so when both passwords are wrong the old file is
    // the one reported.
    if (outcome.newDocument->isLocked() && !outcome.newDocument->unlockWithPassword(request.newPassword)) {
        outcome.status = ZQCompareOutcome::newLocked;
        return outcome;
    }

    if (request.type == ZQCompareFilesType::coverting) {
        // Page counts are read after unlocking. A document of 12 pages without a chosen range gets
        // "1-12".
        const std::shared_ptr<TPDFCompareOverlay> overlay = TPDFCompareOverlay::create(
            outcome.oldDocument, request.oldPageRange.value_or(QStringLiteral("1-%1").arg(outcome.oldDocument->pageCount())),
            outcome.newDocument, request.newPageRange.value_or(QStringLiteral("1-%1").arg(outcome.newDocument->pageCount())));
        if (!overlay)
            return outcome;
        // The drawing options have to be in place before compare() is called.
        overlay->setOldDocumentStrokeColor(request.oldStrokeColor);
        overlay->setOldDocumentStrokeOpacity(request.oldStrokeOpacity);
        overlay->setNewDocumentStrokeColor(request.newStrokeColor);
        overlay->setNewDocumentStrokeOpacity(request.newStrokeOpacity);
        overlay->setNewDocumentFillOpacity(request.newFillOpacity);
        overlay->setOldDocumentFillOpacity(request.oldFillOpacity);
        overlay->setNoFill(request.noFill);
        overlay->setBlendMod(request.blendMode);
        progress(30);
        // The last look at the flag on this path before the whole overlay is drawn in a single
        // call.
        if (cancel) {
            outcome.status = ZQCompareOutcome::cancelled;
            return outcome;
        }
        if (!overlay->compare())
            return outcome;
        outcome.comparisonDocument = overlay->comparisonDocument();
        // A comparison that succeeds but yields no document still counts as a failure.
        outcome.status = outcome.comparisonDocument ? ZQCompareOutcome::finished : ZQCompareOutcome::failure;
        progress(100);
        return outcome;
    }

    outcome.content = TPDFCompareContent::create(outcome.oldDocument, outcome.newDocument);
    if (!outcome.content)
        return outcome;
    outcome.content->setDeleteColor(request.deleteColor);
    outcome.content->setReplaceColor(request.replaceColor);
    outcome.content->setInsertColor(request.insertColor);
    outcome.content->setDeleteOpacity(request.deleteOpacity);
    outcome.content->setReplaceOpacity(request.replaceOpacity);
    outcome.content->setInsertOpacity(request.insertOpacity);
    const std::vector<std::pair<int, int>> pairs =
        ZQComparePagePairs(request.oldPages, int(outcome.oldDocument->pageCount()), request.newPages,
                           int(outcome.newDocument->pageCount()));
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Checked before each pair, so cancelling takes effect after the pair in progress. Results
        // gathered so far stay in the outcome.
        if (cancel) {
            outcome.status = ZQCompareOutcome::cancelled;
            return outcome;
        }
        // A pair that gives no results object is skipped, so positions in outcome.results need not
        // match positions in pairs.
        if (std::shared_ptr<TPDFCompareResults> results =
                outcome.content->compare(pairs[i].first, pairs[i].second, request.contentType, true))
            outcome.results.push_back(std::move(results));
        // Counts finished pairs: the first of four reports 25, the last 100. With no pairs the
        // loop is not entered, so nothing is divided by zero and the outcome is finished with no
        // results.
        progress(100.0 * double(i + 1) / double(pairs.size()));
    }
    outcome.status = ZQCompareOutcome::finished;
    return outcome;
}

std::shared_ptr<ZQCompareRun> ZQCompareRun::start(const ZQCompareRequest& request, QObject* context, Progress progress,
                                                  Finished finished)
{
    std::shared_ptr<ZQCompareRun> run(new ZQCompareRun);
    // Becomes null when the context object is destroyed. A null context passed in means that
    // neither callback is ever delivered.
    QPointer<QObject> guard = context;
    // The task holds its own reference to the run, so the flag it reads stays valid even if the
    // caller drops the returned pointer.
    QThreadPool::globalInstance()->start([run, request, guard, progress, finished] {
        // Posted to the application and checked there, so a window closed meanwhile hears nothing.
        const auto onMain = [guard](std::function<void()> step) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, step = std::move(step)] {
                    if (guard)
                        step();
                },
                Qt::QueuedConnection);
        };
        // This wrapper may capture by reference because run() calls it only before returning. The
        // step it posts outlives the call and therefore copies what it needs.
        ZQCompareOutcome outcome = run->run(request, run->m_cancel, [&](double percent) {
            onMain([progress, percent] {
                if (progress)
                    progress(percent);
            });
        });
        // Catches a cancel that arrived during the last step, after run() had stopped looking at
        // the flag; it also replaces a failure status.
        if (run->m_cancel)
            outcome.status = ZQCompareOutcome::cancelled;
        // Posted from the same thread after the progress steps, so it is delivered behind them.
        // The outcome moves into the step, since the worker's local variable is gone by the time
        // it runs.
        onMain([finished, outcome = std::move(outcome)] {
            if (finished)
                finished(outcome);
        });
    });
    return run;
}
