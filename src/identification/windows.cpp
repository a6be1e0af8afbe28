/*
 * Builds the login windows and the recipient choice, and puts the result of a login into the
 * session's state. register_windows gives each window a factory and adds the start checks of the
 * edition's own window. "ОК" passes the boxes to press_ok, which matches them against the window's
 * account table and leaves the result in par0: 0 for a refusal, otherwise the account's outcome, 1
 * or 2. The recipient is kept apart from this: choosing an option writes kod_fil and naim_fil at
 * once, before any login.
 */
#include "windows.h"

#include "account_table.h"
#include "login_log.h"
#include "recipients.h"
#include "texts.h"

#include "startup/texts.h"

#include "platform/form.h"

#include <QLineEdit>


namespace identification {
namespace {

// One login window. The name also forms the account file's name and, for a window with recipients,
// the prefix of its configuration keys, so renaming it means renaming those too.
struct Kind {
    const char* name;
    const char* caption;
    const char* login_label;
    const char* preset_login;
    bool login_editable;
    bool recipients;
    // The outcome every account of its table must have (0: either): the
    // form 14-Ф edition opens its main window for 2 alone.
    int outcome = 0;
};

const Kind kinds[] = {
    {"kontr_lpu", "Идентификация  пользователя 2020 год", "Введите код ЛПУ", "LPU001", true, true},
    {"passin_lpu", "Идентификация  пользователя", "Введите код ЛПУ", "LPU001", true, false},
    {"passin_smo", "Идентификация  пользователя", "Введите код СМО", "CMO060", true, false},
    {"passin_smo_tfoms", "Идентификация  пользователя", "Введите код ТФОМС", "ТФОМС", false, false},
    {"passin_lpu_tfoms", "Идентификация  пользователя", "Введите код ТФОМС", "ТФОМС", false, false},
    // Organisations and the fund alike: the code of the account tells them apart.
    {"PassIn_f14_tfoms", "Идентификация  пользователя", texts::login_f14, "", true, false, 2},
};

const char* const main_windows[] = {"zor_eve", "zor_eve_kor", "zor_eve_korrek"};

// Both fields are set before any window is refreshed, so that none is redrawn with the new code
// beside the old name.
void set_recipient(startup::Session& s, const std::string& code, const std::string& name) {
    s.app.kod_fil = code;
    s.app.naim_fil = name;
    // Every open main window shows the recipient that its buttons will use.
    for (const char* window : main_windows)
        for (platform::Window* w : s.windows.open_windows(window)) w->refresh();
}

// Called while a window with a group is being built, so the state already holds a recipient if the
// user chooses none.
void start_on_the_fund(startup::Session& s) { set_recipient(s, startup::fund_code, fund_recipient_name); }

// The recipient group of a window; nothing when its configuration has become
// unreadable since the start (said in a stop box).
platform::OptionGroupSpec recipient_group(startup::Session& s, const std::string& window, int top) {
    // The list is read completely before the first option is added, so a failure leaves the group
    // empty, never half filled, and the recipient set earlier stands.
    platform::OptionGroupSpec g{"recipient", {20, top, 400, 250}, {}, [] { return 0; }, {}};
    try {
        auto rows = std::make_shared<std::vector<Recipient>>(read_recipients(s.folders.program, window));
        for (const Recipient& r : *rows) g.options.push_back({r.caption, r.tooltip});
        // Options count from 0 here, so i = 1 is configuration position 2. The rows are shared
        // because this handler outlives the call that read them.
        g.on_choose = [&s, rows](platform::Form&, int i) {
            const Recipient& r = rows->at(std::size_t(i));
            set_recipient(s, r.code, r.name);
        };
    } catch (const platform::FileError& e) {
        s.stop(e.message(startup::texts::no_settings_file, startup::texts::bad_settings_file));
    }
    return g;
}

platform::Window* identification_window(startup::Session& s, const Kind& k) {
    platform::FormSpec f;
    f.name = k.name;
    f.caption = k.caption;
    f.options.minimise_button = f.options.maximise_button = false;
    f.labels = {{k.login_label, {20, 20, 160, 24}}, {texts::password_label, {20, 54, 160, 24}}};
    // What is typed stays in the boxes when the window is drawn again.
    auto typed = std::make_shared<std::pair<std::string, std::string>>(k.preset_login, "");
    // A login that cannot be edited still goes through its box, so press_ok receives the preset
    // text as if it had been typed.
    f.boxes = {{"login", {190, 20, 200, 24},
                platform::VariableBinding{[typed] { return typed->first; }, [typed](const std::string& v) { typed->first = v; }, 0},
                !k.login_editable},
               {"password", {190, 54, 200, 24},
                platform::VariableBinding{[typed] { return typed->second; },
                                          [typed](const std::string& v) { typed->second = v; }, 0},
                false, true}};
    // Top of the button row. With recipients the group starts at 124 and is 250 high, ending at
    // 374, so the button moves to 384 and the window becomes 434 high.
    int bottom = 100;
    if (k.recipients) {
        start_on_the_fund(s);
        f.labels.push_back({texts::choose_recipient, {20, 96, 420, 24}});
        f.option_groups.push_back(recipient_group(s, k.name, 124));
        bottom = 384;
    }
    const std::string name = k.name;
    f.buttons = {{"ok", "ОК", {160, bottom, 120, 30}, [&s, name](platform::Form& form) {
                      // press_ok must run before the release: it needs the boxes' texts, and par0
                      // has to be set before closing ends the wait. The form is released after a
                      // refusal too, so each opening allows one attempt.
                      press_ok(s, name, form.box("login")->text().toStdString(), form.box("password")->text().toStdString());
                      form.release();
                  }}};
    f.size = {460, bottom + 50};
    // Closing, by "ОК" or by the close box, ends the frame's wait.
    f.on_close = [&s](platform::Form&) { s.ui.end_event_loop(); };
    return new platform::Form(f, s);
}

// Here "ОК" opens the main window and leaves this one open, so the recipient can be changed later
// and the open main windows follow. Only closing this window ends the wait.
platform::Window* recipient_choice_window(startup::Session& s) {
    start_on_the_fund(s);
    platform::FormSpec f;
    f.name = "kontr_lpu0";
    f.caption = "Идентификация  пользователя";
    f.size = {460, 360};
    f.options.minimise_button = f.options.maximise_button = false;
    f.labels = {{texts::choose_recipient, {20, 10, 420, 24}}};
    f.option_groups = {recipient_group(s, "kontr_lpu0", 40)};
    f.buttons = {{"ok", "ОК", {160, 300, 120, 30}, [&s](platform::Form&) {
                      s.windows.open("zor_eve");
                      s.windows.refresh_active();
                  }}};
    f.on_close = [&s](platform::Form&) { s.ui.end_event_loop(); };
    return new platform::Form(f, s);
}

// An outcome that does not fit is thrown as a file error, so it reaches the same stop box as a
// malformed table. The number shown counts accounts, not lines: the first account after a header
// line is 1.
bool check_accounts(startup::Session& s, const Kind& k) {
    try {
        const auto file = account_file(s.folders.program, k.name);
        const std::vector<Account> accounts = read_accounts(file);
        for (std::size_t n = 0; n < accounts.size(); ++n)
            if (k.outcome && accounts[n].outcome != k.outcome)
                throw platform::FileError(file, false,
                                          texts::account_outcome + std::to_string(n + 1) + texts::account_outcome_must +
                                              std::to_string(k.outcome));
        return true;
    } catch (const platform::FileError& e) {
        s.stop(e.message(texts::no_accounts, texts::bad_accounts));
        return false;
    }
}

// The lists themselves are dropped; reading them is the check, since an absent key throws.
bool check_recipients(startup::Session& s) {
    try {
        for (const char* w : {"kontr_lpu", "kontr_lpu0"}) read_recipients(s.folders.program, w);
        return true;
    } catch (const platform::FileError& e) {
        s.stop(e.message(startup::texts::no_settings_file, startup::texts::bad_settings_file));
        return false;
    }
}

}  // namespace

void press_ok(startup::Session& s, const std::string& window, const std::string& login, const std::string& password) {
    startup::AppState& a = s.app;
    a.par0 = 1;
    const auto& folder = s.current_folder;
    // A log that cannot be written is reported, but the login goes on.
    auto log = [&](const char* text) {
        if (!write_log_line(folder, s.clock.now(), s.dates, text))
            s.ui.msg(texts::log_not_open + (folder / log_file_name).string());
    };
    // Written before the accounts are read, so a refused login leaves two lines in the log and an
    // accepted one a single line.
    log(log_start);
    std::optional<Account> account;
    try {
        // The table is read again at each press, so accounts changed since the start count at
        // once, and the read can fail here although the start check passed.
        account = match(read_accounts(account_file(s.folders.program, window)), login, password);
    } catch (const platform::FileError& e) {
        s.stop(e.message(texts::no_accounts, texts::bad_accounts));
        a.par0 = 0;
        return;
    }
    if (!account) {
        s.ui.message_box({texts::refused, texts::refused_title, platform::Icon::stop});
        log(log_refused);
        a.par0 = 0;
        return;
    }
    // Reached only by an accepted login; after a refusal or an unreadable table these fields keep
    // their earlier values.
    a.naim0 = account->name;
    a.adr0 = account->address;
    a.kod0 = account->code;
    // An account without a postal address leaves the present adrpoh in place, whereas an empty
    // address does overwrite adr0.
    if (!account->postal_address.empty()) a.adrpoh = account->postal_address;
    a.par0 = account->outcome;
}

void register_windows(startup::Session& s) {
    // The factories and checks keep references into kinds, which is valid because that table lives
    // as long as the program.
    for (const Kind& k : kinds) s.windows.add(k.name, [&s, &k] { return identification_window(s, k); });
    s.windows.add("kontr_lpu0", [&s] { return recipient_choice_window(s); });
    // Only the edition's own window is checked at the start, so the account files of the other
    // windows may be absent.
    for (const Kind& k : kinds)
        if (s.edition.identification_window == k.name)
            s.configuration_checks.push_back([&k](startup::Session& session) { return check_accounts(session, k); });
    if (s.edition.identification_window == "kontr_lpu") s.configuration_checks.push_back(check_recipients);
}

}  // namespace identification
