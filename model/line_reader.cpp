#include "model/line_reader.h"

#include <cstring>

#include "platform/files.h"

LineReader::~LineReader() { close(); }

bool LineReader::openFile(const char* path)
{
    close();
    // Binary: the reader turns CR LF into LF itself, and a C library that
    // translates text files would do it a second time (and stop at Ctrl-Z).
    file = openFileForReading(path);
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
