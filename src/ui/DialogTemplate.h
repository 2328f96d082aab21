#pragma once

#include "ui/AnchoredControls.h"

#include <QRect>
#include <QStringView>
#include <QWidget>

#include <span>

class QDialog;

// A dialog is described as a table of controls, each with its id, kind, text and place
// in dialog units of the dialog's font (DialogUnits). The controls are created in table
// order, which is also their tab order; a control with an id carries the id as its
// objectName ("1000"), so that code and tests find it by id.
//
// A dialog whose table anchors a control to its right or bottom edge can be resized and
// maximised, down to the size of its layout; otherwise it keeps that size.

enum class ControlKind {
    Label,            // one line of text
    RightLabel,       // right-aligned, several lines
    GroupBox,         // a frame with a title around other controls, behind them
    PushButton,
    DefaultPushButton, // the button that Enter presses
    CheckBox,
    DropDownList,     // pick only; the height is that of the opened list
    EditableDropDown, // typed or picked; typing stops at the visible width
    TextDropDown,     // typed or picked, any text, scrolling horizontally
    ReadOnlyEdit,     // one line, scrolls horizontally
    TextEdit,         // one line, typed, scrolls horizontally
    NumberEdit,       // one line, scrolls horizontally; only digits can be typed
    ListControl,
    Picture,          // shows the image named by its text, top left, in a sunken frame
    Icon,             // shows the application icon
    WebLink,          // a label that becomes a link once it has an address
};

struct ControlTemplate
{
    int id; // 0 for a control that is never addressed
    ControlKind kind;
    QStringView text;
    QRect units;
    Anchor anchor = {}; // top left: the control stays as laid out
};

// Creates the controls as children of the dialog and sizes the dialog to its layout.
void buildDialog(QDialog &dialog, QSize sizeInUnits, std::span<const ControlTemplate> controls);

QString controlName(int id);

// The control with that id, or nullptr.
template <typename Control>
Control *findControl(const QWidget &dialog, int id)
{
    return dialog.findChild<Control *>(controlName(id), Qt::FindDirectChildrenOnly);
}
