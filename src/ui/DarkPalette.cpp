/*
 * Builds the dark palette from a table of colour roles. Each row holds two colours, which
 * darkPalette spreads over the three colour groups of a new QPalette; a role without a row keeps
 * what that palette starts with.
 */
#include "ui/DarkPalette.h"

namespace {

struct Role
{
    QPalette::ColorRole role;
    QRgb active;
    // Same as active where disabling leaves the role unchanged, as for Window.
    QRgb disabled;
};

// Each role in the active and inactive groups, and in the disabled one.
constexpr Role darkRoles[] {
    {QPalette::Window, 0xff2d2d30, 0xff2d2d30},
    {QPalette::WindowText, 0xffe8e8e8, 0xff7f7f7f},
    {QPalette::Base, 0xff1e1e1e, 0xff262626},
    {QPalette::AlternateBase, 0xff262629, 0xff262629},
    {QPalette::ToolTipBase, 0xff3c3c40, 0xff3c3c40},
    {QPalette::ToolTipText, 0xffe8e8e8, 0xffe8e8e8},
    {QPalette::PlaceholderText, 0xff8c8c8c, 0xff6a6a6a},
    {QPalette::Text, 0xffe8e8e8, 0xff7f7f7f},
    {QPalette::Button, 0xff3a3a3e, 0xff333336},
    {QPalette::ButtonText, 0xffe8e8e8, 0xff7f7f7f},
    {QPalette::BrightText, 0xffff6b6b, 0xffff6b6b},
    {QPalette::Light, 0xff505055, 0xff505055},
    {QPalette::Midlight, 0xff434347, 0xff434347},
    {QPalette::Mid, 0xff2a2a2d, 0xff2a2a2d},
    {QPalette::Dark, 0xff19191b, 0xff19191b},
    {QPalette::Shadow, 0xff000000, 0xff000000},
    {QPalette::Highlight, 0xff2f7ad1, 0xff3a3a3e},
    {QPalette::HighlightedText, 0xffffffff, 0xff9a9a9a},
    {QPalette::Link, 0xff6cb4ff, 0xff6cb4ff},
    {QPalette::LinkVisited, 0xffb48cff, 0xffb48cff},
};

} // namespace

QPalette darkPalette()
{
    QPalette palette;
    for (const Role &role : darkRoles) {
        // fromRgb ignores the alpha byte and makes the colour opaque, so a translucent table entry
        // would have no effect.
        palette.setColor(QPalette::Active, role.role, QColor::fromRgb(role.active));
        // Inactive windows share the active colours, so a selection keeps its highlight when the
        // window loses focus.
        palette.setColor(QPalette::Inactive, role.role, QColor::fromRgb(role.active));
        palette.setColor(QPalette::Disabled, role.role, QColor::fromRgb(role.disabled));
    }
    return palette;
}
