/*
 * Gives the main window's controls and the About box's parts fixed numbers, usable as compile-time
 * constants wherever the header is included. The values are all different and must stay so,
 * because an id also serves as an object name and two equal ones could not be told apart. The
 * numbering has gaps, so code must not count through it or derive one id from another.
 */
#pragma once

// The ids of the main window's controls; each control also carries its id as its
// objectName ("1000").
namespace ControlId {

inline constexpr int formatList = 1000;
inline constexpr int videoCodecList = 1001;
inline constexpr int audioCodecList = 1002;
inline constexpr int settingsButton = 1004;
inline constexpr int outputFolderBox = 1006;
inline constexpr int browseButton = 1008;
inline constexpr int conversionButton = 1009;
inline constexpr int conversionList = 1010;
inline constexpr int addFilesButton = 1011;
inline constexpr int removeButton = 1012;
inline constexpr int removeAllButton = 1013;
inline constexpr int upButton = 1014;
inline constexpr int downButton = 1015;
inline constexpr int showAllBox = 1016;
inline constexpr int addFolderButton = 1017;
inline constexpr int channelsList = 1022;
inline constexpr int sampleRateBox = 1023;
inline constexpr int videoBitrateBox = 1025;
inline constexpr int frameRateBox = 1026;
inline constexpr int frameSizeBox = 1027;
inline constexpr int audioBitrateBox = 1030;
inline constexpr int bannerPicture = 1033;
inline constexpr int webLink = 1036;
inline constexpr int presetList = 1040;
inline constexpr int namePatternBox = 1041;
inline constexpr int nameExample = 1042;
inline constexpr int trimStartBox = 1043;
inline constexpr int trimEndBox = 1044;
inline constexpr int cropBox = 1045;
inline constexpr int loudnessList = 1046;
inline constexpr int targetSizeBox = 1047;

// The About box's button, and its line naming the version.
inline constexpr int ok = 1;
// Small numbers keep the About box's ids clear of the main window's, which start at 1000.
inline constexpr int aboutVersion = 2;

} // namespace ControlId
