// The ambient properties the control reads from its site: at creation and before each
// navigation.
#pragma once

#include "engine/Dispatch.h"

namespace zr::engine {

inline constexpr DISPID DISPID_AMBIENT_USERMODE = -709;
inline constexpr DISPID DISPID_AMBIENT_OFFLINEIFNOTCONNECTED = -5501;
inline constexpr DISPID DISPID_AMBIENT_SILENT = -5502;
inline constexpr DISPID DISPID_AMBIENT_DLCONTROL = -5512;

// Download-control bits (DISPID_AMBIENT_DLCONTROL).
inline constexpr LONG DLCTL_DLIMAGES = 0x00000010;
inline constexpr LONG DLCTL_VIDEOS = 0x00000020;
inline constexpr LONG DLCTL_BGSOUNDS = 0x00000040;
inline constexpr LONG DLCTL_NO_SCRIPTS = 0x00000080;
inline constexpr LONG DLCTL_NO_JAVA = 0x00000100;
inline constexpr LONG DLCTL_NO_RUNACTIVEXCTLS = 0x00000200;
inline constexpr LONG DLCTL_NO_DLACTIVEXCTLS = 0x00000400;
inline constexpr LONG DLCTL_DOWNLOADONLY = 0x00000800;
inline constexpr LONG DLCTL_NO_FRAMEDOWNLOAD = 0x00001000;
inline constexpr LONG DLCTL_RESYNCHRONIZE = 0x00002000;
inline constexpr LONG DLCTL_PRAGMA_NO_CACHE = 0x00004000;
inline constexpr LONG DLCTL_SILENT = 0x40000000;

}  // namespace zr::engine
