#pragma once

#include <QString>
#include <QtGlobal>

// The state of a row. A row is running exactly when its state is not negative; the
// list operations rely on that sign to leave running rows where they are.
enum class RowState : qint32 {
    Ready = -1,
    Converting = 0,
    Failed = -2,
    Completed = -3,
};

constexpr bool isRunning(RowState state)
{
    return qint32(state) >= 0;
}

// One file of the conversion list. A row is known by its index, its position in the list.
struct ConversionRow
{
    QString inputPath;
    QString outputPath; // empty until the row's conversion starts
    QString errorText;  // what the "Error Description" box shows
    QString mediaInfo;  // the stream lines that the probe found
    RowState rowState = RowState::Ready;
    quint32 durationSeconds = 0; // the base of the progress percentage

    bool operator==(const ConversionRow &) const = default;
};
