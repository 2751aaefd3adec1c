#include "annotations/TPDFButtonWidgetAnnotation.h"

#include "core/annots/VTQPDFAnnotation.h"

namespace {
constexpr int kFlagRadiosInUnison = 1 << 25;
}

int64_t TPDFButtonWidgetAnnotation::controlType() const
{
    int type = 255;
    if (m_annotation)
        onEngine([&] { type = m_annotation->GetWidgetType(); });
    switch (type) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    default: return -1;
    }
}

int64_t TPDFButtonWidgetAnnotation::state() const
{
    int on = 0;
    if (m_annotation)
        onEngine([&] { on = m_annotation->IsChecked(); });
    return on ? 1 : 0;
}

void TPDFButtonWidgetAnnotation::setState(int64_t state)
{
    const int64_t type = controlType();
    if (type != 1 && type != 2)
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetChecked(state != 0 ? 1 : 0); });
    if (ok)
        markDocumentChanged();
}

QString TPDFButtonWidgetAnnotation::buttonWidgetStateString() const
{
    if (controlType() != 1)
        return {};
    std::string name;
    onEngine([&] { name = m_annotation->GetOnStateName(); });
    return QString::fromStdString(name);
}

bool TPDFButtonWidgetAnnotation::selcetSameNameFlag() const
{
    return controlType() == 1 && (fieldFlags() & kFlagRadiosInUnison) != 0;
}

void TPDFButtonWidgetAnnotation::reset()
{
    const int64_t type = controlType();
    if (type != 1 && type != 2)
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->ResetField(); });
    if (ok)
        markDocumentChanged();
}
