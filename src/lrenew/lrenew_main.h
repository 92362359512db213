#pragma once
// The whole `lrenew` program: its command line, its configuration, its log, the pass and what
// it leaves for monitoring, down to its exit code.

/// The whole `lrenew` program from its arguments to its exit code.
int lrenewMain(int argc, char** argv);
