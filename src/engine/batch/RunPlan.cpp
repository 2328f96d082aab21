/*
 * Answers from the rows, counts and settings passed in, keeping no state, which row starts next,
 * whether a run has ended and why one may not begin.
 */
#include "engine/batch/RunPlan.h"

#include "engine/command/OutputNaming.h"
#include "settings/Configuration.h"

std::optional<int> nextRowToStart(const ConversionRows &rows, int runningCount, int processLimit)
{
    if (!mayStartMoreRows(runningCount, processLimit))
        return std::nullopt;
    for (int row = 0; row < rows.count(); ++row) {
        if (rows.at(row).rowState == RowState::Ready)
            return row;
    }
    return std::nullopt;
}

bool isRunOver(const ConversionRows &rows, int runningCount)
{
    if (runningCount > 0)
        return false;
    // Ready rows are not looked at: the caller has to offer them to nextRowToStart first, or a run
    // with rows still waiting would count as over as soon as nothing runs.
    for (int row = 0; row < rows.count(); ++row) {
        if (rows.at(row).rowState == RowState::Examining)
            return false;
    }
    return true;
}

std::optional<QString> runRefusal(const Configuration &configuration, int rowCount)
{
    if (configuration.outputFolder.isEmpty())
        return QStringLiteral("Please, select the path for saving!");
    if (rowCount == 0)
        return QStringLiteral("Please, add files!");
    if (const QString failure = namePatternFailure(configuration.jobOptions.namePattern); !failure.isEmpty())
        return failure;
    return std::nullopt;
}
