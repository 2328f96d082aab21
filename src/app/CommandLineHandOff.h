#pragma once

#include "list/NamedFile.h"

#include <QList>

#include <QString>
#include <QStringList>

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
    Desktop &desktop;
    // What the installed ffmpeg can do, which tells whether it has the plug-in pack's encoders.
    const ConverterCapabilities &converter;
    QString programFolder; // with its final "/"
};

// Whether the program's arguments are files and folders to add rather than a hand-off:
// the first one names an existing file or folder and is no format's argument.
bool argumentsAreFiles(const QStringList &arguments);

// The files and folders that the arguments name, when they are such (argumentsAreFiles),
// each one that exists, by its absolute path, in order; none for a hand-off.
QStringList filesNamedOnCommandLine(const QStringList &arguments);

// The files the hand-off of the program's arguments names (see HandOffTokens.h), in
// order, each under its path below the hand-off's folder; they are listed at once. None
// when the arguments are files (argumentsAreFiles).
QList<NamedFile> handedOverFiles(const QStringList &arguments);

// The rest of the hand-off, which goes by what ffmpeg can do: selects the named format
// as the user would; the conversion is not started. A format that matches nothing
// leaves the stored one. Without any token the program was started by itself, and the
// codec plug-in pack is looked for.
void processCommandLine(const QStringList &arguments, const HandOffTargets &targets);

// Tells the user where to get the codec plug-in pack, unless it is installed beside the
// program or the converter program offers its encoders anyway.
void showPluginNotice(const HandOffTargets &targets);
