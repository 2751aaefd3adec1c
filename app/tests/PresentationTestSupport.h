/*
 * Supplies presentation tests with blank documents, transition styles looked up by name and a
 * recorder for the settings reports of a transition controller.
 */
#pragma once

#include "AnnotationTestSupport.h"

#include "pdfview/SKTransitionController.h"

#include <QObject>

namespace presentationtest {

// A new document of `count` blank pages of 300 × 400.
inline std::shared_ptr<TPDFDocument> pages(int count)
{
    auto document = annotest::documentWithPage(300, 400);
    // The document already has its first page, so pages(3) inserts at 1 and 2. A count of 0 still
    // gives one page.
    for (int i = 1; i < count; ++i)
        document->insertPage(QSizeF(300, 400), uint64_t(i));
    return document;
}

inline SKAnimationTransitionStyle styleOf(const char* name)
{
    return SKTransitionController::styleForName(QString::fromLatin1(name));
}

// Every settings report of a transition controller, in order.
struct Reports : QObject, SKTransitionControllerDelegate {
    QList<QVariantMap> changes;
    void transitionControllerValueDidChanged(SKTransitionController*, const QVariantMap& change) override
    {
        changes << change;
    }
    QStringList keys() const
    {
        QStringList names;
        // A QVariantMap is sorted by key, so a change with several keys yields the alphabetically
        // first one. firstKey needs a map that is not empty.
        for (const QVariantMap& change : changes)
            names << change.firstKey();
        return names;
    }
};

}  // namespace presentationtest
