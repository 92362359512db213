#pragma once
// The signals that stop a run (TERM, HUP, INT): they are noted, not acted on at once, so that the
// run can end its child, clean up and say how it ended; and the signals that must not end it
// silently (PIPE, XFSZ), ignored so that the failed write reports its error.

/// Notes TERM, HUP and INT instead of dying of them (system calls they interrupt are not
/// restarted, so a wait notices at once) and ignores PIPE and XFSZ.
void installStopSignals();

/// Ignores XFSZ, so that a write beyond the file size limit fails with "File too large" and is
/// reported like any failed write instead of ending the process silently.
void ignoreFileSizeSignal();

/// Whether installStopSignals() was called.
bool stopSignalsInstalled();

/// The first stop signal received since installStopSignals(), 0 while none was.
int stopSignalReceived();

/// The name of stop signal `signal` as a user writes it to kill(1): "TERM", "HUP" or "INT".
const char* signalName(int signal);
