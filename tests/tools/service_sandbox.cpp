// service_sandbox: runs a command under what the packaged lrenew service asks of systemd, for
// tests on machines where no systemd runs services: no network (a network namespace of its own),
// every file system read-only but the directories named writable, a /tmp and a /dev/shm of its
// own (as the service's private /tmp and devices are) in which the directories named readable
// stay in their places (the programs under test may be built under /tmp), no capabilities and no way to
// gain them, and a system-call allow list (the names in a file, one a line, as the test expanded
// the service's SystemCallFilter= with systemd-analyze) under which other calls fail with EPERM,
// sockets are local ones only and no memory is both writable and executable.
//
//   service_sandbox --syscalls FILE [--writable DIR]... [--readable DIR]... -- COMMAND [ARG]...
//
// Needs root (CAP_SYS_ADMIN) for the namespaces; exits 125 when it cannot set the sandbox up.

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "service_sandbox: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(125);
}

void check(bool ok, const std::string& what) {
    if (!ok) fail(what);
}

// Every mount read-only, /tmp and /dev/shm empty and of its own (as the service's private /tmp
// and devices are), and the directories kept (cloned before, so they may lie under /tmp) in their
// places, the writable ones writable.
struct Kept {
    std::string dir;
    bool writable;
};

void readOnlyBut(const std::vector<Kept>& kept) {
    check(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0, "making mounts private");
    mount_attr readOnly{};
    readOnly.attr_set = MOUNT_ATTR_RDONLY;
    std::vector<int> clones;
    for (const Kept& k : kept) {
        clones.push_back(open_tree(AT_FDCWD, k.dir.c_str(), OPEN_TREE_CLONE | AT_RECURSIVE));
        check(clones.back() >= 0, "cloning " + k.dir);
        if (!k.writable)
            check(mount_setattr(clones.back(), "", AT_EMPTY_PATH | AT_RECURSIVE, &readOnly, sizeof readOnly) == 0,
                  "making " + k.dir + " read-only");
    }
    check(mount_setattr(AT_FDCWD, "/", AT_RECURSIVE, &readOnly, sizeof readOnly) == 0, "making / read-only");
    for (const char* own : {"/tmp", "/dev/shm"})
        check(mount("tmpfs", own, "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") == 0, std::string("mounting ") + own);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        std::error_code ignored;
        std::filesystem::create_directories(kept[i].dir, ignored);  // under the new /tmp
        check(move_mount(clones[i], "", AT_FDCWD, kept[i].dir.c_str(), MOVE_MOUNT_F_EMPTY_PATH) == 0,
              "mounting " + kept[i].dir);
        ::close(clones[i]);
    }
}

// No capabilities now, none in the bounding set, none to gain through an executable.
void dropPrivileges() {
    for (int cap = 0; cap <= CAP_LAST_CAP; ++cap) check(prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) == 0, "dropping a capability");
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
    check(syscall(SYS_capset, &header, none) == 0, "clearing the capabilities");
    check(prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0, "setting no new privileges");
}

void allow(scmp_filter_ctx filter, int call, std::vector<scmp_arg_cmp> conditions = {}) {
    int rc = seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, call, static_cast<unsigned>(conditions.size()),
                                    conditions.empty() ? nullptr : conditions.data());
    errno = -rc;
    check(rc == 0, "adding a system call rule");
}

// The filter of the allow list in `file`; the calls a memory mapping makes writable and
// executable at once, and sockets of other families than AF_UNIX, are not allowed whatever the
// list says.
scmp_filter_ctx systemCallFilter(const std::string& file) {
    std::ifstream names(file);
    check(names.good(), "reading " + file);
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    check(filter != nullptr, "starting the filter");
    const scmp_datum_t writeExec = PROT_WRITE | PROT_EXEC;
    for (std::string name; std::getline(names, name);) {
        int call = seccomp_syscall_resolve_name(name.c_str());
        if (call == __NR_SCMP_ERROR) continue;  // a call of another architecture or kernel
        if (name == "mmap" || name == "mmap2") {
            for (scmp_datum_t bits : {scmp_datum_t{0}, scmp_datum_t{PROT_WRITE}, scmp_datum_t{PROT_EXEC}})
                allow(filter, call, {SCMP_A2(SCMP_CMP_MASKED_EQ, writeExec, bits)});
        } else if (name == "mprotect" || name == "pkey_mprotect") {
            allow(filter, call, {SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)});
        } else if (name == "shmat") {
            allow(filter, call, {SCMP_A2(SCMP_CMP_MASKED_EQ, SHM_EXEC, 0)});
        } else if (name == "socket") {
            allow(filter, call, {SCMP_A0(SCMP_CMP_EQ, AF_UNIX)});
        } else {
            allow(filter, call);
        }
    }
    return filter;
}

}  // namespace

int main(int argc, char** argv) {
    std::string syscalls;
    std::vector<Kept> kept;  // in the order given: a directory inside another comes after it
    int i = 1;
    for (; i + 1 < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
        if (std::strcmp(argv[i], "--syscalls") == 0)
            syscalls = argv[i + 1];
        else if (std::strcmp(argv[i], "--writable") == 0 || std::strcmp(argv[i], "--readable") == 0)
            kept.push_back({argv[i + 1], argv[i][2] == 'w'});
        else
            break;
    }
    if (syscalls.empty() || i + 1 >= argc || std::strcmp(argv[i], "--") != 0) {
        std::fprintf(stderr, "usage: service_sandbox --syscalls FILE [--writable DIR]... [--readable DIR]... -- COMMAND [ARG]...\n");
        return 125;
    }
    scmp_filter_ctx filter = systemCallFilter(syscalls);
    check(unshare(CLONE_NEWNS | CLONE_NEWNET) == 0, "entering namespaces of its own");
    readOnlyBut(kept);
    dropPrivileges();
    int rc = seccomp_load(filter);
    errno = -rc;
    check(rc == 0, "loading the filter");
    execvp(argv[i + 1], argv + i + 1);
    fail(std::string("running ") + argv[i + 1]);
}
