#pragma once

#include "navigation/ComponentTabs.h"
#include "security/ZQInfoDescriptionView.h"
#include "security/ZQInfoWindowControllerDelegate.h"
#include "widgets/CustomAlertView.h"
#include "widgets/base/ZQNBaseWindowController.h"
#include "platform/NotificationCenter.h"

#include <QMap>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ComponentButton;
class QLabel;
class QScrollArea;
class TPDFDocument;
class ZQInfoAdvancedView;
class ZQInfoFontManager;
class ZQInfoFontView;
class ZQInfoSecurityView;

// The document information window, one for the app: the General, Font, Advanced and Security
// sections of the shown document, with the title, author, subject and keywords editable on
// General. Its opener gives it the document and what saving the document means.
class ZQInfoWindowController : public ZQNBaseWindowController,
                               public ComponentTabsDelegate,
                               public ZQInfoDescriptionViewDelegate {
    Q_OBJECT
public:
    static ZQInfoWindowController& shared();
    explicit ZQInfoWindowController(QObject* parent = nullptr);
    ~ZQInfoWindowController() override;

    enum Section : int { general = 0, font = 1, advanced = 2, security = 3 };

    // The record the sections show, of the kit document and the file the tab shows.
    static QVariantMap infoDictionary(const std::shared_ptr<TPDFDocument>& document, const QString& filePath);
    // "210", "215.5", "216.00": no decimals when whole, one when one suffices, else two.
    static QString formatLength(double value);

    QLabel* titleLabel = nullptr;
    ComponentTabs* typeTabs = nullptr;
    QWidget* infoContendView = nullptr;
    QScrollArea* infoScrollView = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* doneButton = nullptr;
    ZQInfoDescriptionView* descriptionView = nullptr;
    ZQInfoAdvancedView* advancedView = nullptr;
    ZQInfoSecurityView* securityView = nullptr;
    ZQInfoFontView* fontView = nullptr;
    std::shared_ptr<ComponentTabsProperty> descriptionProperty;
    std::shared_ptr<ComponentTabsProperty> fontProperty;
    std::shared_ptr<ComponentTabsProperty> advanceProperty;
    std::shared_ptr<ComponentTabsProperty> securityProperty;
    std::shared_ptr<ZQInfoFontManager> fontManager;
    int typeIndex = general;
    std::optional<QVariantMap> info;
    std::shared_ptr<TPDFDocument> tPDFDocument;

    // Writes the changed attributes into the shown document and saves it as one change; true
    // when it was saved. Set by the opener.
    std::function<bool(const QMap<QString, QString>& changed)> saveAttributes;
    // The controller that opened the window, told after edits were written and saved; held only
    // while `alive` lives.
    void setDelegate(ZQInfoWindowControllerDelegate* delegate, std::weak_ptr<bool> alive);
    ZQInfoWindowControllerDelegate* delegate() const { return m_delegateAlive.expired() ? nullptr : m_delegate; }

    // Shows the document's record; the font list is read again when the Font section shows.
    void reloadInfo(const std::shared_ptr<TPDFDocument>& document, const QString& filePath);
    // Lets go of the shown document once the sheet has ended: the window holds no document while
    // it is not shown, and follows no notifications.
    void releaseDocument();
    // While a document is shown: an unlock of it shows its record again (its permissions and
    // whether it opens with a password may have changed).
    void registerObservers();
    void selectSection(int index);
    void updateTabContent();
    void cancelButtonAction();
    void continueButtonAction();
    // The fields of General that differ from the record, as they stand; none when nothing does.
    QMap<QString, QString> changedAttributes() const;
    // Whether the font list is being read.
    bool isLoadingFonts() const { return m_waiting != nullptr; }

    void initContentView() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;
    void componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty> tab) override;
    void zqInfoDescriptionViewDidUpdated(ZQInfoDescriptionView*) override;

private:
    void applyDescriptionChanges();
    void updateDoneButtonTitle();
    void resizeForSection();
    void loadFontsIfNeeded();
    QPointer<WaitingView> m_waiting;
    bool m_fontsLoaded = false;
    QString m_filePath;
    ZQInfoWindowControllerDelegate* m_delegate = nullptr;
    std::weak_ptr<bool> m_delegateAlive;
    std::unique_ptr<orlo::ObserverToken> m_unlockObserver;
};
