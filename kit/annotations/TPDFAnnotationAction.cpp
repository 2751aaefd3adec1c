/*
 * Reads and writes the parts of an annotation that hold its link action, text, choices, print flag
 * and modification date. Accessors that touch the engine check m_annotation first, then run as a
 * synchronous task on the shared queue and copy results into locals before the task ends.
 * Behaviour that depends on the kind of annotation is chosen by dynamic_cast on this, so markups,
 * widgets, choice fields and buttons answer in their own way from the base class.
 */
#include "annotations/TPDFAnnotation.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/forms/VTQPDFWidget.h"
#include "core/navigation/VTQPDFAction.h"

#include <QStringList>

std::shared_ptr<TPDFAction> TPDFAnnotation::action() const
{
    if (!m_annotation)
        return nullptr;
    // Holds the engine's action beyond the task. It stays empty when the link has no valid action,
    // and that is how the code below tells "no action" from an action of an unhandled type.
    std::unique_ptr<VTQPDFAction> handle;
    VTQPDFActionType type = VTQPDFActionType_None;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        VTQPDFAction found = m_annotation->GetLinkAction();
        if (found.IsValid()) {
            type = found.GetType();
            handle = std::make_unique<VTQPDFAction>(found);
        }
    });
    if (!handle)
        return nullptr;
    switch (type) {
    case VTQPDFActionType_GoTo: {
        const auto page = this->page();
        const auto document = page ? page->document() : nullptr;
        // A go-to action needs an open document to resolve its target, so an annotation off its
        // page, or on a page whose document is gone, answers no action.
        if (!document || !document->document())
            return nullptr;
        auto goTo = std::make_shared<TPDFGoToAction>(*handle);
        goTo->setDocument(document);
        return goTo;
    }
    case VTQPDFActionType_URI: return std::make_shared<TPDFURLAction>(*handle);
    case VTQPDFActionType_Named: return std::make_shared<TPDFNamedAction>(*handle);
    case VTQPDFActionType_ResetForm: return std::make_shared<TPDFResetFormAction>(*handle);
    default: return std::make_shared<TPDFAction>(*handle);
    }
}

void TPDFAnnotation::setAction(const std::shared_ptr<TPDFAction>& action)
{
    // A null action is ignored rather than written, so passing null leaves the present link action
    // in place.
    if (!m_annotation || !action || !action->action())
        return;
    const VTQPDFAction handle = *action->action();
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { m_annotation->SetLinkAction(handle); });
}

std::optional<QString> TPDFAnnotation::string() const
{
    VTQPDFAnnotation* engine = m_annotation;
    if (!engine)
        return std::nullopt;
    // Annotations other than markups answer their contents. The first call passes no buffer and
    // asks just for the size; 0 bytes means there is no text, which spares the second read.
    if (!dynamic_cast<const TPDFMarkupAnnotation*>(this)) {
        int bytes = 0;
        CTaskQueueManager::sharedManager()->submitSyncTask([&] { bytes = engine->GetContentsUTF16LE(nullptr, 0); });
        if (bytes == 0)
            return std::nullopt;
        return readContents();
    }
    // A markup prefers the text stored with it. The quadrilaterals are fetched in the same task,
    // and just when that text is missing.
    std::string marked;
    std::vector<_VTQ_POINT> quads;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        if (const char* text = engine->GetMarkedText())
            marked = text;
        if (marked.empty())
            quads = engine->GetQuadPoints();
    });
    if (!marked.empty())
        return QString::fromStdString(marked);
    // The page text under each quadrilateral, from its third point to its second.
    auto page = m_page.lock();
    QStringList lines;
    // With points 1 and 2 of a quadrilateral at (110, 712) and (10, 700), the rectangle starts at
    // (10, 700) and measures 100 by 12. A trailing group of fewer than four points is skipped, and
    // a released page skips the loop, which ends in no text.
    for (size_t i = 0; page && i + 4 <= quads.size(); i += 4) {
        const QPointF p1(quads[i + 1].x, quads[i + 1].y);
        const QPointF p2(quads[i + 2].x, quads[i + 2].y);
        const auto text = page->stringForRect(QRectF(p2, QSizeF(p1.x() - p2.x(), p1.y() - p2.y())));
        if (text && !text->isEmpty())
            lines << *text;
    }
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

