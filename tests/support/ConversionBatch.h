#pragma once

#include "engine/passes/PassPlan.h"
#include "list/ConversionRow.h"

#include <QList>

#include <functional>

// Converts each command with a conversion worker, as a run does, two at a time: one on
// each core of the machines the tests run on. Once a command has ended, finished is
// called with its position and outcome on the thread that ran it, before that thread
// takes the next command. Returns the outcomes in the commands' order.
QList<ConversionOutcome> convertTwoAtATime(
    const QList<FittedCommand> &commands,
    const std::function<void(qsizetype, const ConversionOutcome &)> &finished = {});
