#pragma once
// The settings a run takes from its environment (LRENEW_* variables): how long to wait for another
// run, how long a child may run, how large a file from outside may be.

#include <cstdint>
#include <optional>
#include <string>

/// Seconds a run waits for another run's pass when LRENEW_LOCK_WAIT does not say otherwise.
inline constexpr unsigned kDefaultLockWaitSeconds = 600;
/// Seconds a child may run when LRENEW_CHILD_TIMEOUT does not say otherwise.
inline constexpr unsigned kDefaultChildTimeoutSeconds = 600;
/// Bytes an update file or unpacked file may hold, and all files a pass copies or unpacks
/// together, when LRENEW_SIZE_LIMIT does not say otherwise.
inline constexpr std::uint64_t kDefaultSizeLimit = std::uint64_t{256} << 20;
/// The most seconds LRENEW_LOCK_WAIT and LRENEW_CHILD_TIMEOUT may give.
inline constexpr unsigned kMostSeconds = 1000000;

/// Why a set LRENEW_* variable cannot be used ("LRENEW_SIZE_LIMIT='...' is ..."), or none when
/// every one can: a value that cannot be read or does not fit is refused, never wrapped.
std::optional<std::string> refusedSetting();

/// LRENEW_LOCK_WAIT in seconds (a whole number), else kDefaultLockWaitSeconds.
unsigned lockWaitSeconds();

/// LRENEW_CHILD_TIMEOUT in seconds (a whole number, 0 for none), else kDefaultChildTimeoutSeconds.
unsigned childTimeoutSeconds();

/// LRENEW_SIZE_LIMIT in bytes (a whole number with an optional K, M or G for binary multiples;
/// 0 for none), else kDefaultSizeLimit.
std::uint64_t sizeLimit();
