/*
 * Finds the process that holds the kernel lock on a file by matching the file's device and inode
 * against the lines of /proc/locks, and describes it with its pid and, when the system tells, how
 * long it has run, formatted by durationText.
 */
#include "src/lrenew/lock_holder.h"

#include <sys/sysmacros.h>

#include <cstdio>
#include <optional>

#include "helpers/env.h"

std::string durationText(long seconds) {
    if (seconds < 60) return std::to_string(seconds) + " s";
    if (seconds < 3600) return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
    // Hours and whole minutes only, seconds dropped: 3725 gives "1 h 2 min", 125 gives "2 min 5
    // s".
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min";
}

std::string lockHolder(const std::string& path) {
    std::optional<FileStatus> st = env().status(path);
    if (!st) return std::string();
    std::FILE* locks = env().openStream("/proc/locks", "r");
    if (!locks) return std::string();
    // Each line: "N: FLOCK  ADVISORY  WRITE PID MAJOR:MINOR:INODE START END" (hexadecimal device
    // numbers); blocked waiters are listed with "->" and are not holders.
    long holder = -1;
    char line[512];
    // The scan stops at the first matching holder; an unreadable or absent /proc/locks, or no
    // match, leaves holder at -1 and yields "".
    while (holder < 0 && std::fgets(line, sizeof line, locks)) {
        long pid = 0;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        char arrow[4] = "";
        // A waiter line has "->" right after "N: "; the bracket set matches only dashes, so any
        // line whose next word starts with '-' is skipped.
        if (std::sscanf(line, "%*d: %3[-]", arrow) == 1) continue;
        if (std::sscanf(line, "%*d: %*s %*s %*s %ld %x:%x:%llu", &pid, &major, &minor, &inode) != 4) continue;
        // /proc/locks splits the device into major and minor, so the file's device number is split
        // the same way before comparing.
        if (major == gnu_dev_major(st->device) && minor == gnu_dev_minor(st->device) && inode == st->inode)
            holder = pid;
    }
    std::fclose(locks);
    if (holder < 0) return std::string();
    std::string text = "process " + std::to_string(holder);
    if (std::optional<long> seconds = env().processRunningSeconds(holder))
        text += ", running for " + durationText(*seconds);
    return text;
}
