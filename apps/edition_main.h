#pragma once

// The main program of every edition: the screen, the clock, the folders of
// the installation, the windows of all layers, and the run.
int edition_main(int argc, char** argv, const char* program);
