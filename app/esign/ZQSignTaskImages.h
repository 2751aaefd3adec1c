#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

class ComponentButton;
class ComponentInput;
class QLabel;
class QObject;
class QWidget;

// The signing requests' own pictures, drawn for the size asked: "sign_More", "signTask_file",
// "signTask_Status_Signing", "signTask_Status_Expired", "signTask_Status_Cancel",
// "signTask_Status_Completed", "signTask_Download", "sign_delete", "sign_dateSel", "sign_edit", "sign_icon_expand",
// "sign_icon_collapse" and the field kinds' "formFields_Sign", "formFields_Text", "formFields_Date"
// and "formFields_Image". A null image for any other name.
QImage signTaskImage(const QString& name, const QSizeF& size);

// A label in the theme's font and text colour of the two tokens.
void styleSignTaskLabel(QLabel* label, const char* fontToken, const char* colorToken);
// Lays the button out at the width and height its property gives, and keeps its width on
// later text changes.
void fitSignTaskButton(ComponentButton* button);

// A 24 × 24 icon-only button in the grey text style with the named picture.
ComponentButton* signTaskIconButton(QWidget* parent, const char* image);

// A text input of the signing-request forms: size S, the placeholder, 32 points high, telling
// `delegate` (a ComponentInputDelegate) of its changes.
ComponentInput* signTaskTextInput(QWidget* parent, const QString& placeholder, QObject* delegate);
// What the input holds now, also while it is being edited.
QString signTaskInputText(const ComponentInput* input);
// Puts the text into the input's record and shows it.
void setSignTaskInputText(ComponentInput* input, const QString& text);
