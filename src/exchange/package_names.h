#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// The package a medical organisation sends: "OMS_" + the insurer + "_" + the
// organisation, or "OMS_088_" + the organisation for the fund; nullopt for a
// recipient without a name form. Without ".ZIP".
std::optional<std::string> lpu_package_name(std::string_view kod_fil, std::string_view kod0);
// The package an insurer sends to the fund: "OMS_088_0" + its code.
std::optional<std::string> smo_package_name(std::string_view kod_fil);

// The received file's name as the rules read it: the last component of the
// chosen path, in one of the three forms "OMS_RR_OO.ZIP", "OMS_088_OO.ZIP"
// and "OMS_088_0SS.ZIP" (the "0" in its place); nullopt for any other shape.
std::optional<std::string> bare_name(std::string_view path);

// Characters of a bare name by position, counted from 1 ("" beyond its end);
// characters, not bytes: a code may hold Cyrillic letters.
std::string at(std::string_view name, std::size_t position, std::size_t count);

// The organisation code that the name carries (the sender), and the payer
// it is addressed to ("WW" for "088").
std::string sender_of(std::string_view name);
std::string payer_of(std::string_view name);

// The receivers' name rules: nullopt when the name is taken, else the
// refusal's text (the name already joined to it).
std::optional<std::string> rule_a(std::string_view name, std::string_view recipient, std::string_view organisation);
std::optional<std::string> rule_b(std::string_view name, std::string_view insurer);
std::optional<std::string> rule_c(std::string_view name);
std::optional<std::string> rule_d(std::string_view name);
std::optional<std::string> rule_of_second_fund_loader(std::string_view name);
// The name of the organisation's own package for the fund, and no other.
std::optional<std::string> rule_own_to_fund(std::string_view name, std::string_view organisation);

}  // namespace exchange
