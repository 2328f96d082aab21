#pragma once

// The exit statuses of tavrinmc-cli.
inline constexpr int allConvertedStatus = 0;
inline constexpr int someFailedStatus = 1;
inline constexpr int usageErrorStatus = 2;
// As a shell reports a program ended by SIGINT (128 + 2), whichever request stopped it.
inline constexpr int interruptedStatus = 130;
