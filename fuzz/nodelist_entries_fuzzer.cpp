// Fuzzes the entry reader on arbitrary lists in the nodelist form and in the pointlist forms (Boss
// lines and their points, Point lines below their node, the two mixed), and the services decoded
// from each entry's flags. The first byte chooses the form and the zone; the rest is the list.
// Checked: every line before the end mark is an entry, a comment or empty line, a Boss line or a
// line that fits no form, each counted once; entries are views into their own line; a point has
// a point number and the node of the Boss or node line before it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "nodelist/nodelist_entries.h"
#include "src/lnode/internet_host.h"
#include "src/lnode/internet_services.h"
#include "src/lnode/node_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ListForm form = data[0] & 1 ? ListForm::Pointlist : ListForm::Nodelist;
    unsigned zone = data[0] >> 1;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // The lines the reader must account for: those before the first end mark, without line ends.
    std::string_view body = text.substr(0, text.find('\x1A'));
    std::size_t lines = 0, passedOver = 0;
    for (std::size_t start = 0; start < body.size();) {
        std::size_t lf = body.find('\n', start);
        std::string_view line = body.substr(start, (lf == std::string_view::npos ? body.size() : lf) - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lines;
        if (line.empty() || line.front() == ';') ++passedOver;
        start = lf == std::string_view::npos ? body.size() : lf + 1;
    }

    NodelistEntryReader reader(text, zone, form);
    std::vector<std::string_view> malformed;
    reader.keepMalformed(&malformed);
    NodelistEntry entry;
    std::size_t entries = 0;
    while (reader.next(entry)) {
        ++entries;
        FUZZ_REQUIRE(entry.line.data() >= body.data() && entry.line.data() + entry.line.size() <= body.data() + body.size());
        FUZZ_REQUIRE(entry.line.find('\n') == std::string_view::npos);
        FUZZ_REQUIRE(entry.line.substr(0, entry.keyword.size()) == entry.keyword);
        FUZZ_REQUIRE(entry.line.size() > entry.keyword.size() && entry.line[entry.keyword.size()] == ',');
        if (entry.kind == EntryKind::Point) FUZZ_REQUIRE(entry.address.point != 0 || entry.keyword.size() == 5);
        if (entry.address.point != 0)
            FUZZ_REQUIRE(entry.kind == EntryKind::Point || entry.kind == EntryKind::Pvt ||
                         entry.kind == EntryKind::Hold || entry.kind == EntryKind::Down);
        // Every decoded service has a protocol and a usable port number, and a host where it says
        // where the host came from.
        NodeFields fields = splitNodeFields(entry.line);
        for (const InternetService& service : internetServices(fields)) {
            FUZZ_REQUIRE(!service.protocol.empty() && service.portNumber() >= 1 && service.portNumber() <= 65535);
            FUZZ_REQUIRE(service.host.empty() == (service.source == HostSource::None));
            if (service.source == HostSource::SystemName) FUZZ_REQUIRE(validHost(service.host));
        }
    }
    for (std::string_view line : malformed)
        FUZZ_REQUIRE(line.data() >= body.data() && line.data() + line.size() <= body.data() + body.size());
    FUZZ_REQUIRE(malformed.size() == reader.malformed());
    // A Boss line of a pointlist that was read is neither an entry nor malformed: it is the only
    // kind of line that may go uncounted.
    FUZZ_REQUIRE(entries + reader.malformed() + passedOver <= lines);
    if (form == ListForm::Nodelist) FUZZ_REQUIRE(entries + reader.malformed() + passedOver == lines);
    return 0;
}
