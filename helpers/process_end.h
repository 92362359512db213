#pragma once

/// Signature of the routine through which every program ends itself; it must not return.
/// `abnormal` asks for an abnormal end (as abort does), otherwise the process exits with `status`.
using ProcessEndHandler = void (*)(int status, bool abnormal);

/// Ends the process with exit status `status` through the installed handler.
[[noreturn]] void endProcess(int status);

/// Ends the process abnormally (abort) through the installed handler.
[[noreturn]] void abortProcess();

/// Installs `handler` (nullptr restores the default) and returns the one installed before.
ProcessEndHandler setProcessEndHandler(ProcessEndHandler handler);
