// The two ways an assessment server starts the browser, applied to the application object: a
// protocol link ("arsb:...") or the path of a launch file. Both write the launch's fields
// (targetUrl, bannerText, securityCodeMode, fromLaunchFile) and log the launch, or refuse it,
// with the refusal box or silently.
#pragma once

namespace zr {

class CASBApp;

// For a `targetUrl` beginning with "arsb:". True when accepted.
bool ProtocolLaunch(CASBApp& app);

// For any other `targetUrl`, the path of a launch file: up to four attempts to read it, waiting
// 500, 500, 1000 and 1500 ms after the failed ones, since the file may still be being written.
// True when accepted.
bool FileLaunch(CASBApp& app);

}  // namespace zr
