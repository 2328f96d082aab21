#pragma once

#include <QString>

class QLabel;

// Makes the label a web link: it shows the address underlined, offers it as its
// tooltip and reports a click with QLabel::linkActivated (the address). Opening the
// page is left to the owner.
void showWebLink(QLabel &label, const QString &address);
