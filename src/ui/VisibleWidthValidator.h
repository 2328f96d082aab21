#pragma once

#include <QValidator>

class QLineEdit;

// Refuses any input that would make the line edit scroll: typing and pasting stop at
// the visible width of the field. Texts the program sets itself are not checked.
class VisibleWidthValidator final : public QValidator
{
    Q_OBJECT

public:
    explicit VisibleWidthValidator(QLineEdit *edit);

    State validate(QString &input, int &position) const override;

    // Whether the field shows the whole text, the cursor behind it included, unscrolled.
    static bool fitsVisibleWidth(const QLineEdit &edit, const QString &text);

private:
    // The pixels of text that the field shows without scrolling.
    static int visibleTextWidth(const QLineEdit &edit);

    const QLineEdit *edit;
};
