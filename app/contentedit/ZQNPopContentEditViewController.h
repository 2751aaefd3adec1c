#pragma once

#include "contentedit/ZQNEditContentPopMode.h"
#include "widgets/base/ZQNBaseViewController.h"

#include "cards/ComponentCColorItem.h"
#include "fonts/TPDFFont.h"
#include "menus/ComponentGroup.h"
#include "selects/ComponentSelect.h"

#include <QColor>
#include <QPointer>

#include <functional>
#include <optional>

class ComponentButton;
class ZQAnalyticsManager;
class ComponentCSelector;
class TPDFListView;

// The area alignments the toolbar offers, in the order of its alignment menu; none stands for
// no choice yet.
enum class ObjectAlignType : int64_t {
    left = 0,
    right = 1,
    top = 2,
    vertical = 3,
    horizontal = 4,
    bottom = 5,
    averageVertical = 6,
    averageHorizontal = 7,
    none = 8,
};

// The floating toolbar over the selected content-editing areas: font colour, font, bold, italic,
// smaller and larger size and alignment for text; rotation, mirroring, crop, replace and export
// for pictures; area alignment for several areas; confirm and reset while cropping; and the
// button that opens or closes the right-side panel. One for the whole app; each tab that shows it
// gives it its page view and selection.
class ZQNPopContentEditViewController : public ZQNBaseViewController,
                                        public ComponentCColorDelegate,
                                        public ComponentSelectDelegate,
                                        public ComponentGroupDelegate {
    Q_OBJECT
public:
    static ZQNPopContentEditViewController* shared();
    // Deletes the shared one (at quit, and between tests); the next shared() makes another.
    static void releaseShared();
    explicit ZQNPopContentEditViewController(QObject* parent = nullptr);
    ~ZQNPopContentEditViewController() override;

    EditContentPopType editType = EditContentPopType::none;
    bool isOpenPane = false;
    ZQNEditContentPopMode editContentPopMode{TPDFEditAreaList{}};
    std::optional<QColor> fontColor;
    std::optional<TPDFFont> nimbraFont;
    int64_t fontAlight = 0;
    ObjectAlignType objectAlign = ObjectAlignType::none;
    bool isBold = false;
    bool isItalic = false;
    bool isStrikeoutLine = false;
    bool isUnderLine = false;

    std::function<void(bool)> paneCallback;
    std::function<void()> updatePDFViewCallback;
    // The owner's permission check: true when it took the command over and runs the
    // continuation once the document may be changed; false lets the command go on at once.
    std::function<bool(std::function<void()>)> hasPermissionCallback;

    QPointer<QWidget> contentBox, operationBox, paneBox, lineBox;
    QPointer<ComponentCSelector> paneSelectorItem;
    qreal operationWidthConstraint = 0;
    qreal rightOffsetConstraint = 49;
    QPointer<QWidget> textPopView;
    QPointer<ComponentCColorItem> fontColorItem;
    QPointer<ComponentSelect> fontNameSelect;
    QPointer<ComponentCSelector> fontBoldSelectorItem, fontItalicSelectorItem;
    QPointer<ComponentButton> fontSizeZoomOutButton, fontSizeZoomInButton, fontAlightButton;
    QPointer<QWidget> imagePopView;
    QPointer<ComponentButton> rotaLeftButton, rotaRightButton, horizontalMirrorButton, verticalMirrorButton, cropButton,
        replaceButton, extractButton;
    qreal rightConstraint = 36;
    QPointer<QWidget> alightView;
    QPointer<ComponentButton> alightButton;
    QPointer<QWidget> cropPopView;
    QPointer<ComponentButton> cropSureButton, cropRestButton;
    QPointer<ComponentGroup> extractGroupView;
    // The text-alignment and area-alignment choices, shown as pop-up lists under their buttons.
    QPointer<ComponentGroup> fontPopover, ObjectPopover;
    QPointer<TPDFListView> listView;

    void reloadData();
    void updateContentLayout();
    void closePopovers();
    void updateUIThemeColor() override;
    void updateUILanguage() override;

    // --- the controls' actions ---
    void paneButtonClicked();
    void fontBoldButtonClicked();
    void fontItalicButtonClicked();
    void fontUnderLineButtonClicked();
    void fontStrikeoutLineButtonClicked();
    void fontSizeZoomOutButtonClicked();
    void fontSizeZoomInButtonClicked();
    void fontAlightButtonClicked();
    void alightButtonClicked();
    void rotateLeftButtonClicked();
    void rotateRightButtonClicked();
    void horizontalMirrorButtonClicked();
    void verticalMirrorButtonClicked();
    void cropImageButtonClicked();
    void replaceImageButtonClicked();
    void extractImageButtonClicked();
    void cropSureClicked();
    void cropRestClicked();
    void fontColorChange(const QColor& color);
    // A text alignment (0 left, 1 right, 2 centre, 3 justified) or an area alignment, as the
    // pop-up lists report them.
    void chooseTextAlignment(int64_t alignment);
    void chooseObjectAlignment(ObjectAlignType align);
    // Picks in the extract list by position: 0 "jpg", 1 "png", 2 "pdf".
    void chooseExtractFormat(qsizetype index);
    void applyObjectAlignment();
    void hideExtractMenu();

    // The alignment code of the view's area alignment for a choice; none for no choice.
    static std::optional<int64_t> alignmentCode(ObjectAlignType align);
    // The font select's text: "-" without a font, else the family and, after "-", a style that is
    // not empty.
    static QString fontSelectText(const std::optional<TPDFFont>& font);

    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;

protected:
    QWidget* loadView() override;
    void initContentView() override;

private:
    using Self = ZQNPopContentEditViewController;
    // The guard, the work on the view when there is one, the owner's refresh and the usage event.
    void runCommand(void (Self::*again)(), const std::function<void(TPDFListView&)>& work,
                    void (ZQAnalyticsManager::*event)());
    // Bold or italic over the selected text areas.
    struct TextStyle {
        void (TPDFListView::*toggle)();
        bool (TPDFListView::*isOn)(const std::shared_ptr<TPDFEditArea>&);
        bool (TPDFListView::*set)(bool, const std::shared_ptr<TPDFEditArea>&);
        std::vector<bool> (TPDFListView::*states)(const TPDFEditAreaList&);
    };
    void applyTextStyle(bool shownOn, const TextStyle& style, ComponentCSelector* selector);
    // Runs the command now, or leaves it to the owner's permission check to run later.
    bool guarded(std::function<void()> again);
    void setFontColor(const std::optional<QColor>& color);
    static void updateSelectorState(ComponentCSelector* selector, bool isOn);
    void updateTextControls();
    void updateFontNameSelect();
    void updateSingleImageControls();
    void updateMultipleImageControls();
    void setButton(ComponentButton* button, const QString& icon, bool keepPress, const QString& tip,
                   std::function<void()> action);
    void showPanel(QWidget* panel);
    ComponentGroup* showList(QPointer<ComponentGroup>& group, QWidget* anchor, const QStringList& texts);
};
