// One convert dialog on a document, or the OCR settings window, to take a screenshot of (not
// shipped).
//   convert_dialog_demo TYPE|ocr-settings light|dark OUT.png FILE.pdf [PASSWORD] [ocr]

#include "convert/ZQConvertBaseWindowController.h"
#include "convert/settings/ZQOCRSettingItemController.h"
#include "ocr/panels/ZQOCRSettingView.h"
#include "ocr/panels/ZQOCRSettingWindowController.h"
#include "ocr/panels/ZQSearchablePDFController.h"

#include "DemoPalette.h"

#include <QApplication>
#include "controls/ComponentSwitch.h"

#include <QTimer>

// Builds either the OCR settings window or the convert dialog of a numeric type, then shows it and
// saves a picture. Both paths end in the shoot lambda, which runs the event loop and gives main
// its exit code. On the dialog path the model is set before the window is asked for, and the image
// format and the OCR block are set afterwards, on the panel.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Both paths read argv[4], so four arguments are the least that will do.
    if (argc < 5)
        return 2;
    applyDemoLook(QString(argv[2]) == "dark");
    const QString out = QString::fromLocal8Bit(argv[3]);
    const auto shoot = [out](QWidget* window) {
        window->show();
        // The grab waits 800 ms inside the event loop, so the window can be laid out and painted
        // first; quit then ends exec below.
        QTimer::singleShot(800, [window, out] {
            window->grab().save(out);
            QApplication::quit();
        });
        return QApplication::exec();
    };
    if (QString(argv[1]) == "ocr-settings") {
        ZQOCRSettingWindowController settings(
            new ZQOCRSettingView(ZQSearchablePDFController::openerModel(QString::fromLocal8Bit(argv[4])), 2));
        return shoot(settings.window());
    }
    // toLongLong gives 0 for text that is no number, so a mistyped type opens the dialog of type
    // 0, Word.
    std::unique_ptr<ZQConvertBaseWindowController> dialog(makeConvertWindowController(QString(argv[1]).toLongLong()));
    if (!dialog)
        return 2;
    auto model = std::make_shared<ZQDocumentModel>();
    model->_documentURL = QString::fromLocal8Bit(argv[4]);
    // A lone "-" holds the password's place, so that "ocr" can be given for a file without one.
    if (argc > 5 && QString(argv[5]) != "-")
        model->_password = QString::fromLocal8Bit(argv[5]);
    dialog->documentModel = model;
    QWidget* window = dialog->window();
    if (auto* image = qobject_cast<ZQConvertImageSettingView*>(dialog->settingView()))
        image->selectFormat(QString(argv[1]).toLongLong());
    if (argc > 6 && QString(argv[6]) == "ocr" && dialog->settingView()->ocrItemController()) {
        ZQOCRSettingItemController* ocr = dialog->settingView()->ocrItemController();
        // The switch is set by hand and not by a click, so its click handler is called afterwards
        // to let the block act on the new state.
        ocr->ocrSwitch()->properties()->open = true;
        ocr->ocrSwitch()->reloadData();
        ocr->ocrSwitchClick();
        ocr->autoSwitch()->properties()->open = false;
        ocr->autoSwitch()->reloadData();
        ocr->autoSwitchAction();
        for (const auto& item : ocr->languageSelect()->menuitemPropertys)
            if (item->identifier == QLatin1String("en"))
                ocr->componentSelectDidSelectWithView(ocr->languageSelect(), item);
    }
    return shoot(window);
}
