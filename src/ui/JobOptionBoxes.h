#pragma once

class QComboBox;
class QLineEdit;
struct Configuration;

// The boxes beside the option panel for what a job does beyond its codecs.
struct JobOptionControls
{
    QLineEdit &trimStart;
    QLineEdit &trimEnd;
    QComboBox &crop;
    QComboBox &loudness;
    QLineEdit &targetSize;
};

// Where the output starts and ends, its crop ("", "auto" or margins "T:B:L:R"), its
// loudness and its target size. Each keeps its field of the configuration's job options
// equal to what the user typed or picked. A trim or crop text that cannot be is kept as
// typed, its box's tooltip says why, and the rows converted with it end "Error" with the
// same words; a target size takes effect once its text is a size, and its tooltip says
// which size is aimed at.
class JobOptionBoxes
{
public:
    JobOptionBoxes(const JobOptionControls &boxes, Configuration &configuration);

    // Shows the configuration's job options (at start-up, after a preset was chosen).
    void show();

private:
    // Each box's tooltip: what it takes, or why its text cannot be.
    void tellRefusals();
    void showLoudness();

    JobOptionControls boxes;
    Configuration &configuration;
};
