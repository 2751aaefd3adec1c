/*
 * Shows the document drawn by an overlay comparison, with a header row above the page view and a
 * page toolbar below it. What is visible depends on both the width of the view and the check box,
 * and adaptToWidth is the one place that combines the two; the check box callback and resizeEvent
 * both go through it. The view itself only writes the document to a given path. The window around
 * it supplies the handlers that ask for a file name, report a failure or close.
 */
#include "compare/ZQCompareOverlayView.h"

#include "compare/ZQCompareContentView.h"
#include "compare/ZQCompareFilesConfig.h"
#include "controls/ComponentMarkView.h"
#include "document/TPDFDocument.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "tools/ZQTools.h"
#include "view/TPDFView.h"
#include "widgets/ZQThemeFill.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

ZQCompareOverlayView::ZQCompareOverlayView(std::shared_ptr<TPDFDocument> document, QWidget* parent)
    : QWidget(parent), m_document(std::move(document))
{
    setObjectName(QStringLiteral("ZQCompareOverlayView"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_titleLabel = new QLabel(appLocalizedString(QStringLiteral("Compare By Overlay")), this);
    m_titleLabel->setObjectName(QStringLiteral("compareOverlayTitle"));
    styleThemeLabel(m_titleLabel, "mac/body-m-medium", "colorText/1");
    top->addWidget(m_titleLabel);
    top->addSpacing(24);
    // The stroke colours are read once here, so a later change of the settings does not reach a
    // legend already built.
    const std::pair<const char*, QColor> legend[] = {{"Old Document", ZQCompareFilesConfig::oldStrokeColor()},
                                                      {"New Document", ZQCompareFilesConfig::newStrokeColor()}};
    for (const auto& [name, color] : legend) {
        auto* swatch = new QLabel(this);
        QPixmap pixmap(14, 14);
        pixmap.fill(color);
        swatch->setPixmap(pixmap);
        top->addWidget(swatch);
        auto* label = new QLabel(appLocalizedString(QString::fromLatin1(name)), this);
        top->addWidget(label);
        top->addSpacing(12);
        // Swatch and name both go into the list, so adaptToWidth hides them together.
        m_legendItems << swatch << label;
    }
    top->addStretch(1);
    // The page toolbar starts shown.
    m_toolbarCheckBox = ZQCompareMakeCheckBox(this, "Bottom Toolbar", true, [this](bool on) {
        // Only the choice is stored, and adaptToWidth weighs it against the width. That call uses
        // m_toolbar, which is created further down, so this callback must not run before then.
        m_showToolbar = on;
        adaptToWidth(width());
    });
    m_toolbarCheckBox->setObjectName(QStringLiteral("compareToolbarCheckBox"));
    top->addWidget(m_toolbarCheckBox);
    ZQCompareAddResultButtons(top, this);
    layout->addLayout(top);
    m_view = new TPDFView(this);
    m_view->setObjectName(QStringLiteral("compareOverlayPDFView"));
    m_view->setDocument(m_document);
    m_view->setAutoScales(true);
    layout->addWidget(m_view, 1);
    m_toolbar = new ZQCompareToolbar(m_view, this);
    // The one pane takes the zoom presets of its toolbar.
    m_toolbar->didUpdateScales = [this](ZQCompareToolbar*, std::shared_ptr<ComponentMenuitemProperty> item) {
        // Without an item or a loaded document there is nothing to scale.
        if (item && m_view->document())
            ZQPDFToolbarConfig::applyZoomPreset(*m_view, item->identifier);
    };
    layout->addWidget(m_toolbar);
}

void ZQCompareOverlayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Queued, so that widgets are shown or hidden after the current resize has been handled rather
    // than in the middle of it. The width is read when the call runs, so after several quick
    // resizes each pending call uses the latest value.
    QMetaObject::invokeMethod(this, [this] { adaptToWidth(width()); }, Qt::QueuedConnection);
}

void ZQCompareOverlayView::adaptToWidth(int width)
{
    // At a width of 700 the legend and check box are hidden while the toolbar still follows
    // m_showToolbar; at 500 the toolbar goes too. m_showToolbar is not changed here, so widening
    // the view brings back the earlier choice.
    const bool wide = width >= kLegendWidth;
    for (QWidget* item : std::as_const(m_legendItems))
        item->setVisible(wide);
    m_toolbarCheckBox->setVisible(wide);
    m_toolbar->setVisible(width >= kToolbarWidth && m_showToolbar);
}

bool ZQCompareOverlayView::saveToPath(const QString& path)
{
    // Without a document or a path this returns false and writes nothing.
    return m_document && !path.isEmpty() && m_document->writeCopyToURL(path);
}

ZQCompareOverlayWindow::ZQCompareOverlayWindow(std::shared_ptr<TPDFDocument> document, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    m_view = new ZQCompareOverlayView(std::move(document), this);
    ZQCompareFrameResultWindow(*this, QStringLiteral("ZQCompareOverlayWindow"),
                               appLocalizedString(QStringLiteral("Compare By Overlay")), m_view);
    m_view->closeHandle = [this](ZQCompareOverlayView*) { close(); };
    m_view->saveHandle = [this](ZQCompareOverlayView* view) {
        const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              + QStringLiteral("/OverlayCompareFile.pdf");
        const QString path = QFileDialog::getSaveFileName(this, appLocalizedString(QStringLiteral("Save")), start,
                                                          QStringLiteral("PDF (*.pdf)"));
        // An empty path means the dialog was cancelled, which is no error and gets no message.
        if (path.isEmpty())
            return;
        if (!view->saveToPath(path)) {
            ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(QStringLiteral("The file could not be saved.")),
                                  QString(), {appLocalizedString(QStringLiteral("OK"))});
            return;
        }
        // Reached only after a successful write, so the file to be shown exists.
        ZQTools::viewFileAt(path);
    };
    resize(900, 800);
}
