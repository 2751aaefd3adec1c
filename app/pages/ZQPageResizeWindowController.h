#pragma once

#include "inputs/ComponentInput.h"
#include "pages/ZQPaperSizes.h"
#include "selects/ComponentSelect.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQPageRangeTools.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <set>

class ComponentButton;
class ComponentRadio;
class QLabel;
class TPDFDocument;
class TPDFListView;

// The page organiser's resize sheet: a standard paper (upright or turned) or a custom size in one
// of five units for all, odd, even or typed pages. Every chosen page gets a media box of that
// size centred on its old one, one undo step through the page view; the content stays in place.
class ZQPageResizeWindowController : public ZQNBaseWindowController,
                                     public ComponentSelectDelegate,
                                     public ComponentInputDelegate {
    Q_OBJECT
public:
    explicit ZQPageResizeWindowController(QObject* parent = nullptr);
    ~ZQPageResizeWindowController() override;

    // How long the sheet stays up after a resize, its busy veil shown.
    static constexpr int kFinishDelayMs = 150;

    QLabel* titleLabel = nullptr;
    QWidget* pagesizeView = nullptr;
    QLabel* pagesizeLabel = nullptr;
    ComponentSelect* pagesizeUnitSelect = nullptr;
    ComponentRadio* fixedSizeRadio = nullptr;
    ComponentSelect* fixedSizeSelect = nullptr;
    ComponentRadio* customSizeRadio = nullptr;
    ComponentInput* customSizeWidthInput = nullptr;
    ComponentInput* customSizeHeightInput = nullptr;
    QWidget* directionView = nullptr;
    QLabel* directionLabel = nullptr;
    ComponentRadio* directionVerticalRadio = nullptr;
    ComponentRadio* directionHorizontalRadio = nullptr;
    QWidget* pagerangeView = nullptr;
    QLabel* pageRangeLabel = nullptr;
    ComponentRadio* allPagesRadio = nullptr;
    ComponentRadio* oddPagesRadio = nullptr;
    ComponentRadio* evenPagesRadio = nullptr;
    ComponentRadio* customRangeRadio = nullptr;
    ComponentInput* customRangeInput = nullptr;
    QLabel* pageCountLabel = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* confirmButton = nullptr;

    QPointer<TPDFListView> PDFView;
    std::shared_ptr<TPDFDocument> orgDocument;
    // Ascending; an item is a zero-based page index.
    std::set<ZQIndexPath> selectionIndexPaths;
    ::pageSizeUnit pageSizeUnit = ::pageSizeUnit::mm;
    int pageSizeType = int(ZQPageSizeType::A4);
    bool isCustomSize = false;
    bool isVerticalDirection = true;
    ZQPageRange pageRangeMode = ZQPageRange::custom;
    std::function<void()> reloadHandler;

    void windowDidLoad() override;
    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;
    // Fills the sheet from the selection each time it opens.
    void initData() override;

    void setupUI();
    // Brings every control in line with the state.
    void reloadData();
    void checkBoxClicked(ComponentRadio* sender);
    void componentButtonClicked(ComponentButton* sender);
    // Resizes the chosen pages; false when the page list was refused (the sheet stays open).
    bool resizePages();

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentInputDidChanged(ComponentInput* input) override;
    void componentInputDidEndEditing(ComponentInput* input) override;

private:
    void fitUnitSelectWidth(const QString& text);
    void finishResize();
    void setInputText(ComponentInput* input, const QString& text);
    void setConfirmEnabled(bool enabled);
    QList<int64_t> selectedPageNumbers() const;
    QList<int64_t> chosenPages(bool* refused);
};
