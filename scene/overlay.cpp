/*
 * Prints the program's state and its help over the picture, in the language that the settings hold
 * at that moment. Status rows and help test the same condition, an active second set with a table
 * that is not empty, so both describe the same set of techniques. Figures are formatted into a
 * shared text buffer and printed before the next one overwrites it. The help comes from two tables
 * of fixed lines, drawn over a darkened panel. The font's texture and the text blending must be
 * set up before these methods run.
 */
#include "scene/scene.h"

#include <cstdio>
#include <cstring>

#include "platform/gl.h"
#include "platform/gl2_lacks.h"
#include "platform/virtual_keys.h"
#include "records/blur_mode_names.h"
#include "records/blur_state.h"
#include "records/key_table.h"
#include "records/second_set.h"
#include "records/settings.h"
#include "scene/format_number.h"

// The 2D overlay over the finished picture: the status rows and the mode's
// name at the top, and while H is held the help panel with the controls.
// Everything lies in the 800 x 600 text space of the font.

namespace {

constexpr int plainGlyphs = 0;
constexpr int boldGlyphs = 1;

// One line of help at its place in the text grid. The row also serves as a key: tint, narrowing
// and the choice of page go by it, so moving a line can change how or whether it is shown.
struct HelpLine {
    int32_t row;
    int32_t column;
    int glyphSet;
    const char* english;
    const char* slovak;
};

constexpr int32_t creditRow = 4;
// sharedWithSecondSet names this row by its number, 26, so the two have to change together.
constexpr int32_t scaledRow = 26;

// The rows left out, such as 14 and 20, are the gaps between groups.
const HelpLine helpLines[] = {
    {3, 15, plainGlyphs, "Program: Ghosttrail", "Program: Ghosttrail"},
    {creditRow, 8, plainGlyphs, "Ghosttrail - six ways to smear motion, side by side",
     "Ghosttrail - sest sposobov rozmazania pohybu vedla seba"},
    {5, 10, plainGlyphs, "Controls:", "Pouzivane klavesy:"},
    {6, 15, boldGlyphs, "space - change way to create blur", "medzernik - meni sposob vytvaranie rozmazania"},
    {7, 15, boldGlyphs, "B - the second set: blur as a camera makes it",
     "B - druha sada: rozmazanie ako z fotoaparatu"},
    {8, 12, boldGlyphs, "Ghosttrail with rendering to texture:", "Ghosttrail pomocou kreslenia do textury:"},
    {9, 15, boldGlyphs, "+ on numeric. - increase fps ghosttrail", "+ na numer. - zvecsuje fps ghosttrail"},
    {10, 15, boldGlyphs, "- on numeric. - decrease fps ghosttrail", "- na numer. - zmensuje fps ghosttrail"},
    {11, 15, boldGlyphs, "0,1,..,9 - set size of texture on 2^key", "0,1,..,9 - nastavuje velkost textury na 2^klavesu"},
    {12, 15, boldGlyphs, "M - increase alpha", "M - zvecsuje alpha"},
    {13, 15, boldGlyphs, "N - decrease alpha", "N - zmensuje alpha"},
    {15, 12, boldGlyphs, "Ghosttrail with more-times rendering:", "Ghosttrail pomocou viacnasobneho kreslenia:"},
    {16, 15, boldGlyphs, "+ on numeric. - increase fps ghosttrail", "+ na numer. - zvecsuje fps ghosttrail"},
    {17, 15, boldGlyphs, "- on numeric. - decrease fps ghosttrail", "- na numer. - zmensuje fps ghosttrail"},
    {18, 15, boldGlyphs, "M - increase count of drawing", "M - zvecsuje pocet kresleni"},
    {19, 15, boldGlyphs, "N - decrease count of drawing", "N - zmensuje pocet kresleni"},
    {21, 15, boldGlyphs, "P - on/off wire frame", "P - zapne/vypne zobrazovanie ciar"},
    {22, 15, boldGlyphs, "L - on/off lighting", "L - zapne/vypne svetlo"},
    {23, 15, boldGlyphs, "T - show texture", "T - zobrazy vytvorenu texturu"},
    {25, 15, boldGlyphs, "WS, AD, XE - rotate object in axis x, y, z", "WS, AD, XE - rotuje objekt podla smerov x, y, z"},
    {scaledRow, 15, boldGlyphs, "W and simultaneously S - stop rotation x, similarly also for y,z axis",
     "W a zaroven S - stop rotacia x, podobne aj pre osi y,z"},
    {28, 15, boldGlyphs, "1. row - FPS, fps ghosttrail, alpha/count of drawing",
     "1. riadok - FPS, fps ghosttrail, alpha/pocet kresleni"},
    {29, 15, boldGlyphs, "2. row - time for copying screen to texture",
     "2. riadok - cas potrebny na skopirovanie do textury"},
    {30, 15, boldGlyphs, "3. row - size of texture", "3. riadok - velkost textury"},
    {31, 15, boldGlyphs, "H - help", "H - help"},
};

// The second set's page: the lines above whose rows this tells apart, and
// these in place of the others.
bool sharedWithSecondSet(int32_t row)
{
    // Title rows and the keys that both pages list. Of the other rows the second page refills 6 to
    // 14 and 28 to 30; 15 to 19 and 23 stay blank there.
    return row <= 5 || row == 21 || row == 22 || row == 25 || row == 26 || row == 31;
}

// No row here may be one that sharedWithSecondSet accepts, or two lines would be printed on top of
// each other.
const HelpLine secondSetHelpLines[] = {
    {6, 15, boldGlyphs, "B - next technique of the second set", "B - dalsia technika druhej sady"},
    {7, 15, boldGlyphs, "space - back to the first three ways", "medzernik - spat k prvym trom sposobom"},
    {8, 12, boldGlyphs, "Blur as a camera's shutter makes it:", "Rozmazanie ako pri uzaverke fotoaparatu:"},
    {9, 15, boldGlyphs, "J - shorter exposure", "J - kratsia expozicia"},
    {10, 15, boldGlyphs, "K - longer exposure", "K - dlhsia expozicia"},
    {11, 15, boldGlyphs, "M - more renderings, more taps", "M - viac kresleni, viac vzoriek"},
    {12, 15, boldGlyphs, "N - fewer renderings, fewer taps", "N - menej kresleni, menej vzoriek"},
    {13, 15, boldGlyphs, "I - smaller tiles of velocity blur", "I - mensie dlazdice rozmazania podla rychlosti"},
    {14, 15, boldGlyphs, "O - larger tiles of velocity blur", "O - vacsie dlazdice rozmazania podla rychlosti"},
    {28, 15, boldGlyphs, "1. row - FPS", "1. riadok - FPS"},
    {29, 15, boldGlyphs, "2. row - exposure, renderings or taps and tiles",
     "2. riadok - expozicia, kreslenia alebo vzorky a dlazdice"},
    {30, 15, boldGlyphs, "3. row - GPU time of the technique's own work",
     "3. riadok - cas GPU vlastnej prace techniky"},
};

// The longest text a status row holds at column 0 at full width.
constexpr size_t statusRowColumns = 72;

const char* modeLabel(BlurMode mode)
{
    const BlurModeName& name = blurModeName(mode);
    return settings.english ? name.english : name.slovak;
}

// The panel darkens the picture under it to 40 %; its lower edge rises
// from y 80 on the left to y 100 at the right edge of the screen.
void drawHelpPanel()
{
    // With texturing on, the font's texture would colour the panel.
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blending keeps 1 - 0.6 of the picture, so a channel of 255 becomes 102.
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    // The corners are in the 800 x 600 space, so no offset may be left in the matrix.
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex2i(80, 80);
    glVertex2i(800, 100);
    glVertex2i(800, 555);
    glVertex2i(80, 555);
    glEnd();
    // Back to the text blending of beginText, on the font's texture.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_TEXTURE_2D);
}

} // namespace

