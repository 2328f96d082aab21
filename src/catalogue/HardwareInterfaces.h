#pragma once

#include <QStringView>

#include <array>

// The interfaces through which ffmpeg reaches a hardware video encoder. A codec entry
// names its interface; an encoder reached through none is software.
enum class HardwareInterface { None, Vaapi, QuickSync, Nvenc };

// What an interface needs besides its encoder: its name as the codec lists show it, and
// the global option that opens a device for it, followed on the command line by the
// device's node. An interface without a device option finds its device by itself.
struct HardwareInterfaceRow
{
    HardwareInterface interface;
    QStringView name;
    QStringView deviceOption;
};

inline constexpr std::array<HardwareInterfaceRow, 3> hardwareInterfaces {{
    {HardwareInterface::Vaapi, u"VAAPI", u"-vaapi_device"},
    {HardwareInterface::QuickSync, u"Quick Sync", {}},
    {HardwareInterface::Nvenc, u"NVENC", {}},
}};

// The row of an interface; the first for None, which has no row.
constexpr const HardwareInterfaceRow &hardwareInterfaceRow(HardwareInterface interface)
{
    for (const HardwareInterfaceRow &row : hardwareInterfaces) {
        if (row.interface == interface)
            return row;
    }
    return hardwareInterfaces.front();
}

// Where VAAPI's devices appear: one render node per device.
inline constexpr QStringView renderNodeFolder = u"/dev/dri";
inline constexpr QStringView renderNodePattern = u"renderD*";
