// Writes the configuration of a large hub for the configuration-loading benchmark: LINKS links
// (after a link defaults block) and AREAS echo areas with five subscriptions each, every
// hundredth area subscribing every link by the mask 2:*/*, then a few file areas.
//
//   make_hub_config DIR LINKS AREAS     (writes DIR/hub.cfg; message bases under DIR/msg)

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string linkAddress(unsigned long i) {
    return "2:" + std::to_string(5000 + i / 100) + "/" + std::to_string(i % 100 + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: make_hub_config DIR LINKS AREAS\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    const unsigned long links = std::strtoul(argv[2], nullptr, 10);
    const unsigned long areas = std::strtoul(argv[3], nullptr, 10);
    std::FILE* out = std::fopen((dir + "/hub.cfg").c_str(), "w");
    if (!out || links == 0) {
        std::perror("make_hub_config");
        return 1;
    }
    std::fprintf(out,
                 "name Benchmark Hub\nsysop Jane Doe\naddress 2:5020/1\naddress 2:5020/1.1\n"
                 "publicgroup FIDO,LOCAL\npack zip zip -9 $a $f\n"
                 "linkdefaults\npacker zip\nlevel 100\nechomailflavour hold\nlinkdefaults end\n");
    for (unsigned long i = 0; i < links; ++i) {
        std::fprintf(out, "link Link number %lu\naka %s\npassword pw%06lu\n", i,
                     linkAddress(i).c_str(), i);
        if (i % 10 == 0) std::fprintf(out, "ouraka 2:5020/1.1\noptgrp LOCAL\n");
    }
    for (unsigned long a = 0; a < areas; ++a) {
        std::fprintf(out, "echoarea FIDO.AREA.%06lu %s/msg/area%06lu -b squish -g %s -d \"Area %lu\"",
                     a, dir.c_str(), a, a % 3 ? "FIDO" : "LOCAL", a);
        if (a % 100 == 99) {
            std::fprintf(out, " 2:*/*\n");
            continue;
        }
        for (unsigned long k = 0; k < 5; ++k)
            std::fprintf(out, " %s%s", linkAddress((a * 7 + k * 131) % links).c_str(),
                         k == 0 ? " -def" : "");
        std::fputc('\n', out);
    }
    for (unsigned long f = 0; f < areas / 100; ++f)
        std::fprintf(out, "filearea FILES.%06lu %s/files/%06lu -g FIDO %s %s\n", f, dir.c_str(), f,
                     linkAddress(f % links).c_str(), linkAddress((f + 1) % links).c_str());
    return std::fclose(out) == 0 ? 0 : 1;
}
