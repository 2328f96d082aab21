/*
 * Escapes the address once for both the target and the text of the anchor; the tooltip takes it
 * unescaped.
 */
#include "ui/WebLink.h"

#include <QLabel>

void showWebLink(QLabel &label, const QString &address)
{
    const QString escaped = address.toHtmlEscaped();
    label.setTextFormat(Qt::RichText);
    label.setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped));
    label.setToolTip(address);
    label.setOpenExternalLinks(false);
    label.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
}
