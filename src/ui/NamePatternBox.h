#pragma once

#include <QObject>

class ConversionList;
class ListControl;
class QComboBox;
class QLabel;
struct Configuration;

// The box of the output names' pattern, with a few ready patterns to pick, and beside it
// an example: the path below the output folder that the first selected row's output gets
// (its own settings' pattern when it has them), or why the pattern names nothing.
class NamePatternBox final : public QObject
{
    Q_OBJECT

public:
    NamePatternBox(QComboBox &box, QLabel &example, const ListControl &view, const ConversionList &list,
                   Configuration &configuration);

    // Shows the configuration's pattern, as it is after the start or a preset's pick.
    void showPattern();
    // The box's text, typed or picked, becomes the pattern.
    void onPatternChanged();
    // Shows the example anew: after the pattern, the selection or a row has changed.
    void showExample();

private:
    QComboBox &box;
    QLabel &example;
    const ListControl &view;
    const ConversionList &list;
    Configuration &configuration;
};
