#pragma once
// The meshconfig program: from its command line to its exit status.

/// Runs meshconfig with `argv`; returns the exit status (0, 1, 64, 66, 69, 74 or 78).
int meshconfigMain(int argc, char** argv);
