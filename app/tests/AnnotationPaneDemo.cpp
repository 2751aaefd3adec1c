// The sidebar's annotations pane beside a page view, saved as a picture; not shipped.
//   annotation_pane_demo FILE.pdf OUT.png [dark] [time] [filter] [select] [empty]
// A FILE that does not exist is made first: notes with replies and a review state, a highlight,
// ink, a stamp and a square.
#include "DemoPalette.h"
#include "AnnotationPaneTestSupport.h"

#include "sidebar/ZQNLeftSideViewController.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QTimer>

#include <fstream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QStringList extra = QCoreApplication::arguments().mid(3);
    applyDemoLook(extra.contains(QStringLiteral("dark")));
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!QFile::exists(path)) {
        std::ofstream out(argv[1], std::ios::binary);
        out << (extra.contains(QStringLiteral("empty")) ? annotpanetest::pdfWithAnnotations({{}})
                                                         : annotpanetest::mixedPdf());
    }
    auto document = TPDFDocument::createWithURL(path);
    if (document->pageCount() == 0)
        return 1;

    QWidget window;
    window.resize(1000, 720);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* view = new TPDFListView;
    auto* host = new ZQNLeftSideViewController(document, &view->undoManager());
    host->setFixedWidth(280);
    layout->addWidget(host);
    layout->addWidget(view, 1);
    host->pdfView = view;
    host->leftsideType = ZQPDFSidebarType::annotation;
    window.show();
    view->setDocument(document);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTimer::singleShot(200, [&] {
        host->showPaneForLeftsideType();
        ZQAnnotationListController* list = host->annotationListC();
        if (extra.contains(QStringLiteral("time")))
            list->setSortType(ZQAnnotSortType::timeDescending);
        if (extra.contains(QStringLiteral("select")) && list->numberOfSections() > 0) {
            // The note with its replies, chosen as the user does.
            for (int s = 0; s < list->numberOfSections(); ++s)
                for (int i = 0; i < list->numberOfItemsInSection(s); ++i)
                    if (const auto m = list->infoModelAt(zqIndexPath(s, i)); m && !m->replyAnnotationModels.empty())
                        if (ZQAnnotationListItem* row = list->collectionView->itemAtIndexPath(zqIndexPath(s, i)))
                            list->collectionView->itemPressed(row, Qt::NoModifier);
        }
        if (extra.contains(QStringLiteral("filter")))
            list->showFilterMenu();
    });
    QTimer::singleShot(1500, [&] {
        window.grab().save(out);
        app.quit();
    });
    return app.exec();
}
