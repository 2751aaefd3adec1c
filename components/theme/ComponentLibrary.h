#pragma once

#include "JSONParser.h"
#include "ComponentTypes.h"

#include "platform/NotificationCenter.h"

#include <QByteArray>
#include <QHash>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

class ComponentShadowInfo;
class ComponentButtonProperty;
class ComponentCheckBoxProperty;
class ComponentSwitchProperty;
class ComponentTagProperty;
class ComponentTagRoundProperty;
class ComponentSegmentedProperty;
class ComponentTooltipProperty;
class ComponentInputProperty;
class ComponentInputAddonProperty;
class ComponentInputWithAddonProperty;
class ComponentPasswordProperty;
class ComponentInputNumberProperty;
class ComponentTextareaProperty;
class ComponentSliderProperty;
class ComponentMenuitemProperty;
class ComponentDividerProperty;
class ComponentProgressProperty;
class ComponentMessageProperty;
class ComponentAlertProperty;
class ComponentNotificationProperty;
class ComponentModalProperty;
class ComponentListBasicItemProperty;
class ComponentTreeItemProperty;
class ComponentSidebarPageTurnerProperty;
class ComponentNavbarItemProperty;
class ComponentSideBarItemProperty;
class ComponentPaginationProperty;
class ComponentPaginationItemProperty;
class ComponentEmptyProperty;
class ComponentFloatingToolbarProperty;
class ComponentSelectProperties;
class ComponentSelectionItemProperty;
class ComponentSelectZoomProperty;
class ComponentDropdownProperty;
class ComponentDropdownToolProperty;
class ComponentTabsProperty;
class ComponentCPositionProperty;
class ComponentCardHeaderProperty;
class ComponentCardStampProperty;
class ComponentCardFileProperty;
class ComponentCardPDFToolProperty;
class ComponentCardWMProperty;
class ComponentCColorProperty;
class ComponentCSelectorProperty;

inline const QString APPAppearanceChangedNotificationName = QStringLiteral("APPAppearanceChangedNotificationName");
inline const QString ComponentLibraryParserFinishNoti = QStringLiteral("ComponentLibraryParserFinishNoti");

// The one token store of the component library: loads the two theme files, keeps the token
// list and the brand palette, reloads when the application changes its appearance, and answers
// colours, fonts and numbers by token key. A missing token never fails. Main thread only.
class ComponentLibrary : public JSONParserDelegate {
public:
    static ComponentLibrary* shared();

    JSONParser* collectionsDict = nullptr;
    QList<QJsonObject> finalDict;
    QList<QJsonObject> brandDict;
    // File paths of the application's copies of the theme files; none means the library's own.
    std::optional<QString> appJsonURL;
    std::optional<QString> brandJsonURL;
    bool autoAppearance = true;
    bool isDarkMode = false;
    // Check boxes and radio buttons use their "_orlo" image set.
    bool isOrloPDFApp = false;

    // One full load of both theme files; the argument is not used.
    virtual void parserExcel(const QString& path);

    // The library's own resource folder (a Qt resource prefix).
    virtual QString componentBundle() const;
    virtual std::optional<QString> resourceURL(const QString& resource, const QString& extension) const;
    virtual QByteArray readResourceFile(const QString& resource, const QString& extension) const;
    virtual QByteArray readResourceFile(const QString& url) const;
    virtual std::optional<QImage> image(const QString& name) const;

    // Last match wins; the brand palette is not consulted.
    virtual QColor backgroundColor(const QString& token) const;
    virtual QColor fontColor(const QString& token) const;
    virtual QColor borderColor(const QString& token) const;
    virtual float cornerRadius(const QString& token) const;
    virtual float borderWidth(const QString& token) const;
    virtual QFont font(const QString& token) const;

    // First match wins, the token list before the brand palette.
    std::optional<QJsonValue> getComponentValueFromKey(const QString& key) const;
    QColor getComponentColorFromKey(const QString& key) const;
    static QColor getColor(const QJsonObject& rgbaDict);
    QFont getFontFromKey(const QString& key) const;
    std::optional<QFont> getValidFontFromKey(const QString& key) const;

    static QString getCompFieldHeightKeyWithType(int size);
    static QString getCompFieldFillColorWithState(int state, bool isDisable, bool isError);
    static QString getCompFieldBorderColorWithState(int state, bool isDisable, bool isError);
    static QString getCompButtonHeightKeyWithType(int size);

    std::shared_ptr<ComponentShadowInfo> configShadowInfoWithKey(const QString& key) const;
    static QSizeF sizeOfString(const QString& text, const QFont& font, qreal width,
                               qreal minimumLineHeight, qreal maximumLineHeight);

