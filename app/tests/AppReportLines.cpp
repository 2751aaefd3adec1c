// The lines on stderr that the script tests and the launch and banner benchmarks wait on, written
// by OrloPDF_reporting: the app's own entry (app/main.cpp) with this file beside it. The shipped
// OrloPDF has none of it. What is reported is what the app publishes anyway (the tab
// notifications, a page view's arrival and signals, the banners' answers), so the program the
// scripts drive runs exactly the app's code.
//
//   tab shown: NAME after N ms          a tab showing its loading view joined a window
//   tab selected: NAME | home           the window's current tab changed
//   tab opened: NAME                    the tab has its page view, nothing drawn in it yet
//   page shown: NAME N                  the view's reading position moved to page N
//   first page drawn: NAME after N ms, longest GUI stall M ms
//   banners checked: NAME after N ms, longest banner step on the GUI thread M ms
//   tab closed: NAME                    the tab is closing or has left its window
//   document saved: NAME                a Save or Save As of the document ended and wrote it
//   text field focused: TEXT            a one-line text field took the keyboard focus; TEXT is
//                                       what it shows once it has handled the focus
//
// The times count from the last open request (the launch's files, a later start's), else from the
// first pass of the event loop; the stall is the longest the GUI thread went without serving its
// event loop since then. The banners' time counts from the load that set them up, and their step
// is the longest of that setup and the answer's.

#include "document/ZQDocumentPageView.h"
#include "document/ZQMainDocument.h"
#include "document/ZQNAlertTipViewController.h"
#include "launch/AppDelegate.h"
#include "platform/NotificationCenter.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBTabNotifications.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

using namespace HBTabNotifications;

namespace {

void report(const QString& line)
{
    std::fprintf(stderr, "OrloPDF: %s\n", qPrintable(line));
}

QString nameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// What is reported about one page view, kept as its child so that it goes with it.
class PageViewReport : public QObject {
public:
    PageViewReport(QObject* view, QString name) : QObject(view), name(std::move(name)) {}
    const QString name;
    QElapsedTimer sinceLoad;
    bool bannersReported = true;
};

class AppReportLines : public QObject {
public:
    explicit AppReportLines(QObject* parent) : QObject(parent)
    {
        orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
        const auto observe = [&](const QString& name, void (AppReportLines::*answer)(const orlo::Notification&)) {
            m_observers.push_back(
                center.addObserver(name, nullptr, [this, answer](const orlo::Notification& n) { (this->*answer)(n); }));
        };
        for (const QString& name : {HBTabInsertedNotification, HBTabReplacedNotification, HBTabSelectedNotification})
            observe(name, &AppReportLines::tabArrived);
        for (const QString& name : {HBTabClosingNotification, HBTabDetachedNotification})
            observe(name, &AppReportLines::tabLeft);
        observe(AppDelegate::kOpenFilesRequestedNotification, &AppReportLines::openRequested);
        observe(ZQDocumentPageView::kDidAttachNotification, &AppReportLines::pageViewAttached);
        observe(ZQNAlertTipViewController::kCensusDidFinishNotification, &AppReportLines::bannersAnswered);
        observe(ZQMainDocumentDidSaveNotification, &AppReportLines::documentSaved);

        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
                // The field's own focus handling (a unit taken off while it is edited, say) runs
                // after this signal: its text is read on the next pass of the event loop.
                if (auto* field = qobject_cast<QLineEdit*>(now))
                    QTimer::singleShot(0, field, [field] { report(QStringLiteral("text field focused: %1").arg(field->text())); });
            });
        m_stallWatch.setInterval(2);
        connect(&m_stallWatch, &QTimer::timeout, this,
                [this] { m_longestStall = std::max(m_longestStall, m_lastTick.restart()); });
        openRequested({});
        // Queued before the app's own launch step, which the event loop's first pass runs.
        QTimer::singleShot(0, this, [this] {
            openRequested({});
            m_stallWatch.start();
        });
    }

