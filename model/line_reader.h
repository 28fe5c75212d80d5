#pragma once

#include <cstddef>
#include <cstdio>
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
// into the C library.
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

    static constexpr size_t blockSize = 64 * 1024;

    bool open = false;
    FILE* file = nullptr;
    std::unique_ptr<char[]> buffer;
    const char* data = nullptr;  // the buffer, or the text held in memory
    size_t begin = 0;            // first byte not handed out yet
    size_t end = 0;              // one past the last byte available
    bool atEnd = false;          // nothing more to read beyond `end`
};
