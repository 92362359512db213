/*
 * Installs handlers that only record the first stop signal in a flag read by stopSignalReceived,
 * and sets PIPE and XFSZ to be ignored.
 */
#include "helpers/stop_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t received = 0;
bool installed = false;

extern "C" void noteStopSignal(int signal) {
    // Only the first signal is kept; a later one does not replace it, so the reported cause stays
    // the one that began the stop.
    if (received == 0) received = signal;
}

void ignoreSignal(int signal) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(signal, &ignore, nullptr);
}

}  // namespace

void installStopSignals() {
    struct sigaction note {};
    note.sa_handler = noteStopSignal;
    sigemptyset(&note.sa_mask);
    note.sa_flags = 0;  // no SA_RESTART: a blocking wait returns and looks
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &note, nullptr);
    ignoreSignal(SIGPIPE);
    ignoreSignal(SIGXFSZ);
    installed = true;
}

void ignoreFileSizeSignal() { ignoreSignal(SIGXFSZ); }

bool stopSignalsInstalled() { return installed; }

int stopSignalReceived() { return received; }

const char* signalName(int signal) {
    switch (signal) {
        case SIGTERM: return "TERM";
        case SIGHUP: return "HUP";
        case SIGINT: return "INT";
        // Any other number yields "another", never null.
        default: return "another";
    }
}