void TPDFAnnotation::setString(const std::optional<QString>& text) { setContents(text.value_or(QString())); }

std::optional<QString> TPDFAnnotation::buttonWidgetStateString() const
{
    if (!m_annotation)
        return std::nullopt;
    if (const auto* widget = dynamic_cast<const TPDFWidgetAnnotation*>(this))
        return widget->fieldName();
    // For annotations that are not widgets the user name stands in, matching the title that the
    // setter below writes.
    const QString name = userName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

bool TPDFAnnotation::setButtonWidgetStateString(const std::optional<QString>& text)
{
    if (!m_annotation || !text)
        return false;
    // A widget's text is its field's name; the engine's answer is not passed on.
    if (dynamic_cast<const TPDFWidgetAnnotation*>(this)) {
        if (auto* widget = dynamic_cast<VTQPDFWidget*>(m_annotation)) {
            const QByteArray utf8 = text->toUtf8();
            CTaskQueueManager::sharedManager()->submitSyncTask([&] { widget->SetFieldName(utf8.constData()); });
            markDocumentChanged();
        }
        return true;
    }
    // The length is passed in UTF-16 units, so a character outside the basic plane counts as two.
    std::vector<unsigned short> units(text->utf16(), text->utf16() + text->size());
    int ok = 0;
    CTaskQueueManager::sharedManager()->submitSyncTask(
        [&] { ok = m_annotation->SetTitleUTF16LE(units.data(), int(units.size())); });
    return ok != 0;
}

std::vector<QString> TPDFAnnotation::choices() const
{
    std::vector<QString> strings;
    if (const auto* choice = dynamic_cast<const TPDFChoiceWidgetAnnotation*>(this))
        for (const auto& item : choice->items().value_or(std::vector<std::shared_ptr<TPDFChoiceWidgetItem>>{}))
            strings.push_back(item && item->string ? *item->string : QString());
    return strings;
}

std::shared_ptr<TPDFAction> TPDFAnnotation::mouseUpAction() const
{
    if (const auto* button = dynamic_cast<const TPDFButtonWidgetAnnotation*>(this))
        return button->action();
    return nullptr;
}

void TPDFAnnotation::setChoices(const std::vector<QString>& choices)
{
    auto* choice = dynamic_cast<TPDFChoiceWidgetAnnotation*>(this);
    if (!choice)
        return;
    std::vector<std::shared_ptr<TPDFChoiceWidgetItem>> items;
    // The same text fills both values of the item.
    for (const QString& text : choices)
        items.push_back(std::make_shared<TPDFChoiceWidgetItem>(TPDFChoiceWidgetItem{text, text}));
    choice->setItems(items);
}

void TPDFAnnotation::setMouseUpAction(const std::shared_ptr<TPDFAction>& action)
{
    if (auto* button = dynamic_cast<TPDFButtonWidgetAnnotation*>(this))
        button->setAction(action);
}

bool TPDFAnnotation::shouldPrint() const { return m_annotation && flagBit(4); }

void TPDFAnnotation::setShouldPrint(bool print) { setFlagBit(4, print); }

std::optional<QString> TPDFAnnotation::modificationDateString() const
{
    if (!m_annotation)
        return std::nullopt;
    QString text;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        if (const char* date = m_annotation->GetRecentlyModifyDate())
            text = QString::fromUtf8(date);
    });
    // A missing date gives an empty string that is not null; nullopt is kept for an annotation
    // without its engine object.
    return text.isNull() ? QString(QLatin1String("")) : text;
}
