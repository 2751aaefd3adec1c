/*
 * Loads a page in an unshown web view, asks it for title and size by script, prints it to PDF
 * bytes and saves them in the caller's folder. The state of a conversion sits in one shared Run,
 * which the current-run pointer holds. Callbacks from the view and the timer hold it weakly and
 * give up when it is gone or has reported. Once a run exists, its ways out lead through finish(),
 * which stops the timer, lets the view go and calls the completion unless the run was stopped or
 * replaced.
 */
#include "conversion/ZQURLToPDF.h"

#include "conversion/ZQWebPageSurface.h"
#include "platform/MainQueue.h"
#include "widgets/ZQWebEngineModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

#include <algorithm>
#include <iterator>

namespace {

// Counted in UTF-16 units, as QString counts, so a character outside the basic plane takes two.
constexpr int kNameCharacters = 120;
// Most file systems take 255 bytes a name; ".pdf" and a "(1)" of a later copy must still fit.
constexpr int kNameBytes = 200;

orlo::DocumentError error(const char* domain, int64_t code, const QString& message)
{
    return orlo::DocumentError{QString::fromLatin1(domain), code, message};
}

// What the web engine's network error names ("net::ERR_NAME_NOT_RESOLVED") mean, said to the user;
// an error not listed keeps its name after a plain sentence, for whoever helps the user.
QString plainLoadError(const QString& reason)
{
    // Searched from the top, and the first name contained in the reason wins. Names that end in an
    // underscore stand for a family: "ERR_CERT_" also matches "net::ERR_CERT_DATE_INVALID".
    static const std::pair<const char*, const char*> meanings[] = {
        {"ERR_NAME_NOT_RESOLVED", "The server of this address could not be found. Check the address and your internet connection."},
        {"ERR_NAME_RESOLUTION_FAILED", "The server of this address could not be found. Check the address and your internet connection."},
        {"ERR_INTERNET_DISCONNECTED", "There is no internet connection."},
        {"ERR_ADDRESS_UNREACHABLE", "The server cannot be reached. Check your internet connection."},
        {"ERR_NETWORK_CHANGED", "The network connection changed while the page was loading. Please try again."},
        {"ERR_CONNECTION_REFUSED", "The server refused the connection."},
        {"ERR_CONNECTION_TIMED_OUT", "The server did not answer in time."},
        {"ERR_TIMED_OUT", "The server did not answer in time."},
        {"ERR_CONNECTION_RESET", "The connection to the server was lost."},
        {"ERR_CONNECTION_CLOSED", "The connection to the server was lost."},
        {"ERR_CERT_", "The server's certificate is not valid, so the page was not loaded."},
        {"ERR_SSL_", "A secure connection to the server could not be made."},
        {"ERR_INVALID_URL", "This is not a valid web address."},
    };
    if (reason.isEmpty())
        return QStringLiteral("The page could not be loaded.");
    for (const auto& [name, meaning] : meanings)
        if (reason.contains(QLatin1String(name)))
            return QString::fromLatin1(meaning);
    // An unlisted network error keeps its name in brackets, as in "The page could not be loaded
    // (net::ERR_EMPTY_RESPONSE)."; a reason without that prefix is passed on as it is.
    if (reason.startsWith(QLatin1String("net::")))
        return QStringLiteral("The page could not be loaded (%1).").arg(reason);
    return reason;
}

}  // namespace

std::unique_ptr<ZQWebPageSurface> ZQWebPageSurface::create()
{
    using Factory = ZQWebPageSurface* (*)();
    // The function is found by name only, so the compiler cannot check the cast: the module's
    // function must take nothing and return a surface that the caller owns.
    const auto factory = reinterpret_cast<Factory>(ZQWebEngineModule::resolve(QStringLiteral("OrloWebPDF"), "orloCreateWebPageSurface"));
    return std::unique_ptr<ZQWebPageSurface>(factory ? factory() : nullptr);
}

