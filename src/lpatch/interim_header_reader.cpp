// Interim reader of the new list's header until the shared nodelist module provides it.
#include "helpers/env.h"
#include "src/nodelist/nodelist_header.h"

// Reads the first line one byte at a time. State 0 waits for '-'. States 1 and 2 read the day, 3
// waits for ':', and 4 and 5 read the CRC. In state 6, the rest is skipped.
NodelistHeader read_nodelist_header(int fd) {
    NodelistHeader header;
    int state = 0;
    unsigned day = 0, crc = 0;
    for (;;) {
        unsigned char c;
        // End of file or a failed read returns the header with ok left unset.
        if (env().readFile(fd, &c, 1) != 1) return header;
        bool digit = c >= '0' && c <= '9';
        if (c == '\n') {
            // A line feed before any day digit leaves the header not ok.
            if (state < 2) return header;
            header.ok = true;
            header.day = static_cast<std::uint16_t>(day);
            header.has_crc = state >= 5;
            header.crc = header.has_crc ? static_cast<std::uint16_t>(crc) : 0;
            return header;
        }
        switch (state) {
            case 0: if (c == '-') state = 1; break;
            case 1: if (digit) { day = c - '0'; state = 2; } break;
            // '-' and ':' inside a number do not end it, and values wrap to 16 bits. "... 253 :
            // 12345" gives day 253 and crc 12345.
            case 2: if (digit) day = (day * 10 + (c - '0')) & 0xFFFF; else if (c != '-' && c != ':') state = 3; break;
            case 3: if (c == ':') state = 4; break;
            case 4: if (digit) { crc = c - '0'; state = 5; } break;
            case 5: if (digit) crc = (crc * 10 + (c - '0')) & 0xFFFF; else if (c != '-' && c != ':') state = 6; break;
            default: break;
        }
    }
}
