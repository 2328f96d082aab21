/*
 * Turns a choice written as text into picks on the option panel and reads back the labels of the
 * codec lists. The format is picked first, and a codec position then counts in the lists as they
 * stand after that pick.
 */
#include "PanelChoice.h"

#include "app/ControlIds.h"
#include "ui/FormatListPositions.h"
#include "ui/OptionPanel.h"

#include <QComboBox>

QString makePanelChoice(WindowUnderTest &w, int format, const QString &choice)
{
    OptionPanel &panel = w.window().optionPanel();
    QComboBox *videoCodecs = w.control<QComboBox>(ControlId::videoCodecList);
    QComboBox *audioCodecs = w.control<QComboBox>(ControlId::audioCodecList);
    panel.onFormatPicked(formatListPosition(format));
    const QStringList words = choice.split(u' ');
    // "audio 2" gives 2; "preselection" has no second word, so this gives 0, which is then not
    // used.
    const int position = words.value(1).toInt();
    if (words[0] == u"video") {
        panel.onVideoCodecPicked(position);
        return videoCodecs->itemText(position);
    }
    if (words[0] == u"audio") {
        panel.onAudioCodecPicked(position);
        return audioCodecs->itemText(position);
    }
    return videoCodecs->currentText() + " + " + audioCodecs->currentText();
}
