#include "app/CTavrinMCDlg.h"

#include "app/BuildSettings.h"
#include "app/CAboutDlg.h"
#include "app/CommandLineHandOff.h"
#include "app/ControlIds.h"
#include "ui/OptionPanel.h"
#include "engine/batch/BatchWatcher.h"
#include "engine/batch/StallWatch.h"
#include "engine/batch/DesktopRunReports.h"
#include "engine/batch/JobScheduler.h"
#include "engine/batch/RunPlan.h"
#include "job/PresetStore.h"
#include "list/ConversionList.h"
#include "list/ProbeQueue.h"
#include "platform/DesktopColorScheme.h"
#include "list/QueueKeeper.h"
#include "platform/InstanceState.h"
#include "platform/ProgramFolder.h"
#include "platform/UserFolders.h"
#include "settings/ConfigurationFile.h"
#include "settings/JobOptionsJson.h"
#include "ui/Artwork.h"
#include "ui/BannerView.h"
#include "ui/CSettings.h"
#include "ui/DarkPalette.h"
#include "ui/Desktop.h"
#include "ui/DialogTemplate.h"
#include "ui/FileListActions.h"
#include "ui/FirstPaint.h"
#include "ui/JobOptionBoxes.h"
#include "ui/ListControl.h"
#include "ui/NamePatternBox.h"
#include "ui/PresetChooser.h"
#include "ui/ProcessControl.h"
#include "ui/WebLink.h"
#include "ui/WindowSize.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QtDebug>

