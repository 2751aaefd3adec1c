#include "annotations/TPDFChoiceWidgetAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"
#include "document/TPDFDocument.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/forms/VTQPDFWidgetComboBox.h"
#include "core/forms/VTQPDFWidgetListBox.h"

#include <QFontDatabase>
#include <QPainter>

namespace {
constexpr int kFlagEdit = 1 << 18;
constexpr int kFlagMultiSelect = 1 << 21;
}

bool TPDFChoiceWidgetAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document, bool listChoice)
{
    if (!TPDFWidgetAnnotation::initWithDocument(document))
        return false;
    m_isListChoice = listChoice;
    m_items.reset();
    m_selectedItem.reset();
    m_selectItemAtIndex = 0;
    VTQPDFDocument* engineDocument = document->document();
    VTQPDFAnnotation* made = nullptr;
    onEngine([&] {
        if (listChoice)
            made = new VTQPDFWidgetListBox(engineDocument);
        else
            made = new VTQPDFWidgetComboBox(engineDocument);
    });
    bindWidget(made);
    addToAcroFormFields();
    return true;
}

void TPDFChoiceWidgetAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFWidgetAnnotation::genericPropertiesWithAnnotation(source);
    const auto* choice = dynamic_cast<const TPDFChoiceWidgetAnnotation*>(&source);
    if (!choice)
        return;
    m_isListChoice = choice->m_isListChoice;
    if (!choice->m_items || choice->m_items->empty()) {
        reloadData();
        return;
    }
    std::vector<std::shared_ptr<TPDFChoiceWidgetItem>> items;
    for (const auto& item : *choice->m_items)
        items.push_back(std::make_shared<TPDFChoiceWidgetItem>(item ? *item : TPDFChoiceWidgetItem{}));
    setItems(items);
    if (choice->hasSelectedItem())
        setSelectItemAtIndex(choice->m_selectItemAtIndex);
    reloadData();
}

void TPDFChoiceWidgetAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFWidgetAnnotation::initWithAnnotation(annotation);
    m_isListChoice = annotation && engineWidgetType() == VTQ_WIDGET_LISTBOX;
    reloadData();
}

void TPDFChoiceWidgetAnnotation::reloadData()
{
    if (!m_annotation)
        return;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<int> selected;
    std::string value;
    onEngine([&] {
        options = m_annotation->GetOptions();
        selected = m_annotation->GetSelectedIndexes();
        value = m_annotation->GetFieldText();
    });
    if (options.empty()) {
        m_items.reset();
    } else {
        std::vector<std::shared_ptr<TPDFChoiceWidgetItem>> items;
        for (const auto& [exportValue, display] : options) {
            auto item = std::make_shared<TPDFChoiceWidgetItem>();
            item->value = QString::fromStdString(exportValue);
            item->string = QString::fromStdString(display);
            items.push_back(item);
        }
        m_items = std::move(items);
    }
    // A value that matches no option keeps the index as it was.
    if (!selected.empty())
        m_selectItemAtIndex = selected.front();
    m_selectedItem = std::make_shared<TPDFChoiceWidgetItem>();
    m_selectedItem->value = QString::fromStdString(value);
    if (!selected.empty())
        m_selectedItem->string = QString::fromStdString(options[size_t(selected.front())].second);
}

void TPDFChoiceWidgetAnnotation::setSelectItemAtIndex(int64_t index)
{
    if (!m_annotation || !m_items || index < 0 || index >= int64_t(m_items->size()))
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetSelectedIndex(int(index)); });
    if (!ok)
        return;
    m_selectItemAtIndex = index;
    markDocumentChanged();
    reloadData();
}

