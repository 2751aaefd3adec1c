#pragma once

#include "core/forms/VTQPDFWidget.h"

// A radio button. It is one whatever the field tree further up says: LoadAnnotation chose it
// from the widget and its parent.
class VTQPDFWidgetRadioButton : public VTQPDFWidget {
public:
    explicit VTQPDFWidgetRadioButton(VTQPDFDocument* document);
    VTQPDFWidgetRadioButton(VTQPDFPage* page, int index);
    // A copy keeping the source's name, so that it joins the source's group.
    VTQPDFWidgetRadioButton(const VTQPDFWidgetRadioButton& source);

    int IsChecked() const;
    // On: this member on and the group's value, the other members off; off: this member off.
    int SetChecked(int on);
    int SetGroupChecked(int on);
    int SetGroupName(const char* utf8);
    std::string GetGroupMemberName() const;
    int SetGroupMemberName(const char* utf8);
    int GetSelcetSameNameFlag() const;
    int SetSelcetSameNameFlag(int on);
    int AddToPage(VTQPDFPage* page) override;
    int ResetForm() override;
    int GetCachedChecked() const { return m_checked; }

private:
    int m_checked = 0;
};
