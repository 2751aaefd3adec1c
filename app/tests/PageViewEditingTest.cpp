#include "AnnotationTestSupport.h"

#include "pdfview/TPDFListView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void waitFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A page view showing a new document of one page, laid out at 600 × 500.
struct ShownView {
    std::shared_ptr<TPDFDocument> document = annotest::documentWithPage(300, 400);
    TPDFListView view;
    ShownView()
    {
        view.resize(600, 500);
        view.setDocument(document);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        waitFor(50);
    }
    std::shared_ptr<TPDFPage> page() { return document->pageAtIndex(0); }
};

}  // namespace

TEST(PageViewGeometryTest, OneViewPointOnThePageAtEveryZoom)
{
    ShownView shown;
    for (const double scale : {1.0, 2.0, 0.5}) {
        shown.view.setScaleFactor(scale);
        waitFor(30);
        EXPECT_NEAR(unitWidthOnPage(shown.view, shown.page()), 1 / scale, 1e-6) << scale;
        const QRectF rect(10, 20, 30.25, 40.5);
        const QRectF back = integralRect(shown.view, rect, shown.page());
        EXPECT_NEAR(back.x(), rect.x(), 1e-6);
        EXPECT_NEAR(back.width(), rect.width(), 1e-6);
        EXPECT_NEAR(back.y(), rect.y(), 1e-6);
    }
    EXPECT_EQ(unitWidthOnPage(shown.view, nullptr), 0);
    EXPECT_EQ(integralRect(shown.view, QRectF(1, 2, 3, 4), nullptr), QRectF());
}
