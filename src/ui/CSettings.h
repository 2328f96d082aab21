#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class Desktop;
struct Configuration;

// "Settings": how many conversions may run at once, whether the main window stays on
// top of all windows, whether the home page opens after exit, and whether the file
// managers offer the program in their context menus. "Apply" puts the values into the
// configuration and takes effect at once; "Cancel" changes nothing. The configuration
// file is written only when the main window closes.
class CSettings final : public QDialog
{
    Q_OBJECT

public:
    // The controls' ids, also their objectNames.
    static constexpr int applyButton = 1;
    static constexpr int cancelButton = 2;
    static constexpr int limitBox = 1034;
    static constexpr int alwaysOnTopBox = 1016;
    static constexpr int noExitPageBox = 1035;
    static constexpr int contextMenuBox = 1036;

    // The tool that puts the context-menu entries in and takes them out, beside the program.
    static constexpr QStringView integrationTool = u"tavrinmc-menuext";

    // Puts the owner above all other windows, or among the ordinary ones again.
    using TopmostSetter = std::function<void(bool topmost)>;

    // Owned by the main window, whose configuration it shows and changes; desktop runs
    // the integration tool.
    CSettings(QWidget &ownerWindow, Configuration &configuration, TopmostSetter setTopmost, Desktop &desktop);

    // Shows the current values and runs the dialog until it closes.
    int DoModal();

    // Shows the four settings of the configuration and learns the program's folder.
    // Returns true.
    bool OnInitDialog();

    // "Apply" and Enter: the settings into the configuration, each taking effect at once;
    // then the dialog closes.
    void OnApply();

    // The running program's folder with its final "/", where the integration tool lies.
    QString programFolder;

private:
    Configuration &configuration;
    TopmostSetter setTopmost;
    Desktop &desktop;
};
