// The internet services decoded from a node's flags: every flag form the real lists carry (a flag
// alone, with a port, with a host, with both; INA and IP hosts; the system name as host; flags in
// lower case), and over every real list, each service's host and port put back give what its
// flag wrote.

#include <gtest/gtest.h>

#include <filesystem>

#include "nodelist/list_bytes.h"
#include "nodelist/nodelist_entries.h"
#include "src/lnode/internet_services.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

namespace {

/// "protocol host port source" for each service of `line`, joined by " | ".
std::string decoded(const std::string& line) {
    std::string text;
    for (const InternetService& s : internetServices(splitNodeFields(line))) {
        if (!text.empty()) text += " | ";
        text += std::string(s.protocol) + " " + (s.host.empty() ? "-" : s.host) + " " + std::to_string(s.portNumber()) +
                " " + hostSourceName(s.source);
    }
    return text;
}

TEST(InternetServices, EveryFlagFormOfTheRealLists) {
    const char* const node = ",101,The_BBS,Ramsgate_UK,Sysop_Name,Unpublished,9600,";
    struct Case {
        std::string flags;
        std::string services;
    } cases[] = {
        {"CM,ITN,INA:bbs.erb.pw,IBN,U,MY", "telnet bbs.erb.pw 23 INA | binkp bbs.erb.pw 24554 INA"},
        {"ICM,INA:hub.uk.zt.erb.pw,IBN:24556", "binkp hub.uk.zt.erb.pw 24556 INA"},
        {"CM,ITN:1337,INA:bbs.retro32.com,IBN", "telnet bbs.retro32.com 1337 INA | binkp bbs.retro32.com 24554 INA"},
        {"XA,ITN,IBN:wpusa.dynip.com,IVM", "telnet - 23 none | binkp wpusa.dynip.com 24554 flag | vmodem - 3141 none"},
        {"IBN:cpugod.synchro.net:3141", "binkp cpugod.synchro.net 3141 flag"},
        {"IBN:crystalp.synchro.net,IBN", "binkp crystalp.synchro.net 24554 flag | binkp - 24554 none"},
        {"MO,IBN,INA:1.fido6056.int.ru:8081", "binkp 1.fido6056.int.ru 24554 INA"},  // INA names no port
        {"ICM,ITN:3141,INA:ftn.wabusa.com,IBN:24555,IFC,IP", "telnet ftn.wabusa.com 3141 INA | binkp ftn.wabusa.com 24555 INA | ifcico ftn.wabusa.com 60179 INA"},
        {"XX,IFT,ITN,ITN:24,IFC:199,IBN:200", "ftp - 21 none | telnet - 23 none | telnet - 24 none | ifcico - 199 none | binkp - 200 none"},
        {"IBN,IP:10.1.2.3", "binkp 10.1.2.3 24554 IP"},
        {"CM,INA:irex.hdcbbs.com,ibn", "binkp irex.hdcbbs.com 24554 INA"},
        {"IBN:[2001:db8::1]:24555,ITN:[2001:db8::2]", "binkp [2001:db8::1] 24555 flag | telnet [2001:db8::2] 23 flag"},
        {"IBN:2001:db8::1", "binkp 2001:db8::1 24554 flag"},  // no brackets: all of it is the host
        {"IBN:host.example.org:notaport,IBN:h.example.org:0", "binkp host.example.org 24554 flag | binkp h.example.org 24554 flag"},
        {"CM,XA,V34", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(decoded(node + c.flags), c.services);
    }
    // The system name is the host where the list puts one there, and only then.
    EXPECT_EQ(decoded("Pvt,499,murphys.se,Vasteras,Sysop,-Unpublished-,300,IBN"), "binkp murphys.se 24554 system name");
    EXPECT_EQ(decoded("Pvt,106,-.sOUNDGARDEn.-,Zoetermeer,Sysop,-Unpublished-,9600,CM,ITN,INA,IBN"),
              "telnet - 23 none | binkp - 24554 none");
    EXPECT_EQ(decoded(",1,Crystal_Peak,Pine_City,Sysop,-Unpublished-,300,IBN"), "binkp - 24554 none");
}

TEST(InternetServices, WhatAFlagWroteComesBackOnEveryRealList) {
    std::optional<std::string> real = testing_support::realWorldDir();
    if (!real) LKIT_SKIP_UNLESS_REQUIRED("realdata", "no real-world data");
    std::size_t services = 0, withHost = 0, withPort = 0;
    for (const auto& file : std::filesystem::directory_iterator(*real + "/tqwnet/lists")) {
        std::optional<ListBytes> bytes = readListBytes(file.path().string());
        ASSERT_TRUE(bytes);
        NodelistEntryReader reader(bytes->text());
        NodelistEntry entry;
        while (reader.next(entry)) {
            NodeFields fields = splitNodeFields(entry.line);
            std::vector<std::string> written;
            fields.eachFlag([&](std::string_view flag) {
                if (!serviceProtocol(flag.substr(0, flag.find(':'))).empty()) written.emplace_back(flag);
                return true;
            });
            std::vector<InternetService> decodedServices = internetServices(fields);
            ASSERT_EQ(decodedServices.size(), written.size()) << entry.line;
            for (std::size_t i = 0; i < written.size(); ++i) {
                const InternetService& s = decodedServices[i];
                std::string back(s.flag);
                if (s.source == HostSource::Flag) back += ":" + s.host;
                if (!s.port.empty()) back += ":" + s.port;
                EXPECT_EQ(back, written[i]) << entry.line;
                ++services;
                withHost += s.source != HostSource::None;
                withPort += !s.port.empty();
            }
        }
    }
    // The lists hold thousands of each form.
    EXPECT_GT(services, 30000u);
    EXPECT_GT(withHost, 20000u);
    EXPECT_GT(withPort, 5000u);
}

}  // namespace
