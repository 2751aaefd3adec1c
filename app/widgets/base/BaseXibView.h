#pragma once

#include "ZQAppearanceHooks.h"

#include "base/NibLoadable.h"

#include <QWidget>

#include <functional>
#include <memory>

// Base of panels whose content comes from the app's interface files (mainBundle(): files built
// in code, named after the class). The first view of the panel's file fills the panel. A panel
// whose class has no file keeps no content and never gets its hooks; a file without a view
// gives a plain empty view. Made with create<T>(), which runs the set-up once the object is whole.
class BaseXibView : public QWidget {
    Q_OBJECT
public:
    // The app's own interface files; the views of a file are also what zq_loadView makes.
    static ComponentBundle& mainBundle();

    template <class T, class... Args>
    static T* create(Args&&... args)
    {
        T* view = new T(std::forward<Args>(args)...);
        view->initialize();
        return view;
    }

    ~BaseXibView() override;

    QWidget* contentView() const { return m_contentView; }
    void setContentView(QWidget* view);

    virtual void observeLanguageAndTheme();
    virtual void updateUIThemeColor() {}
    virtual void updateUILanguage() {}
    virtual void setup() {}
    virtual void loadNibContentView();

protected:
    explicit BaseXibView(QWidget* parent = nullptr);

private:
    void initialize();

    QWidget* m_contentView = nullptr;
    ZQAppearanceHooks m_hooks;
};

// Base of content views built in code, with the same hooks, which it always registers. Made with
// create<T>(): initContentView, then setup, whose base registers the hooks (a subclass's setup
// calls the base first).
class ZQWindowContentBaseView : public QWidget {
    Q_OBJECT
public:
    template <class T, class... Args>
    static T* create(Args&&... args)
    {
        T* view = new T(std::forward<Args>(args)...);
        view->initContentView();
        view->setup();
        return view;
    }

    ~ZQWindowContentBaseView() override;

    virtual void setup();
    virtual void initContentView() {}
    virtual void updateUIThemeColor() {}
    virtual void updateUILanguage() {}

protected:
    explicit ZQWindowContentBaseView(QWidget* parent = nullptr);

private:
    ZQAppearanceHooks m_hooks;
};
