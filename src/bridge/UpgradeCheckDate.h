// Where the upgrade check keeps the date of the next check ("Upgrade Check Date"): under the
// product's registry key (the local machine's, else the current user's), or, when neither key
// can be opened or created, in section "Auto Upgrade" of "AS.ini". The date is the locale's
// short date. The endpoint's address ("Upgrade Url") is read from the same key.
#pragma once

#include <cstdint>
#include <string>

#include "framework/COleDateTime.h"

namespace zr {

class UpgradeCheckDateStore {
public:
    // Finds where the date is kept and reads it: empty when there is none or it cannot be read.
    static UpgradeCheckDateStore Open(std::string& storedDate);

    bool usesRegistry() const { return m_useRegistry; }
    // Stores the date of the check after `delay` days from `now`; a negative delay deletes the
    // stored date, so that the next exit asks again.
    void WriteNextCheck(const COleDateTime& now, std::int32_t delay) const;
    void Write(const COleDateTime& date) const;
    // Deletes the stored date, so that the next exit asks again.
    void Delete() const;

private:
    explicit UpgradeCheckDateStore(bool useRegistry) : m_useRegistry(useRegistry) {}

    bool m_useRegistry;
};

// The endpoint's address from the product key; empty when no key opens or the value is missing,
// unreadable or longer than 1024 bytes.
std::string ReadUpgradeUrl();

}  // namespace zr