// One conversion from start to report. Callbacks lock a weak pointer to it for as long as they
// run, so it outlives their use even when finish() clears m_run in the middle.
struct ZQURLToPDF::Run {
    std::unique_ptr<ZQWebPageSurface> surface;
    Completion completion;
    QString savePath;
    QString saveName;
    // The file's or the host's name, for a title that leaves no name.
    QString fallbackName;
    std::unique_ptr<QTimer> timeout;
    // Set once the outcome is settled, or beforehand by stopLoading() and start() to make finish()
    // silent. Later callbacks see it and return.
    bool reported = false;
    // Set when the page has loaded. From then on the timeout no longer applies and further
    // navigations are ignored.
    bool measuring = false;
    // Width and height only decide whether there is something to print; the print itself goes by
    // the paper layout.
    qreal width = 0;
    qreal height = 0;
};

ZQURLToPDF::ZQURLToPDF() = default;

ZQURLToPDF::~ZQURLToPDF() = default;

ZQURLToPDF& ZQURLToPDF::shareInstance()
{
    // Never deleted, so it is not torn down among the other statics when the process ends.
    static ZQURLToPDF* instance = new ZQURLToPDF;
    return *instance;
}

void ZQURLToPDF::setSurfaceFactory(SurfaceFactory factory)
{
    // Read at the next start; a running conversion keeps the surface it has.
    m_factory = std::move(factory);
}

bool ZQURLToPDF::isConverting() const
{
    // Already false when a completion is called for the current run, since finish() clears m_run
    // first. A completion may therefore start the next conversion.
    return m_run && !m_run->reported;
}

QString ZQURLToPDF::safeFileName(const QString& title, const QString& fallback)
{
    // The fallback gets the same cleaning as the title, since it comes from a file or host name.
    // "../a/b" turns into ".. a b" and then, with leading dots and spaces removed, into "a b".
    for (const QString& candidate : {title, fallback}) {
        QString name;
        for (const QChar c : candidate)
            name += c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control ? QChar(u' ') : c;
        name = name.simplified();
        while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front().isSpace()))
            name.remove(0, 1);
        name.truncate(kNameCharacters);
        // Cuts from the end until the UTF-8 form fits: 120 characters of 3 bytes make 360 bytes
        // and are cut to 66, which take 198. A high surrogate left at the end by either cut is
        // half a character and goes too.
        while (!name.isEmpty() && (name.toUtf8().size() > kNameBytes || name.back().isHighSurrogate()))
            name.chop(1);
        name = name.trimmed();
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Web Page");
}

QPageLayout ZQURLToPDF::paperLayout()
{
    static const QLocale::Territory letterTerritories[] = {
        QLocale::UnitedStates, QLocale::Canada,     QLocale::Mexico,    QLocale::Chile,       QLocale::Colombia,
        QLocale::CostaRica,    QLocale::Guatemala,  QLocale::Panama,    QLocale::PuertoRico,  QLocale::Venezuela,
        QLocale::ElSalvador,   QLocale::Nicaragua,  QLocale::DominicanRepublic, QLocale::Philippines,
    };
    const QLocale::Territory territory = QLocale().territory();
    const bool letter = std::find(std::begin(letterTerritories), std::end(letterTerritories), territory) != std::end(letterTerritories);
    // Margins are counted in the unit given last: 36 points, at 72 to the inch, are half an inch.
    // A Letter page of 612 × 792 points leaves 540 × 720 for the content.
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                       QPageLayout::Point);
}

void ZQURLToPDF::convertHTMLFile(const QString& filePath, const QString& savePath, Completion completion)
{
    // The path is made absolute because a relative one would give a relative URL. Only the last
    // suffix is dropped for the name: "report.v2.html" gives "report.v2".
    start(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()), savePath, QFileInfo(filePath).completeBaseName(),
          std::move(completion));
}

