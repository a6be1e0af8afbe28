#pragma once
#include "app_state.h"
#include "edition.h"

#include "platform/session.h"

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace startup {

// The installation's folders: the root is DXV_ROOT, else ~/dxv (c:\dxv on
// Windows); below it the program folder pr_oms and the database bd_oms.
struct Folders {
    std::filesystem::path root, program, database;
    // `database` names the edition's database folder below the root.
    static Folders under(const std::filesystem::path& root, const std::string& database = "bd_oms");
    static Folders resolve(const std::string& database = "bd_oms");
};

// What an edition reads from its configuration file.
struct EditionConfig {
    int reporting_year = 0;
    std::string kvart, mes;  // the fixed start period, "1 " and "2 "
    // Every setting of the file, for the windows that read settings of their own.
    std::map<std::string, std::string> settings;
    // The territorial fund's full name and postal address (fund.conf), in
    // the editions that build region totals.
    std::string fund_name, fund_address;
};

// The Session of an edition: the screen layer's services, the edition, its
// folders and configuration, and the shared state of the run.
class Session : public platform::Session {
public:
    Session(platform::Ui& ui, platform::Clock& clock, Folders folders, const Edition& edition);

    const Edition& edition;
    Folders folders;
    const std::filesystem::path& database_folder() const override { return folders.database; }
    EditionConfig config;
    AppState app;

    // The variables of app_state, then those a window set for the layouts
    // it prints.
    std::optional<std::string> variable(std::string_view name) const override;
    std::map<std::string, std::string, std::less<>> report_variables;

    // Opens a window by name, or runs a program (a packer, a loader) by name;
    // a name that no layer registered is said in a stop box: false. A program
    // that ends by an error says so in a stop box: false.
    bool open_window(const std::string& name, std::any handed = {});
    bool run_program(const std::string& name);
    std::map<std::string, std::function<void(Session&)>> programs;

    // Checks of the configuration that the layers above add for the windows
    // they register; each says what is wrong itself and returns false.
    std::vector<std::function<bool(Session&)>> configuration_checks;
};

// The window for the recipient kod_fil: `fund_window` for the fund,
// `insurer_window` for one of `insurers`; for any other code the refusal box
// and nullopt.
std::optional<std::string> window_for_payer(Session& s, const std::string& fund_window,
                                            const std::string& insurer_window,
                                            const std::vector<std::string>& insurers = insurer_payers());

}  // namespace startup