private:
    void openRequested(const orlo::Notification&)
    {
        m_sinceOpenRequest.start();
        m_lastTick.start();
        m_longestStall = 0;
    }

    void tabArrived(const orlo::Notification& notification)
    {
        for (const QString& key : {HBTabContentsUserInfoKey, HBTabNewContentsUserInfoKey}) {
            const auto contents = notification.userInfo.value(key).value<std::shared_ptr<HBTabContents>>();
            const auto document = std::dynamic_pointer_cast<ZQMainDocument>(contents);
            if (document && document->isShowingLoadingTab() && document->view()
                && !document->view()->property("orloReportedShown").toBool()) {
                document->view()->setProperty("orloReportedShown", true);
                report(QStringLiteral("tab shown: %1 after %2 ms").arg(nameOf(document->fileURL()), QString::number(m_sinceOpenRequest.elapsed())));
            }
            if (contents && key == HBTabContentsUserInfoKey && notification.name == HBTabSelectedNotification)
                report(QStringLiteral("tab selected: %1")
                           .arg(document && !document->isHome() ? nameOf(document->fileURL()) : QStringLiteral("home")));
        }
    }

    void documentSaved(const orlo::Notification& notification)
    {
        if (const auto* document = static_cast<const ZQMainDocument*>(notification.object))
            report(QStringLiteral("document saved: %1").arg(nameOf(document->fileURL())));
    }

    void tabLeft(const orlo::Notification& notification)
    {
        const auto contents = notification.userInfo.value(HBTabContentsUserInfoKey).value<std::shared_ptr<HBTabContents>>();
        const auto document = std::dynamic_pointer_cast<ZQMainDocument>(contents);
        if (document && !document->isHome())
            report(QStringLiteral("tab closed: %1").arg(nameOf(document->fileURL())));
    }

    void pageViewAttached(const orlo::Notification& notification)
    {
        auto* pages = qobject_cast<ZQDocumentPageView*>(
            notification.userInfo.value(ZQDocumentPageView::kViewUserInfoKey).value<QObject*>());
        QWidget* host = pages ? pages->parentWidget() : nullptr;
        // A tab's first page view only: one made again for a reread file is not a new tab.
        if (!host || host->property("orloReportsFirstPage").toBool())
            return;
        host->setProperty("orloReportsFirstPage", true);
        auto* state = new PageViewReport(
            pages, nameOf(notification.userInfo.value(ZQDocumentPageView::kFilePathUserInfoKey).toString()));
        m_pageViews.insert(pages, state);
        report(QStringLiteral("tab opened: %1").arg(state->name));
        connect(pages, &ZQDocumentPageView::currentPageChanged, state, [pages, state] {
            report(QStringLiteral("page shown: %1 %2").arg(state->name, QString::number(pages->currentPageIndex() + 1)));
        });
        connect(pages, &ZQDocumentPageView::firstPageDrawn, state, [this, state] {
            report(QStringLiteral("first page drawn: %1 after %2 ms, longest GUI stall %3 ms")
                       .arg(state->name, QString::number(m_sinceOpenRequest.elapsed()), QString::number(m_longestStall)));
        }, Qt::SingleShotConnection);
        // Connected before the tab's own answer to the load, which sets the banners up.
        connect(pages, &ZQDocumentPageView::documentDidLoad, state, [state] {
            state->sinceLoad.start();
            state->bannersReported = false;
        });
    }

    void bannersAnswered(const orlo::Notification& notification)
    {
        const auto* banners = static_cast<const ZQNAlertTipViewController*>(notification.object);
        PageViewReport* state = banners ? m_pageViews.value(banners->listView.data()).data() : nullptr;
        // Once a load: later answers (after edits) are not the load's.
        if (!state || std::exchange(state->bannersReported, true))
            return;
        report(QStringLiteral("banners checked: %1 after %2 ms, longest banner step on the GUI thread %3 ms")
                   .arg(state->name, QString::number(state->sinceLoad.elapsed()),
                        QString::number(std::max(banners->lastReloadMs(), banners->lastCensusApplyMs()))));
    }

    std::vector<orlo::ObserverToken> m_observers;
    // A view gone leaves its entry empty, until a new view at the same address takes it.
    QHash<const QObject*, QPointer<PageViewReport>> m_pageViews;
    QElapsedTimer m_sinceOpenRequest;
    QElapsedTimer m_lastTick;
    qint64 m_longestStall = 0;
    QTimer m_stallWatch;
};

void installAppReportLines()
{
    new AppReportLines(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installAppReportLines)
