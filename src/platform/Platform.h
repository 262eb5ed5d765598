// The whole operating-system seam. System code includes this (or the one header it needs).
#pragma once

#include "platform/Crypt.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/InputDesktop.h"
#include "platform/Internet.h"
#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "platform/Runtime.h"
#include "platform/Sessions.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "platform/Types.h"
#include "platform/User.h"
#include "platform/WindowMessages.h"
