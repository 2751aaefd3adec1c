#pragma once

#include "popbar/ZQNAnnotationPopMode.h"
#include "widgets/base/ZQNBaseViewController.h"

#include "cards/ComponentCColorItem.h"
#include "fonts/TPDFFont.h"
#include "inputs/ComponentInput.h"
#include "navigation/ComponentPagination.h"
#include "platform/NotificationCenter.h"
#include "selects/ComponentSelect.h"

#include <QColor>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ComponentButton;
class ComponentCColorGroup;
class ComponentCSelector;
class QLabel;
class TPDFLinkAnnotation;
class TPDFListView;
class ZQNPopDetailsViewController;

// The floating toolbar over the annotations selected in the page view: colour swatches for
// markups and shapes with the two line-width steppers, font controls for text boxes, the link
// editor, the field-name inputs, the alignment pop-ups and the button that opens the right-side
// panel. One for the whole app; the tab that shows it hands over its page view, the selection
// and its callbacks each time, and hears back only through those callbacks.
class ZQNPopAnnotationViewController : public ZQNBaseViewController,
                                       public ComponentCColorDelegate,
                                       public ComponentSelectDelegate,
                                       public ComponentInputDelegate,
                                       public ComponentPaginationDelegate {
    Q_OBJECT
public:
    static ZQNPopAnnotationViewController* shared();
    // Deletes the shared one (at quit, and between tests); the next shared() makes another.
    static void releaseShared();
    explicit ZQNPopAnnotationViewController(QObject* parent = nullptr);
    ~ZQNPopAnnotationViewController() override;

    // The e-mail address a link editor takes: the whole text must match.
    static inline const QString kEmailPattern = QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
    static bool isEmailAddress(const QString& text);
    static constexpr double kWidthLimitLow = 1;
    static constexpr double kWidthLimitHigh = 18;

    ListViewPopType popType = ListViewPopType::none;
    bool isOpenPane = false;
    ZQNAnnotationPopMode annotationPopMode{{}};
    std::optional<QColor> annotationColor;
    std::optional<QColor> fontColor;
    std::shared_ptr<TPDFLinkAnnotation> linkAnnotation;
    QString fildNameString;
    QString gropNameString;
    std::optional<TPDFFont> nimbraFont;
    // 0 left, 1 right, 2 centre, 3 justified, 4 natural (none shown).
    int64_t fontAlight = 0;
    ObjectAlignType objectAlignType = ObjectAlignType::none;
    linkDetailType linkType = linkDetailType::none;

    std::function<void(bool)> paneCallback;
    std::function<void()> updatePDFViewCallback;
    std::function<void()> frameCallback;
    std::function<void()> closeWindowCallback;
    // The owner's permission check: true when it took the change over and runs the continuation
    // once the document may be changed; false (or no check) lets the change go on at once.
    std::function<bool(std::function<void()>)> hasPermissionCallback;
    QPointer<TPDFListView> listView;

    QPointer<QWidget> contentBox, operationBox, paneBox, lineBox;
    QPointer<ComponentCSelector> paneSelectorItem;
    qreal operationWidthConstraint = 0;
    qreal rightOffsetConstraint = 49;
    qreal operationHeightConstraint = 32;
    QPointer<QWidget> generaPopView;
    QPointer<ComponentCColorGroup> generaColorGroup;
    QPointer<QWidget> fontPopView;
    QPointer<ComponentCColorItem> fontColorItem;
    QPointer<ComponentSelect> fontNameSelect;
    QPointer<ComponentButton> fontSizeZoomOutButton, fontSizeZoomInButton, fontAlightButton;
    QPointer<QWidget> shapeView;
    QPointer<ComponentCColorGroup> shapeColorGroup;
    QPointer<ComponentButton> widthZoomOutButton, widthZoomInButton;
    qreal shapeRightConstraint = 72;
    QPointer<QWidget> linkView;
    QPointer<ComponentButton> pageLinkButton, urlLinkButton, emailLinkButton;
    QPointer<QWidget> linkPageDetailView;
    QPointer<ComponentButton> backPageLinkButton, goPageLinkButton;
    QPointer<ComponentPagination> paginationView;
    QPointer<QLabel> pageThumImageView;
    QPointer<QWidget> linkUrlDetailView;
    QPointer<ComponentButton> backUrlLinkButton, goUrlLinkButton;
    QPointer<ComponentInput> urlInput;
    QPointer<QWidget> formView;
    QPointer<ComponentInput> fildNameInput, gropNameInput;
    qreal formRightConstraint = 0;
    QPointer<QWidget> alightView;
    QPointer<ComponentButton> alightButton;
    // The open alignment pop-ups; a click outside closes them.
    QPointer<QWidget> fontPopover, ObjectPopover;

    void reloadData();
    // The page total of the link editor's pagination: the page view's page count, 1 without one.
    void reloadPagination();
    void closePopovers();
    void updateUIThemeColor() override;
    void updateUILanguage() override;

    // The palette key of the swatch row for the selection (general row: pop type 0).
    static QString paletteKey(bool general, const TPDFAnnotation* first);
    // The enabled states of the width steppers over the selection: (thinner, thicker).
    static std::pair<bool, bool> widthSteppersEnabled(const ZQNAnnotationPopMode::List& annotations);
    // The link editor's view for a link: page when it has a destination, else by its address.
    static linkDetailType linkTypeOf(const TPDFLinkAnnotation& link);
    // The thumbnail's shown size: fitted into 88 by 120 keeping its proportions.
    static QSizeF thumbnailDisplaySize(const QSizeF& image);
    // The page view's alignment code for an object alignment; none for none.
    static std::optional<int64_t> alignmentCode(ObjectAlignType align);
    // The font select's text: "-" without a font, else the family and "-" and a non-empty style.
    static QString fontSelectText(const std::optional<TPDFFont>& font);

    // --- the controls' actions ---
    void paneButtonClicked();
    void widthZoomOutButtonClicked();
    void widthZoomInButtonClicked();
    void fontSizeZoomOutButtonClicked();
    void fontSizeZoomInButtonClicked();
    void fontColorChange(const QColor& color);
    void fontAlightButtonClicked();
    void alightButtonClicked();
    void chooseTextAlignment(int64_t alignment);
    void chooseObjectAlignment(ObjectAlignType align);
    void applyObjectAlignment();
    void pageLinkButtonClicked();
    void urlLinkButtonClicked();
    void emailLinkButtonClicked();
    void linkBackButtonClicked();
    void linkGoButtonClicked();
    // The link was edited elsewhere (the right-side link panel): the shown view takes its target
    // again, leaving the keyboard where it is.
    void linkAnnotationUpdate();
    void updateLinkDetailView();
    // The placeholder of the address field for the web or the e-mail view, in the app's language.
    static QString urlPlaceholder(bool email);
    // The alert of an unusable stored target; a message box unless replaced (tests).
    std::function<void(const QString& message)> showCriticalAlert;
    // Opens an address with the desktop's handler; QDesktopServices unless replaced (tests).
    std::function<void(const QString& url)> openURL;

    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentInputDidChanged(ComponentInput* input) override;
    void componentInputDidEndEditing(ComponentInput* input) override;
    void componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination) override;

protected:
    QWidget* loadView() override;
    void initContentView() override;

private:
    // Runs the change now, or leaves it to the owner's permission check to run later, after
    // which the selection is cleared when `clearAfter`.
    bool guarded(std::function<void()> again, bool clearAfter = true);
    void clearSelectionLater();
    void notifyUpdate();
    void showPanel(QWidget* panel, qreal width = 0);
    void setupColorGroup(ComponentCColorGroup* group, bool general);
    void updateWidthSteppers();
    void updateFontColor(const std::optional<QColor>& color);
    void updateFontNameSelect();
    void setupFontControls();
    void setupFormInputs();
    void reloadLinkType();
    void showLinkDetailView(bool takeFocus);
    void updateGoButtonState();
    void updatePaginationFromDestination();
    void updatePageThumbnail();
    void applyColor(const std::optional<QColor>& color);
    void commitTypingIfEditing();
    QWidget* openPopover(QPointer<QWidget>& popover, ComponentButton* anchor, ZQNPopDetailsViewController* details);

    orlo::ObserverToken m_linkUpdateObserver;
};
