// The watermark edit mode (its template list or its panel), the background edit mode, or the
// header-footer or Bates edit mode (list or panel) under their top bar, over a document's copy,
// to take screenshots of; not shipped.
// Usage: mark_modes_demo FILE.pdf [watermark-list|watermark-panel|background|headerfooter-list|
//        headerfooter-panel|bates-list|bates-panel] [light|dark]
#include "DemoPalette.h"
#include "document/TPDFDocument.h"
#include "pages/ZQEditToolbarView.h"
#include "pages/ZQMarkEditModes.h"
#include "pages/ZQPageTextEditModes.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <tuple>

// Returns 2 without a file argument, 3 when the copy can't be written, and otherwise the event
// loop's code. Each branch below builds one mode and its sample data; the shared steps after them
// hand over the document and load the mode.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString shown = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("watermark-panel");
    applyDemoLook(argc > 3 && QByteArray(argv[3]) == "dark");
    // Declared before the document and the window, so it is destroyed after them and the folder
    // outlives whatever uses the copy.
    QTemporaryDir copy;
    const QString path = copy.filePath(QStringLiteral("preview.pdf"));
    if (!TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[1]))->writeCopyToURL(path))
        return 3;
    const auto document = TPDFDocument::createWithURL(path);

    QWidget window;
    window.resize(1100, 720);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new ZQEditToolbarView(&window);
    column->addWidget(bar);
    ZQMarkEditMode* mode = nullptr;
    // Chooses between the template list and the panel, both for the sample data and for the sub
    // mode set further down.
    const bool list = shown.endsWith(QLatin1String("-list"));
    if (shown.startsWith(QLatin1String("headerfooter"))) {
        bar->editType = ZQPDFEditModeType::headerFooter;
        auto* texts = new ZQHeaderFooterController(&window);
        // Both header-footer forms share the page text at the bottom centre; the name and the two
        // corner texts vary.
        const auto fill = [](ZQHeaderFooterModel& m, const char* name, const char* left, const char* right) {
            m.name = QString::fromLatin1(name);
            m.topLeftString = QString::fromLatin1(left);
            m.bottomCenterString = QStringLiteral("<<Page 1 of n>>");
            m.bottomRightString = QString::fromLatin1(right);
        };
        if (list) {
            int second = 0;
            for (const auto& [name, left, right] : {std::tuple{"Report", "Quarterly report", "<<yyyy-mm-dd>>"},
                                                    std::tuple{"Pages", "", ""}}) {
                auto model = std::make_shared<ZQHeaderFooterModel>();
                fill(*model, name, left, right);
                // The counter ends the tag, so the two templates get different tags, ending in 0
                // and 1.
                model->tag = QStringLiteral("2026010100000%1").arg(second++);
                ZQHeaderFooterManager::manager().addTemplate(model);
            }
            texts->templatesController()->selectedModel = ZQHeaderFooterManager::manager().headFooterObjects().front();
        } else {
            // The panel form adds no template; it fills the manager's shared default model in
            // place, before the panel is shown.
            fill(*ZQHeaderFooterManager::manager().defaultHeaderFooter, "", "Quarterly report", "<<yyyy-mm-dd>>");
        }
        texts->totalPDFCount = int64_t(document->pageCount());
        mode = texts;
    } else if (shown.startsWith(QLatin1String("bates"))) {
        bar->editType = ZQPDFEditModeType::bates;
        auto* texts = new ZQBatesController(&window);
        if (list) {
            int second = 0;
            for (const char* prefix : {"ACME-", "EXHIBIT-"}) {
                auto model = std::make_shared<ZQBatesModel>();
                // Drops the hyphen for the name, so ACME- is listed as ACME, while the numbering
                // text keeps it.
                model->name = QString::fromLatin1(prefix).chopped(1);
                // Six digits counted from 123 after the prefix, as in ACME-000123.
                model->bottomRightString = QStringLiteral("<<#6#123#%1>>").arg(QLatin1String(prefix));
                model->tag = QStringLiteral("2026010100000%1").arg(second++);
                ZQBatesManager::manager().addTemplate(model);
            }
            texts->templatesController()->selectedDataModel = ZQBatesManager::manager().datas().front();
        } else {
            // The token repeats the prefix, digits and start number set in the next three fields;
            // change them together so that text and fields agree.
            ZQBatesManager::manager().defaultModel->bottomRightString = QStringLiteral("<<#6#123#ACME->>");
            ZQBatesManager::manager().defaultModel->prefixString = QStringLiteral("ACME-");
            ZQBatesManager::manager().defaultModel->digits = 6;
            ZQBatesManager::manager().defaultModel->startString = QStringLiteral("123");
        }
        texts->totalPDFCount = int64_t(document->pageCount());
        mode = texts;
    } else if (shown == QLatin1String("background")) {
        bar->editType = ZQPDFEditModeType::background;
        auto* background = new ZQBackgroundController(&window);
        background->propertyController()->backgroundData->color = QColor(214, 233, 255);
        mode = background;
    } else {
        // Unknown names end up here too, and get the watermark sample text unless the name is
        // exactly watermark-list.
        bar->editType = ZQPDFEditModeType::watermark;
        auto* watermark = new ZQWatermarkController(&window);
        if (shown == QLatin1String("watermark-list")) {
            for (const char* text : {"DRAFT", "CONFIDENTIAL", "COPY"}) {
                auto model = ZQWatermarkModel::defaultWDData();
                model->text = QString::fromLatin1(text);
                // The text is an optional; value() can't throw here because the line above has
                // just set it.
                model->watermarkName = model->text.value();
                model->textColor = QColor(220, 60, 60);
                model->rotation = 45;
                ZQWatermarkManager::manager().addTemplate(model);
            }
            watermark->templatesController()->selectedWatermark = ZQWatermarkManager::manager().watermarks().front();
        } else {
            ZQWatermarkManager::manager().defaultWatermarkData->text = QStringLiteral("CONFIDENTIAL");
        }
        mode = watermark;
    }
    // Each branch has set the mode by now. The stretch of 1 gives it the height the bar leaves
    // over.
    column->addWidget(mode, 1);
    bar->editSubType = list ? ZQPDFEditSubModeType::templates : ZQPDFEditSubModeType::add;
    // The mode takes its sub mode from the bar so that the two agree. Sub mode, document and page
    // range are all in place before the view is shown and reloaded.
    mode->editSubType = bar->editSubType;
    mode->pdfDocument = document;
    mode->validPageString = bar->validPageString(document, 0);
    mode->showEditSubTypeView();
    mode->reloadEditMode();
    // The watermark mode needs loadData() and the page text modes updatePreview() on top of the
    // shared calls. A cast that doesn't fit gives null and skips its step, so the background mode
    // gets no extra call.
    if (auto* watermark = qobject_cast<ZQWatermarkController*>(mode))
        watermark->loadData();
    if (auto* texts = qobject_cast<ZQPageTextsEditMode*>(mode))
        texts->updatePreview();
    // Asked once the mode has its data; reloadData() follows so that the bar picks up the new
    // state.
    bar->applyEnable = mode->canApply();
    bar->reloadData();
    window.show();
    const int code = app.exec();
    // The list forms put samples into shared managers, so the matching manager's templates are
    // deleted once the event loop has ended. The panel forms added none and need no such step.
    if (shown == QLatin1String("watermark-list"))
        ZQWatermarkManager::manager().deleteAllTemplates();
    if (shown == QLatin1String("headerfooter-list"))
        ZQHeaderFooterManager::manager().deleteAllTemplates();
    if (shown == QLatin1String("bates-list"))
        ZQBatesManager::manager().deleteAllTemplates();
    return code;
}
