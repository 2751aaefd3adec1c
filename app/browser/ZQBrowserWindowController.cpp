#include "browser/ZQBrowserWindowController.h"

#include "browser/ZQBrowser.h"
#include "platform/SettingsStore.h"
#include "shell/ZQBrowserWindowList.h"
#include "shell/ZQDataManager.h"
#include "tabs/HBBrowser.h"

#include <QRegularExpression>
#include <QWidget>

#include <cmath>

ZQBrowserWindowController::ZQBrowserWindowController(const std::shared_ptr<HBBrowser>& browser)
    : HBBrowserWindowController(browser)
{
}

ZQBrowserWindowController::~ZQBrowserWindowController()
{
    ZQBrowserWindowList::shared().remove(this);
}

std::shared_ptr<ZQBrowserWindowController> ZQBrowserWindowController::makeWindow()
{
    const std::shared_ptr<ZQBrowser> browser = ZQBrowser::create();
    auto controller = std::make_shared<ZQBrowserWindowController>(browser);
    browser->setWindowController(controller);
    ZQBrowserWindowList::shared().add(controller);
    return controller;
}

std::shared_ptr<HBBrowserWindowController> ZQBrowserWindowController::createForBrowser(
    const std::shared_ptr<HBBrowser>& browser) const
{
    auto controller = std::make_shared<ZQBrowserWindowController>(browser);
    ZQBrowserWindowList::shared().add(controller);
    return controller;
}

namespace {
std::function<void()>& willCloseLastWindowHandler()
{
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void ZQBrowserWindowController::setWillCloseLastWindowHandler(std::function<void()> handler)
{
    willCloseLastWindowHandler() = std::move(handler);
}

bool ZQBrowserWindowController::windowShouldClose()
{
    bool othersVisible = false;
    for (const std::shared_ptr<HBBrowserWindowController>& controller : ZQBrowserWindowList::shared().windowControllers())
        if (controller.get() != this && ZQBrowserWindowList::isVisible(*controller))
            othersVisible = true;
    if (!othersVisible && willCloseLastWindowHandler())
        willCloseLastWindowHandler()();
    return HBBrowserWindowController::windowShouldClose();
}

void ZQBrowserWindowController::close()
{
    if (const QWidget* w = window(); w && w->isVisible()) {
        const QRectF frame = w->geometry();
        if (isUsableFrame(frame))
            ZQDataManager::shared().udSetValue(stringFromRect(frame), kLastCloseFrameKey, true);
    }
    ZQBrowserWindowList& list = ZQBrowserWindowList::shared();
    if (list.mainWindowController().get() == this)
        list.setMain(nullptr);
    HBBrowserWindowController::close();
}

void ZQBrowserWindowController::windowDidBecomeMain()
{
    HBBrowserWindowController::windowDidBecomeMain();
    for (const std::shared_ptr<HBBrowserWindowController>& controller : ZQBrowserWindowList::shared().windowControllers())
        if (controller.get() == this)
            ZQBrowserWindowList::shared().setMain(controller);
}

QString ZQBrowserWindowController::stringFromRect(const QRectF& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.x(), 0, 'g', 17)
        .arg(rect.y(), 0, 'g', 17)
        .arg(rect.width(), 0, 'g', 17)
        .arg(rect.height(), 0, 'g', 17);
}

std::optional<QRectF> ZQBrowserWindowController::rectFromString(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*\{\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*,\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*\}\s*$)"));
    if (text.size() > 200)
        return std::nullopt;
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = match.captured(i + 1).toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}

bool ZQBrowserWindowController::isUsableFrame(const QRectF& rect)
{
    const bool finite = std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
                        && std::isfinite(rect.height());
    return finite && rect.width() > 0 && rect.height() > 0;
}
