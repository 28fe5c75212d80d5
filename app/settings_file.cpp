#include "app/settings_file.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/files.h"

// A settings file is a few lines. Only its first megabyte is read, so a file
// that grows without end cannot hold up the start; a line that the limit
// cuts is dropped, since its start alone could read as another value
// ("width=640" cut to "width=64"). Below the limit a line is read whole,
// however long: a piece of it read as a line of its own would let a setting
// inside a comment take effect, or spaces cut a number.
constexpr size_t maxSettingsBytes = size_t{1} << 20;

// A decimal integer: a sign, digits up to the first other character; no
// digits reads as 0. Out-of-range values are clamped, so an absurd size
// reaches the window as an absurd size, not as garbage.
static int32_t readInteger(const std::string& text)
{
    // strtoll would also skip leading white space such as a carriage return.
    const char first = text.empty() ? '\0' : text[0];
    if (first != '+' && first != '-' && !std::isdigit(static_cast<unsigned char>(first)))
        return 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

static void splitKeyValue(const char* line, std::string& key, std::string& value)
{
    bool inValue = false;
    for (const char* c = line; *c != '\0' && *c != '\n' && *c != '/'; ++c) {
        if (*c == ' ' || *c == '\t')
            continue;
        if (*c == '=') {
            inValue = true;
            continue;
        }
        (inValue ? value : key) += *c;
    }
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

// One line with its line feed, taking at most `left` bytes, counted whatever
// they hold (NUL bytes included).
static bool readLine(FILE* file, std::string& line, size_t& left)
{
    line.clear();
    while (left > 0) {
        const int c = std::getc(file);
        if (c == EOF)
            break;
        --left;
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return !line.empty();
}

// The line is read as text: a NUL byte ends it, as it ends what fgets reads.
static void applyLine(const char* line, Settings& into, bool& askFullscreen)
{
    std::string key;
    std::string value;
    splitKeyValue(line, key, value);

    if (key == "width") {
        into.width = readInteger(value);
    } else if (key == "height") {
        into.height = readInteger(value);
    } else if (key == "colorbit") {
        into.colorBits = readInteger(value);
    } else if (key == "fullscreen") {
        switch (value.empty() ? '\0' : value[0]) {
        case 'A': case 'a': case 'Y': case 'y':
            into.fullscreen = true;
            break;
        case 'M': case 'm':
            askFullscreen = true;
            break;
        case 'N': case 'n':
            into.fullscreen = false;
            break;
        default:
            break;
        }
    } else if (key == "language") {
        const int32_t language = readInteger(value);
        if (language == 0)
            into.english = true;
        else if (language == 1)
            into.english = false;
    }
}

bool readSettingsStream(FILE* file, Settings& into)
{
    bool askFullscreen = false;
    std::string line;
    size_t left = maxSettingsBytes;
    while (left > 0 && readLine(file, line, left)) {
        const bool cutByTheLimit = left == 0 && line.back() != '\n' && std::getc(file) != EOF;
        if (cutByTheLimit)
            break;
        applyLine(line.c_str(), into, askFullscreen);
    }
    // A file that cannot be read counts as missing.
    if (std::ferror(file))
        askFullscreen = true;

    if (into.width == 0)
        into.width = 800;
    if (into.height == 0)
        into.height = 600;
    if (into.colorBits == 0)
        into.colorBits = 16;
    return askFullscreen;
}

bool readSettingsFile(const char* path, Settings& into)
{
    FILE* file = openFileForReading(path);
    if (!file)
        return true;
    const bool askFullscreen = readSettingsStream(file, into);
    std::fclose(file);
    return askFullscreen;
}

bool readSettings() { return readSettingsFile(settingsPath, settings); }
