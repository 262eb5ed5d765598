/*
 * Loads the scenario's page folders into its page lists. Each siteFolders entry is read from below
 * the scenario's folder and its pages are filed under that entry's base address. After that, the
 * server's pagesFolder, when it is set, fills the server's own pages. A path that is not a folder
 * stops loading with a ScenarioError naming the setting.
 */
#include <system_error>

#include "lib/ReferenceServer.h"
#include "lib/Scenario.h"

namespace zr::tools {
namespace {

PageMap ReadFolder(const std::filesystem::path& path, const std::string& where) {
    std::error_code error;
    // The error_code overload does not throw, so a path that cannot be inspected counts as no
    // folder.
    if (!std::filesystem::is_directory(path, error)) {
        throw ScenarioError(where + ": " + path.string() + " is no folder");
    }
    return LoadPageFolder(path);
}

}  // namespace

void LoadSiteFolders(Scenario& scenario, const std::filesystem::path& scenarioFolder) {
    for (const auto& [base, folder] : scenario.siteFolders) {
        // The folder's pages sit below the base address, whose own trailing slash is theirs.
        const std::string prefix = base.ends_with('/') ? base.substr(0, base.size() - 1) : base;
        for (const auto& [page, html] :
             ReadFolder(scenarioFolder / folder, "siteFolders." + base)) {
            scenario.sitePages.emplace_back(prefix + page, html);
        }
    }
    if (scenario.server && scenario.server->pagesFolder) {
        for (auto& page :
             ReadFolder(scenarioFolder / *scenario.server->pagesFolder, "server.pagesFolder")) {
            scenario.server->pages.emplace_back(std::move(page));
        }
    }
}

}  // namespace zr::tools
