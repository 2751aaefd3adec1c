#include "panels/ZQRightSidePanel.h"

#include <QLabel>
#include <QVBoxLayout>

#include <array>

ZQRightSidePanel::ZQRightSidePanel(ZQRightPanelKind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* label = new QLabel(kindName(kind), this);
    label->setObjectName(QStringLiteral("placeholderLabel"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(label);
    layout->addStretch();
}

QString ZQRightSidePanel::kindName(ZQRightPanelKind kind)
{
    static constexpr std::array<const char*, 25> names{
        "markup", "note", "pen", "eraser", "shape", "line", "textBox", "stampList", "stamp", "signatureList",
        "measure", "editText", "editImage", "link", "crop", "alignment", "formText", "formCheckBox", "formRadio",
        "formList", "formButton", "formDigitalSign", "fillTick", "fillDate", "extractText",
    };
    return QString::fromLatin1(names[size_t(kind)]);
}
