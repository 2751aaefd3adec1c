#pragma once

#include "stamps/ZQCustomStampToolbars.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include "controls/ComponentButton.h"
#include "platform/NotificationCenter.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class TPDFDocument;
class TPDFListView;
class CSStampListWindowController;

// Whether the custom stamp editor is on show; the opener keeps it.
class CustomStampManager {
public:
    static CustomStampManager& manager();
    bool isWindowShow = false;
};

// The custom stamp editor: a 424 × 424 canvas page on which text, date, user-information,
// picture and template elements are composed; Add Stamp crops the page to its content and
// hands back the page rendered at four times its size.
class CustomStampWindowController : public ZQNBaseWindowController, public CSTopToolbarDelegate {
    Q_OBJECT
public:
    static constexpr double kCanvasSize = 424;

    explicit CustomStampWindowController(QObject* parent = nullptr);
    ~CustomStampWindowController() override;

    QLabel* titleLabel = nullptr;
    QWidget* pdfContendView = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* addStampButton = nullptr;
    CustomStampTopToolbar* topToolbar = nullptr;
    CustomStampLeftToolbar* leftToolbar = nullptr;
    CustomStampRightToolbar* rightToolbar = nullptr;
    TPDFListView* pdfView = nullptr;
    std::shared_ptr<TPDFDocument> document;
    // Result 0 with no image for Cancel, 1 with the picture for Add Stamp.
    std::function<void(CustomStampWindowController*, int, const std::optional<QImage>&)> clickHandle;
    // The open panel; tests answer it. Empty: not confirmed.
    std::function<QString(QWidget* parent, const QStringList& filters)> chooseFile;

    // The image types the open panel offers: what Qt's readers decode here, and "pdf".
    static QStringList allowedFileTypes();
    // A picture file for a stamp element, or a PDF's first page rendered to a PNG of its own;
    // empty for a file that gives none (an encrypted PDF among them).
    static QString imagePathForSource(const QString& path);

    void refreshSelectionState();
    bool isCanvasEmpty() const;
    // The left toolbar's report of a kind.
    void chooseKind(CSToolbarType kind, const QString& text);
    void chooseImageFile();
    void showStampTemplates();
    // A template or picture path armed for the next click on the canvas.
    bool armImageStamp(const QString& path);
    void selectionDidChange();
    void reloadPropertyViews();
    void elementsAdded();

    void topToolbarCropBorder() override;
    void topToolbarDelete() override;
    void topToolbarClear() override;
    void cropCurrentPage();
    void _cropPageAt(uint64_t index, const QRectF& rect);
    void cancel();
    // Crops, renders and reports; null without a canvas page.
    std::optional<QImage> addStamp();
    void cleanUpBeforeClose();

protected:
    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupPDFView(QWidget* host);
    void commitEditing(const std::shared_ptr<class TPDFAnnotation>& annotation);
    void resetAnnotationTypeForArrow();

    struct CanvasDelegate;
    std::shared_ptr<CanvasDelegate> m_canvasDelegate;
    orlo::ObserverToken m_selectionObserver;
    QTimer* m_propertyReload = nullptr;
    QPointer<CSStampListWindowController> m_stampListWC;
};
