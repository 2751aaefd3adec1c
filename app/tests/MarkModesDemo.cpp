// The watermark edit mode (its template list or its panel) or the background edit mode under
// their top bar, over a document's copy, to take screenshots of; not shipped.
// Usage: mark_modes_demo FILE.pdf [watermark-list|watermark-panel|background] [light|dark]
#include "DemoPalette.h"
#include "document/TPDFDocument.h"
#include "pages/ZQEditToolbarView.h"
#include "pages/ZQMarkEditModes.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString shown = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("watermark-panel");
    applyDemoLook(argc > 3 && QByteArray(argv[3]) == "dark");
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
    if (shown == QLatin1String("background")) {
        bar->editType = ZQPDFEditModeType::background;
        auto* background = new ZQBackgroundController(&window);
        background->propertyController()->backgroundData->color = QColor(214, 233, 255);
        mode = background;
    } else {
        bar->editType = ZQPDFEditModeType::watermark;
        auto* watermark = new ZQWatermarkController(&window);
        if (shown == QLatin1String("watermark-list")) {
            for (const char* text : {"DRAFT", "CONFIDENTIAL", "COPY"}) {
                auto model = ZQWatermarkModel::defaultWDData();
                model->text = QString::fromLatin1(text);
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
    column->addWidget(mode, 1);
    bar->editSubType = shown == QLatin1String("watermark-list") ? ZQPDFEditSubModeType::templates : ZQPDFEditSubModeType::add;
    mode->editSubType = bar->editSubType;
    mode->pdfDocument = document;
    mode->validPageString = bar->validPageString(document, 0);
    mode->showEditSubTypeView();
    mode->reloadEditMode();
    if (auto* watermark = qobject_cast<ZQWatermarkController*>(mode))
        watermark->loadData();
    bar->applyEnable = mode->canApply();
    bar->reloadData();
    window.show();
    const int code = app.exec();
    if (shown == QLatin1String("watermark-list"))
        ZQWatermarkManager::manager().deleteAllTemplates();
    return code;
}