namespace {

using namespace ControlId;

// The window in dialog units, its controls in tab order. When the window is larger than
// this, the file list takes the room; the buttons below it follow the bottom edge, the
// output folder box and the buttons at the right follow the right edge, and the option
// panel stays as it is.
constexpr QSize windowSize(351, 364);

const ControlTemplate windowControls[] {
    {presetList, ControlKind::DropDownList, {}, {135, 16, 198, 229}},
    {0, ControlKind::Label, u"Preset", {111, 19, 22, 8}},
    {formatList, ControlKind::DropDownList, {}, {135, 31, 198, 229}},
    {0, ControlKind::Label, u"Media Format", {89, 34, 44, 8}},
    {0, ControlKind::Label, u"Audio Codec", {92, 64, 41, 8}},
    {0, ControlKind::Label, u"Video Codec", {93, 49, 40, 8}},
    {videoCodecList, ControlKind::DropDownList, {}, {135, 46, 153, 163}},
    {audioCodecList, ControlKind::DropDownList, {}, {135, 61, 153, 166}},
    {0, ControlKind::GroupBox, u"Video", {7, 86, 165, 42}},
    {0, ControlKind::GroupBox, u"Conversion Options", {7, 5, 337, 79}},
    {0, ControlKind::GroupBox, u"Audio", {176, 86, 168, 42}},
    {settingsButton, ControlKind::PushButton, u"Settings", {287, 342, 58, 16}, movesDownRight},
    {0, ControlKind::Label, u"Select the path for saving:", {10, 135, 87, 8}},
    {outputFolderBox, ControlKind::ReadOnlyEdit, {}, {98, 133, 194, 12}, growsAcross},
    {browseButton, ControlKind::PushButton, u"Browse...", {294, 132, 50, 14}, movesRight},
    {0, ControlKind::Label, u"Name the outputs:", {10, 150, 87, 8}},
    {namePatternBox, ControlKind::TextDropDown, {}, {98, 147, 150, 100}},
    {nameExample, ControlKind::Label, {}, {252, 150, 92, 8}, growsAcross},
    {0, ControlKind::Label, u"Start", {10, 164, 18, 8}},
    {trimStartBox, ControlKind::TextEdit, {}, {30, 162, 36, 12}},
    {0, ControlKind::Label, u"End", {70, 164, 14, 8}},
    {trimEndBox, ControlKind::TextEdit, {}, {86, 162, 36, 12}},
    {0, ControlKind::Label, u"Crop", {127, 164, 17, 8}},
    {cropBox, ControlKind::TextDropDown, {}, {146, 162, 44, 40}},
    {0, ControlKind::Label, u"Loudness", {192, 164, 31, 8}},
    {loudnessList, ControlKind::DropDownList, {}, {224, 162, 46, 60}},
    {0, ControlKind::Label, u"Target size", {274, 164, 38, 8}},
    {targetSizeBox, ControlKind::TextEdit, {}, {313, 162, 31, 12}},
    {0, ControlKind::GroupBox, u"File List", {7, 176, 337, 160}, growsBothWays},
    // Enter acts as this button does.
    {conversionButton, ControlKind::DefaultPushButton, u"Conversion", {203, 342, 82, 16}, movesDownRight},
    {conversionList, ControlKind::ListControl, {}, {11, 190, 329, 124}, growsBothWays},
    {addFilesButton, ControlKind::PushButton, u"Add Files", {11, 316, 58, 16}, movesDown},
    {removeButton, ControlKind::PushButton, u"Remove", {74, 316, 58, 16}, movesDown},
    {removeAllButton, ControlKind::PushButton, u"Remove All", {136, 316, 58, 16}, movesDown},
    {addFolderButton, ControlKind::PushButton, u"Add Folder", {198, 316, 54, 16}, movesDown},
    {upButton, ControlKind::PushButton, u"Up", {256, 316, 39, 16}, movesDownRight},
    {downButton, ControlKind::PushButton, u"Down", {300, 316, 39, 16}, movesDownRight},
    {0, ControlKind::Label, u"Channels", {181, 98, 30, 8}},
    {channelsList, ControlKind::DropDownList, {}, {214, 96, 45, 110}},
    {0, ControlKind::RightLabel, u"Sampling\nrate", {179, 109, 31, 16}},
    {sampleRateBox, ControlKind::EditableDropDown, {}, {214, 110, 45, 83}},
    {0, ControlKind::Label, u"Frames/second", {77, 98, 50, 10}},
    {videoBitrateBox, ControlKind::EditableDropDown, {}, {128, 110, 42, 117}},
    {0, ControlKind::Label, u"Bitrate (kbits/sec)", {70, 112, 57, 9}},
    {frameRateBox, ControlKind::EditableDropDown, {}, {128, 96, 42, 80}},
    {0, ControlKind::Label, u"Width x Height", {12, 98, 49, 9}},
    {0, ControlKind::RightLabel, u"Bitrate\n(kbits/sec)", {262, 95, 33, 17}},
    {audioBitrateBox, ControlKind::EditableDropDown, {}, {298, 96, 43, 104}},
    {bannerPicture, ControlKind::Picture, bannerPicturePath, {13, 16, 68, 47}},
    {showAllBox, ControlKind::CheckBox, u"Show all", {293, 48, 42, 10}},
    {webLink, ControlKind::WebLink, {}, {7, 350, 83, 9}, movesDown},
    {0, ControlKind::Label, makerNotice, {7, 341, 144, 8}, movesDown},
    {frameSizeBox, ControlKind::EditableDropDown, {}, {10, 109, 56, 97}},
};

// The list's columns in dialog units, in the order of listColumnHeadings; the names get
// at least their width, and whatever room the others leave.
constexpr int listColumnWidths[] {110, 40, 47, 47, 62};

const QString programTitle = QStringLiteral("Tavrin Media Converter v") + shownVersion.toString();

} // namespace

