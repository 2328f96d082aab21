#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A job's crop, as typed: "" for none, "auto" for the black borders found in the file
// (BorderDetection.h), or margins in pixels "T:B:L:R" (top, bottom, left, right).

inline constexpr QStringView automaticCrop = u"auto";

struct CropMargins
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;

    bool operator==(const CropMargins &) const = default;
};

// The part of a picture that is kept, in pixels from its top left corner.
struct PictureArea
{
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;

    bool operator==(const PictureArea &) const = default;
};

// The margins the text names; none for any other text, "auto" and "" among them.
std::optional<CropMargins> readCropMargins(QStringView text);

// Why the crop text cannot be used, for the user; empty when it can. videoCopied: the
// video is copied as it is, which no filter can change.
QString cropRefusal(QStringView text, bool videoCopied);

// The video filter that takes the margins off, whatever the picture's size.
QString marginsCropFilter(const CropMargins &margins);

// The video filter that keeps the area.
QString areaCropFilter(const PictureArea &area);
