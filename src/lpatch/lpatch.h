#pragma once
// The differ: applies one nodediff to one nodelist.

/// Runs the differ with its command line ([-n] [-d] LIST DIFF) and returns its exit code: 0 when
/// the new list was written, verified and every requested deletion succeeded, else 8.
int lpatchMain(int argc, char** argv);
