#pragma once

/// Runs the checker on its command line (nodelist file names) and returns its exit code, the
/// highest of the files': 0 CRC correct, 4 no checksum in the header, 8 usage or file error, 16
/// CRC mismatch.
int lcheckMain(int argc, char** argv);