void Scene::drawStatusRows()
{
    // The test for an empty table also guards drawSecondSetRows, which indexes it unchecked.
    if (secondSet.active && !secondSetTable.empty()) {
        drawSecondSetRows();
        return;
    }
    formatNumber4(shownFps, text);
    font->printText(0, 0, text, plainGlyphs);
    formatNumber4(blurFps, text);
    font->printText(10, 0, text, plainGlyphs);

    // Multi-pass shows its number of passes where the other modes show alpha, and leaves rows 1
    // and 2 empty, as it has no copy time or texture size to show.
    if (blurState.mode == BlurMode::MultiPass) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(blurState.passCount));
        font->printText(20, 0, text, plainGlyphs);
    } else {
        formatNumber4(blurState.alpha, text);
        font->printText(20, 0, text, plainGlyphs);
        // The time is kept in seconds: 0.0025 is printed as 2.5 ms. `text` needs room for the unit
        // appended after the number.
        formatNumber4(static_cast<double>(blurState.copyTime) * 1000.0, text);
        std::strcat(text, " ms");
        font->printText(0, 1, text, plainGlyphs);
        // This size is shown with both its sides, the others by a single number.
        if (blurState.textureSize == 1024)
            std::snprintf(text, sizeof text, "1024 x 512");
        else
            std::snprintf(text, sizeof text, "%d", static_cast<int>(blurState.textureSize));
        font->printText(0, 2, text, plainGlyphs);
    }

    font->printText(40, 0, modeLabel(blurState.mode), boldGlyphs);
}