void ZQURLToPDF::convertWebPage(const QString& urlString, const QString& savePath, Completion completion)
{
    const QUrl url(urlString, QUrl::StrictMode);
    // An address without a scheme, such as "example.com", is refused and not completed to a web
    // address. This happens before start(), so a conversion already running is left alone.
    if (!url.isValid() || url.scheme().isEmpty()) {
        orlo::MainQueue::async([completion, urlString] {
            completion(std::nullopt, error(kNavigationErrorDomain, -1000, QStringLiteral("The address %1 is not valid.").arg(urlString)));
        });
        return;
    }
    start(url, savePath, url.host(), std::move(completion));
}

void ZQURLToPDF::stopLoading()
{
    if (!m_run)
        return;
    // Set before the view is stopped, so that a load result that comes out of the stop is ignored,
    // and finish() reports nothing.
    m_run->reported = true;
    if (m_run->surface)
        m_run->surface->stop();
    finish(m_run, std::nullopt, std::nullopt);
}

void ZQURLToPDF::start(const QUrl& url, const QString& savePath, const QString& fallbackName, Completion completion)
{
    // The earlier conversion is dropped silently: its completion is not called.
    if (m_run) {
        m_run->reported = true;
        finish(m_run, std::nullopt, std::nullopt);
    }
    auto run = std::make_shared<Run>();
    m_run = run;
    run->completion = std::move(completion);
    run->savePath = savePath;
    run->saveName = fallbackName;
    run->fallbackName = fallbackName;
    // Checked before the engine starts: where it cannot run it would end the whole app.
    if (const QString reason = ZQWebEngineModule::whyTheEngineCannotRun(); !reason.isEmpty()) {
        // Reported through the queue, so the completion does not run inside the caller's own call.
        // The run is held strongly until then; if it is stopped or replaced in the meantime,
        // finish() finds it already marked and stays silent.
        orlo::MainQueue::async([this, run, reason] { finish(run, std::nullopt, error(kNavigationErrorDomain, kEngineRefusedCode, reason)); });
        return;
    }
    run->surface = m_factory ? m_factory() : ZQWebPageSurface::create();
    if (!run->surface) {
        orlo::MainQueue::async([this, run] {
            finish(run, std::nullopt, error(kNavigationErrorDomain, -1, QStringLiteral("The web engine could not be loaded.")));
        });
        return;
    }
    run->timeout = std::make_unique<QTimer>();
    run->timeout->setSingleShot(true);
    // The run owns the timer, so a strong pointer in its callback would keep both alive for good.
    // The load callback is weak for the same reason, as the view keeps it for later navigations.
    QObject::connect(run->timeout.get(), &QTimer::timeout, [this, weak = std::weak_ptr<Run>(run)] {
        if (const auto run = weak.lock(); run && !run->measuring) {
            run->surface->stop();
            finish(run, std::nullopt, error(kNavigationErrorDomain, -1001, QStringLiteral("The request timed out.")));
        }
    });
    // Covers loading only. The value is read here, so a change to requestTimeoutMs counts from the
    // next conversion.
    run->timeout->start(requestTimeoutMs);
    run->surface->load(url, [this, weak = std::weak_ptr<Run>(run)](bool ok, int code, const QString& reason) {
        const auto run = weak.lock();
        // One report a conversion: a page that navigates again on its own is not made again.
        if (!run || run->reported || run->measuring)
            return;
        run->surface->stop();
        if (!ok) {
            finish(run, std::nullopt, error(kNavigationErrorDomain, code, plainLoadError(reason)));
            return;
        }
        run->measuring = true;
        run->timeout->stop();
        measured(run);
    });
}

