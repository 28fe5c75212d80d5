#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

// One line as LineReader hands it out: the characters before the line end
// (a CR right before the LF belongs to the line end). The text points into
// the reader's buffer and is valid until the next read.
struct TextLine {
    const char* text = nullptr;
    size_t length = 0;
};

// Hands out a text file, or text held in memory, line by line exactly as
// fgets(buffer, room + 1, file) does on a file opened in text mode: a line
// ends at LF, CR LF reads as LF, and at most `room` characters, the line end
// counting as one, are taken; the rest is handed out as the following line.
// Files are read in large blocks, so a line costs a short scan and no call
// into the C library; the scan is inline, as it is most of a line's cost.
class LineReader {
public:
    LineReader() = default;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();

    // Opens the file for reading; false when it cannot be opened.
    bool openFile(const char* path);
    // Reads from the text, which must outlive the reading.
    void openMemory(std::string_view text);
    bool isOpen() const { return open; }
    // Closes the file and releases the buffer; harmless when closed.
    void close();

    // The next line with room for `room` characters (1 to maxRoom). False
    // at the end of the text, after a read error, or when closed.
    bool readLine(size_t room, TextLine& line);

    static constexpr size_t maxRoom = 99;

private:
    // Makes at least `wanted` bytes available from `begin`, unless the file
    // ends first.
    void fill(size_t wanted);
    static const char* findLineFeed(const char* from, const char* to);

    static constexpr size_t blockSize = 64 * 1024;

    bool open = false;
    FILE* file = nullptr;
    std::unique_ptr<char[]> buffer;
    const char* data = nullptr;  // the buffer, or the text held in memory
    size_t begin = 0;            // first byte not handed out yet
    size_t end = 0;              // one past the last byte available
    bool atEnd = false;          // nothing more to read beyond `end`
};

inline bool LineReader::readLine(size_t room, TextLine& line)
{
    if (!open)
        return false;
    room = room < 1 ? 1 : room > maxRoom ? maxRoom : room;
    // One more byte than the room: a CR that turns out to precede the LF
    // does not count.
    if (end - begin <= room && !atEnd)
        fill(room + 1);
    const size_t available = end - begin;
    if (available == 0)
        return false;

    const char* start = data + begin;
    const char* const scanEnd = start + (available < room + 1 ? available : room + 1);
    const char* lf = findLineFeed(start, scanEnd);
    if (lf != scanEnd) {
        size_t length = static_cast<size_t>(lf - start);
        const bool crlf = length > 0 && lf[-1] == '\r';
        if (crlf)
            --length;
        // The line with its line end fits the room.
        if (length + 1 <= room) {
            line = {start, length};
            begin += static_cast<size_t>(lf - start) + 1;
            return true;
        }
    }
    // Too long, or the last line of a text without a final LF: take what
    // fits. Those characters hold no line end, so none is a CR of CR LF.
    const size_t length = available < room ? available : room;
    line = {start, length};
    begin += length;
    return true;
}

// The first LF in [from, to), or `to`. Lines are short: eight bytes at a time
// find their end sooner than memchr, which costs more to start than a line
// takes to scan.
inline const char* LineReader::findLineFeed(const char* from, const char* to)
{
    constexpr uint64_t lowBits = 0x7F7F7F7F7F7F7F7F;
    constexpr uint64_t lineFeeds = 0x0A0A0A0A0A0A0A0A;
    for (; to - from >= 8; from += 8) {
        uint64_t word;
        std::memcpy(&word, from, sizeof word);
        // The top bit of each byte of `zero` is set exactly when that byte
        // of `word` is an LF; no carry crosses between the bytes.
        const uint64_t x = word ^ lineFeeds;
        const uint64_t zero = ~(((x & lowBits) + lowBits) | x | lowBits);
        if (zero != 0) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(zero) : std::countl_zero(zero);
            return from + bit / 8;
        }
    }
    while (from != to && *from != '\n')
        ++from;
    return from;
}
