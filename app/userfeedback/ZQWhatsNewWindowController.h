#pragma once

#include "widgets/base/BaseXibView.h"
#include "widgets/base/ZQBaseWindow.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ComponentButton;
class ZQWhatsNewLeftView;
class ZQWhatsNewModel;
class ZQWhatsNewRightView;

// The what's-new window; other code knows it by its class (a document window keeps it above its
// guide pop-up).
class ZQWhatsNewWindow : public ZQBaseWindow {
    Q_OBJECT
public:
    using ZQBaseWindow::ZQBaseWindow;
};

// The window's content: the page list on the left, the carousel of the selected page on the right.
class ZQWhatsNewView : public BaseXibView {
    Q_OBJECT
public:
    QPointer<ZQWhatsNewLeftView> leftView;
    QPointer<ZQWhatsNewRightView> rightView;

    const std::optional<std::vector<std::shared_ptr<ZQWhatsNewModel>>>& datas() const { return m_datas; }
    void setDatas(std::optional<std::vector<std::shared_ptr<ZQWhatsNewModel>>> datas);

    void setup() override;
    void updateUILanguage() override;
    void loadNibContentView() override;
    void reloadData();
    // Marks the page selected and shows it in the carousel; clears no other page's mark.
    void selectIndex(int index);
    // Stops the carousel: no advance and no pointer tracking until it is reloaded.
    void clear();

protected:
    explicit ZQWhatsNewView(QWidget* parent = nullptr);
    friend class BaseXibView;

private:
    void handOn();
    std::optional<std::vector<std::shared_ptr<ZQWhatsNewModel>>> m_datas;
};

// Presents this release's changes: shown once on the first start of a version the user has not
// seen, and from Help > What's New.
class ZQWhatsNewWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    // The last version whose what's-new window the user has been offered.
    static inline const QString kVersionSeenKey = QStringLiteral("ZQWhatsNewVersionSeen");

    ZQWhatsNewWindowController();

    QPointer<ZQWhatsNewView> whatsNewView;
    ComponentButton* closeButton = nullptr;
    QPointer<QWidget> superWindow;
    std::function<void(ZQWhatsNewWindowController*)> closeHandle;

    void setupData();
    void cancelButtonAction();

    // The one window, over `superWindow` (when given), made anew once the last one closed.
    static ZQWhatsNewWindowController* show(QWidget* superWindow);
    // At launch: shows the window when this version is newer than the one last seen, and records
    // it as seen. A first start of the app records it without showing: the welcome page presents
    // the app then. Answers whether the window came up.
    static bool showIfNewVersion(QWidget* superWindow, bool firstStart);

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;
};
