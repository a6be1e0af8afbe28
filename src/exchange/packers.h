#pragma once
#include "startup/session.h"

#include <string>
#include <vector>

namespace exchange {

// The packers: the report of the working tables in areas 1-3 as a package
// in the folder named in per6 of prom_izm, written and read back before it
// is called done; the medical organisation's also keeps a local archive copy
// of its store.
void run_packer(startup::Session& s, const std::string& name);
const std::vector<std::string>& packer_names();

// The index files of the three stores (areas 4-6) written anew where they
// stand, each table saying so, and each one's first order controlling again.
void reindex_store(startup::Session& s);

}  // namespace exchange
