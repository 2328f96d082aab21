#pragma once

#include <QValidator>

class QLineEdit;

// What an option box takes: typing and pasting stop at the visible width of the field,
// and no blank or control character goes in (isTypeableOptionText; the video bitrate box
// also takes a quality level), since an option value holds none. Texts the program sets itself are not checked.
class OptionTextValidator final : public QValidator
{
    Q_OBJECT

public:
    // accepts tells which texts the box takes, isTypeableOptionText unless said otherwise.
    explicit OptionTextValidator(QLineEdit *edit, bool (*accepts)(QStringView) = nullptr);

    State validate(QString &input, int &position) const override;

    // Whether the field shows the whole text, the cursor behind it included, unscrolled.
    static bool fitsVisibleWidth(const QLineEdit &edit, const QString &text);

private:
    // The pixels of text that the field shows without scrolling.
    static int visibleTextWidth(const QLineEdit &edit);

    const QLineEdit *edit;
    bool (*accepts)(QStringView);
};
