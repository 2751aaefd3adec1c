#pragma once

#include "document/TPDFStandardMode.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The sheet that sets the details of a standard PDF: the PDF/A part and level, the colour profile
// (a file, or for PDF/X one of the output-intent profiles among the app's resources) and, for
// PDF/UA, the document's language and title. Confirm writes them into the caller's mode and
// configuration and hands them on with the profile path; Cancel changes nothing.
class ZQConversionSettingWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit ZQConversionSettingWindowController(QObject* parent = nullptr);
    ~ZQConversionSettingWindowController() override;

    // Set before the window loads.
    std::shared_ptr<TPDFStandardMode> standardMode;
    std::shared_ptr<TPDFUAConfig> config;
    std::optional<QString> iccPath;
    std::function<void(std::shared_ptr<TPDFStandardMode>, std::shared_ptr<TPDFUAConfig>, std::optional<QString>)>
        sureCallback;

    QLabel* formatLabel = nullptr;
    QComboBox* formatPopUpButton = nullptr;
    QLabel* iccLabel = nullptr;
    QComboBox* iccPopUpButton = nullptr;
    QLineEdit* iccPathTextField = nullptr;
    QPushButton* iccBrowseButton = nullptr;
    QFrame* iccButtonBox = nullptr;
    QFrame* iccTextFieldBox = nullptr;
    QLabel* languageLabel = nullptr;
    QComboBox* languagePopUpButton = nullptr;
    QLabel* titleLabel = nullptr;
    QLineEdit* titleTextField = nullptr;
    QFrame* uaConfigeBox = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* sureButton = nullptr;
    // The room under the settings: 60, or 180 with the PDF/UA box.
    int bottomConst = 60;

    // The output-intent profiles offered for PDF/X, each a resource "<name>.icc".
    static const QStringList& outputIntentProfiles();
    // The document languages of PDF/UA, in the order of the configuration's numbers.
    static const QStringList& languages();

    void initContentView() override;
    void windowDidLoad() override;

    void buttonItemClick_Sure();
    void buttonItemClick_Cancel();
    void buttonItemClick_IccBrowse();
    // The profile file chosen with Browse while the sheet is open.
    void iccFileChosen(const QString& path);
    void controlTextDidChange();

private:
    void updateSureButton();

    std::optional<QString> m_iccSelectPath;
    QVBoxLayout* m_layout = nullptr;
};
