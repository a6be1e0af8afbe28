/*
 * Starts the shared main program as the edition named pr_oms_smo_foms.
 */
#include "edition_main.h"

int main(int argc, char** argv) { return edition_main(argc, argv, "pr_oms_smo_foms"); }