    // Family configurations: fill the record's style object from the current tokens.
    void configButtonComponent(ComponentButtonProperty& properties) const;
    void configCheckBoxComponent(ComponentCheckBoxProperty& properties) const;
    void configRadioComponent(ComponentCheckBoxProperty& properties) const;
    void configSwitchComponent(ComponentSwitchProperty& properties) const;
    void configTagComponent(ComponentTagProperty& properties) const;
    void configTagRoundComponent(ComponentTagRoundProperty& properties) const;
    void configSegmentedComponent(ComponentSegmentedProperty& properties) const;
    void configTooltipComponent(ComponentTooltipProperty& properties) const;
    void configInputComponent(ComponentInputProperty& properties) const;
    void configInputAddonComponent(ComponentInputAddonProperty& properties) const;
    void configInputWithAddonComponent(ComponentInputWithAddonProperty& properties) const;
    void configInputPasswordComponent(ComponentPasswordProperty& properties) const;
    void configInputNumberComponent(ComponentInputNumberProperty& properties) const;
    void configInputTextareaComponent(ComponentTextareaProperty& properties) const;
    void configSliderComponent(ComponentSliderProperty& properties) const;
    void configMenuItemComponent(ComponentMenuitemProperty& properties) const;
    void configDividerComponent(ComponentDividerProperty& properties) const;
    void configProgressComponent(ComponentProgressProperty& properties) const;
    void configMessageComponent(ComponentMessageProperty& properties) const;
    void configAlertComponent(ComponentAlertProperty& properties) const;
    void configNotificationComponent(ComponentNotificationProperty& properties) const;
    void configModalComponent(ComponentModalProperty& properties) const;
    void configListBasicItemComponent(ComponentListBasicItemProperty& properties) const;
    void configTreeItemComponent(ComponentTreeItemProperty& properties) const;
    void configSidebarPageTurnerComponent(ComponentSidebarPageTurnerProperty& properties) const;
    void configNavbarItemComponent(ComponentNavbarItemProperty& properties) const;
    void configSidebarItemComponent(ComponentSideBarItemProperty& properties) const;
    void configPaginationComponent(ComponentPaginationProperty& properties) const;
    void configPaginationItemComponent(ComponentPaginationItemProperty& properties) const;
    void configEmptyComponent(ComponentEmptyProperty& properties) const;
    void configFloatingToolbarComponent(ComponentFloatingToolbarProperty& properties) const;
    void configSelectComponent(ComponentSelectProperties& properties) const;
    void configSelectionItemComponent(ComponentSelectionItemProperty& properties) const;
    void configSelectZoomComponent(ComponentSelectZoomProperty& properties) const;
    void configDropdownComponent(ComponentDropdownProperty& properties) const;
    void configDropdownToolComponent(ComponentDropdownToolProperty& properties) const;
    void configTabsComponent(ComponentTabsProperty& properties) const;
    void configCPositionComponent(ComponentCPositionProperty& properties) const;
    void configCardHeaderComponent(ComponentCardHeaderProperty& properties) const;
    void configCardStampComponent(ComponentCardStampProperty& properties) const;
    void configCardFileComponent(ComponentCardFileProperty& properties) const;
    void configCardPDFToolComponent(ComponentCardPDFToolProperty& properties) const;
    void configCardWatermarkComponent(ComponentCardWMProperty& properties) const;
    void configCColorComponent(ComponentCColorProperty& properties) const;
    void configCSelectorComponent(ComponentCSelectorProperty& properties) const;

    // Token reading shared by the family configurations.
    std::optional<qreal> numberFromKey(const QString& key) const;
    std::optional<QColor> colorFromKey(const QString& key) const;
    // A font object {"fontSize", "fontFamily", "fontWeight"} to the font of that family and
    // face; none when a member is missing or mistyped or no such face is installed.
    static std::optional<QFont> fontFromValue(const QJsonValue& value);

    void parser(JSONParser* parser, const QList<QJsonObject>& success) override;

private:
    ComponentLibrary();
    void _themeChanged();
    // Reads one theme file: the given location, else the library's own resource.
    QByteArray readThemeFile(const std::optional<QString>& url, const QString& resource) const;
    static std::optional<QJsonObject> parseThemeObject(const QByteArray& content, const QString& what);

    // The first match of every key of the two token lists, so that a look-up is not a walk over
    // thousands of entries. Built from copies of the lists: assigning or changing either list
    // leaves it no longer shared with its copy, and the index is built again.
    const QJsonValue* indexedValue(const QString& key) const;

    orlo::ObserverToken m_themeObserver;
    mutable std::mutex m_indexLock;
    mutable QList<QJsonObject> m_indexedFinal;
    mutable QList<QJsonObject> m_indexedBrand;
    mutable QHash<QString, QJsonValue> m_index;
    mutable bool m_indexBuilt = false;
    // Pictures read once a bundle: a toolbar or banner asks for its icons every time it is
    // laid out. An absent picture is remembered too.
    mutable std::mutex m_imageLock;
    mutable QHash<QString, std::optional<QImage>> m_images;
};
