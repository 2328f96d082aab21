#pragma once

#include "list/ConversionRow.h"

#include <QString>
#include <QStringView>

#include <array>

// The columns of the conversion list, in the order they are shown.
enum ListColumn { fileNameColumn, timeColumn, sizeColumn, newSizeColumn, statusColumn };

struct ListColumnHeading
{
    QStringView header;
    Qt::Alignment alignment;
};

inline constexpr std::array<ListColumnHeading, 5> listColumnHeadings {{
    {u"File Name", Qt::AlignLeft},
    {u"Time", Qt::AlignLeft},
    {u"Size", Qt::AlignLeft},
    {u"New Size", Qt::AlignLeft},
    {u"Status", Qt::AlignHCenter},
}};

inline constexpr int listColumnCount = int(listColumnHeadings.size());

// What a cell of the row shows: every text of the list is made here, from the row's
// fields alone. A converting row's status is its progress, drawn as a bar.
QString cellText(const ConversionRow &row, ListColumn column);

// What follows a Ready row's status when its own settings choose another format than the
// panel's: " → MP3". Empty otherwise.
QString ownFormatNote(const ConversionRow &row, int panelFormatIndex);

// The text on a progress bar: its percentage, none while it is still empty. A
// conversion running past the expected end shows more than 100.
QString progressText(int percent);

// How long a converting row still takes, shown beside its progress bar: a dash while
// that is unknown.
QString remainingTimeCellText(const ConversionRow &row);
