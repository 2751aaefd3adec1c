#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

#include <memory>

class TPDFAction;
class TPDFDocument;

// A push button, check box or radio button. Its state, caption and check style are read from the
// file on each call.
class TPDFButtonWidgetAnnotation : public TPDFWidgetAnnotation {
public:
    // Control types: 0 push button, 1 radio button, 2 check box; any other keeps a widget of no
    // field kind. The new field is listed in the form; a radio button starts or joins the group
    // of its name.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document, int64_t controlType);
    // A push button also reads its action.
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;

    // 0 push button, 1 radio button, 2 check box; -1 when unbound or another kind.
    int64_t controlType() const;
    // 1 on, 0 off (check boxes and radio buttons); writing one marks the document changed.
    int64_t state() const;
    void setState(int64_t state);
    // A push button's caption; none for other kinds and for a button without one.
    std::optional<QString> caption() const;
    // A null caption changes nothing.
    void setCaption(const QString& caption);
    // The push button's action, as read when bound or as last set; none for check boxes and
    // radio buttons.
    std::shared_ptr<TPDFAction> action() const { return m_action; }
    // A push button's action; none, or one without an engine action, changes nothing.
    void setAction(const std::shared_ptr<TPDFAction>& action);
    // Gives a go-to action the document its destination is looked up in.
    void reloadActionFromDocument(const std::shared_ptr<TPDFDocument>& document);
    // Check boxes: whether the mark is the tick.
    bool isTick() const;
    void setIsTick(int64_t tick);
    // 0 check, 1 circle, 2 cross, 3 diamond, 4 square, 5 star; -1 for other kinds.
    int64_t widgetCheckStyle() const;
    void setWidgetCheckStyle(int64_t style);
    // Check boxes and radio buttons go back to the field's default; push buttons have no value.
    void reset() override;

    // The field name, under the name the on state is known by in forms tools.
    QString onStateValue() const { return fieldName(); }
    void setOnStateValue(const QString& value) { setFieldName(value.isNull() ? QString(QLatin1String("")) : value); }
    // A radio button's on-state name; empty for other kinds.
    QString buttonWidgetStateString() const;
    bool setButtonWidgetStateString(const std::optional<QString>& name);
    // A check box's export value; empty for other kinds.
    QString exportValue() const;
    bool setExportValue(const std::optional<QString>& value);
    // Radio buttons of the field with the same on-state name turn on and off together.
    bool selcetSameNameFlag() const;
    bool setSelcetSameNameFlag(bool on);

    // The frame, then the caption or, when on, the check mark.
    void drawWithBox(int64_t box, QPainter* context) override;

private:
    std::shared_ptr<TPDFAction> m_action;
};
