// The kinds' own setters tell the change hook, so that the app can undo them through the keys.
#include "AnnotationTestSupport.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kittest;

// Each row gets a document of its own: the annotation is built, its key is listened to, the value
// is changed, the same change is repeated, and the old value that the hook reported is put back. A
// failing ASSERT leaves the whole test, so the rows after it do not run; the trace names the row
// that failed.
TEST(AnnotationKindChangeHook, EachRealChangeIsToldOnceAndUndoesThroughItsKey)
{
    const struct {
        const char* name;
        // A builder must bind its annotation to the blank document it is given, because the loop
        // then adds the result to that document's page.
        std::function<std::shared_ptr<TPDFAnnotation>(BlankDocument&)> make;
        const char* key;
        QVariant value;
    } cases[] = {
        {"square fill", [](BlankDocument& f) {
             auto a = std::make_shared<TPDFSquareAnnotation>();
             a->initWithDocument(f.document);
             return std::shared_ptr<TPDFAnnotation>(a);
         }, "interiorColor", QColor(0, 255, 0)},
        {"line fill", [](BlankDocument& f) {
             auto a = std::make_shared<TPDFLineAnnotation>();
             a->initWithDocument(f.document);
             return std::shared_ptr<TPDFAnnotation>(a);
         }, "interiorColor", QColor(0, 0, 255)},
        {"line caption size", [](BlankDocument& f) {
             auto a = std::make_shared<TPDFLineAnnotation>();
             a->initWithDocument(f.document);
             return std::shared_ptr<TPDFAnnotation>(a);
         }, "fontSize", 31.0},
        {"line caption colour", [](BlankDocument& f) {
             auto a = std::make_shared<TPDFLineAnnotation>();
             a->initWithDocument(f.document);
             return std::shared_ptr<TPDFAnnotation>(a);
         }, "fontColor", QColor(255, 0, 255)},
        {"note icon", [](BlankDocument& f) {
             auto a = std::make_shared<TPDFTextAnnotation>();
             a->initWithDocument(f.document);
             return std::shared_ptr<TPDFAnnotation>(a);
         }, "iconType", QVariant(qlonglong(3))},
        {"text box colour", [](BlankDocument& f) {
             auto a = std::make_shared<TPDFFreeTextAnnotation>();
             a->initWithDocument(f.document);
             return std::shared_ptr<TPDFAnnotation>(a);
         }, "fontColor", QColor(0, 128, 128)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlankDocument file;
        ASSERT_TRUE(file.page);
        auto annotation = c.make(file);
        file.page->addAnnotation(annotation);
        annotation->setBounds(QRectF(100, 100, 80, 40));
        const QVariant before = annotation->value(c.key);
        std::vector<std::pair<QVariant, QVariant>> told;
        // Set only once the annotation is on its page and has its bounds, so that neither step is
        // recorded. Reports for other keys are passed over and do not count against the row.
        annotation->setChangeHook([&](TPDFAnnotation&, const QString& key, const QVariant& old, const QVariant& now) {
            if (key == c.key)
                told.emplace_back(old, now);
        });
        ASSERT_TRUE(annotation->setValue(c.key, c.value));
        // Setting the same value again must succeed too, yet the list has to stay at one entry: a
        // repeat is no change.
        ASSERT_TRUE(annotation->setValue(c.key, c.value));
        ASSERT_EQ(told.size(), 1u) << "told " << told.size() << " times";
        EXPECT_EQ(told[0].first, before);
        EXPECT_EQ(annotation->value(c.key), c.value);
        // Undo is nothing more than the reported old value set through the same key.
        annotation->setValue(c.key, told[0].first);
        EXPECT_EQ(annotation->value(c.key), before);
    }
}
