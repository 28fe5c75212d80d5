#include "model/line_reader.h"

#include <cstring>

LineReader::~LineReader() { close(); }

bool LineReader::openFile(const char* path)
{
    close();
    // Binary: the reader turns CR LF into LF itself, and a C library that
    // translates text files would do it a second time (and stop at Ctrl-Z).
    file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    // The blocks go straight into our buffer, not through the stream's.
    std::setvbuf(file, nullptr, _IONBF, 0);
    buffer = std::make_unique<char[]>(blockSize);
    data = buffer.get();
    begin = end = 0;
    atEnd = false;
    open = true;
    return true;
}

void LineReader::openMemory(std::string_view text)
{
    close();
    data = text.data();
    begin = 0;
    end = text.size();
    atEnd = true;
    open = true;
}

void LineReader::close()
{
    if (file != nullptr)
        std::fclose(file);
    file = nullptr;
    buffer.reset();
    data = nullptr;
    begin = end = 0;
    atEnd = true;
    open = false;
}

void LineReader::fill(size_t wanted)
{
    char* bytes = buffer.get();
    std::memmove(bytes, bytes + begin, end - begin);
    end -= begin;
    begin = 0;
    while (end < blockSize) {
        const size_t got = std::fread(bytes + end, 1, blockSize - end, file);
        end += got;
        if (got == 0) {
            // End of file or a read error: either way nothing more comes.
            atEnd = true;
            return;
        }
        if (end >= wanted)
            return;
    }
}

bool LineReader::readLine(size_t room, TextLine& line)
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

    // Lines are short: a plain loop finds their end sooner than memchr.
    const char* start = data + begin;
    const char* const scanEnd = start + (available < room + 1 ? available : room + 1);
    const char* lf = start;
    while (lf != scanEnd && *lf != '\n')
        ++lf;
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