void TPDFChoiceWidgetAnnotation::setItems(const std::optional<std::vector<std::shared_ptr<TPDFChoiceWidgetItem>>>& items)
{
    auto* engine = dynamic_cast<VTQPDFWidgetItems*>(m_annotation);
    if (!engine)
        return;
    const auto units = [](const std::optional<QString>& text) {
        return text ? std::vector<unsigned short>(text->utf16(), text->utf16() + text->size())
                    : std::vector<unsigned short>{};
    };
    onEngine([&] {
        for (int i = engine->GetItemsCount() - 1; i >= 0; --i)
            engine->RemoveOptionItem(i);
        if (!items)
            return;
        int index = 0;
        for (const auto& item : *items) {
            std::vector<unsigned short> value = units(item ? item->value : std::nullopt);
            std::vector<unsigned short> string = units(item ? item->string : std::nullopt);
            engine->AddOptionItem(index++, value.data(), int(value.size()), string.data(), int(string.size()));
        }
    });
    markDocumentChanged();
    reloadData();
}

bool TPDFChoiceWidgetAnnotation::multiSelcetFlag() const
{
    return engineWidgetType() == VTQ_WIDGET_LISTBOX && (fieldFlags() & kFlagMultiSelect) != 0;
}

bool TPDFChoiceWidgetAnnotation::setMultiSelcetFlag(bool on)
{
    auto* list = dynamic_cast<VTQPDFWidgetListBox*>(m_annotation);
    if (!list)
        return false;
    int ok = 0;
    onEngine([&] { ok = list->SetMultiSelcetFlag(on ? 1 : 0); });
    if (ok)
        markDocumentChanged();
    return ok != 0;
}

bool TPDFChoiceWidgetAnnotation::isEditable() const
{
    return engineWidgetType() == VTQ_WIDGET_COMBOBOX && (fieldFlags() & kFlagEdit) != 0;
}

bool TPDFChoiceWidgetAnnotation::setIsEditable(bool on)
{
    auto* combo = dynamic_cast<VTQPDFWidgetComboBox*>(m_annotation);
    if (!combo)
        return false;
    int ok = 0;
    onEngine([&] { ok = combo->SetEditFlag(on ? 1 : 0); });
    if (ok)
        markDocumentChanged();
    return ok != 0;
}

bool TPDFChoiceWidgetAnnotation::commitFlag() const
{
    auto* combo = dynamic_cast<VTQPDFWidgetComboBox*>(m_annotation);
    if (!combo)
        return false;
    int on = 0;
    onEngine([&] { on = combo->GetCommitFlag(); });
    return on != 0;
}

bool TPDFChoiceWidgetAnnotation::setCommitFlag(bool on)
{
    auto* combo = dynamic_cast<VTQPDFWidgetComboBox*>(m_annotation);
    if (!combo)
        return false;
    int ok = 0;
    onEngine([&] { ok = combo->SetCommitFlag(on ? 1 : 0); });
    if (ok)
        markDocumentChanged();
    return ok != 0;
}

std::optional<std::set<int64_t>> TPDFChoiceWidgetAnnotation::selectItemAtIndexs() const
{
    if (!m_annotation)
        return std::nullopt;
    std::vector<int> selected;
    onEngine([&] { selected = m_annotation->GetSelectedIndexes(); });
    return std::set<int64_t>(selected.begin(), selected.end());
}

bool TPDFChoiceWidgetAnnotation::setSelectItemAtIndexs(const std::set<int64_t>& indexes)
{
    auto* engine = dynamic_cast<VTQPDFWidgetItems*>(m_annotation);
    if (!engine)
        return false;
    std::vector<unsigned short> chosen;
    for (int64_t index : indexes)
        chosen.push_back(static_cast<unsigned short>(index));
    int ok = 0;
    onEngine([&] {
        if (engine->GetItemsCount() > 0)
            ok = engine->SelectItems(chosen);
    });
    if (ok)
        markDocumentChanged();
    return ok != 0;
}