CTavrinMCDlg::CTavrinMCDlg(Desktop &desktop, ProcessControl &process, QStringList commandLine, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , desktop(desktop)
    , process(process)
    , commandLine(std::move(commandLine))
{
    setWindowTitle(programTitle);
    buildDialog(*this, windowSize, windowControls);
    panel = std::make_unique<OptionPanel>(
        OptionPanelControls {
            findControl<QComboBox>(*this, formatList),
            findControl<QComboBox>(*this, videoCodecList),
            findControl<QComboBox>(*this, audioCodecList),
            findControl<QCheckBox>(*this, showAllBox),
            findControl<QComboBox>(*this, frameSizeBox),
            findControl<QComboBox>(*this, frameRateBox),
            findControl<QComboBox>(*this, videoBitrateBox),
            findControl<QComboBox>(*this, channelsList),
            findControl<QComboBox>(*this, sampleRateBox),
            findControl<QComboBox>(*this, audioBitrateBox),
        },
        configuration, converter);
    jobBoxes = std::make_unique<JobOptionBoxes>(
        JobOptionControls {*findControl<QLineEdit>(*this, trimStartBox), *findControl<QLineEdit>(*this, trimEndBox),
                           *findControl<QComboBox>(*this, cropBox), *findControl<QComboBox>(*this, loudnessList),
                           *findControl<QLineEdit>(*this, targetSizeBox)},
        configuration);
    presets = std::make_unique<PresetChooser>(*findControl<QComboBox>(*this, presetList), *this, configuration, *panel,
                                              desktop, presetFolder());
    list = std::make_unique<ConversionList>();
    probes = std::make_unique<ProbeQueue>(*list);
    instance = std::make_unique<InstanceState>(userStateFolder() + QStringLiteral("/TavrinMC"));
    if (instance->isHeld())
        keeper = std::make_unique<QueueKeeper>(*list, instance->statePath());
    list->followPanel(configuration);
    listActions = std::make_unique<FileListActions>(*this, listControl(), *list, *probes, desktop, configuration,
                                                    converter);
    names = std::make_unique<NamePatternBox>(*findControl<QComboBox>(*this, namePatternBox),
                                             *findControl<QLabel>(*this, nameExample), listControl(), *list,
                                             configuration);
    banner = std::make_unique<BannerView>(*findControl<QLabel>(*this, bannerPicture));
    jobs = std::make_unique<JobScheduler>(*list, configuration, converter);
    runWatcher = std::make_unique<BatchWatcher>(*jobs, *list);
    stallWatch = std::make_unique<StallWatch>(*jobs, *list);
    runReports = std::make_unique<DesktopRunReports>(*runWatcher, programTitle);
    followColorScheme();
    setAcceptDrops(true);
    routeMessages();
}

CTavrinMCDlg::~CTavrinMCDlg() = default;

OptionPanel &CTavrinMCDlg::optionPanel()
{
    return *panel;
}

PresetChooser &CTavrinMCDlg::presetChooser()
{
    return *presets;
}

ConversionList &CTavrinMCDlg::conversionList()
{
    return *list;
}

ProbeQueue &CTavrinMCDlg::probeQueue()
{
    return *probes;
}

FileListActions &CTavrinMCDlg::fileListActions()
{
    return *listActions;
}

ListControl &CTavrinMCDlg::listControl()
{
    return *findControl<ListControl>(*this, ControlId::conversionList);
}

JobScheduler &CTavrinMCDlg::scheduler()
{
    return *jobs;
}

NamePatternBox &CTavrinMCDlg::outputNames()
{
    return *names;
}

// Each control's event goes to exactly one handler, in this order.
void CTavrinMCDlg::routeMessages()
{
    using TextOption = OptionPanel::TextOption;
    OptionPanel *options = panel.get();
    FileListActions *files = listActions.get();
    const auto clicked = [this](int id, auto handler) {
        connect(findControl<QPushButton>(*this, id), &QPushButton::clicked, this, handler);
    };
    const auto picked = [this](int id, auto handler) {
        connect(findControl<QComboBox>(*this, id), &QComboBox::activated, this, handler);
    };
    const auto edited = [this](int id, auto handler) {
        connect(findControl<QComboBox>(*this, id)->lineEdit(), &QLineEdit::textEdited, this, handler);
    };

    // Window managers give a program no menu of its own, so the About entry lives in the
    // window's context menu, and on F1.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CTavrinMCDlg::showWindowMenu);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &CTavrinMCDlg::showAboutBox);

    // A preset brings its name pattern and its other job options with its other choices.
    picked(presetList, [this](int position) {
        presets->onPicked(position);
        names->showPattern();
        jobBoxes->show();
    });
    picked(formatList, [options](int position) { options->onFormatPicked(position); });
    clicked(conversionButton, &CTavrinMCDlg::OnConversion);
    // The close request arrives as closeEvent.
    clicked(addFilesButton, [files] { files->onAddFiles(); });
    clicked(removeButton, [files] { files->removeSelectedRows(); });
    clicked(removeAllButton, [files] { files->removeAllRows(); });
    clicked(addFolderButton, [files] { files->onAddFolder(); });
    connect(&listControl(), &ListControl::rowRightClicked, this,
            [files](const QPoint &globalPosition) { files->showRowMenu(globalPosition); });
    clicked(upButton, [files] { files->moveRowsUp(); });
    clicked(downButton, [files] { files->moveRowsDown(); });
    clicked(browseButton, &CTavrinMCDlg::OnBrowse);
    NamePatternBox *patternBox = names.get();
    picked(namePatternBox, [patternBox] { patternBox->onPatternChanged(); });
    edited(namePatternBox, [patternBox] { patternBox->onPatternChanged(); });
    connect(jobs.get(), &JobScheduler::runStarted, this, [this] { showRunState(true); });
    connect(jobs.get(), &JobScheduler::runEnded, this, [this] { showRunState(false); });
    connect(runReports.get(), &DesktopRunReports::windowTitleChanged, this, &QWidget::setWindowTitle);
    connect(runReports.get(), &DesktopRunReports::raiseRequested, this, &CTavrinMCDlg::bringToFront);

    picked(videoCodecList, [options](int position) { options->onVideoCodecPicked(position); });
    picked(audioCodecList, [options](int position) { options->onAudioCodecPicked(position); });
    picked(frameRateBox, [options](int position) { options->onTextOptionPicked(TextOption::FrameRate, position); });
    picked(videoBitrateBox,
           [options](int position) { options->onTextOptionPicked(TextOption::VideoBitrate, position); });
    picked(channelsList, [options](int position) { options->onChannelsPicked(position); });
    picked(sampleRateBox, [options](int position) { options->onTextOptionPicked(TextOption::SampleRate, position); });
    picked(audioBitrateBox,
           [options](int position) { options->onTextOptionPicked(TextOption::AudioBitrate, position); });
    // The Enter key arrives as keyPressEvent.

    edited(frameRateBox, [options] { options->onTextOptionEdited(TextOption::FrameRate); });
    edited(videoBitrateBox, [options] { options->onTextOptionEdited(TextOption::VideoBitrate); });
    edited(sampleRateBox, [options] { options->onTextOptionEdited(TextOption::SampleRate); });
    edited(audioBitrateBox, [options] { options->onTextOptionEdited(TextOption::AudioBitrate); });
    clicked(settingsButton, &CTavrinMCDlg::OnSettings);

    connect(findControl<QCheckBox>(*this, showAllBox), &QCheckBox::clicked, this,
            [options](bool ticked) { options->onShowAllClicked(ticked); });
    edited(frameSizeBox, [options] { options->onFrameSizeEdited(); });
    picked(frameSizeBox, [options](int position) { options->onFrameSizePicked(position); });
    connect(&listControl(), &ListControl::rowDoubleClicked, this, [files] { files->openRowFile(); });
    // A row whose own format differs from the panel's says so; the panel's format changes
    // by picks, the hand-off and the stored settings, each of which shows it in the list.
    connect(findControl<QComboBox>(*this, formatList), &QComboBox::currentIndexChanged, list.get(),
            &ConversionList::panelChanged);
    // Dropped files arrive as dropEvent, the Escape key as reject.

    connect(findControl<QLabel>(*this, webLink), &QLabel::linkActivated, this,
            [this](const QString &address) { desktop.openUrl(QUrl(address)); });
}

int CTavrinMCDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

bool CTavrinMCDlg::OnInitDialog()
{
    // The window manager's icon is made from pictures of seven sizes: set once the window
    // has painted, it does not hold up the window's first appearance.
    whenFirstPainted(*this, [this] { setWindowIcon(applicationIcon()); });
    configPath = prepareConfigurationPath();
    configuration = loadConfiguration(configPath);
    configuration.jobOptions = loadJobOptions(jobOptionsPath(configPath));
    findControl<QLineEdit>(*this, outputFolderBox)->setText(configuration.outputFolder);
    initMainWindow();
    findControl<QComboBox>(*this, formatList)->setFocus();
    return true;
}

void CTavrinMCDlg::initMainWindow()
{
    presets->fill();
    panel->fillFormatList();
    panel->refillOptionPanel(true);
    listControl().showRows(list.get(), listColumnWidths);
    followListState();
    panel->applyConfiguration();
    names->showPattern();
    jobBoxes->show();
    // The banner shows its still picture until a conversion run animates it.
    banner->prepare();
    showWebLink(*findControl<QLabel>(*this, webLink), homePageUrl.toString());
    restoreWindowSize(*this);
    placeWindow();
    initialised = true;
    // The rows that had not completed come back first, waiting for "Conversion"; files
    // handed over, or named on the command line, follow them.
    resumeQueue();
    // Files handed over are listed at once; the rest of the hand-off goes by what
    // ffmpeg can do, and waits for the answer if it has not come yet.
    probes->addFiles(handedOverFiles(commandLine));
    listActions->addFiles(filesNamedOnCommandLine(commandLine));
    if (!awaitedAnswer)
        finishHandOff();
}

void CTavrinMCDlg::followColorScheme()
{
    colorScheme = std::make_unique<DesktopColorScheme>();
    // The palette the desktop's theme gave comes back when the desktop is light again.
    connect(colorScheme.get(), &DesktopColorScheme::prefersDarkChanged, this,
            [lightPalette = QApplication::palette()](bool dark) {
                QApplication::setPalette(dark ? darkPalette() : lightPalette);
            });
}

void CTavrinMCDlg::followListState()
{
    const auto showWhatCanAct = [this] {
        findControl<QPushButton>(*this, removeButton)->setEnabled(listActions->canRemove());
        findControl<QPushButton>(*this, upButton)->setEnabled(listActions->canMoveUp());
        findControl<QPushButton>(*this, downButton)->setEnabled(listActions->canMoveDown());
    };
    // What Remove, Up and Down can do changes with the selection and with the rows'
    // states, which a run changes.
    connect(listControl().selectionModel(), &QItemSelectionModel::selectionChanged, this, showWhatCanAct);
    connect(list.get(), &QAbstractItemModel::dataChanged, this, showWhatCanAct);
    connect(list.get(), &QAbstractItemModel::rowsInserted, this, showWhatCanAct);
    connect(list.get(), &QAbstractItemModel::rowsRemoved, this, showWhatCanAct);
    connect(list.get(), &QAbstractItemModel::modelReset, this, showWhatCanAct);
    connect(jobs.get(), &JobScheduler::runStarted, this, showWhatCanAct);
    connect(jobs.get(), &JobScheduler::runEnded, this, showWhatCanAct);
    showWhatCanAct();
    // The example of the output names follows the first selected row, its probe, its own
    // settings and the panel's format.
    NamePatternBox *patternBox = names.get();
    connect(listControl().selectionModel(), &QItemSelectionModel::selectionChanged, patternBox,
            &NamePatternBox::showExample);
    connect(list.get(), &QAbstractItemModel::dataChanged, patternBox, &NamePatternBox::showExample);
    connect(list.get(), &QAbstractItemModel::rowsRemoved, patternBox, &NamePatternBox::showExample);
    connect(list.get(), &QAbstractItemModel::rowsMoved, patternBox, &NamePatternBox::showExample);
    connect(list.get(), &QAbstractItemModel::modelReset, patternBox, &NamePatternBox::showExample);
}

void CTavrinMCDlg::takeConverterAnswer(const ConverterCapabilities &answer)
{
    converter = answer;
    const std::optional<AwaitedAnswer> awaited = std::exchange(awaitedAnswer, std::nullopt);
    if (!initialised)
        return;
    // The lists settle as at start-up, now that they know what can work.
    panel->refillOptionPanel(true);
    panel->applyConfiguration();
    finishHandOff();
    if (awaited && awaited->runAsked)
        OnConversion();
}

void CTavrinMCDlg::takeHardwareAnswer(const HardwareVerdicts &verdicts)
{
    converter.hardware = verdicts;
    if (!initialised || awaitedAnswer)
        return;
    panel->refillOptionPanel(true);
    panel->applyConfiguration();
}

void CTavrinMCDlg::finishHandOff()
{
    processCommandLine(commandLine, HandOffTargets {*this, *findControl<QComboBox>(*this, formatList), *panel,
                                                    desktop, converter, runningProgramFolder()});
}

void CTavrinMCDlg::resumeQueue()
{
    if (!keeper) {
        qWarning().noquote() << instance->failure() << "The list is not kept.";
        return;
    }
    for (const QString &refusal : keeper->resume(*probes, instance->takeOverOrphans()))
        qWarning().noquote() << refusal;
    // What was taken over goes only once it is safe in this instance's own file.
    if (const QString failure = keeper->save(); failure.isEmpty())
        instance->releaseTakenOver();
    else
        qWarning().noquote() << failure;
}

void CTavrinMCDlg::placeWindow()
{
    setTopmost(configuration.alwaysOnTop == 1);
    raise();
}

void CTavrinMCDlg::setTopmost(bool topmost)
{
    // Qt hides a window whose flags change; it keeps its place.
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    show();
}

void CTavrinMCDlg::OnConversion()
{
    if (jobs->isRunActive()) {
        jobs->stopRun();
        return;
    }
    if (const std::optional<QString> refusal = runRefusal(configuration, list->rows().count())) {
        desktop.showMessage(this, QStringLiteral("Tavrin Media Converter"), *refusal,
                            Desktop::MessageIcon::Information);
        return;
    }
    // Each row's command is fitted to what ffmpeg can do: the run starts once that is known.
    if (awaitedAnswer) {
        awaitedAnswer->runAsked = true;
        return;
    }
    jobs->startRun();
}

void CTavrinMCDlg::showRunState(bool running)
{
    findControl<QPushButton>(*this, conversionButton)->setText(running ? QStringLiteral("Cancel")
                                                                       : QStringLiteral("Conversion"));
    if (running)
        banner->startAnimation();
    else
        banner->stopAnimation();
}

void CTavrinMCDlg::bringToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void CTavrinMCDlg::OnSettings()
{
    CSettings settings(*this, configuration, [this](bool topmost) { setTopmost(topmost); }, desktop);
    settings.DoModal();
}

void CTavrinMCDlg::OnBrowse()
{
    const QString chosen = desktop.chooseFolder(this, configuration.outputFolder);
    // A cancelled chooser answers nothing, and the folder chosen before stays.
    if (chosen.isEmpty())
        return;
    configuration.outputFolder = chosen;
    findControl<QLineEdit>(*this, outputFolderBox)->setText(configuration.outputFolder);
}

void CTavrinMCDlg::runCloseSequence()
{
    jobs->stopAndWait();
    if (!saveConfiguration(configuration, configPath)
        || !saveJobOptions(configuration.jobOptions, jobOptionsPath(configPath))) {
        desktop.showMessage(this, QStringLiteral("Tavrin Media Converter"),
                            QStringLiteral("The settings could not be saved in \"%1\"; the ones saved before "
                                           "are kept.").arg(configPath),
                            Desktop::MessageIcon::Warning);
    }
    keepWindowSize(*this);
    if (configuration.noExitPage == 0 && desktop.isOnline())
        desktop.openUrl(QUrl(homePageUrl.toString()));
    OnCancel();
}

void CTavrinMCDlg::OnCancel()
{
    // No child outlives the program.
    jobs->stopAndWait();
    listActions->stopPreviews();
    process.exitProcess(0);
}

void CTavrinMCDlg::reject()
{
    OnCancel();
}

void CTavrinMCDlg::closeEvent(QCloseEvent *event)
{
    // The process ends inside the close sequence; should it go on, the window stays.
    event->ignore();
    runCloseSequence();
}

void CTavrinMCDlg::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (enter && plain) {
        OnConversion();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

QStringList droppedFiles(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

void CTavrinMCDlg::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CTavrinMCDlg::dropEvent(QDropEvent *event)
{
    listActions->onDropFiles(droppedFiles(event->mimeData()));
    event->acceptProposedAction();
}

void CTavrinMCDlg::showAboutBox()
{
    CAboutDlg about(this);
    about.exec();
}

void CTavrinMCDlg::showWindowMenu(const QPoint &position)
{
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("&About TavrinMC...")), &QAction::triggered, this,
            &CTavrinMCDlg::showAboutBox);
    menu.exec(mapToGlobal(position));
}
