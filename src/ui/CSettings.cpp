#include "ui/CSettings.h"

#include "ui/Desktop.h"
#include "platform/ProgramFolder.h"
#include "settings/Configuration.h"
#include "text/DecimalText.h"
#include "ui/DialogTemplate.h"

#include <QCheckBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The dialog in dialog units, its controls in tab order.
constexpr QSize dialogSize(202, 86);

const ControlTemplate settingsControls[] {
    {CSettings::applyButton, ControlKind::DefaultPushButton, u"Apply", {93, 65, 50, 14}},
    {CSettings::cancelButton, ControlKind::PushButton, u"Cancel", {145, 65, 50, 14}},
    {CSettings::limitBox, ControlKind::NumberEdit, {}, {163, 7, 31, 12}},
    {0, ControlKind::Label, u"Number of simultaneous conversion processes:", {7, 8, 152, 8}},
    {CSettings::alwaysOnTopBox, ControlKind::CheckBox, u"Always stay on top of all windows", {7, 22, 122, 10}},
    {CSettings::noExitPageBox, ControlKind::CheckBox, u"Do not open tavrin web page after exit", {7, 35, 148, 9}},
    {CSettings::contextMenuBox, ControlKind::CheckBox, u"Disable context menu", {7, 48, 133, 9}},
};

// The limit box holds no more than this many characters.
constexpr int limitCapacity = 19;

// Takes a number of the range, or on the way to one; a digit that would go past the
// range is refused as it is typed.
class LimitValidator final : public QIntValidator
{
public:
    using QIntValidator::QIntValidator;

    State validate(QString &input, int &position) const override
    {
        const State state = QIntValidator::validate(input, position);
        return state == Intermediate && input.toLongLong() > top() ? Invalid : state;
    }
};

} // namespace

CSettings::CSettings(QWidget &ownerWindow, Configuration &configuration, TopmostSetter setTopmost, Desktop &desktop)
    : QDialog(&ownerWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , configuration(configuration)
    , setTopmost(std::move(setTopmost))
    , desktop(desktop)
{
    setWindowTitle(QStringLiteral("Settings"));
    buildDialog(*this, dialogSize, settingsControls);
    QLineEdit *limit = findControl<QLineEdit>(*this, limitBox);
    limit->setMaxLength(limitCapacity);
    // Typing stops where the number would leave the range the program runs with.
    limit->setValidator(new LimitValidator(smallestProcessLimit, largestProcessLimit, limit));
    // "Cancel", Escape and the close box reject the dialog: nothing changes.
    connect(findControl<QPushButton>(*this, applyButton), &QPushButton::clicked, this, &CSettings::OnApply);
    connect(findControl<QPushButton>(*this, cancelButton), &QPushButton::clicked, this, &QDialog::reject);
}

int CSettings::DoModal()
{
    OnInitDialog();
    return exec();
}

bool CSettings::OnInitDialog()
{
    findControl<QCheckBox>(*this, alwaysOnTopBox)->setChecked(configuration.alwaysOnTop == 1);
    findControl<QCheckBox>(*this, noExitPageBox)->setChecked(configuration.noExitPage == 1);
    findControl<QCheckBox>(*this, contextMenuBox)->setChecked(configuration.contextMenuDisabled == 1);
    findControl<QLineEdit>(*this, limitBox)->setText(QString::number(configuration.processLimit));
    programFolder = runningProgramFolder();
    findControl<QPushButton>(*this, applyButton)->setFocus();
    return true;
}

void CSettings::OnApply()
{
    const bool onTop = findControl<QCheckBox>(*this, alwaysOnTopBox)->isChecked();
    configuration.alwaysOnTop = onTop ? 1 : 0;
    setTopmost(onTop);

    configuration.noExitPage = findControl<QCheckBox>(*this, noExitPageBox)->isChecked() ? 1 : 0;

    // The flag records what the tool was last asked to do, whether or not it managed.
    const bool disable = findControl<QCheckBox>(*this, contextMenuBox)->isChecked();
    QString toolMode;
    if (disable && configuration.contextMenuDisabled == 0) {
        toolMode = QStringLiteral("--unregister");
        configuration.contextMenuDisabled = 1;
    } else if (!disable && configuration.contextMenuDisabled == 1) {
        toolMode = QStringLiteral("--register");
        configuration.contextMenuDisabled = 0;
    }
    if (!toolMode.isEmpty())
        desktop.runHiddenTool(programFolder + integrationTool.toString(), {toolMode});

    // An empty box leaves the limit as it was; "0" means the smallest.
    const QString limit = findControl<QLineEdit>(*this, limitBox)->text();
    if (!limit.isEmpty())
        configuration.processLimit =
            std::clamp(readDecimalInteger(limit), smallestProcessLimit, largestProcessLimit);

    accept();
}