bool TPDFChoiceWidgetAnnotation::setDavBoxValueUTF(const QString& value)
{
    auto* combo = dynamic_cast<VTQPDFWidgetComboBox*>(m_annotation);
    if (!combo)
        return false;
    const std::string text = value.toStdString();
    int ok = 0;
    onEngine([&] { ok = combo->SetComboBoxValueUTF8(text); });
    if (!ok)
        return false;
    markDocumentChanged();
    reloadData();
    return true;
}

QString TPDFChoiceWidgetAnnotation::stringValue() const
{
    std::string value;
    if (m_annotation)
        onEngine([&] { value = m_annotation->GetFieldText(); });
    return QString::fromStdString(value);
}

void TPDFChoiceWidgetAnnotation::reset()
{
    if (!m_annotation)
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->ResetField(); });
    if (!ok)
        return;
    reloadData();
    updateAppearanceStream();
}

bool TPDFChoiceWidgetAnnotation::restoreEditState(const std::shared_ptr<const VTQPDFFieldState>& state)
{
    const bool ok = TPDFWidgetAnnotation::restoreEditState(state);
    reloadData();
    return ok;
}

void TPDFChoiceWidgetAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    QRectF inner;
    DrawingFacts facts;
    if (!beginWidgetDrawing(box, context, false, inner, facts))
        return;
    const double w = m_borderWidth;
    const QFont shown = hasFont() ? font() : [] {
        QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        system.setPointSizeF(12);
        return system;
    }();
    const QColor colour = textColor();
    const auto textOf = [](const std::shared_ptr<TPDFChoiceWidgetItem>& item) -> QString {
        if (!item)
            return {};
        if (item->string && !item->string->isEmpty())
            return *item->string;
        if (item->value && !item->value->isEmpty())
            return *item->value;
        return {};
    };
    if (m_isListChoice) {
        double y = inner.y() + inner.height();
        const auto& items = m_items.value_or(std::vector<std::shared_ptr<TPDFChoiceWidgetItem>>{});
        for (size_t i = 0; i < items.size(); ++i) {
            const QString text = textOf(items[i]);
            if (text.isEmpty())
                continue;
            const double rowWidth = inner.width() - w;
            const double height = TPDFAnnotationPainting::wrappedTextHeight(text, shown, rowWidth);
            y -= height;
            // No scrolling: a row that would end below the box is not drawn, nor any after it.
            if (y < inner.y())
                break;
            const QRectF row(inner.x() + w / 2, y, rowWidth, height);
            const bool selected = int64_t(i) == m_selectItemAtIndex;
            if (selected)
                context->fillRect(row, QColor::fromRgbF(0, 0.2f, 113.0f / 255, 1));
            TPDFAnnotationPainting::drawWrappedText(context, text, shown, selected ? QColor(Qt::white) : colour,
                                                    Qt::AlignLeft, row);
        }
    } else {
        const double r = 0.5 * shown.pointSizeF(), u = 0.86 * r;
        const QRectF arrow(inner.right() - r - w / 2 - 5, inner.y() + (inner.height() - u) / 2, r, u);
        QPainterPath triangle;
        triangle.moveTo(arrow.left(), arrow.bottom());
        triangle.lineTo(arrow.right(), arrow.bottom());
        triangle.lineTo(arrow.center().x(), arrow.top());
        triangle.closeSubpath();
        context->fillPath(triangle, Qt::black);
        // Without a value, the first option is shown.
        QString text = textOf(m_selectedItem);
        if (text.isEmpty() && m_items && !m_items->empty())
            text = textOf(m_items->front());
        if (!text.isEmpty()) {
            const double width = inner.width() - (r + w);
            const double height = TPDFAnnotationPainting::wrappedTextHeight(text, shown, width);
            TPDFAnnotationPainting::drawWrappedText(
                context, text, shown, colour, Qt::AlignLeft,
                QRectF(inner.x() + w / 2, inner.y() + (inner.height() - height) / 2, width, height));
        }
    }
    context->restore();
}
