#include "ui/DialogTemplate.h"

#include "ui/Artwork.h"
#include "ui/DialogUnits.h"
#include "ui/ListControl.h"
#include "ui/OptionTextValidator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Typing puts only digits in, other characters are swallowed; shortcuts (pasting,
// selecting), erasing and moving work as in any box.
class NumberEdit final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString typed = event->text();
        const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
        const bool digits = std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (printable && !shortcut && !digits) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

QLabel *makeLabel(QWidget *parent, QStringView text, Qt::Alignment alignment)
{
    auto *label = new QLabel(text.toString(), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

QComboBox *makeDropDown(QWidget *parent, ControlKind kind)
{
    auto *box = new QComboBox(parent);
    if (kind != ControlKind::DropDownList) {
        box->setEditable(true);
        // What the user types stays the user's text: the list neither grows nor completes it.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
    }
    if (kind == ControlKind::EditableDropDown)
        box->setValidator(new OptionTextValidator(box->lineEdit()));
    return box;
}

QLabel *makePicture(QWidget *parent, QStringView imagePath)
{
    auto *picture = new QLabel(parent);
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setLineWidth(1);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap(imagePath.toString()));
    return picture;
}

QWidget *makeControl(QWidget *parent, const ControlTemplate &control, QSize size)
{
    const QString text = control.text.toString();
    switch (control.kind) {
    case ControlKind::Label:
        return makeLabel(parent, control.text, Qt::AlignLeft);
    case ControlKind::RightLabel:
        return makeLabel(parent, control.text, Qt::AlignRight);
    case ControlKind::GroupBox:
        return new QGroupBox(text, parent);
    case ControlKind::PushButton:
        return new QPushButton(text, parent);
    case ControlKind::DefaultPushButton: {
        auto *button = new QPushButton(text, parent);
        button->setDefault(true);
        return button;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::DropDownList:
    case ControlKind::EditableDropDown:
    case ControlKind::TextDropDown:
        return makeDropDown(parent, control.kind);
    case ControlKind::ReadOnlyEdit: {
        auto *edit = new QLineEdit(text, parent);
        edit->setReadOnly(true);
        return edit;
    }
    case ControlKind::TextEdit:
        return new QLineEdit(text, parent);
    case ControlKind::NumberEdit: {
        auto *edit = new NumberEdit(text, parent);
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        return edit;
    }
    case ControlKind::ListControl:
        return new ListControl(parent);
    case ControlKind::Picture:
        return makePicture(parent, control.text);
    case ControlKind::Icon: {
        auto *icon = new QLabel(parent);
        icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        icon->setPixmap(applicationIcon().pixmap(size));
        return icon;
    }
    case ControlKind::WebLink:
        return makeLabel(parent, control.text, Qt::AlignLeft);
    }
    Q_UNREACHABLE();
}

// A drop-down's height in the table is that of its opened list; closed, it is as high
// as the style draws it.
void placeDropDown(QComboBox &box, const QRect &pixels)
{
    const int closedHeight = box.sizeHint().height();
    box.setGeometry(pixels.x(), pixels.y(), pixels.width(), closedHeight);
    const int rowHeight = qMax(1, box.fontMetrics().height() + 2);
    box.setMaxVisibleItems(qMax(1, (pixels.height() - closedHeight) / rowHeight));
}

// Fonts differ in their proportions. A label whose text needs more room than its box
// grows to the left, so that the text still ends beside the control it names.
QRect fittedLabel(const QLabel &label, QRect pixels)
{
    const int missing = label.sizeHint().width() - pixels.width();
    if (missing > 0)
        pixels.setLeft(qMax(0, pixels.left() - missing));
    return pixels;
}

// The same for a check box: its text stands right of the mark, so it grows to the right,
// as far as the dialog reaches.
QRect fittedCheckBox(const QCheckBox &box, QRect pixels, int dialogWidth)
{
    const int missing = box.sizeHint().width() - pixels.width();
    if (missing > 0)
        pixels.setRight(qMin(dialogWidth - 1, pixels.right() + missing));
    return pixels;
}

} // namespace

QString controlName(int id)
{
    return QString::number(id);
}

void buildDialog(QDialog &dialog, QSize sizeInUnits, std::span<const ControlTemplate> controls)
{
    const DialogUnits units(dialog.font());
    const QSize layoutSize = units.toPixels(sizeInUnits);
    const bool resizable = std::any_of(controls.begin(), controls.end(),
                                       [](const ControlTemplate &control) { return control.anchor != Anchor(); });
    if (resizable) {
        dialog.setMinimumSize(layoutSize);
        dialog.resize(layoutSize);
    } else {
        dialog.setFixedSize(layoutSize);
    }
    auto *anchored = resizable ? new AnchoredControls(dialog, layoutSize) : nullptr;
    for (const ControlTemplate &control : controls) {
        const QRect pixels = units.toPixels(control.units);
        QWidget *widget = makeControl(&dialog, control, pixels.size());
        if (control.id != 0)
            widget->setObjectName(controlName(control.id));
        if (auto *box = qobject_cast<QComboBox *>(widget))
            placeDropDown(*box, pixels);
        else if (control.kind == ControlKind::Label || control.kind == ControlKind::RightLabel)
            widget->setGeometry(fittedLabel(*static_cast<QLabel *>(widget), pixels));
        else if (control.kind == ControlKind::CheckBox)
            widget->setGeometry(fittedCheckBox(*static_cast<QCheckBox *>(widget), pixels, dialog.width()));
        else
            widget->setGeometry(pixels);
        // A group box is only a frame; the controls inside it must stay on top to be reached.
        if (control.kind == ControlKind::GroupBox)
            widget->lower();
        if (control.anchor != Anchor())
            anchored->add(*widget, control.anchor);
    }
}
