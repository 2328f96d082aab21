#include "app/CAboutDlg.h"

#include "app/BuildSettings.h"
#include "app/ControlIds.h"
#include "ui/DialogTemplate.h"

#include <QLabel>
#include <QPushButton>

namespace {

const ControlTemplate aboutControls[] {
    {0, ControlKind::Icon, {}, {7, 7, 21, 20}},
    // Its text, the version of this build, is set when the box is built.
    {ControlId::aboutVersion, ControlKind::Label, {}, {40, 10, 119, 8}},
    {0, ControlKind::Label, makerNotice, {40, 25, 119, 8}},
    {ControlId::ok, ControlKind::DefaultPushButton, u"OK", {178, 7, 50, 16}},
};

} // namespace

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("About TavrinMC"));
    buildDialog(*this, QSize(235, 55), aboutControls);
    findControl<QLabel>(*this, ControlId::aboutVersion)->setText(QStringLiteral("TavrinMC Version ") + shownVersion.toString());
    connect(findControl<QPushButton>(*this, ControlId::ok), &QPushButton::clicked, this, &QDialog::accept);
}
