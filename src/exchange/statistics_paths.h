#pragma once
#include "startup/session.h"

namespace exchange {

// The fund's window zagr_st_nr_tfoms: the paths of its outside statistics
// files, kept in the settings record prom_izm that the fund's analyses read.
// Its load buttons only say that those loads are closed.
void register_statistics_paths(startup::Session& s);

}  // namespace exchange