void ZQURLToPDF::measured(const std::shared_ptr<Run>& run)
{
    std::weak_ptr<Run> weak = run;
    // The steps are nested because each answer comes later: title, width, height, print, save. The
    // conversion can be stopped or replaced between any two, so each callback locks the run again
    // and checks that it has not reported.
    run->surface->runJavaScript(QStringLiteral("document.title"), [this, weak](const QVariant& title) {
        const auto run = weak.lock();
        if (!run || run->reported)
            return;
        // An empty title, or a failed script's invalid value, leaves the file or host name in
        // place.
        if (title.typeId() == QMetaType::QString && !title.toString().isEmpty())
            run->saveName = title.toString();
        run->surface->runJavaScript(QStringLiteral("document.body.scrollWidth"), [this, weak](const QVariant& width) {
            const auto run = weak.lock();
            if (!run || run->reported)
                return;
            // A string also counts as convertible to a number, so it is ruled out by type. After a
            // failed script the width stays 0, and the check below ends the conversion.
            if (width.canConvert<double>() && width.typeId() != QMetaType::QString)
                run->width = width.toDouble();
            run->surface->runJavaScript(QStringLiteral("document.body.scrollHeight"), [this, weak](const QVariant& height) {
                const auto run = weak.lock();
                if (!run || run->reported)
                    return;
                if (height.canConvert<double>() && height.typeId() != QMetaType::QString)
                    run->height = height.toDouble();
                // Written as a negated test so that a NaN, which compares false with everything,
                // is refused as well.
                if (!(run->width > 0 && run->height > 0)) {
                    finish(run, std::nullopt, error(kCreateErrorDomain, 0, QStringLiteral("The page has nothing to print.")));
                    return;
                }
                run->surface->printToPdf(paperLayout(), [this, weak](const QByteArray& data) {
                    const auto run = weak.lock();
                    if (!run || run->reported)
                        return;
                    if (data.isEmpty()) {
                        finish(run, std::nullopt, error(kCreateErrorDomain, 1, QStringLiteral("The page could not be printed.")));
                        return;
                    }
                    // Always a file inside the folder: the name is one safe component.
                    const QString target = QDir(run->savePath).filePath(safeFileName(run->saveName, run->fallbackName) + QStringLiteral(".pdf"));
                    // QSaveFile writes to a temporary file and puts it under the target name only
                    // on commit. A failed save leaves an existing PDF of that name as it was; a
                    // successful one replaces it.
                    QSaveFile file(target);
                    // The tests run from left to right and stop at the first failure, so nothing
                    // is opened unless the folder exists and the target is not itself a folder.
                    // The folder is not created here.
                    if (!QFileInfo(run->savePath).isDir() || QFileInfo(target).isDir() || !file.open(QIODevice::WriteOnly)
                        || file.write(data) != data.size() || !file.commit()) {
                        qInfo().noquote() << "Failed to save PDF:" << target << file.errorString();
                        finish(run, std::nullopt, error(kWriteErrorDomain, file.error(), QStringLiteral("The PDF could not be saved in %1.").arg(run->savePath)));
                        return;
                    }
                    qInfo().noquote() << "PDF saved to:" << QUrl::fromLocalFile(target).toString();
                    finish(run, target, std::nullopt);
                });
            });
        });
    });
}

void ZQURLToPDF::finish(const std::shared_ptr<Run>& run, const std::optional<QString>& file,
                        const std::optional<orlo::DocumentError>& error)
{
    // A conversion stopped or replaced by a new one reports nothing.
    const bool silent = run->reported;
    run->reported = true;
    if (run->timeout)
        run->timeout->stop();
    // The web view goes after the call that brought this here has returned.
    orlo::MainQueue::async([surface = std::shared_ptr<ZQWebPageSurface>(std::move(run->surface))] {});
    // An older run may finish after a new one has started; the comparison keeps it from clearing
    // its successor.
    if (m_run == run)
        m_run.reset();
    // stopLoading() and start() pass m_run itself, so `run` is empty after the reset above. They
    // have marked it as reported, and `silent` is tested first, so the empty pointer is not
    // followed; other callers pass a pointer of their own.
    if (!silent && run->completion)
        run->completion(file, error);
}
