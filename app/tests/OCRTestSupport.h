#pragma once

// What the OCR tests share: pictures of known words drawn at a known resolution, a delegate
// that records what a recogniser tells it, and waiting on the event loop.

#include "account/NetworkChecker.h"
#include "conversion/ZQResourceDownloadManager.h"
#include "ocr/engine/ZQGOCRManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>
#include <QTest>

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "support/TestNetworkState.h"

namespace orlo::test {

inline QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Runs the event loop until `done` answers true; false when it did not within the time, which
// is as long as a recognition takes on a machine busy with a full parallel run.
inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 300000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// The layout and OCR components as installed, with the network probe saying offline, so the
// component check answers "installed" from the records; none: both taken away again.
inline void installComponentsForTesting(bool installed = true)
{
    orlo::test::setNetworkReachability(installed ? std::optional<bool>(false) : std::nullopt);
    for (const ZQResourceDownloadType type : {ZQResourceDownloadType::layout, ZQResourceDownloadType::ocr}) {
        const QString bundle = ZQResourceDownloadManager::bundlePath(type);
        if (installed) {
            QDir().mkpath(bundle);
            ZQResourceDownloadManager::saveDownloadRecord(type, "https://files.example/p.zip", bundle);
        } else {
            QDir(bundle).removeRecursively();
            ZQResourceDownloadManager::clearDownloadRecord(type);
        }
    }
}

// The component prompt on screen, if one is up.
inline QMessageBox* visibleMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

inline void spinFor(int milliseconds)
{
    waitUntil([] { return false; }, milliseconds);
}

inline int dotsPerMeter(double dpi)
{
    return int(std::lround(dpi / 0.0254));
}

// A white picture at `dpi` with each line of text drawn in DejaVu Sans at `pixelSize`, one
// under the other from the top left; `boxes` receives each line's box in pixels.
inline QImage wordsPicture(const QStringList& lines, double dpi, int pixelSize = 64, QSize size = QSize(1400, 500),
                           std::vector<QRect>* boxes = nullptr)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(dotsPerMeter(dpi));
    image.setDotsPerMeterY(dotsPerMeter(dpi));
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    int y = pixelSize;
    for (const QString& line : lines) {
        const QPoint origin(pixelSize, y + metrics.ascent());
        painter.drawText(origin, line);
        if (boxes)
            boxes->push_back(metrics.boundingRect(line).translated(origin));
        y += metrics.height() * 2;
    }
    return image;
}

// Everything a recogniser reported, in order, as short lines ("start 1", "finish 1: HELLO").
class RecordingOCRDelegate : public ZQGOCRManagerDelegate {
public:
    QStringList events;
    QStringList errors;  // the failures' messages
    std::vector<ZQGOCRResultList> lists;
    std::function<void(int)> onStartImage;
    bool ended = false;

    void GOCRManagerDidStartOCR(ZQGOCRManager*) override { events << QStringLiteral("run"); }
    void GOCRManagerDidStartOCRImageAtIndex(ZQGOCRManager*, int index) override
    {
        events << QStringLiteral("start %1").arg(index);
        if (onStartImage)
            onStartImage(index);
    }
    void GOCRManagerDidFinishOCRImageAtIndex(ZQGOCRManager*, int index, const ZQGOCRResultList& results) override
    {
        events << QStringLiteral("finish %1").arg(index);
        lists.push_back(results);
    }
    void GOCRManagerDidFailureOCRImageAtIndex(ZQGOCRManager*, int index, const std::optional<ZQGOCRError>& error) override
    {
        events << (error ? QStringLiteral("failure %1 error").arg(index) : QStringLiteral("failure %1").arg(index));
        if (error)
            errors << error->message;
    }
    void GOCRManagerDidCancelOCRImageAtIndex(ZQGOCRManager*, int index) override
    {
        events << QStringLiteral("cancel %1").arg(index);
    }
    void GOCRManagerDidFinishOCR(ZQGOCRManager*) override
    {
        events << QStringLiteral("end");
        ended = true;
    }
};

// A press of a component-library control, as the mouse gives it (a button's press lands on its
// inner button).
inline void click(QWidget* control)
{
    if (auto* button = qobject_cast<ComponentButton*>(control))
        control = button->contendButton;
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

inline bool ticked(const ComponentMarkView* mark)
{
    return mark->properties()->checkboxType == componentCheckboxType::selected;
}

}  // namespace orlo::test
