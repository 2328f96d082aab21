#pragma once

#include <QString>
#include <QStringList>

class ConversionList;
struct ConverterCapabilities;
class Desktop;
class OptionPanel;
class QComboBox;
class QWidget;

// What the hand-off at start-up works on: the main window's parts.
struct HandOffTargets
{
    QWidget &owner;
    QComboBox &formatList;
    OptionPanel &panel;
    ConversionList &list;
    Desktop &desktop;
    // What the installed ffmpeg can do, which tells whether it has the plug-in pack's encoders.
    const ConverterCapabilities &converter;
    QString programFolder; // with its final "/"
};

// Reads the hand-off of the program's arguments (see HandOffTokens.h): selects the
// named format as the user would, and adds the named files in order; the conversion
// is not started. A format that matches nothing leaves the stored one. Without any
// token the program was started by itself, and the codec plug-in pack is looked for.
void processCommandLine(const QStringList &arguments, const HandOffTargets &targets);

// Tells the user where to get the codec plug-in pack, unless it is installed beside the
// program or the converter program offers its encoders anyway.
void showPluginNotice(const HandOffTargets &targets);
