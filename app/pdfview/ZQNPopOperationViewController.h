#pragma once

#include "widgets/base/ZQNBaseViewController.h"

#include "menus/ComponentGroup.h"

#include <QImage>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentCSelector;
class QPrinter;
class TPDFListView;
class TPDFPage;

// The small toolbar beside an area the user dragged out on a page: in the area-selection mode it
// exports the area as a JPG, PNG or PDF file, prints it, copies it as an image, crops the page to
// it or closes; in the recognition area mode it offers Cancel and Extract. Cropping, recognition
// and tidying the view are its owner's, through the callbacks the owner sets each time it shows
// the toolbar. One for the whole app.
class ZQNPopOperationViewController : public ZQNBaseViewController, public ComponentGroupDelegate {
    Q_OBJECT
public:
    enum class OperationType : int { crop = 0, ocr = 1, none = 2 };

    static ZQNPopOperationViewController* shared();
    // Deletes the shared one (at quit, and between tests); the next shared() makes another.
    static void releaseShared();
    explicit ZQNPopOperationViewController(QObject* parent = nullptr);
    ~ZQNPopOperationViewController() override;

    QPointer<QWidget> contentBox;
    QPointer<QWidget> operationBox;
    QPointer<QWidget> cropView;
    QPointer<ComponentButton> closeButton;
    QPointer<ComponentButton> printButton;
    QPointer<ComponentCSelector> extractSelect;
    QPointer<ComponentButton> resetButton;
    QPointer<ComponentButton> addButton;
    QPointer<QWidget> ocrView;
    QPointer<ComponentButton> cancelButton;
    QPointer<ComponentButton> ocrButton;
    QPointer<ComponentGroup> extractGroupView;
    // The width given to the operation box for the control set shown.
    qreal operationWidthConstraint = 0;

    std::function<void()> cropCurrentCallback;
    std::function<void()> updatePDFViewCallback;
    std::function<void()> OCRAction;
    std::function<void()> cancelAction;
    // The owner's permission check; kept for the owner, not called here.
    std::function<bool(std::function<void(bool)>)> hasPermissionCallback;
    QPointer<TPDFListView> listView;
    OperationType popType = OperationType::none;

    // Shows the control set of popType; `none` leaves the content as it is.
    void updateOperationView();

    void extractButtonClicked(QWidget* sender);
    void printButtonClicked();
    void addButtonClicked();
    void restButtonClicked();
    void closeButtonClicked();
    void cancelButtonClicked();
    void ocrButtonClicked();

    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;

    void updateUIThemeColor() override;
    void updateUILanguage() override;
    void initContentView() override;

    // The area of the page as a picture: the page's copy cropped to `rect`, drawn at the
    // rectangle's size; null when nothing can be drawn.
    static QImage imageOfArea(const std::shared_ptr<TPDFPage>& page, const QRectF& rect);
    // Prints the picture as a one-page document on the printer; false when nothing was printed.
    static bool printImage(const QImage& image, QPrinter& printer);
    // Where the "Copied" message is centred, in the toolbar window's parent's coordinates.
    static QPointF copiedMessagePoint(const QRectF& toolbarFrame, qreal viewWidth);

protected:
    QWidget* loadView() override;

private:
    // The area as the export and the copy see it: the integral rectangle on the area's page.
    QImage selectedAreaImage() const;
    void hideExportMenu();
    void fitRecognitionView();
    // The recognition row's texts in the app's language, and the buttons sized to them.
    void setRecognitionTexts();
    void sizeRecognitionButtons();
};
