// The toolbars of a tab in every mode, light and dark, drawn into one PNG per appearance to look
// at: toolbar_demo OUT-PREFIX [WIDTH]. Not shipped.

#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"
#include "toolbar/ZQPDFToolbarController.h"

#include <QApplication>
#include <QPainter>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    const int width = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1400;
    struct Shot {
        ZQPDFToolsMode mode;
        ZQPDFSubToolMode tool;
        bool pageEdit;
    };
    const Shot shots[] = {
        {ZQPDFToolsMode::none, ZQPDFSubToolMode::none, false},
        {ZQPDFToolsMode::markup, ZQPDFSubToolMode::highlight, false},
        {ZQPDFToolsMode::edit, ZQPDFSubToolMode::none, false},
        {ZQPDFToolsMode::pageEdit, ZQPDFSubToolMode::none, true},
        {ZQPDFToolsMode::form, ZQPDFSubToolMode::none, false},
        {ZQPDFToolsMode::fill, ZQPDFSubToolMode::none, false},
        {ZQPDFToolsMode::convert, ZQPDFSubToolMode::none, false},
        {ZQPDFToolsMode::protect, ZQPDFSubToolMode::none, false},
        {ZQPDFToolsMode::tools, ZQPDFSubToolMode::none, false},
        {ZQPDFToolsMode::scan, ZQPDFSubToolMode::none, false},
        {ZQPDFToolsMode::protect, ZQPDFSubToolMode::protectRedact, false},
    };
    for (const bool dark : {false, true}) {
        ComponentAppearance::setApplicationAppearance(dark);
        ComponentLibrary::shared()->isDarkMode = dark;
        ComponentLibrary::shared()->parserExcel(QString());
        QList<QImage> rows;
        for (const Shot& shot : shots) {
            auto state = std::make_shared<ZQPDFViewManager>();
            auto items = std::make_shared<ZQPDFToolbarManager>();
            items->setPdfViewManager(state);
            items->setupPropertys();
            ZQPDFToolbarController toolbar;
            toolbar.viewManager = state;
            toolbar.toolbarManager = items;
            toolbar.view()->resize(width, 80);
            toolbar.setUpToolbar();
            toolbar.showScanTab(true);
            toolbar.updateUIThemeColor();
            state->setToolMode(shot.mode);
            state->setSubToolMode(shot.tool);
            state->setIsPageEditMode(shot.pageEdit);
            toolbar.reloadToolbarStates();
            toolbar.view()->show();
            toolbar.reloadTabsLayout();
            toolbar.layoutTabsView();
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            rows << toolbar.view()->grab().toImage();
        }
        QImage sheet(width, 82 * int(rows.size()), QImage::Format_RGB32);
        sheet.fill(Qt::gray);
        QPainter painter(&sheet);
        for (int i = 0; i < rows.size(); ++i)
            painter.drawImage(0, 82 * i, rows[i]);
        painter.end();
        sheet.save(prefix + (dark ? "-dark.png" : "-light.png"));
    }
    return 0;
}
