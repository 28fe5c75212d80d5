#!/usr/bin/env bash
# The keys a user presses, each seen on the captures the program writes on F:
# Space through the three blur modes and back, M and N in the modes that
# use them differently, a digit for the texture size, then on a model that
# has stopped turning H, Ctrl+L, L and P, each switched on and off again.
set -uo pipefail
source "$(dirname "$0")/session.sh"
program=$1
source_dir=$2

# A with D and X with E stop the turning. X cannot let both keys of a pair
# go at the same instant, and a frame that sees one still held leaves a
# small speed behind; so the model is stopped until two captures half a
# second apart match.
stop_turning() {
    for _ in 1 2 3 4 5; do
        hold 0.3 a d x e
        capture still
        sleep 0.5
        capture still_again
        /usr/bin/python3 "$here/capture_check.py" same picture still still_again >/dev/null 2>&1 && return 0
    done
    fail "the model still turned after five stops"
}

enter_scratch "$source_dir"
start_program "$program"
focus_program

# The model turns; a second of it leaves a trail in every mode.
sleep 1
capture texture
press space
sleep 1
capture texture_on_top
press space
sleep 1
capture passes

check lit status texture texture_on_top passes
check differ label texture texture_on_top
check differ label texture_on_top passes
check differ label passes texture
# The first mode shows only the small texture stretched over the window;
# the second draws the model sharp on top; the third smears the model's
# outer parts over its last rotations and keeps the middle sharp.
check sharper texture_on_top passes
check sharper passes texture
# Copy time and texture size mean nothing without a texture.
check lit rows2and3 texture texture_on_top
check dark rows2and3 passes

# With passes, M and N add and take away one pass a press.
press m
capture more_passes
press n
capture passes_again
check differ blend passes more_passes
check same blend passes passes_again

# Back to the first mode; there M and N, held, move the blend factor.
press space
capture texture_again
check same label texture texture_again
hold 0.6 m
capture blend_up
hold 1.2 n
capture blend_down
check differ blend texture blend_up
check differ blend blend_up blend_down

# Key 0: a texture of 1024 x 512 texels, nearly the window's own
# resolution; 8 goes back to 256 x 256.
press 0
sleep 0.5
capture texture_1024
press 8
sleep 0.5
capture texture_256
check differ texture_size texture texture_1024
check sharper texture_1024 texture
check same texture_size texture texture_256

# D turns the model about Y too, so that lighting shows on its sides; then
# the passes draw it standing still, and two captures of the picture match
# unless a key changed it.
hold 1 d
press space
press space
sleep 1
stop_turning

xdotool keydown h
sleep 0.5
capture help_english
press ctrl l
sleep 0.3
capture help_slovak
xdotool keyup h
sleep 0.3
capture slovak
press ctrl l
capture english
check shaded panel still help_english
check differ panel help_english help_slovak
check differ label still slovak
check same label still english

press l
capture unlit
press l
capture lit_again
check differ picture still unlit
check same picture still lit_again

press p
capture wireframe
press p
capture filled_again
check sparser wireframe still
check same picture still filled_again

check size 800 600 $(for raw in *.raw; do echo "${raw%.raw}"; done)
end_with_escape
echo "modes, M, N, digits, H, Ctrl+L, L, P and F all showed on the captures; Escape ended with 0"
