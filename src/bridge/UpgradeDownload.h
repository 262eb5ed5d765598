// The second half of the upgrade check: the offer of the installer the endpoint named, its
// download into the temporary folder with a progress window, and its start.
#pragma once

#include "bridge/UpgradeAnswer.h"
#include "bridge/UpgradeCheckDate.h"

namespace zr {

class CInternetSession;
class CMainFrame;

// Asks the installer's server for it, offers it with its size, and when the user accepts,
// hides the frame, downloads the installer and, when the answer set a delay, stores the next
// check date and starts the installer. A download that ends before the length its server
// announced is an internet error (CInternetException), as is an answer other than 200; its
// partial file is deleted, as is the file of a cancelled download. A file error is reported
// with its box.
void OfferAndInstall(CMainFrame& frame, CInternetSession& session,
                     const UpgradeCheckDateStore& store, const COleDateTime& now,
                     const UpgradeAnswer& answer, const WebAddress& installer);

}  // namespace zr
