#pragma once
// lnode: the suite's nodelists, read for people and programs.

/// Runs lnode with its command line; the exit status.
int lnodeMain(int argc, char** argv);