void Scene::drawSecondSetRows()
{
    const bool english = settings.english;
    formatNumber4(shownFps, text);
    font->printText(0, 0, text, plainGlyphs);
    // The same index picks the table entry and the live technique, so both lists must keep the
    // same order and the index must lie within both.
    const TechniqueEntry& entry = secondSetTable[static_cast<size_t>(secondSet.technique)];
    font->printText(40, 0, english ? entry.english : entry.slovak, boldGlyphs);

    const LiveTechnique& live = liveTechniques[static_cast<size_t>(secondSet.technique)];
    // A technique that the context cannot run shows the reason in place of its figures, and the
    // rows end there.
    if (!live.lacks.empty()) {
        font->printText(0, 1, english ? "not available, the GL lacks:" : "nedostupne, GL nema:", plainGlyphs);
        const char* reason = english ? live.lacks.c_str() : slovakLack(live.lacks);
        // A long reason is narrowed to the width of the screen.
        const size_t length = std::strlen(reason);
        // Squeezed in width alone: a reason of 90 characters is printed at 72 / 90 = 0.8 of the
        // normal width and so ends at the screen's edge.
        if (length > statusRowColumns)
            font->printTextScaled(0, 2, reason, plainGlyphs,
                                  static_cast<float>(statusRowColumns) / static_cast<float>(length), 1.0f);
        else
            font->printText(0, 2, reason, plainGlyphs);
        return;
    }

    // A buffer apart from `text`, because snprintf may not read from the buffer it writes to.
    char number[12];
    const TechniqueControls& controls = secondSet.controls;
    formatNumber4(controls.exposure * 1000.0, number);
    std::snprintf(text, sizeof text, "%s %s ms", english ? "exposure" : "expozicia", number);
    font->printText(0, 1, text, plainGlyphs);
    // The technique's own settings, as its table entry names them.
    if (entry.settings == TechniqueSettings::Renderings) {
        std::snprintf(text, sizeof text, "%s %d", english ? "renderings" : "kreslenia", controls.renderings);
        font->printText(20, 1, text, plainGlyphs);
    } else if (entry.settings == TechniqueSettings::TapsAndTiles) {
        // Both languages' formats take the same two ints in the same order; a changed wording has
        // to keep that.
        std::snprintf(text, sizeof text, english ? "taps %d, tiles %d px" : "vzorky %d, dlazdice %d px", controls.taps,
                      controls.tileSize);
        font->printText(20, 1, text, plainGlyphs);
    }
    // Seconds again, shown in milliseconds: 0.004 becomes 4.
    formatNumber4(static_cast<double>(secondSet.gpuTime) * 1000.0, number);
    std::snprintf(text, sizeof text, "GPU %s ms", number);
    font->printText(0, 2, text, plainGlyphs);
}

void Scene::drawHelp()
{
    // The panel comes first so that it darkens the picture and not the words; it also leaves the
    // colour white, which the lines rely on.
    drawHelpPanel();
    const auto print = [this](const HelpLine& line) {
        const char* words = settings.english ? line.english : line.slovak;
        // The tint is for this row alone, so white is put back after it is printed.
        if (line.row == creditRow)
            glColor3f(0.9f, 0.9f, 1.0f);
        // The English sentence has 69 characters and starts at column 15, past the 72 columns that
        // a status row holds; at 0.8 it takes about 55 and ends near column 70. The Slovak one has
        // 54 and fits at full width.
        if (line.row == scaledRow && settings.english)
            font->printTextScaled(line.column, line.row, words, line.glyphSet, 0.8f, 1.0f);
        else
            font->printText(line.column, line.row, words, line.glyphSet);
        if (line.row == creditRow)
            glColor3f(1.0f, 1.0f, 1.0f);
    };
    const bool secondPage = secondSet.active && !secondSetTable.empty();
    // The first page prints this whole table; the second prints its shared rows here and its own
    // lines afterwards.
    for (const HelpLine& line : helpLines)
        if (!secondPage || sharedWithSecondSet(line.row))
            print(line);
    if (secondPage)
        for (const HelpLine& line : secondSetHelpLines)
            print(line);
}
