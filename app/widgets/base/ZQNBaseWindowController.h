#pragma once

#include "ZQAppearanceHooks.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// Base of the app's window controllers: the window is made on first use, then the content is
// built (initContentView), coloured and titled, and retitled or recoloured on each change. A
// click on the window's background ends text editing; Escape that no control takes closes it.
class ZQNBaseWindowController : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const std::optional<QString>&)>;

    explicit ZQNBaseWindowController(QObject* parent = nullptr);
    ~ZQNBaseWindowController() override;

    // Loads the window on first call (loadWindow, then windowDidLoad).
    QWidget* window();
    bool isWindowLoaded() const { return !m_window.isNull(); }

    virtual void windowDidLoad();
    virtual void observeLanguageAndTheme();
    virtual void updateUIThemeColor() {}
    virtual void updateUILanguage() {}
    virtual void initData() {}
    virtual void initContentView() {}
    // Shows the window as a sheet of `parent` (when given), keeps the completion and refills the
    // content (initData). The handler runs with no text whenever the sheet ends.
    virtual void own_beginSheetModalFor(QWidget* parent, Handler completionHandler);
    // What a subclass's cancel or confirm does: ends its sheet on parentWindow, if any.
    void endOwnSheet(std::optional<int> returnCode = std::nullopt);
    virtual void showToast(const QString& key);

    QPointer<QWidget> parentWindow;
    Handler handler;

protected:
    // Makes the window; the base gives a ZQBaseWindow.
    virtual QWidget* loadWindow();
    // Escape on a window of its own (a sheet ends through its own path): the base closes it, a
    // window that tidies up on its close button does that.
    virtual void closeOnEscape();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    ZQAppearanceHooks m_hooks;
};
