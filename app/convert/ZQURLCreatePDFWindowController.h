#pragma once

#include "inputs/ComponentInput.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class ComponentButton;
class ComponentInputAddon;
class ComponentRadio;
class QFrame;
class QLabel;
class ZQBookletMaskView;

// The sheet behind "New From Web Page": a web address, or a local HTML file, made into a PDF in
// the web-page folder; the caller is handed the new file's path. While the page loads only Cancel
// can be pressed.
class ZQURLCreatePDFWindowController : public ZQNBaseWindowController, public ComponentInputDelegate {
    Q_OBJECT
public:
    explicit ZQURLCreatePDFWindowController(QObject* parent = nullptr);
    ~ZQURLCreatePDFWindowController() override;

    // The folder "WebPage" in the app's support folder; empty when there is none.
    static QString webPageFolderPath();
    // What Open loads for a typed address: the address itself when it has a scheme, else the
    // address behind "http://"; none for text that makes no address.
    static std::optional<QUrl> targetURL(const QString& text);

    // Shows the sheet on `parentWindow`; `handler` gets the path of a new PDF, and no path
    // whenever the sheet ends.
    void beginSheet(QWidget* parentWindow, Handler handler);

    QFrame* contendBox = nullptr;
    QLabel* titleLabel = nullptr;
    ComponentRadio* urlRadio = nullptr;
    ComponentRadio* fileRadio = nullptr;
    ComponentInput* inputView = nullptr;
    QWidget* fileInputBGView = nullptr;
    ComponentInput* fileInputView = nullptr;
    ComponentInputAddon* fileInputAddon = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* openButton = nullptr;
    bool isFromURL = true;
    QPointer<ZQBookletMaskView> posterMaskView;
    std::optional<QString> choosedFilePath;

    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;
    void updateViewState();
    void typeRadioChanged(ComponentRadio* sender);
    void chooseURLAction();
    void openButtonClicked();
    void cancelButtonClicked();
    bool isBusy() const { return !posterMaskView.isNull(); }
    void componentInputDidChanged(ComponentInput* input) override;

private:
    void converted(const std::optional<QString>& file, const std::optional<QString>& failure);
    void removeMask();
    void endSheet(const std::optional<QString>& path);
};
