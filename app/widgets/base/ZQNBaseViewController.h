#pragma once

#include "ZQAppearanceHooks.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ZQOwnerPasswordGate;

// Base of the app's view controllers: the view is made on first use, then the content is built
// once (initContentView), coloured (updateUIThemeColor) and titled (updateUILanguage); each later
// appearance or language change runs the matching hook again.
class ZQNBaseViewController : public QObject {
    Q_OBJECT
public:
    explicit ZQNBaseViewController(QObject* parent = nullptr);
    ~ZQNBaseViewController() override;

    // Loads the view on first call (loadView, then viewDidLoad).
    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }

    virtual void viewDidLoad();
    virtual void observeLanguageAndTheme();
    virtual void updateUIThemeColor() {}
    virtual void updateUILanguage() {}
    virtual void initContentView() {}
    // Shows the toast with the message key in the view; callable from any thread.
    virtual void showToast(const QString& key);

    // The owner-password gate (ZQOwnerPasswordGate::openPermissWithUrl).
    void openPermissWithUrl(const std::optional<QString>& url,
                            std::function<void(bool success, const QString& password)> callback);
    bool hasOpenPasswordWindow() const;
    ZQOwnerPasswordGate& ownerPasswordGate() { return *m_gate; }

    // A progress sheet a subclass shows during long work; the base only keeps it.
    QPointer<QObject> progressC;

protected:
    // Makes the view; the base gives a plain widget.
    virtual QWidget* loadView();

private:
    QPointer<QWidget> m_view;  // deleted with the controller unless something else took it
    ZQAppearanceHooks m_hooks;
    std::unique_ptr<ZQOwnerPasswordGate> m_gate;
};
