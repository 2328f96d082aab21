#pragma once

class QComboBox;
class QLineEdit;
struct Configuration;

// The boxes beside the option panel for what a job takes of its file: where the output
// starts and ends, and its crop ("", "auto" or margins "T:B:L:R"). Each keeps its field
// of the configuration's job options equal to what the user typed or picked; a text that
// cannot be is kept as typed, its box's tooltip says why, and the rows converted with it
// end "Error" with the same words.
class JobOptionBoxes
{
public:
    JobOptionBoxes(QLineEdit &trimStartBox, QLineEdit &trimEndBox, QComboBox &cropBox, Configuration &configuration);

    // Shows the configuration's job options (at start-up, after a preset was chosen).
    void show();

private:
    // Each box's tooltip: what it takes, or why its text cannot be.
    void tellRefusals();

    QLineEdit &trimStartBox;
    QLineEdit &trimEndBox;
    QComboBox &cropBox;
    Configuration &configuration;
};
